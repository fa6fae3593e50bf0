// The image-alignment panel as a window of its own: its form, the edge, threshold and binary
// steps through its fields, the comparison, the climb and the shift requests it signals.

#include "colortables.h"
#include "imgproc.h"
#include "memoryimages.h"
#include "tiffdata.h"

#include "../debuglog.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

namespace
{

// A bright square on a dark ground: its edges outline the square.
double squareAt(int x, int y, int left, int top)
{
    // The left and top bounds are inclusive and the others exclusive. For example, squareAt(5, 5,
    // 5, 5) is 1000 and squareAt(10, 5, 5, 5) is 10.
    return (x >= left && x < left + 5 && y >= top && y < top + 5) ? 1000.0 : 10.0;
}

// The default 24 x 20 is the size later expected from procW and from the shown picture.
std::unique_ptr<TiffData> squareImage(int left, int top, int w = 24, int h = 20)
{
    // The unique_ptr owns what newMemoryImage returns, and the slots hand the panel only its raw
    // pointer.
    return std::unique_ptr<TiffData>(
        newMemoryImage(w, h, [left, top](int x, int y) { return squareAt(x, y, left, top); }));
}

// Every point of the picture blue.
bool allBlue(const QImage& img)
{
    // Returns false at the first point that is not blue, so an empty image gives true.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != QColor(0, 0, 255))
                return false;
    return true;
}

} // namespace

// Each slot builds its own ImgProc, so no panel state carries over between slots.
class TestImgProc final : public QObject
{
    Q_OBJECT

private:
    // A panel that processes what it is handed, without the automatic climb and shift.
    std::unique_ptr<ImgProc> edgePanel()
    {
        // EdgeDetect is checked because an unchecked panel ignores setImgData (see
        // nothingBeforeAnImage). AAutoShift and ASetShift are unchecked so the shift fields stay
        // where each slot puts them and no imgShift is emitted by itself.
        auto p = std::make_unique<ImgProc>();
        p->EdgeDetect->setChecked(true);
        p->AAutoShift->setChecked(false);
        p->ASetShift->setChecked(false);
        return p;
    }

private slots:
    void initTestCase()
    {
        TestLog::enableApplicationDebug(); // some checks read debug lines
        // The colour tables are filled before any panel paints, because checks compare pixels with
        // HeatLut entries.
        initColorTables();
    }

    void form()
    {
        ImgProc p;
        QCOMPARE(p.windowTitle(), QStringLiteral("Image Processor"));
        QCOMPARE(p.size(), QSize(807, 781));
        QCOMPARE(p.BinThVSlider->minimum(), 0);
        QCOMPARE(p.BinThVSlider->maximum(), 999);
        QCOMPARE(p.BinThVSlider->pageStep(), 100);
        QCOMPARE(p.BinThVSlider->value(), 100);
        QCOMPARE(p.CBar->format(), FormatHeat);
        QVERIFY(!p.EdgeDetect->isChecked());
        QVERIFY(p.BinaryImage->isChecked());
        QVERIFY(p.Compare->isChecked());
        QVERIFY(p.AAutoShift->isChecked());
        QVERIFY(p.ASetShift->isChecked());
        QCOMPARE(p.MaxEdgeV->text(), QStringLiteral("1"));
        for (QLineEdit* ro : { p.MinEdgeV, p.MaxEdgeV, p.NormScolarP }) {
            QVERIFY(ro->isReadOnly());
            QCOMPARE(ro->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 231);"));
        }
        QCOMPARE(p.ShiftL->arrowType(), Qt::LeftArrow);
        QCOMPARE(p.ShiftD->arrowType(), Qt::DownArrow);
        for (const char* name :
            { "frame_16", "frame_2", "frame_3", "frame", "label_13", "label_14", "label_15", "label_3",
                "label", "label_2", "DispA", "ShiftAuto", "SetShift", "ClearAllShifts", "SetRef" })
            QVERIFY2(p.findChild<QWidget*>(QLatin1String(name)), name);
        // No comparison has run yet, so the last similarity is still 0.
        QCOMPARE(p.lastSimilarity, 0.0);
    }

    void nothingBeforeAnImage()
    {
        ImgProc p;
        // With no image handed in yet, neither SetRef nor an arrow creates a reference grid or a
        // picture.
        p.SetRef->click();
        QVERIFY(!p.refGrid);
        p.ShiftR->click();
        QVERIFY(!p.shownImage);
        // Edge Detect unchecked: images are ignored.
        auto img = squareImage(5, 5);
        p.setImgData(img.get());
        QVERIFY(!p.edgeGrid);
        QVERIFY(!p.procImage);
    }

    void togglesAskForTheImage()
    {
        ImgProc p;
        // Each of the three toggles asks once for the image to be handed in again, giving 3
        // requests.
        QSignalSpy ask(&p, &ImgProc::askGiveData);
        p.EdgeDetect->setChecked(true);
        p.BinaryImage->setChecked(false);
        p.Compare->setChecked(false);
        QCOMPARE(ask.count(), 3);
        QSignalSpy clear(&p, &ImgProc::askClearAllShifts);
        p.ClearAllShifts->click();
        QCOMPARE(clear.count(), 1);
    }

    void referenceFromTheSameImage()
    {
        auto p = edgePanel();
        auto img = squareImage(5, 5);
        p->setImgData(img.get());
        // The processed width is taken from the image handed in.
        QCOMPARE(p->procW, 24);
        QCOMPARE(p->MinEdgeV->text(), QStringLiteral("0"));
        // MaxEdgeV shows the edge grid's maximum with 6 significant digits.
        QCOMPARE(p->MaxEdgeV->text(), QString::number(p->edgeGrid->max, 'g', 6));
        // Slider at 100: a tenth of the range.
        QCOMPARE(p->BinThV->text(), QString::number(p->edgeGrid->max / 10, 'g', 6));
        QVERIFY(p->binGrid);
        // The reference is taken from the binary image just made, so it matches itself at zero
        // shift and NormScolarP reads 1.
        p->SetRef->click();
        QVERIFY(p->refGrid);
        QCOMPARE(p->NormScolarP->text(), QStringLiteral("1"));
        QCOMPARE(p->lastSimilarity, 1.0);
        QCOMPARE(p->shownImage->size(), QSize(24, 20));
        QCOMPARE(p->DispA->image, p->shownImage.get());

        // Moved out of the image: nothing overlaps, every point blue.
        p->ShiftX->setText(QStringLiteral("30"));
        emit p->ShiftX->editingFinished();
        QCOMPARE(p->NormScolarP->text(), QStringLiteral("0"));
        QVERIFY(allBlue(*p->shownImage));
    }

    void arrowsStepTheShift()
    {
        auto p = edgePanel();
        // ShiftX holds the largest int and ShiftY text that is not a number. ShiftR leaves x at
        // the largest int instead of wrapping, and the junk reads as 0, so ShiftU gives -1.
        p->ShiftX->setText(QString::number(std::numeric_limits<int>::max()));
        p->ShiftY->setText(QStringLiteral("junk"));
        p->ShiftR->click();
        QCOMPARE(p->shiftX(), std::numeric_limits<int>::max());
        p->ShiftU->click();
        QCOMPARE(p->shiftY(), -1);
        p->ShiftL->click();
        // Two downward steps from -1 give y = 1, and one left step gives x = largest int - 1.
        p->ShiftD->click();
        p->ShiftD->click();
        QCOMPARE(p->shiftX(), std::numeric_limits<int>::max() - 1);
        QCOMPARE(p->shiftY(), 1);
        QSignalSpy shift(p.get(), &ImgProc::imgShift);
        // SetShift emits imgShift once, carrying the two field values as they stand.
        p->SetShift->click();
        QCOMPARE(shift.count(), 1);
        QCOMPARE(shift.at(0).at(0).toInt(), std::numeric_limits<int>::max() - 1);
        QCOMPARE(shift.at(0).at(1).toInt(), 1);
    }

    void thresholdFieldAndSlider()
    {
        auto p = edgePanel();
        // With Compare off, only the edge and binary steps run.
        p->Compare->setChecked(false);
        auto img = squareImage(5, 5);
        p->setImgData(img.get());
        const double max = p->edgeGrid->max;
        // With min 0, a threshold of max / 2 maps to slider position (max/2) / max * 1000 = 500.
        p->BinThV->setText(QString::number(max / 2, 'g', 6));
        emit p->BinThV->editingFinished();
        QCOMPARE(p->BinThVSlider->value(), 500);
        // At the top every point is 0, painted in the table's first colour.
        p->BinThV->setText(QString::number(max, 'g', 6));
        emit p->BinThV->editingFinished();
        QCOMPARE(p->BinThVSlider->value(), 999);
        QCOMPARE(p->binGrid->max, 0.0);
        const QColor first(HeatLut[0][0], HeatLut[0][1], HeatLut[0][2]);
        QCOMPARE(p->shownImage->pixelColor(7, 7), first);
        // A drag reports its position before the slider's value follows it.
        emit p->BinThVSlider->sliderMoved(250);
        QCOMPARE(p->BinThV->text(), QString::number(0.25 * max, 'g', 6));
    }

    void flatImageStaysDefined()
    {
        auto p = edgePanel();
        p->Compare->setChecked(false);
        // A constant zero image gives min = max = 0, so the threshold field and the slider both
        // land on 0.
        std::unique_ptr<TiffData> img(newMemoryImage(6, 6, [](int, int) { return 0.0; }));
        p->setImgData(img.get());
        QCOMPARE(p->MinEdgeV->text(), QStringLiteral("0"));
        QCOMPARE(p->MaxEdgeV->text(), QStringLiteral("0"));
        QCOMPARE(p->BinThV->text(), QStringLiteral("0"));
        emit p->BinThV->editingFinished();
        QCOMPARE(p->BinThVSlider->value(), 0);
        // With BinaryImage off, the repaint triggered by the shift field draws the flat edge grid,
        // whose zero range still gives the first colour.
        p->BinaryImage->setChecked(false);
        emit p->ShiftX->editingFinished();
        const QColor first(HeatLut[0][0], HeatLut[0][1], HeatLut[0][2]);
        QCOMPARE(p->shownImage->pixelColor(3, 3), first);
    }

    void climbStartsFromAFreshEvaluation()
    {
        auto p = edgePanel();
        // The reference is a square at (8, 6). Taken from the same image, it gives similarity 1.
        auto ref = squareImage(8, 6);
        p->setImgData(ref.get());
        p->SetRef->click();
        QCOMPARE(p->lastSimilarity, 1.0);

        // The next image matches worse than the last one shown; the climb still moves.
        p->AAutoShift->setChecked(true);
        p->ASetShift->setChecked(true);
        QSignalSpy shift(p.get(), &ImgProc::imgShift);
        // The square at (6, 5) needs a shift of (2, 1) to land on the reference at (8, 6). The
        // climb reaches it even though the last similarity shown was 1.
        auto moved = squareImage(6, 5);
        p->setImgData(moved.get());
        QCOMPARE(p->shiftX(), 2);
        QCOMPARE(p->shiftY(), 1);
        QCOMPARE(p->NormScolarP->text(), QStringLiteral("1"));
        QVERIFY(!shift.isEmpty());
        // With ASetShift checked, the last imgShift carries the found (2, 1).
        QCOMPARE(shift.last().at(0).toInt(), 2);
        QCOMPARE(shift.last().at(1).toInt(), 1);

        // Auto Shift from where the fields stand finds the same shift again.
        p->ShiftX->setText(QStringLiteral("0"));
        p->ShiftY->setText(QStringLiteral("0"));
        p->AAutoShift->setChecked(false);
        p->ShiftAuto->click();
        QCOMPARE(p->shiftX(), 2);
        QCOMPARE(p->shiftY(), 1);
    }

    void otherSizeIsNotCompared()
    {
        auto p = edgePanel();
        auto ref = squareImage(5, 5);
        p->setImgData(ref.get());
        p->SetRef->click();
        const QImage before = *p->shownImage;
        // A 12 x 10 image against the 24 x 20 reference is not compared: a debug line is expected
        // and the picture stays as it was.
        auto small = squareImage(2, 2, 12, 10);
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        p->setImgData(small.get());
        QCOMPARE(*p->shownImage, before);
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        // A direct similarity request logs the same line and gives 0.
        QCOMPARE(p->similarityAtShift(), 0.0);
    }

    void nullImageClearsTheImageInProcessing()
    {
        auto p = edgePanel();
        auto img = squareImage(5, 5);
        p->setImgData(img.get());
        p->SetRef->click();
        // With EdgeDetect off, a null image still clears the image in processing and its size.
        p->EdgeDetect->setChecked(false);
        p->setImgData(nullptr);
        QVERIFY(!p->procImage);
        QCOMPARE(p->procW, 0);
        QCOMPARE(p->procH, 0);
        // The grids and the picture stay until the next image.
        QVERIFY(p->refGrid && p->binGrid && p->shownImage);
        // The image is destroyed before ShiftR, and the redraw still gives the 24 x 20 picture
        // from the grids that were kept.
        img.reset();
        p->ShiftR->click();
        QCOMPARE(p->shownImage->size(), QSize(24, 20));
    }
};

QTEST_MAIN(TestImgProc)
#include "tst_imgproc.moc"
