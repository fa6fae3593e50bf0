/*
 * Runs the image-alignment panel's widgets over the grid functions. An image handed in through
 * setImgData becomes an edge grid, the threshold field and slider turn it into a binary grid, and
 * drawOnImage paints either grid or, with Compare checked, the reference against the binary grid
 * at the shift fields. The shift fields are the state shared by the similarity, the comparison and
 * the hill climb, and the climb writes its result back into them. Shifts leave the panel only
 * through the imgShift signal.
 */
#include "imgproc.h"

#include "energyoffiles.h"
#include "mainwindowlog.h"
#include "textroom.h"
#include "tiffdata.h"

#include <algorithm>
#include <limits>

ImgProc::ImgProc(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    lastSimilarity = Eof::fieldNumber(NormScolarP->text());
    CBar->setFormat(FormatHeat);

    connect(CBar, &ColorBar::cBarUpdating, this, &ImgProc::drawOnImage);
    connect(BinThVSlider, &QSlider::sliderMoved, this, &ImgProc::movedBinThVSlider);
    connect(BinThV, &QLineEdit::editingFinished, this, &ImgProc::setBinThV);
    connect(SetRef, &QPushButton::clicked, this, &ImgProc::setRefBin);
    // Each of the three boxes asks for the image again, so the grids and the picture are rebuilt
    // from the current I1 image under the new settings.
    for (QCheckBox* box : { EdgeDetect, BinaryImage, Compare })
        connect(box, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    for (QLineEdit* field : { ShiftX, ShiftY })
        connect(field, &QLineEdit::editingFinished, this, &ImgProc::drawOnImage);
    for (QToolButton* arrow : { ShiftU, ShiftD, ShiftL, ShiftR })
        connect(arrow, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftAuto, &QPushButton::clicked, this, &ImgProc::autoShiftBinImg);
    connect(AAutoShift, &QCheckBox::toggled, this, &ImgProc::drawOnImage);
    connect(SetShift, &QPushButton::clicked, this, &ImgProc::setShift);
    connect(ClearAllShifts, &QPushButton::clicked, this, &ImgProc::clearAllShifts);
}

ImgProc::~ImgProc()
{
    // The view must not paint a picture that is gone.
    DispA->setImage(nullptr);
}

void ImgProc::setImgData(TiffData* img)
{
    if (!img) {
        procImage = nullptr;
        procW = procH = 0;
        return;
    }
    if (!EdgeDetect->isChecked())
        return;
    procImage = img;
    // procW and procH are set before edgeDetect, which reads them as the grid size.
    procW = img->width;
    procH = img->height;
    edgeDetect();
}

double ImgProc::similarityAtShift() const
{
    return ::similarityAtShift(refGrid.get(), binGrid.get(), shiftX(), shiftY()).value;
}

int ImgProc::shiftX() const
{
    return Eof::fieldCount(ShiftX->text());
}

int ImgProc::shiftY() const
{
    return Eof::fieldCount(ShiftY->text());
}

void ImgProc::showSimilarity(double s)
{
    lastSimilarity = s;
    // Only six characters of the text are kept, so 0.853421 shows as 0.8534.
    NormScolarP->setText(Eof::fieldText(s).left(6));
}

void ImgProc::movedBinThVSlider(int v)
{
    // sliderMoved comes before the slider's value follows: the position is the argument.
    applySliderPosition(v);
}

void ImgProc::newBinThV()
{
    // The slider keeps its position while the edge range changes: at position 500, a new range of
    // 0 to 40 gives a threshold of 20.
    applySliderPosition(BinThVSlider->sliderPosition());
}

void ImgProc::applySliderPosition(int v)
{
    const double min = Eof::fieldNumber(MinEdgeV->text());
    const double max = Eof::fieldNumber(MaxEdgeV->text());
    BinThV->setText(Eof::fieldText(thresholdAt(v, min, max)));
    binarize();
    drawOnImage();
}

void ImgProc::setBinThV()
{
    const double min = Eof::fieldNumber(MinEdgeV->text());
    const double max = Eof::fieldNumber(MaxEdgeV->text());
    // Setting the position is no slider move: sliderMoved stays silent.
    BinThVSlider->setValue(sliderPositionOf(Eof::fieldNumber(BinThV->text()), min, max));
    binarize();
    drawOnImage();
}

void ImgProc::setRefBin()
{
    if (!binGrid)
        return;
    refGrid = std::make_unique<ProcGrid>();
    // The reference is a copy, so later binarize calls, which replace binGrid, leave it as it was.
    refGrid->copyFrom(*binGrid);
    drawOnImage();
}

void ImgProc::toggledEdgeDetect(bool)
{
    emit askGiveData();
}

void ImgProc::edgeDetect()
{
    if (!procImage)
        return;
    edgeGrid = std::make_unique<ProcGrid>(edgeImage(*procImage, procW, procH));
    MinEdgeV->setText(Eof::fieldText(edgeGrid->min));
    MaxEdgeV->setText(Eof::fieldText(edgeGrid->max));
    newBinThV();
}

void ImgProc::binarize()
{
    if (!procImage || !edgeGrid)
        return;
    binGrid = std::make_unique<ProcGrid>(binaryImage(*edgeGrid, Eof::fieldNumber(BinThV->text())));
}

void ImgProc::drawOnImage()
{
    // Without an image in processing the last picture stays.
    if (!procImage)
        return;
    if (Compare->isChecked()) {
        const GridCheck check = checkGrids(binGrid.get(), refGrid.get());
        if (check != GridCheck::Ok) {
            qCDebug(lcMainWindow).noquote() << gridCheckText(check);
            return;
        }
        // The climb runs first so that the picture and similarity below use the shift it wrote
        // into the fields.
        if (AAutoShift->isChecked())
            autoShiftBinImg0();
        Comparison c = comparisonPicture(refGrid.get(), binGrid.get(), shiftX(), shiftY());
        showSimilarity(c.similarity.value);
        showPicture(std::move(c.picture));
        return;
    }
    const ProcGrid* grid = BinaryImage->isChecked() ? binGrid.get() : edgeGrid.get();
    if (!grid)
        return;
    // The colour bar takes the grid's range before its snapshot is taken, so the colours span the
    // grid's own min to max.
    CBar->setValueRange(grid->min, grid->max);
    CBar->paintCBar();
    showPicture(gridPicture(*grid, CBar->snapshot()));
}

void ImgProc::showPicture(QImage&& picture)
{
    auto next = std::make_unique<QImage>(std::move(picture));
    // The view is pointed at the new picture before the assignment below releases the old one, so
    // it never holds a freed image.
    DispA->setImage(next.get());
    shownImage = std::move(next);
    update();
    DispA->update();
}

void ImgProc::setShiftFields(const QPoint& shift)
{
    ShiftX->setText(QString::number(shift.x()));
    ShiftY->setText(QString::number(shift.y()));
}

void ImgProc::shiftBinImg()
{
    const QObject* from = sender();
    // These are 64-bit so that a step past the int range cannot overflow before the clamp. Only
    // the four arrows step the shift.
    qint64 x = shiftX(), y = shiftY();
    if (from == ShiftU)
        --y;
    else if (from == ShiftD)
        ++y;
    else if (from == ShiftL)
        --x;
    else if (from == ShiftR)
        ++x;
    // The fields hold ints: a step past the int range stays at its end.
    constexpr qint64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    setShiftFields(QPoint(int(std::clamp(x, lo, hi)), int(std::clamp(y, lo, hi))));
    drawOnImage();
}

void ImgProc::autoShiftBinImg()
{
    autoShiftBinImg0();
    drawOnImage();
}

void ImgProc::autoShiftBinImg0()
{
    const ClimbResult r = hillClimb(refGrid.get(), binGrid.get(), QPoint(shiftX(), shiftY()));
    // Grids that cannot be compared leave the fields unchanged.
    if (!r.similarity.ok())
        return;
    setShiftFields(r.shift);
    // With ASetShift checked, the climbed shift is also sent for storing in the current I1 image.
    if (ASetShift->isChecked())
        emit imgShift(r.shift.x(), r.shift.y());
}

void ImgProc::setShift()
{
    emit imgShift(shiftX(), shiftY());
}

void ImgProc::clearAllShifts()
{
    emit askClearAllShifts();
}
