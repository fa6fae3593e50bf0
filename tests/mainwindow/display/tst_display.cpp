// Display, the spectrum at the cursor, the dark image and areas, and the overlay on a real main
// window, driven by synthesised pointer events and by the widgets' own signals.

#include "../../views/viewevents.h"
#include "analyzer.h"
#include "body.h"
#include "calibworkflow.h"
#include "colorbar.h"
#include "configstore.h"
#include "cursorspectrum.h"
#include "cursortext.h"
#include "darkareas.h"
#include "filelistfixtures.h"
#include "globals.h"
#include "imagedisplay.h"
#include "imagefixtures.h"
#include "imgdispa.h"
#include "imgproc.h"
#include "loadends.h"
#include "memoryimages.h"
#include "selectdatafiles.h"
#include "spectrumatcursor.h"
#include "stackloading.h"
#include "tiffdata.h"
#include "viewwindow.h"
#include "xafsview.h"

#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

constexpr int W = 40;
constexpr int H = 30;

double i1Value(int x, int y)
{
    return 1000 + 10 * x + y;
}

} // namespace

class TestDisplay final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Body> body;

    // n I1 images (sample 1000 + 10 x + y, plus 100 per image) and m I0 images of 5000,
    // delivered as the loaders deliver them.
    void loadStacks(int n, int m)
    {
        for (int i = 0; i < n; ++i) {
            TiffData* d = memoryImage(W, H, [i](int x, int y) { return i1Value(x, y) + 100 * i; });
            d->fileName = QStringLiteral("i1_%1.tif").arg(i);
            body->loadedI1(d, i, n);
        }
        for (int i = 0; i < m; ++i) {
            TiffData* d = flatImage(W, H, 5000);
            d->fileName = QStringLiteral("i0_%1.tif").arg(i);
            body->loadedI0(d, i, m);
        }
        body->finishedLoadI1Files();
        body->finishedLoadI0Files();
    }
    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton)
    {
        const Qt::MouseButtons buttons
            = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent ev(
            type, QPointF(pos), body->dispA->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(body->dispA, &ev);
    }
    // The image pixel the view shows at widget pixel pos.
    QPoint imagePixel(QPoint pos) const
    {
        const ImgDispA* v = body->dispA;
        const QPointF p = imagePointAt(v->viewW, pos.x(), pos.y(), v->width(), v->height());
        return QPoint(int(p.x()), int(p.y()));
    }
    // Runs the events until the view goes a few refresh intervals without a paint: no repaint
    // asked for before (a new picture waits for its interval) is still on its way.
    static void settle(QWidget* view)
    {
        int paints = 0;
        PaintWatch watch(view, [&paints] { ++paints; });
        for (int seen = -1, rounds = 0; seen != paints && rounds < 100; ++rounds) {
            seen = paints;
            QTest::qWait(3 * ImgDispA::MinFrameIntervalMs);
        }
    }
    void showWindow()
    {
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        body->dispA->resetImageViewWindow();
        body->dispA->repaint();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init()
    {
        initGlobals();
        theConfig = ConfigStore();
        body = std::make_unique<Body>();
        energiesByNumber(body->SelectI1Files);
        energiesByNumber(body->SelectI0Files);
    }
    void cleanup() { body.reset(); }

    void construction()
    {
        QCOMPARE(body->display->mode(), int(DISP_I1_IMAGE));
        QCOMPARE(body->display->dispGroup.button(DISP_ESHIFT_MAP), body->ShowShiftMap);
        QCOMPARE(body->display->dispGroup.button(DISP_RES_MAP), body->ShowResAnalysis);
        QCOMPARE(body->CBarAll->rotatedText(), QStringLiteral("Set All"));
        QCOMPARE(body->xafsView->windowTitle(), QStringLiteral("Spectrum at the position"));
        QVERIFY(body->subWindows.contains(body->xafsView));
        QVERIFY(body->xafsView->toStars_->isHidden());
        QCOMPARE(body->cursorSpectrum->bgSelect.windowTitle(), QStringLiteral("BG File"));
        QCOMPARE(body->cursorSpectrum->bgView.windowTitle(), QStringLiteral("BG Specturm"));
        QVERIFY(!body->cursorSpectrum->bgView.Normalized->isChecked());
        QCOMPARE(body->SuggestingEeV->text(), suggestedEdgeEnergy(QStringLiteral("Cu"), 0));
        QVERIFY(body->SuggestingEeV->text() != QStringLiteral("0"));
        QCOMPARE(body->TotalI0ofI1XAFS->Select->maximumWidth(), 50);
        QVERIFY(!body->darkAreas->darkImg);
        // The element and edge fields drive the edge energy.
        body->SuggestingElm->setText(QStringLiteral("Fe"));
        emit body->SuggestingElm->editingFinished();
        QCOMPARE(body->SuggestingEeV->text(), suggestedEdgeEnergy(QStringLiteral("Fe"), 0));
        body->SuggestingEdge->setCurrentIndex(1);
        QCOMPARE(body->SuggestingEeV->text(), suggestedEdgeEnergy(QStringLiteral("Fe"), 1));
        body->SuggestingElm->setText(QStringLiteral("Qq"));
        emit body->SuggestingElm->editingFinished();
        QCOMPARE(body->SuggestingEeV->text(), suggestedEdgeEnergy(QStringLiteral("Fe"), 1));
        QCOMPARE(body->suggestElm().z, -1);
        // An edge the table gives no energy for shows its 0, not the energy of the edge before.
        body->SuggestingElm->setText(QStringLiteral("Li"));
        emit body->SuggestingElm->editingFinished();
        QCOMPARE(body->SuggestingEeV->text(), QStringLiteral("5.3"));
        body->SuggestingEdge->setCurrentIndex(2);
        QCOMPARE(body->SuggestingEeV->text(), QStringLiteral("0"));
        body->SuggestingEdge->setCurrentIndex(0);
        QCOMPARE(body->SuggestingEeV->text(), QStringLiteral("54.8"));
        body->SuggestingElm->setText(QStringLiteral("H"));
        emit body->SuggestingElm->editingFinished();
        QCOMPARE(body->SuggestingEeV->text(), QStringLiteral("0"));
    }

    void networkButtonFromConfig_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("01") << QStringLiteral("01") << true;
        QTest::newRow("not a number") << QStringLiteral("on") << false;
    }
    void networkButtonFromConfig()
    {
        QFETCH(QString, value);
        QFETCH(bool, shown);
        body.reset();
        theConfig.set(QStringLiteral("SHOW_SEND_TO_STARS_ON_XAFS_VIEW"), value, QString(), QString());
        body = std::make_unique<Body>();
        QCOMPARE(!body->xafsView->toStars_->isHidden(), shown);
    }

    // The loads show the newest image, set the size and rebuild the spectrum at (0, 0).
    void loadsRefreshTheCursor()
    {
        QSignalSpy positions(body.get(), &Body::currentPosition);
        body->SelectI1Files->setShowLatest(true);
        loadStacks(3, 3);
        QCOMPARE(body->imgW, W);
        QCOMPARE(body->imgH, H);
        QCOMPARE(body->SeekBar->maximum(), 2);
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(2));
        QCOMPARE(body->ImgNo->text(), QStringLiteral("2"));
        QVERIFY(positions.size() >= 6);
        QCOMPARE(positions.last(), (QVariantList { 0, 0, 10, 10 }));
        QCOMPARE(body->PosX->text(), QStringLiteral("   0"));
        QVERIFY(!body->xafsView->autoXRange);
        // The spectrum at the cursor is the box spectrum of the window's inputs.
        const Spectrum s = body->genXafsSpectrum(0, 0, 10, 10);
        QCOMPARE(s.count(), 3);
        QCOMPARE(body->genRawSpectrum(0, 0, 10, 10).count(), 3);
        // A new selection sets the automatic x range again.
        body->readI1Files(QStringList(), true);
        QVERIFY(body->xafsView->autoXRange);
        QVERIFY(body->i1Imgs.isEmpty());
    }

    // A pointer move over the view rebuilds the spectrum, the profiles and the readouts.
    void pointerMoveRebuilds()
    {
        loadStacks(4, 4);
        showWindow();
        QSignalSpy positions(body.get(), &Body::currentPosition);
        QSignalSpy updated(body->xafsView, &XafsView::updated);
        const QPoint at(body->dispA->width() / 3, body->dispA->height() / 2);
        const QPoint px = imagePixel(at);
        QVERIFY(px.x() > 0 && px.x() < W && px.y() > 0 && px.y() < H);
        sendMouse(QEvent::MouseMove, at);
        QCOMPARE(body->curX, px.x());
        QCOMPARE(body->curY, px.y());
        QCOMPARE(positions.size(), 1);
        QCOMPARE(positions.last(), (QVariantList { px.x(), px.y(), 10, 10 }));
        QVERIFY(updated.size() >= 2);
        QCOMPARE(body->PosX->text(), QString::asprintf("% 4d", px.x()));
        QCOMPARE(body->PosY->text(), QString::asprintf("% 4d", px.y()));
        QCOMPARE(body->EShiftOnTbl->text(), QStringLiteral(" 0.000"));
        QCOMPARE(body->HCross->profile.count(), W);
        QCOMPARE(body->HCross->marker, px.x());
        QCOMPARE(body->VCross->profile.count(), H);
        QCOMPARE(body->VCross->marker, px.y());
        QCOMPARE(body->VCross->profile.points.first().x(), double(H));
        // The shown image is the I1 list's current entry, the newest one.
        const TiffData* shown = body->display->shownImage();
        QVERIFY(shown);
        QCOMPARE(body->Value->text(), readoutText(shown->pixel(px.x(), px.y())));
        QVERIFY(body->Value->text().contains(QLatin1Char(',')));
        // A dark image adds its readout.
        QVERIFY(writeTiffImage(dir.filePath(QStringLiteral("dark.tif")), W, H, 7));
        body->selectedDark(dir.filePath(QStringLiteral("dark.tif")));
        sendMouse(QEvent::MouseMove, at + QPoint(1, 0));
        QCOMPARE(body->DarkValue->text(), QStringLiteral("7"));
    }

    // A right press sends the spectrum at the cursor, then remembers the cursor.
    void rightPressSendsThenRemembers()
    {
        loadStacks(2, 2);
        showWindow();
        body->showXafsSpectrum(12, 7);
        QStringList order;
        connect(
            body->xafsView, &XafsView::sendXafsDataToStars, this, [&] { order << QStringLiteral("send"); });
        connect(body->PosSelect->model(), &QAbstractItemModel::rowsInserted, this,
            [&] { order << QStringLiteral("remember"); });
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton);
        sendMouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton);
        QCOMPARE(order, (QStringList { QStringLiteral("send"), QStringLiteral("remember") }));
        QCOMPARE(body->PosSelect->itemText(0), QStringLiteral("[A00]   12    7"));
        QCOMPARE(body->PosLbl->text(), QStringLiteral("A01"));
        // Painting the remembered boxes and labels runs over the image.
        body->dispA->repaint();
    }

    void modeButtons()
    {
        body->SelectI1Files->setShowLatest(true);
        loadStacks(3, 2);
        TiffData* i1Shown = body->dispA->tiffData;
        QCOMPARE(i1Shown, body->i1Imgs.at(2));
        int runs = 0;
        connect(body->ShowShiftMap, &QRadioButton::toggled, this, [&] { ++runs; });
        body->ShowShiftMap->setChecked(true);
        QVERIFY(body->dispA->showOverLayer);
        QCOMPARE(body->dispA->map, &body->eShiftMap);
        // A map mode keeps its map when an image number arrives (slider, seek, new image).
        body->seekImage(1);
        QVERIFY(body->dispA->showOverLayer);
        QCOMPARE(body->SeekBar->value(), 1);
        QCOMPARE(body->ImgNo->text(), QStringLiteral("1"));
        QCOMPARE(body->dispA->tiffData, i1Shown);
        // "Res. Analysis": overlay on with the analyzer's current map (none drawn while it has
        // no image).
        body->ShowResAnalysis->setChecked(true);
        QVERIFY(body->dispA->showOverLayer);
        QCOMPARE(body->dispA->map, body->analyzer->currentResMap());
        body->dispA->repaint();
        // Back to "Data": overlay off, the current I1 entry shown.
        body->ShowData->setChecked(true);
        QVERIFY(!body->dispA->showOverLayer);
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(body->SelectI1Files->Selected->currentIndex()));
        QCOMPARE(runs, 2);
        // I0 mode shows the I0 list's current entry.
        body->ShowI0->setChecked(true);
        QCOMPARE(body->dispA->tiffData, body->i0Imgs.at(body->SelectI0Files->Selected->currentIndex()));
    }

    // The view's map belongs to the analyzer window or to the calibration. When its owner goes,
    // the view lets go of it, and a repaint draws no map instead of reading freed memory.
    void mapOwnerGoes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("result map") << int(DISP_RES_MAP);
        QTest::newRow("energy-shift map") << int(DISP_ESHIFT_MAP);
    }
    void mapOwnerGoes()
    {
        QFETCH(int, mode);
        loadStacks(2, 1);
        showWindow();
        body->analyzer->ShowDEdge->setChecked(true);
        body->display->dispGroup.button(mode)->setChecked(true);
        QVERIFY(body->dispA->map);
        if (mode == DISP_RES_MAP)
            body->analyzer.reset();
        else
            body->calibration.reset();
        QVERIFY(!body->dispA->map);
        body->dispA->repaint();
    }

    void showDataOutOfRange()
    {
        loadStacks(2, 0);
        body->showData(1);
        TiffData* shown = body->dispA->tiffData;
        QCOMPARE(shown, body->i1Imgs.at(1));
        QCOMPARE(body->ImgNo->toolTip(), QStringLiteral("i1_1.tif"));
        for (int no : { 2, -1 }) {
            body->showData(no);
            QCOMPARE(body->ImgNo->text(), QString::number(no));
            QCOMPARE(body->dispA->tiffData, shown);
        }
    }

    void prevNextAndSlider()
    {
        loadStacks(3, 2);
        QComboBox* i1 = body->SelectI1Files->Selected;
        QComboBox* i0 = body->SelectI0Files->Selected;
        i1->setCurrentIndex(0);
        body->prev();
        QCOMPARE(i1->currentIndex(), 0);
        body->SelectI1Files->setShowLatest(false);
        TiffData* shown = body->dispA->tiffData;
        body->next();
        QCOMPARE(i1->currentIndex(), 1);
        QCOMPARE(body->dispA->tiffData, shown); // ShowLatest off: the list only
        body->SelectI1Files->setShowLatest(true);
        body->next();
        QCOMPARE(i1->currentIndex(), 2);
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(2));
        body->next();
        QCOMPARE(i1->currentIndex(), 2);
        // I0 mode: the I0 list steps, the view keeps its image.
        body->ShowI0->setChecked(true);
        shown = body->dispA->tiffData;
        i0->setCurrentIndex(0);
        body->next();
        QCOMPARE(i0->currentIndex(), 1);
        QCOMPARE(body->dispA->tiffData, shown);
        // The slider past the I0 stack leaves the marker and the view alone.
        body->sliderMoved(1);
        QCOMPARE(body->xafsView->imageEnergy, body->i0Imgs.at(1)->energy);
        QCOMPARE(body->dispA->tiffData, body->i0Imgs.at(1));
        body->sliderMoved(2);
        QCOMPARE(body->xafsView->imageEnergy, body->i0Imgs.at(1)->energy);
        QCOMPARE(body->dispA->tiffData, body->i0Imgs.at(1));
        QCOMPARE(body->SeekBar->value(), 2);
    }

    // With ShowLatest checked the view follows the I1 list's entry however the entry moves, and
    // with it what is read beside the view: the number, the value readout, the energy marker and
    // the image a shift from the alignment panel is stored into. Each move starts from an entry
    // that the view does not show.
    void viewFollowsTheListEntry_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("entry");
        QTest::newRow("combo") << QStringLiteral("combo") << 3;
        QTest::newRow("Prev") << QStringLiteral("prev") << 0;
        QTest::newRow("Next") << QStringLiteral("next") << 2;
        QTest::newRow("slider") << QStringLiteral("slider") << 4;
    }
    void viewFollowsTheListEntry()
    {
        QFETCH(QString, move);
        QFETCH(int, entry);
        SelectDataFiles* list = body->SelectI1Files;
        list->setShowLatest(true);
        loadStacks(6, 0);
        showWindow();
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(5));
        // The list goes to entry 1 while nothing follows it; the view stays on the newest image.
        list->setShowLatest(false);
        list->select(1);
        list->setShowLatest(true);
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(5));

        if (move == QLatin1String("combo")) {
            list->Selected->setCurrentIndex(entry);
        } else if (move == QLatin1String("prev")) {
            QTest::mouseClick(body->Prev, Qt::LeftButton);
        } else if (move == QLatin1String("next")) {
            QTest::mouseClick(body->Next, Qt::LeftButton);
        } else {
            body->SeekBar->setSliderDown(true);
            body->SeekBar->setSliderPosition(entry);
            body->SeekBar->setSliderDown(false);
        }
        QCOMPARE(list->Selected->currentIndex(), entry);
        TiffData* img = body->i1Imgs.at(entry);
        QCOMPARE(body->dispA->tiffData, img);
        QCOMPARE(body->ImgNo->text(), QString::number(entry));
        QCOMPARE(body->ImgNo->toolTip(), img->fileName);
        QCOMPARE(body->SeekBar->value(), entry);

        const QPoint at(body->dispA->width() / 3, body->dispA->height() / 2);
        const QPoint px = imagePixel(at);
        sendMouse(QEvent::MouseMove, at);
        QCOMPARE(body->Value->text(), readoutText(img->pixel(px.x(), px.y())));
        QCOMPARE(body->xafsView->imageEnergy, img->energy);

        ImgProc* align = body->imgProc.get();
        align->ShiftX->setText(QStringLiteral("3"));
        align->ShiftY->setText(QStringLiteral("-2"));
        align->SetShift->click();
        for (const TiffData* d : std::as_const(body->i1Imgs))
            QCOMPARE(QPoint(d->dx, d->dy), d == img ? QPoint(3, -2) : QPoint(0, 0));
    }

    // While images arrive with ShowLatest checked, an entry chosen in the list is shown until the
    // next image arrives, which is then shown in its place.
    void arrivalsTakeOverAChosenEntry()
    {
        body->SelectI1Files->setShowLatest(true);
        QComboBox* list = body->SelectI1Files->Selected;
        const auto deliver = [this](int i) {
            TiffData* d = memoryImage(W, H, [i](int x, int y) { return i1Value(x, y) + 100 * i; });
            d->fileName = QStringLiteral("i1_%1.tif").arg(i);
            body->loadedI1(d, i, 4);
        };
        for (int i = 0; i < 3; ++i) {
            deliver(i);
            QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(i));
            QCOMPARE(list->currentIndex(), i);
        }
        list->setCurrentIndex(0);
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(0));
        QCOMPARE(body->ImgNo->text(), QStringLiteral("0"));
        deliver(3);
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(3));
        QCOMPARE(list->currentIndex(), 3);
        QCOMPARE(body->ImgNo->text(), QStringLiteral("3"));
        QCOMPARE(body->SeekBar->value(), 3);
        body->finishedLoadI1Files();
        QCOMPARE(body->dispA->tiffData, body->i1Imgs.at(3));
    }

    // Dragging a limit recolours the shown image; "Set All" every image of the stack.
    void colourBar()
    {
        body->SelectI1Files->setShowLatest(true);
        body->cBarUpdated(); // no images: the debug line and a repaint only
        loadStacks(3, 0);
        for (TiffData* d : body->i1Imgs)
            d->image.reset();
        body->CBar->setLimits(0.2, 0.8);
        emit body->CBar->cBarUpdating();
        QVERIFY(body->i1Imgs.at(2)->image);
        QVERIFY(!body->i1Imgs.at(0)->image);
        QTest::mouseClick(body->CBarAll, Qt::LeftButton);
        for (TiffData* d : body->i1Imgs)
            QVERIFY(d->image);
    }

    void positionFields()
    {
        loadStacks(2, 2);
        body->PosX->setText(QStringLiteral("12.7"));
        body->PosY->setText(QStringLiteral("5"));
        emit body->PosX->editingFinished();
        QCOMPARE(body->curX, 12);
        QCOMPARE(body->curY, 5);
        QCOMPARE(body->PosX->text(), QStringLiteral("  12"));
        // Out of the image, not a number, beyond every int: that coordinate stays.
        const struct {
            const char* x;
            const char* y;
            int curX, curY;
        } cases[] = { { "40", "3", 12, 3 }, { "nan", "4", 12, 4 }, { "1e30", "-1", 12, 4 },
            { "-1e30", "29", 12, 29 }, { "39", "abc", 39, 0 } };
        for (const auto& c : cases) {
            body->PosX->setText(QString::fromLatin1(c.x));
            body->PosY->setText(QString::fromLatin1(c.y));
            emit body->PosY->editingFinished();
            QCOMPARE(body->curX, c.curX);
            QCOMPARE(body->curY, c.curY);
        }
        // Remember, move away, recall, delete.
        body->showXafsSpectrum(23, 7);
        QTest::mouseClick(body->PosMem, Qt::LeftButton);
        body->showXafsSpectrum(1.9, 2.2);
        QCOMPARE(body->curX, 1);
        body->PosSelect->setCurrentIndex(0);
        QTest::mouseClick(body->PosGo, Qt::LeftButton);
        QCOMPARE(body->curX, 23);
        QCOMPARE(body->curY, 7);
        body->PosSelect->addItem(QStringLiteral("[X] a b"));
        body->PosSelect->setCurrentIndex(1);
        QTest::mouseClick(body->PosGo, Qt::LeftButton);
        QCOMPARE(body->curX, 0);
        QCOMPARE(body->curY, 0);
        QTest::mouseClick(body->PosDel, Qt::LeftButton);
        QCOMPARE(body->PosSelect->count(), 1);
        // A pointer far outside keeps a cursor outside the image: empty spectrum, no crash.
        body->showXafsSpectrum(1e300, -qInf());
        QCOMPARE(body->curX, INT_MAX);
        QCOMPARE(body->curY, INT_MIN);
        body->showXafsSpectrum(qQNaN(), 3);
        QCOMPARE(body->curX, INT_MAX);
        QCOMPARE(body->curY, 3);
        body->vHWidth_->setText(QStringLiteral("-2147483648"));
        body->showXafsSpectrum(5, 5);
        body->show();
        body->dispA->repaint();
    }

    // The pointer, the position fields, a remembered position and the view's own placement (the
    // batch's move_position) all move the display's one cursor; the window's coordinates and
    // the spectrum shown follow it, and the end of a load puts it back at the origin.
    void oneCursor()
    {
        loadStacks(2, 1);
        showWindow();
        QSignalSpy positions(body.get(), &Body::currentPosition);
        const auto expectAt = [&](QPoint p) {
            QCOMPARE(QPoint(body->display->cursorX(), body->display->cursorY()), p);
            QCOMPARE(QPoint(body->curX, body->curY), p);
            QVERIFY(!positions.isEmpty());
            QCOMPARE(QPoint(positions.last().at(0).toInt(), positions.last().at(1).toInt()), p);
        };
        const QPoint pointer(body->dispA->width() / 3, body->dispA->height() / 2);
        sendMouse(QEvent::MouseMove, pointer);
        expectAt(imagePixel(pointer));
        body->PosX->setText(QStringLiteral("7"));
        body->PosY->setText(QStringLiteral("9"));
        emit body->PosY->editingFinished();
        expectAt(QPoint(7, 9));
        QTest::mouseClick(body->PosMem, Qt::LeftButton);
        body->dispA->setRealMousePos(12, 4);
        expectAt(QPoint(12, 4));
        QTest::mouseClick(body->PosGo, Qt::LeftButton);
        expectAt(QPoint(7, 9));
        body->loadedI1(flatImage(W, H, 1000), 2, 3);
        body->finishedLoadI1Files();
        expectAt(QPoint(0, 0));
    }

    // Whatever moves the cursor or changes the remembered positions shows in the window at
    // once: after the events have run, the window's pixels are those of a fresh paint.
    void cursorAndRememberedBoxesShowAtOnce_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("typed position") << QStringLiteral("typed");
        QTest::newRow("Go") << QStringLiteral("go");
        QTest::newRow("Mem.") << QStringLiteral("mem");
        QTest::newRow("Del") << QStringLiteral("del");
        QTest::newRow("end of a load") << QStringLiteral("load end");
        QTest::newRow("placed by number (move_position)") << QStringLiteral("placed");
    }
    void cursorAndRememberedBoxesShowAtOnce()
    {
        QFETCH(QString, step);
        loadStacks(2, 2);
        showWindow();
        ImgDispA* view = body->dispA;
        body->showXafsSpectrum(5, 5);
        body->PosSelect->addItem(QStringLiteral("[A00]   20   12"));
        body->PosSelect->setCurrentIndex(0);
        settle(view);
        const QImage before = shownPixels(view);
        QVERIFY(before == freshPixels(view));

        if (step == QLatin1String("typed")) {
            body->PosX->setText(QStringLiteral("20"));
            body->PosY->setText(QStringLiteral("12"));
            emit body->PosY->editingFinished();
        } else if (step == QLatin1String("go")) {
            QTest::mouseClick(body->PosGo, Qt::LeftButton);
        } else if (step == QLatin1String("mem")) {
            QTest::mouseClick(body->PosMem, Qt::LeftButton);
        } else if (step == QLatin1String("del")) {
            QTest::mouseClick(body->PosDel, Qt::LeftButton);
        } else if (step == QLatin1String("load end")) {
            body->finishedLoadI1Files();
        } else {
            view->setRealMousePos(20, 12);
        }
        // The step changes the picture, so an old picture left in the window shows.
        QVERIFY(freshPixels(view) != before);
        QTRY_VERIFY_WITH_TIMEOUT(shownPixels(view) == freshPixels(view), 2000);
    }

    // The cursor and every readout at the pointer describe one image point, through the view
    // window the cursor is taken from: over a view drawing no picture (a new I0 stack dropped
    // the images, a map mode without its map), and over a picture whose window changed since
    // it was painted.
    void readoutsDescribeTheCursorPoint_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("new I0 load") << QStringLiteral("I0 load");
        QTest::newRow("energy-shift mode without a map") << QStringLiteral("shift map");
        QTest::newRow("result mode without a map") << QStringLiteral("result map");
        QTest::newRow("window reset since the last paint") << QStringLiteral("reset");
    }
    void readoutsDescribeTheCursorPoint()
    {
        QFETCH(QString, state);
        loadStacks(2, 0);
        // I0 images that differ from point to point, so their readout names its point.
        for (int i = 0; i < 2; ++i)
            body->loadedI0(memoryImage(W, H, [](int x, int y) { return 5000 + 20 * x + 3 * y; }), i, 2);
        body->finishedLoadI0Files();
        showWindow();
        ImgDispA* view = body->dispA;
        view->viewW = QRectF(4.3, 3.1, 20, 15);
        view->repaint();

        if (state == QLatin1String("I0 load")) {
            const LoadEnds ends(*body->stackLoading, false);
            body->readI0Files(QStringList(), true);
            QVERIFY(ends.waitFor(1, 10000));
            QVERIFY(!view->tiffData);
        } else if (state == QLatin1String("shift map") || state == QLatin1String("result map")) {
            (state == QLatin1String("shift map") ? body->ShowShiftMap : body->ShowResAnalysis)
                ->setChecked(true);
            QVERIFY(view->showOverLayer);
            QVERIFY(!view->map || !view->map->imgValid); // no map image to draw yet
        }
        if (state == QLatin1String("reset"))
            view->resetImageViewWindow(); // "Reset": the repaint waits for the event loop
        else
            view->repaint(); // the view as the window paints it, drawing no picture

        const QPoint at(int(view->width() * 0.37), int(view->height() * 0.61));
        const QPoint px = imagePixel(at);
        QVERIFY(px.x() >= 0 && px.x() < W && px.y() >= 0 && px.y() < H);
        sendMouse(QEvent::MouseMove, at);

        QCOMPARE(QPoint(body->curX, body->curY), px);
        QCOMPARE(body->PosX->text(), QString::asprintf("% 4d", px.x()));
        QCOMPARE(body->PosY->text(), QString::asprintf("% 4d", px.y()));
        const bool isI1 = body->ShowData->isChecked();
        QCOMPARE(body->HCross->marker, px.x());
        QCOMPARE(body->VCross->marker, px.y());
        QCOMPARE(body->HCross->profile.points,
            body->cursorSpectrum->genHProfile(px.y(), 1, body->vVWidth(), isI1).points);
        QCOMPARE(body->VCross->profile.points,
            body->cursorSpectrum->genVProfile(px.x(), 1, body->vHWidth(), isI1).points);
        // The result map has no values yet; the other states read the shown stack's image.
        if (state != QLatin1String("result map")) {
            const TiffData* shown = body->display->shownImage();
            QVERIFY(shown);
            QCOMPARE(body->Value->text(), readoutText(shown->pixel(px.x(), px.y())));
        }
        // The overlay is drawn through the same window: the pointer's pixel is the cursor's.
        view->repaint();
        QCOMPARE(
            QPoint(toPixel(view->coord.screenToRealX(at.x())), toPixel(view->coord.screenToRealY(at.y()))),
            px);
    }

    void positionsNeedAnImage()
    {
        body->PosX->setText(QStringLiteral("3"));
        emit body->PosX->editingFinished();
        QCOMPARE(body->curX, 0);
        body->PosSelect->addItem(QStringLiteral("[A00] 3 3"));
        body->rememberPos();
        QCOMPARE(body->curX, 0);
    }

    void darkImageAndAreas()
    {
        loadStacks(3, 2);
        const QString darkFile = dir.filePath(QStringLiteral("dark.tif"));
        QVERIFY(writeTiffImage(darkFile, W, H, 40));
        body->DarkExpTime->setText(QStringLiteral("1"));
        body->darkAreas->darkDialog.fileSelected(darkFile);
        QVERIFY(body->darkAreas->darkImg);
        QCOMPARE(body->DarkFileName->text(), QStringLiteral("dark.tif"));
        QCOMPARE(body->DarkExpTime->text(), QStringLiteral("100"));
        // The I1 dark area takes the view's selection and gives it back.
        ImgDispA* v = body->dispA;
        v->oldSelectedArea = QRectF(0, 0, 5, 5);
        v->selectedArea = QRectF(2, 3, 4, 4);
        emit body->SelectI1Files->setDarkArea();
        QVERIFY(body->darkAreas->i1DarkAreaOn);
        QCOMPARE(body->darkAreas->i1DarkArea, QRectF(2, 3, 4, 4));
        QCOMPARE(v->selectedArea, QRectF(0, 0, 5, 5));
        QCOMPARE(body->darkAreas->i1DarkVals.size(), 3);
        // Mean of 1000 + 10 x + y over x 2 .. 6, y 3 .. 7 less the dark 40.
        QCOMPARE(body->darkAreas->i1DarkVals.at(0), 1000.0 + 40 + 5 - 40);
        QCOMPARE(body->darkAreas->i1DarkVals.at(1), 1100.0 + 40 + 5 - 40);
        // A new dark image leaves the values until "Update".
        QVERIFY(writeTiffImage(darkFile, W, H, 10));
        body->selectedDark(darkFile);
        QCOMPARE(body->darkAreas->i1DarkVals.at(0), 1005.0);
        emit body->SelectI1Files->updateDarkArea();
        QCOMPARE(body->darkAreas->i1DarkVals.at(0), 1035.0);
        // The spectrum subtracts both terms: dark-area value x 441 and the scaled dark sum.
        body->UseI0->setChecked(false);
        body->SelectI1Files->ExpTime->setText(QStringLiteral("100"));
        const Spectrum s = body->genXafsSpectrum(20, 15, 10, 10);
        const TiffData* first = body->i1Imgs.at(0);
        const double s1 = first->sumAround(20, 15, 10, 10);
        const double dark = body->darkAreas->darkImg->sumAround(20, 15, 10, 10);
        QCOMPARE(s.points.at(0).y(), absorption(s1 - (1035.0 * 441 + dark / 100 * 100), 441, false));
        // A new selection drops the values of the old images; the new ones get their own.
        body->readI1Files(QStringList(), true);
        QVERIFY(body->darkAreas->i1DarkVals.isEmpty());
        body->loadedI1(flatImage(W, H, 500), 0, 1);
        body->genXafsSpectrum(3, 3, 1, 1);
        QCOMPARE(body->darkAreas->i1DarkVals, (QList<double> { 490.0 }));
        // Clearing stops the area; a dark exposure of 0 leaves the dark image out.
        emit body->SelectI1Files->clearDarkArea();
        QVERIFY(!body->darkAreas->i1DarkAreaOn);
        QVERIFY(body->darkAreas->i1DarkVals.isEmpty());
        body->DarkExpTime->setText(QStringLiteral("0"));
        QCOMPARE(body->genXafsSpectrum(3, 3, 1, 1).points.at(0).y(), std::log(9.0 / 4500));
        QTest::mouseClick(body->ClearDark, Qt::LeftButton);
        QVERIFY(!body->darkAreas->darkImg);
        QCOMPARE(body->DarkFileName->text(), QString());
        // An unreadable dark file leaves no dark image.
        body->selectedDark(dir.filePath(QStringLiteral("missing.tif")));
        QVERIFY(!body->darkAreas->darkImg);
    }

    // Each panel's dark-area requests act on its own stack's area alone.
    void darkAreaRequestsOfEachPanel_data()
    {
        QTest::addColumn<bool>("i1");
        QTest::newRow("I1 panel") << true;
        QTest::newRow("I0 panel") << false;
    }
    void darkAreaRequestsOfEachPanel()
    {
        QFETCH(bool, i1);
        loadStacks(2, 3);
        const int images = i1 ? 2 : 3;
        DarkAreas& d = *body->darkAreas;
        SelectDataFiles* panel = i1 ? body->SelectI1Files : body->SelectI0Files;
        const bool& on = i1 ? d.i1DarkAreaOn : d.i0DarkAreaOn;
        const bool& otherOn = i1 ? d.i0DarkAreaOn : d.i1DarkAreaOn;
        QList<double>& vals = i1 ? d.i1DarkVals : d.i0DarkVals;
        body->dispA->selectedArea = QRectF(1, 1, 2, 2);
        emit panel->setDarkArea();
        QVERIFY(on);
        QVERIFY(!otherOn);
        QCOMPARE(i1 ? d.i1DarkArea : d.i0DarkArea, QRectF(1, 1, 2, 2));
        QCOMPARE(vals.size(), images);
        // "Update" takes every value again: a stale one does not survive it.
        vals.append(-1);
        emit panel->updateDarkArea();
        QCOMPARE(vals.size(), images);
        QVERIFY(!vals.contains(-1));
        emit panel->clearDarkArea();
        QVERIFY(!on);
        QVERIFY(vals.isEmpty());
    }

    void totalI0AndBackground()
    {
        loadStacks(3, 0);
        const QString f = dir.filePath(QStringLiteral("total.dat"));
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("9809 test\nD= 3.13551\nOffset 0 0 0 0\n1 14.0 1 2000 100\n2 13.9 1 3000 100\n");
        file.close();
        body->TotalI0ofI1XAFS->load(f);
        QCOMPARE(body->cursorSpectrum->totalI0ofI1.count(), 2);
        body->UseI0->setChecked(false);
        const Spectrum s = body->genXafsSpectrum(5, 5, 0, 0);
        QCOMPARE(s.points.at(0).y(), std::log(2000 / i1Value(5, 5)));
        QCOMPARE(s.points.at(1).y(), std::log(3000 / (i1Value(5, 5) + 100)));
        QCOMPARE(s.points.at(2).y(), 1.0);
        body->TotalI0ofI0XAFS->load(f);
        QCOMPARE(body->cursorSpectrum->totalI0ofI0.count(), 2);
        // The background spectrum is shown only.
        body->cursorSpectrum->bgSelect.load(f);
        QVERIFY(body->cursorSpectrum->useBG);
        body->cursorSpectrum->bgSelect.clear();
        QVERIFY(!body->cursorSpectrum->useBG);
        body->cursorSpectrum->bgSelect.load(dir.filePath(QStringLiteral("missing.dat")));
        QVERIFY(!body->cursorSpectrum->useBG);
    }

    // The I0 panel's ShowLatest decides whether an arriving I0 image rebuilds the spectrum.
    void i0ImagesRebuildTheSpectrum()
    {
        loadStacks(2, 0);
        QSignalSpy positions(body.get(), &Body::currentPosition);
        body->loadedI0(flatImage(W, H, 100), 0, 1);
        QCOMPARE(positions.size(), 1);
    }
};

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
