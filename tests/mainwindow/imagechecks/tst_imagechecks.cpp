// The main window's glue of the image-alignment panel and of the second analyzer's checks:
// showing the panel, the selected I1 image handed to it, its shifts stored in the I1 images,
// the panel letting go of a stack before it is deleted, the mask switch, the dark check and the
// Fourier analysis.

#include "analyzecond.h"
#include "analyzer2.h"
#include "body.h"
#include "configstore.h"
#include "errpoints.h"
#include "ffthelper.h"
#include "fourieranalysis.h"
#include "globals.h"
#include "imagechecks.h"
#include "imgdispa.h"
#include "imgproc.h"
#include "memoryimages.h"
#include "selectdatafiles.h"
#include "tiffdata.h"

#include "../debuglog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// The debug lines that Exec F.A. leaves: the start line and the "Res" lines.
QStringList fourierLogOf(QPushButton* button)
{
    const TestLog::Capture log;
    button->click();
    QStringList lines;
    for (const QString& l : log.messages(QtDebugMsg))
        if (l.startsWith(QLatin1String("Res ")) || l.contains(QLatin1String("2da FA 1:")))
            lines << l;
    return lines;
}

// Image k of a stack whose spectra differ from point to point.
double stackPixel(int k, int x, int y)
{
    return 50 + 13 * ((x * 5 + y * 3 + k * k) % 7) + 2 * k * (y + 1);
}

} // namespace

class TestImageChecks final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Body> body;

    void makeBody(const QByteArray& config)
    {
        body.reset();
        initGlobals();
        theErrPoints = ErrPoints();
        theConfig = ConfigStore();
        const QString path = dir.filePath(QStringLiteral("config.cfg"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(config);
        f.close();
        QVERIFY(theConfig.readFile(path));
        body = std::make_unique<Body>();
    }
    // n images of w x h handed to the window as a load of n files hands them; the window owns
    // them.
    void addI1Images(int n, int w, int h, const std::function<double(int, int)>& value)
    {
        for (int i = 0; i < n; ++i)
            arriveI1(newMemoryImage(w, h, value), i, n);
    }
    void addI1Stack(int n, int w, int h)
    {
        for (int k = 0; k < n; ++k)
            arriveI1(newMemoryImage(w, h, [k](int x, int y) { return stackPixel(k, x, y); }), k, n);
    }
    void arriveI1(TiffData* d, int fNo, int n)
    {
        d->fileName = QStringLiteral("i1-%1").arg(fNo);
        body->loadedI1(d, fNo, n);
    }
    void addI0Image() { body->loadedI0(newMemoryImage(10, 10, square), 0, 1); }
    void selectArea(const QRectF& area)
    {
        body->dispA->selected = true;
        body->dispA->selectedArea = area;
    }
    static QList<QPoint> shifts(const QList<TiffData*>& imgs)
    {
        QList<QPoint> s;
        for (const TiffData* d : imgs)
            s.append(QPoint(d->dx, d->dy));
        return s;
    }
    // A square in the middle, so that the edge image has edges to compare.
    static double square(int x, int y) { return (x >= 3 && x < 7 && y >= 3 && y < 7) ? 100.0 : 0.0; }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init() { makeBody(QByteArray()); }
    void cleanup()
    {
        body.reset();
        theErrPoints = ErrPoints();
    }

    void showImgProc()
    {
        QVERIFY(body->imgProc);
        QVERIFY(body->imgProc->parent() == nullptr);
        QVERIFY(!body->imgProc->isVisible());
        body->ShowImgProc->click();
        QVERIFY(body->imgProc->isVisible());
    }

    // Toggling the panel's boxes asks for the selected I1 image, which the panel then
    // processes while Edge Detect is checked.
    void selectedImageGoesToThePanel()
    {
        ImgProc* p = body->imgProc.get();
        p->EdgeDetect->setChecked(true); // nothing loaded yet: nothing handed
        QVERIFY(!p->procImage);
        addI1Images(2, 10, 10, square);
        body->i1Imgs[1]->width = 9; // tells the two apart
        body->SelectI1Files->Selected->setCurrentIndex(1);
        p->BinaryImage->toggle();
        QCOMPARE(p->procImage, body->i1Imgs[1]);
        QCOMPARE(p->procW, 9);
        QVERIFY(p->edgeGrid);
        // Every image the window shows goes to the panel too.
        body->showData(0);
        QCOMPARE(p->procImage, body->i1Imgs[0]);
        QCOMPARE(p->procW, 10);
        // An index designating no image clears the image in processing.
        body->SelectI1Files->Selected->setCurrentIndex(-1);
        body->giveProcData();
        QVERIFY(!p->procImage);
        QCOMPARE(p->procW, 0);
    }

    // The shift the panel sends lands in the I1 image at the selected index, replacing the one
    // it had; an index designating no image changes nothing; Clear All Shifts clears them all.
    void shiftsOfTheI1Images()
    {
        addI1Images(3, 10, 10, square);
        body->SelectI1Files->Selected->setCurrentIndex(1);
        ImgProc* p = body->imgProc.get();
        emit p->imgShift(3, -2);
        emit p->imgShift(4, -1);
        QCOMPARE(shifts(body->i1Imgs), (QList<QPoint> { QPoint(0, 0), QPoint(4, -1), QPoint(0, 0) }));
        body->SelectI1Files->Selected->setCurrentIndex(2);
        p->ShiftX->setText(QStringLiteral("-5"));
        p->ShiftY->setText(QStringLiteral("7"));
        p->SetShift->click();
        QCOMPARE(shifts(body->i1Imgs), (QList<QPoint> { QPoint(0, 0), QPoint(4, -1), QPoint(-5, 7) }));
        body->SelectI1Files->Selected->setCurrentIndex(-1);
        emit p->imgShift(9, 9);
        QCOMPARE(shifts(body->i1Imgs), (QList<QPoint> { QPoint(0, 0), QPoint(4, -1), QPoint(-5, 7) }));
        p->ClearAllShifts->click();
        QCOMPARE(shifts(body->i1Imgs), (QList<QPoint>(3, QPoint(0, 0))));
    }

    void shiftWithoutImages()
    {
        emit body->imgProc->imgShift(1, 1);
        body->imgProc->ClearAllShifts->click();
        QVERIFY(body->i1Imgs.isEmpty());
    }

    // Clearing a stack never leaves the panel holding one of its deleted images: clearing the
    // I1 stack always lets go, clearing the I0 stack when the image in processing was one of
    // its images.
    void clearingAStackReleasesThePanel_data()
    {
        QTest::addColumn<bool>("processI0");
        QTest::addColumn<bool>("clearI1");
        QTest::addColumn<bool>("released");
        QTest::newRow("I1 image, I1 cleared") << false << true << true;
        QTest::newRow("I0 image, I0 cleared") << true << false << true;
        QTest::newRow("I0 image, I1 cleared") << true << true << true;
        QTest::newRow("I1 image, I0 cleared") << false << false << false;
    }
    void clearingAStackReleasesThePanel()
    {
        QFETCH(bool, processI0);
        QFETCH(bool, clearI1);
        QFETCH(bool, released);
        addI1Images(1, 10, 10, square);
        addI0Image();
        ImgProc* p = body->imgProc.get();
        p->EdgeDetect->setChecked(true);
        TiffData* shown = processI0 ? body->i0Imgs[0] : body->i1Imgs[0];
        p->setImgData(shown);
        QCOMPARE(p->procImage, shown);
        if (clearI1)
            body->clearI1Files();
        else
            body->clearI0Files();
        QCOMPARE(p->procImage == nullptr, released);
        QCOMPARE(p->procW, released ? 0 : 10);
        // The grids stay; redrawing them reads no image.
        p->BinThV->setText(QStringLiteral("1"));
        emit p->BinThV->editingFinished();
        p->SetRef->click();
    }

    // Closing the window with an image in processing deletes the stacks after the panel let go.
    void teardownWithAnImageInProcessing()
    {
        addI1Images(2, 10, 10, square);
        addI0Image();
        body->imgProc->EdgeDetect->setChecked(true);
        body->imgProc->setImgData(body->i0Imgs[0]);
        body.reset();
    }

    // The configured mask is on after its load; the second analyzer's box switches it.
    void maskSwitch()
    {
        const QString mask = dir.filePath(QStringLiteral("mask.dat"));
        QFile f(mask);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("# Size 10 8\n1 2\n");
        f.close();
        makeBody("errpoints " + mask.toUtf8() + "\n");
        QVERIFY(theErrPoints.use());
        QCOMPARE(theErrPoints.points(), QList<QPoint> { QPoint(1, 2) });
        QCheckBox* box = body->analyzer2->UseErrPMask;
        QVERIFY(box->isEnabled());
        QVERIFY(box->isChecked());
        box->setChecked(false);
        QVERIFY(!theErrPoints.use());
        box->setChecked(true);
        QVERIFY(theErrPoints.use());
    }

    void maskNotConfigured()
    {
        QVERIFY(!theErrPoints.use());
        QVERIFY(body->analyzer2->UseErrPMask->isEnabled());
    }

    // Dark Check writes into the working directory from the second analyzer's fields; Collect
    // Q Info has no effect.
    void darkCheckInTheWorkingDirectory()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        Analyzer2* a2 = body->analyzer2.get();
        QTest::ignoreMessage(QtWarningMsg, "No dark check: no I1 image is loaded");
        a2->DarkCheck->click(); // no image: nothing written
        QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());

        addI1Images(2, 4, 3, [](int x, int y) { return (x == 1 && y == 2) ? 30000.0 : 10.0; });
        a2->DarkTh->setText(QStringLiteral("100"));
        a2->HistgMax->setText(QStringLiteral("40000"));
        a2->HistgBins->setText(QStringLiteral("4"));
        QSignalSpy collect(body.get(), &Body::doCollectQInfo);
        a2->CollectQInfo->click();
        a2->DarkCheck->click();
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(collect.count(), 0);

        QFile hist(work.filePath(QStringLiteral("dark-hg-all.dat")));
        QVERIFY(hist.open(QIODevice::ReadOnly));
        QCOMPARE(hist.readLine(), QByteArray("# min, max = (0, 40000)  bins = 4\n"));
        QCOMPARE(hist.readLine(), QByteArray("0\t0\t22\n"));
        QFile points(work.filePath(QStringLiteral("dark-allDarkPoints.dat")));
        QVERIFY(points.open(QIODevice::ReadOnly));
        QCOMPARE(points.readAll(), QByteArray("# Size 4\t3\n1\t2\t60000\n"));
        QVERIFY(QFile::exists(work.filePath(QStringLiteral("dark-allDarkPointNums.dat"))));
    }

    // Exec F.A. walks the selection at the analysis bin (the view bin plays no part) and logs
    // the start line and the "Res" lines of the analysis computed directly over that area.
    void fourierAnalysisOverTheAnalysisArea()
    {
        addI1Stack(6, 12, 10);
        selectArea(QRectF(1, 2, 9, 7));
        body->aHWidth_->setText(QStringLiteral("1"));
        body->aVWidth_->setText(QStringLiteral("2"));
        body->vHWidth_->setText(QStringLiteral("3"));
        body->vVWidth_->setText(QStringLiteral("0"));
        AnalyzeCond area;
        area.set(12, 10, 1, 2, QRectF(1, 2, 9, 7), -1, -1);
        FFTHelper fft;
        const QStringList expected = fourierResLines(fourierSums(body->i1Imgs, area, fft));
        QCOMPARE(expected.size(), 6);

        const QStringList lines = fourierLogOf(body->ExecFourierA);
        QCOMPARE(lines.size(), 7);
        QVERIFY2(lines.first().contains(QLatin1String("2da FA 1:")), qPrintable(lines.first()));
        QCOMPARE(lines.mid(1), expected);
        // A second run starts the raster again and gives the same lines.
        QCOMPARE(fourierLogOf(body->ExecFourierA).mid(1), expected);
    }

    void fourierAnalysisRefused_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<QRectF>("selection");
        QTest::newRow("no I1 image") << 0 << QRectF(0, 0, 8, 8);
        QTest::newRow("no width") << 4 << QRectF(3, 1, 0, 6);
        QTest::newRow("no height") << 4 << QRectF(1, 3, 6, 0);
    }

    // Nothing is computed or logged, not even the start line; the refusal is a warning.
    void fourierAnalysisRefused()
    {
        QFETCH(int, images);
        QFETCH(QRectF, selection);
        addI1Stack(images, 8, 8);
        selectArea(selection);
        QCOMPARE(fourierLogOf(body->ExecFourierA), QStringList());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No Fourier analysis: ")));
        QVERIFY(body->imageChecks->execFourierA().isEmpty());
    }
};

QTEST_MAIN(TestImageChecks)
#include "tst_imagechecks.moc"
