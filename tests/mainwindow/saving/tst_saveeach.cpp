// The spectra of every point on a real main window: the dialog and its button, each of the
// three layouts read back against spectra summed here straight from the stack's formula (the
// points spaced by the analysis bin over the view's selection or visible window, every
// spectrum built with the view bin, the energy shift of each point), writes that leave no
// partial file, and the batch command that saves the spectrum at the cursor. No dialog is
// ever opened: the tests emit the dialog's signal with file names.

#include "analyzer.h"
#include "body.h"
#include "calibctrl.h"
#include "calibworkflow.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "cmdtickets.h"
#include "configstore.h"
#include "filedialogs.h"
#include "globals.h"
#include "imgdispa.h"
#include "mapfixtures.h"
#include "memoryimages.h"
#include "saving.h"
#include "selectdatafiles.h"
#include "tcpreceiver.h"
#include "xafsspectrum.h"
#include "xafsview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
constexpr int W = 40;
constexpr int H = 30;
constexpr int Images = 16;
constexpr double E0 = 8950;
constexpr double DE = 5;
constexpr double I0 = 5000;

double energy(int i)
{
    return E0 + DE * i;
}

// Transmission through a sample whose absorption grows across the image and jumps at the
// copper K edge (8979 eV), more where x is larger; as the images store it, in single precision.
double i1At(int x, int y, int i)
{
    const double mu = 0.2 + 0.01 * x + 0.005 * y + (energy(i) > 8979 ? 0.8 + 0.02 * x : 0.0);
    return double(float(I0 * std::exp(-mu)));
}

// The box sums of (2 hw + 1) x (2 vw + 1) pixels around (x, y); pixels outside the image add 0.
double boxSum(const std::function<double(int, int)>& f, int x, int y, int hw, int vw)
{
    double s = 0;
    for (int v = y - vw; v <= y + vw; ++v)
        for (int u = x - hw; u <= x + hw; ++u)
            if (u >= 0 && u < W && v >= 0 && v < H)
                s += f(u, v);
    return s;
}

// The spectrum the file must hold at (x, y) for a layout, with the view bin hw x vw: raw I1
// sums, or ln(I0 / I1) of the sums; empty outside the image.
Spectrum directSpectrum(const QString& kind, int x, int y, int hw, int vw)
{
    Spectrum s;
    if (x < 0 || x >= W || y < 0 || y >= H)
        return s;
    for (int i = 0; i < Images; ++i) {
        const double i1 = boxSum([i](int u, int v) { return i1At(u, v, i); }, x, y, hw, vw);
        const double i0 = boxSum([](int, int) { return I0; }, x, y, hw, vw);
        s.append(energy(i), kind == QLatin1String("raw") ? i1 : std::log(i0 / i1));
    }
    return s;
}

double eShiftAt(int x, int y)
{
    return 0.5 + 0.1 * x - 0.05 * y;
}

bool near(double a, double b)
{
    return std::abs(a - b) <= 2e-5 * std::max(1.0, std::abs(b));
}
} // namespace

class TestSaveEach final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Body> body;

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    void loadStack()
    {
        for (SelectDataFiles* p : { body->SelectI1Files, body->SelectI0Files }) {
            p->setEngByCalc(true);
            p->setEvenInEng(true);
            p->setEngCalcStart(E0);
            p->setEngCalcDelta(DE);
        }
        for (int i = 0; i < Images; ++i) {
            body->loadedI1(memoryImage(W, H, [i](int x, int y) { return i1At(x, y, i); }), i, Images);
            body->loadedI0(flatImage(W, H, I0), i, Images);
        }
        body->finishedLoadI1Files();
        body->finishedLoadI0Files();
        body->UseI0->setChecked(true);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        setCommandTablesInit(&initExCmdTables);
        initGlobals();
        theConfig = ConfigStore();
        // STARS points at a closed loopback port; its configuration lives outside the folder
        // the saves go to.
        QTemporaryDir cfgDir;
        QVERIFY(cfgDir.isValid());
        const QString cfg = cfgDir.filePath(QStringLiteral("config.cfg"));
        QFile f(cfg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("STARS_IP 127.0.0.1\nSTARS_PORT " + QByteArray::number(freeLoopbackPort()) + "\n");
        f.close();
        QVERIFY(theConfig.readFile(cfg));
        body = std::make_unique<Body>();
    }
    void cleanupTestCase() { body.reset(); }

    // The dialog is made with the other save dialogs; before any image nothing is written.
    void dialogBeforeAnyImage()
    {
        _FileDialog* d = body->saving->saveEachDialog.get();
        QVERIFY(d);
        QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(!d->parent());
        QCOMPARE(d->nameFilters(),
            (QStringList { QStringLiteral("XAFS Spectra (*.dat)"), QStringLiteral("Any Files (* *.*)") }));
        QVERIFY(!d->isVisible());
        body->SaveEachSpectrum->click();
        QVERIFY(d->isVisible());
        d->hide();

        QVERIFY(body->SaveAsNormalizedXAFS->isChecked());
        emit d->fileSelected(path(QStringLiteral("early.dat")));
        body->saveEachRawSpectrum(path(QStringLiteral("early2")));
        QCOMPARE(files(), QStringList());
    }

    void layouts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("victoreen"); // the calibration panel's choice of lines
        QTest::addColumn<QRect>("selection"); // null: the view's visible window
        QTest::addColumn<QPoint>("analysisBin");
        QTest::addColumn<bool>("shiftMap");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("header"); // lines 2 to 6
        QTest::addColumn<QList<QPoint>>("points");

        const auto header = [](const char* x, const char* y, const char* half, const char* step) {
            return QStringList { QStringLiteral("# X-Range (x0, x1), steps : ") + QLatin1String(x),
                QStringLiteral("# Y-Range (y0, y1), steps : ") + QLatin1String(y),
                QStringLiteral("# Full Width, Height      : 40 30"),
                QStringLiteral("# Bin Half Width, Height  : ") + QLatin1String(half),
                QStringLiteral("# Step dX, dY             : ") + QLatin1String(step) };
        };
        const QList<QPoint> fourPoints { { 2, 2 }, { 7, 2 }, { 2, 7 }, { 7, 7 } };
        QTest::newRow("normalized, straight lines, 0..10 at bin 2, shift map")
            << "normalized" << false << QRect(QPoint(0, 0), QPoint(9, 9)) << QPoint(2, 2) << true << "n.txt"
            << "n.dat" << header("0 10 2", "0 10 2", "2 2", "5 5") << fourPoints;
        QTest::newRow("normalized, Victoreen lines")
            << "normalized" << true << QRect(QPoint(0, 0), QPoint(9, 9)) << QPoint(2, 2) << false << "v"
            << "v.dat" << header("0 10 2", "0 10 2", "2 2", "5 5") << fourPoints;
        QTest::newRow("normalized, across the bottom edge")
            << "normalized" << false << QRect(QPoint(0, 20), QPoint(9, 39)) << QPoint(2, 2) << false << "b"
            << "b.dat" << header("0 10 2", "20 40 4", "2 2", "5 5")
            << QList<QPoint> { { 2, 22 }, { 7, 22 }, { 2, 27 }, { 7, 27 }, { 2, 32 }, { 7, 32 }, { 2, 37 },
                   { 7, 37 } };
        QTest::newRow("raw XAFS, half widths 3 and 1, shift map")
            << "raw xafs" << false << QRect(QPoint(4, 2), QPoint(23, 10)) << QPoint(3, 1) << true << "x.dat"
            << "x.dat" << header("4 24 3", "2 11 3", "3 1", "7 3")
            << QList<QPoint> { { 7, 3 }, { 14, 3 }, { 21, 3 }, { 7, 6 }, { 14, 6 }, { 21, 6 }, { 7, 9 },
                   { 14, 9 }, { 21, 9 } };
        // Points beyond the image keep their lines, without pairs.
        QTest::newRow("raw, across the right edge")
            << "raw" << false << QRect(QPoint(30, 20), QPoint(49, 29)) << QPoint(2, 2) << false << "r"
            << "r.dat" << header("30 50 4", "20 30 2", "2 2", "5 5")
            << QList<QPoint> { { 32, 22 }, { 37, 22 }, { 42, 22 }, { 47, 22 }, { 32, 27 }, { 37, 27 },
                   { 42, 27 }, { 47, 27 } };
        QTest::newRow("raw XAFS, no selection: the visible window")
            << "raw xafs" << false << QRect() << QPoint(6, 4) << false << "w"
            << "w.dat" << header("3 33 2", "2 27 3", "6 4", "13 9")
            << QList<QPoint> { { 9, 6 }, { 22, 6 }, { 9, 15 }, { 22, 15 }, { 9, 24 }, { 22, 24 } };
    }
    void layouts()
    {
        QFETCH(QString, kind);
        QFETCH(bool, victoreen);
        QFETCH(QRect, selection);
        QFETCH(QPoint, analysisBin);
        QFETCH(bool, shiftMap);
        QFETCH(QString, given);
        QFETCH(QString, written);
        QFETCH(QStringList, header);
        QFETCH(QList<QPoint>, points);
        if (body->i1Imgs.isEmpty())
            loadStack();
        // A visible window of part of the image, as zooming leaves it.
        ImgDispA* view = body->dispA;
        view->viewW = QRectF(3, 2, 30, 25);
        view->selected = false;
        if (!selection.isNull())
            view->setSelectedArea(
                selection.left(), selection.top(), selection.right() + 1, selection.bottom() + 1);
        // The spectra take the view bin (1 x 2), never the analysis bin that spaces the points.
        const int hw = 1;
        const int vw = 2;
        body->vHWidth_->setText(QString::number(hw));
        body->vVWidth_->setText(QString::number(vw));
        body->aHWidth_->setText(QString::number(analysisBin.x()));
        body->aVWidth_->setText(QString::number(analysisBin.y()));
        body->clearShiftMap();
        if (shiftMap) {
            // The map covers the image's left 20 columns: points further right have no shift.
            body->calibration->eShiftMap.setAnalyzeCond(areaOf(20, H, 0, 0, QRectF(0, 0, 20, H)));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < 20; ++x)
                    body->calibration->eShiftMap.values[size_t(y * 20 + x)] = eShiftAt(x, y);
        }
        CalibCtrl* calib = body->calibration->panel();
        (victoreen ? calib->TargetBGVictreen : calib->TargetBGSimple)->setChecked(true);
        QCOMPARE(body->calibration->targetFitType(), victoreen ? 0 : 1);
        QRadioButton* button = kind == QLatin1String("normalized") ? body->SaveAsNormalizedXAFS
            : kind == QLatin1String("raw xafs")                    ? body->SaveAsRawXAFS
                                                                   : body->SaveAsRaw;
        button->setChecked(true);

        const QStringList before = files();
        emit body->saving->saveEachDialog->fileSelected(path(given));
        QStringList expectedFiles = before;
        if (!expectedFiles.contains(written))
            expectedFiles.append(written);
        expectedFiles.sort();
        QCOMPARE(files(), expectedFiles); // the name always ends in .dat, nothing else is left

        QFile f(path(written));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 7 + points.size() + 1);
        QCOMPARE(lines.last(), QString()); // the last line ends with a line feed
        const QString title = kind == QLatin1String("normalized")
            ? QStringLiteral("# Plomvexard Save Normalized Xafs Spectra 1.0")
            : kind == QLatin1String("raw xafs") ? QStringLiteral("# Plomvexard Save Raw Xafs Spectra 1.0")
                                                : QStringLiteral("# Plomvexard Save Raw Spectra 1.0");
        QCOMPARE(lines.at(0), title);
        QCOMPARE(lines.mid(1, 5), header);
        QCOMPARE(lines.at(6), QStringLiteral("# End of Header"));

        const int leading = kind == QLatin1String("raw") ? 2 : 3;
        for (int k = 0; k < points.size(); ++k) {
            const QPoint p = points.at(k);
            const QStringList fields = lines.at(7 + k).split(QLatin1Char(' '));
            QCOMPARE(fields.at(0).toInt(), p.x());
            QCOMPARE(fields.at(1).toInt(), p.y());
            const double e = shiftMap && p.x() < 20 ? eShiftAt(p.x(), p.y()) : 0.0;
            if (leading == 3)
                QVERIFY2(near(fields.at(2).toDouble(), e), qPrintable(lines.at(7 + k)));

            const Spectrum direct = directSpectrum(kind, p.x(), p.y(), hw, vw);
            QList<double> values;
            for (const QPointF& q : direct.points)
                values.append(q.y());
            if (kind == QLatin1String("normalized")) {
                const XafsSpectrum xs(
                    direct, QStringLiteral("reference"), victoreen ? 0 : 1, e, body->suggestElm());
                QCOMPARE(xs.dblNormPost.count(), direct.count());
                for (int i = 0; i < values.size(); ++i)
                    values[i] = xs.dblNormPost.points.at(i).y();
            }
            QCOMPARE(fields.size(), leading + 2 * int(values.size()));
            for (int i = 0; i < values.size(); ++i) {
                // The shift is written on the line, never applied to the energies.
                QCOMPARE(fields.at(leading + 2 * i).toDouble(), energy(i));
                QVERIFY2(near(fields.at(leading + 2 * i + 1).toDouble(), values.at(i)),
                    qPrintable(QStringLiteral("point %1, energy %2: %3 for %4")
                                   .arg(k)
                                   .arg(i)
                                   .arg(fields.at(leading + 2 * i + 1))
                                   .arg(values.at(i))));
            }
        }
        body->clearShiftMap();
        body->SaveAsNormalizedXAFS->setChecked(true);
        calib->TargetBGSimple->setChecked(true);
    }

    // A write that cannot be completed leaves what was there and no file of its own.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("inTheWay"); // a folder where the file would go
        QTest::newRow("missing folder") << "none/s.dat" << QString();
        QTest::newRow("a folder of the file's name") << "taken.txt"
                                                     << "taken.dat";
    }
    void refusedWrites()
    {
        QFETCH(QString, given);
        QFETCH(QString, inTheWay);
        if (body->i1Imgs.isEmpty())
            loadStack();
        QTemporaryDir target;
        QVERIFY(target.isValid());
        if (!inTheWay.isEmpty())
            QVERIFY(QDir(target.path()).mkdir(inTheWay));
        const QStringList before = QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (QRadioButton* b : { body->SaveAsNormalizedXAFS, body->SaveAsRawXAFS, body->SaveAsRaw }) {
            b->setChecked(true);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't")));
            body->saveEachSpectrum(target.filePath(given));
            QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
            if (!inTheWay.isEmpty())
                QVERIFY(QFileInfo(target.filePath(inTheWay)).isDir());
        }
        body->SaveAsNormalizedXAFS->setChecked(true);
    }

    // "save_spectra" saves the spectrum at the cursor through its window, whose files are
    // announced by the saving workflow (its screen picture is the visible sign here); the
    // command reports its own id once the files are written.
    void batchSavesSpectrumAtCursor()
    {
        if (body->i1Imgs.isEmpty())
            loadStack();
        body->vHWidth_->setText(QStringLiteral("1"));
        body->vVWidth_->setText(QStringLiteral("2"));
        body->showXafsSpectrum(10.0, 12.0);
        QTemporaryDir target;
        QVERIFY(target.isValid());
        QSignalSpy reports(body.get(), &Body::finishBatchExec);
        body->execCmdSlot(
            CmdLine(QStringLiteral("save_spectra ") + target.filePath(QStringLiteral("cursor.dat"))), false,
            nextTicket(body->batchReports));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().first().toInt(), int(EX_SAVE_SPECTRA));
        const QDir out(target.path());
        QVERIFY2(
            out.exists(QStringLiteral("cursor-10-12-1x2-T.dat")), qPrintable(out.entryList().join(u' ')));
        QVERIFY(out.exists(QStringLiteral("cursor-10-12-1x2.png")));

        QFile f(out.filePath(QStringLiteral("cursor-10-12-1x2-T.dat")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().isEmpty());
    }

    // Both spectrum windows show the spectrum at the cursor, and each names the files it saves
    // after the box that spectrum was built from, wherever the cursor moves.
    void spectrumWindowsNameTheCursorBox_data()
    {
        QTest::addColumn<bool>("analyzerWindow");
        QTest::newRow("cursor window") << false;
        QTest::newRow("analyzer window") << true;
    }
    void spectrumWindowsNameTheCursorBox()
    {
        QFETCH(bool, analyzerWindow);
        if (body->i1Imgs.isEmpty())
            loadStack();
        XafsView* view = analyzerWindow ? body->analyzer->xafsView() : body->xafsView;
        QVERIFY(view);
        body->vHWidth_->setText(QStringLiteral("2"));
        body->vVWidth_->setText(QStringLiteral("1"));
        for (const QPoint at : { QPoint(7, 5), QPoint(11, 3) }) {
            body->showXafsSpectrum(at.x(), at.y());
            QTemporaryDir target;
            QVERIFY(target.isValid());
            view->saveData(target.filePath(QStringLiteral("s.dat")));
            const QDir out(target.path());
            const QString base = QStringLiteral("s-%1-%2-2x1").arg(at.x()).arg(at.y());
            QVERIFY2(out.exists(base + QStringLiteral("-T.dat")), qPrintable(out.entryList().join(u' ')));
            QVERIFY(out.exists(base + QStringLiteral(".png")));
        }
    }
};

QTEST_MAIN(TestSaveEach)
#include "tst_saveeach.moc"
