// Saving on a real main window: its dialogs and buttons, the files of each save and the STARS
// event that announces them (only once the file is written), the maps of the analyzer, the
// flat and dark images, and the spectrum at the cursor sent to a loopback STARS stand-in and a
// loopback TCP receiver. No dialog is ever opened: the tests call the slots or emit the
// dialogs' signals with file names, or run batch lines through the batch window.

#include "analyzer.h"
#include "batchctrl.h"
#include "body.h"
#include "cmdtables.h"
#include "colorbar.h"
#include "configstore.h"
#include "filedialogs.h"
#include "filelistfixtures.h"
#include "globals.h"
#include "imgdispa.h"
#include "lcfreference.h"
#include "mapfixtures.h"
#include "memoryimages.h"
#include "savedatacfg.h"
#include "savenames.h"
#include "saving.h"
#include "selectdatafiles.h"
#include "spectrumblock.h"
#include "starsstandin.h"
#include "tcpreceiver.h"
#include "tiffdata.h"
#include "tiffreadback.h"
#include "xafsfileselect.h"
#include "xafsview.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace
{
constexpr int W = 40;
constexpr int H = 30;

// A K edge at 9000 eV on a straight background, enough for a reference row to load.
QByteArray referenceFile()
{
    QByteArray text("# energy mu\n");
    for (int e = 8700; e <= 9400; e += 2) {
        const double mu = 0.1 + 0.5 + std::atan((e - 9000) / 3.0) / M_PI;
        text += QByteArray::number(e) + ' ' + QByteArray::number(mu, 'g', 10) + '\n';
    }
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A map over the 20 x 10 corner of the image at bin 2 (4 points per row, 2 rows), point k of
// the raster holding base + k, rendered.
void fillMap(Analyzed2DRes& map, double base = 0)
{
    AnalyzeCond ac = areaOf(W, H, 2, 2, QRectF(0, 0, 20, 10));
    map.setAnalyzeCond(ac);
    int k = 0;
    ac.rewind();
    do {
        map.setData(ac.curX, ac.curY, 2, 2, base + k++);
    } while (ac.next());
    map.genImg();
}

// The STARS writer keeps a message on one line.
QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}
} // namespace

class TestSaving final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    StarsStandin server;
    TcpReceiver receiver;
    std::unique_ptr<Body> body;
    int markers = 0;

    QString path(const QString& name) const { return dir.filePath(name); }
    static QString event(const QString& kind, const QString& name)
    {
        return QStringLiteral("nodeA>System _") + oneLine(savedEventText(kind, name));
    }
    // Every STARS line since line `from`, up to a marker event sent now: once the marker
    // arrives, everything sent before it has.
    QStringList linesSince(int from)
    {
        const QString n = QString::number(++markers);
        announceSaved(body->stars, QStringLiteral("Marker"), n);
        const QString marker = QStringLiteral("nodeA>System _Marker ") + n;
        if (!QTest::qWaitFor([&] { return server.lines.contains(marker); }, 10000))
            return { QStringLiteral("no marker") };
        QStringList out = server.lines.mid(from);
        out.removeAll(marker);
        return out;
    }
    QByteArray allReceived() const
    {
        QByteArray all;
        for (const QByteArray& b : receiver.received)
            all += b;
        return all;
    }
    // Every file under the folder, by its path there, sorted.
    QStringList files() const
    {
        QStringList out;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(dir.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    QString batchLog() const { return body->batchCtrl->BatchLogs->toPlainText(); }
    // Runs the line through the batch window and its interpreter, from an empty log, until the
    // batch's end.
    bool runBatch(const QString& line)
    {
        BatchCtrl* w = body->batchCtrl;
        w->ClearLog->click();
        w->BatchCmds->setPlainText(line);
        w->execBatchSlot();
        return QTest::qWaitFor([&] { return batchLog().endsWith(QLatin1String("end")); }, 20000);
    }
    // The batch window's log after a save: nothing but the batch's lines, or, for a save that
    // failed, its warning line after the command's line.
    void checkBatchLog(const QString& command, const QString& failure)
    {
        const QString log = batchLog();
        const qsizetype echo = log.indexOf(command.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" : "));
        QVERIFY2(echo >= 0, qPrintable(log));
        QCOMPARE(log.count(QLatin1String("Err:")), failure.isEmpty() ? 0 : 1);
        if (!failure.isEmpty())
            QVERIFY2(
                log.indexOf(QStringLiteral("Err: ") + failure + QLatin1Char('\n')) > echo, qPrintable(log));
    }
    // The strip of the window's colour bar at its present limits, labelled lo and hi.
    QImage barFor(double lo, double hi) const
    {
        ColorBar ref;
        ref.setLimits(body->CBar->lowerLimit(), body->CBar->upperLimit());
        ref.setValueRange(lo, hi);
        ref.paintCBar();
        return ref.pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    }
    void loadImages()
    {
        if (!body->i1Imgs.isEmpty())
            return;
        energiesByNumber(body->SelectI1Files);
        energiesByNumber(body->SelectI0Files);
        for (int i = 0; i < 3; ++i) {
            TiffData* d = memoryImage(W, H, [i](int x, int y) { return 1000 + 10 * x + y + 100 * i; });
            d->fileName = QStringLiteral("d/i1_%1.tif").arg(i);
            body->loadedI1(d, i, 3);
            TiffData* z = flatImage(W, H, 5000);
            z->fileName = QStringLiteral("d/i0_%1.tif").arg(i);
            body->loadedI0(z, i, 3);
        }
        body->finishedLoadI1Files();
        body->finishedLoadI0Files();
        body->showXafsSpectrum(10.0, 12.0);
    }

private slots:
    void initTestCase()
    {
        // QtTest's logger crashes on a batch-thread line logged while the next row starts.
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.batch.debug=false"));
        setCommandTablesInit(&initExCmdTables);
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path())); // flat.dat and dark.dat go here
        const QString keyFile = path(QStringLiteral("nodeA.key"));
        QVERIFY(writeFile(keyFile, "k0\nk1\nk2\n"));
        server.addNode(
            QStringLiteral("nodeA"), { QStringLiteral("k0"), QStringLiteral("k1"), QStringLiteral("k2") });
        QVERIFY(server.listen());
        QVERIFY(receiver.listen());

        initGlobals();
        theConfig = ConfigStore();
        const QString cfg = path(QStringLiteral("config.cfg"));
        QVERIFY(writeFile(cfg,
            "STARS_IP 127.0.0.1\nSTARS_PORT " + QByteArray::number(server.port())
                + "\nNAME_ON_STARS nodeA\nKEY_ON_STARS " + keyFile.toUtf8()
                + "\nTcpTarget_IP 127.0.0.1\nTcpTarget_PORT " + QByteArray::number(receiver.port()) + "\n"));
        QVERIFY(theConfig.readFile(cfg));
        body = std::make_unique<Body>();
        QVERIFY(QTest::qWaitFor([&] { return body->stars.isConnected(); }, 10000));
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
    }
    void cleanupTestCase() { body.reset(); }

    void dialogsAndButtons()
    {
        Saving& s = *body->saving;
        for (QFileDialog* d : { static_cast<QFileDialog*>(s.saveImageDialog.get()),
                 static_cast<QFileDialog*>(s.saveDataDialog.get()) }) {
            QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
            QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
            QVERIFY(!d->parent());
            QVERIFY(!d->isVisible());
        }
        QCOMPARE(s.saveImageDialog->nameFilters(),
            (QStringList { QStringLiteral("Image File (*.png)"), QStringLiteral("Any Files (* *.*)") }));
        QVERIFY(!s.saveDataCfg->parent());
        body->SaveDataCfgB->click();
        QVERIFY(s.saveDataCfg->isVisible());
        s.saveDataCfg->hide();

        // The data dialog's filters follow the format chosen in the panel.
        s.saveDataCfg->setSaveAsText();
        body->SaveData->click();
        QVERIFY(s.saveDataDialog->isVisible());
        QCOMPARE(s.saveDataDialog->nameFilters(),
            (QStringList { QStringLiteral("Data File (*.dat)"), QStringLiteral("Any Files (* *.*)") }));
        s.saveDataDialog->hide();
        s.saveDataCfg->setSaveAsTiff();
        body->showSaveDataDialog();
        QCOMPARE(s.saveDataDialog->nameFilters(),
            (QStringList { QStringLiteral("Tiff File (*.tif)"), QStringLiteral("Any Files (* *.*)") }));
        s.saveDataDialog->hide();
    }

    // Nothing shown yet: the image is not written, nor are its colour bar and ".info" file. The
    // warning names the image; a batch's save says so in the batch window's log too.
    void imageWithNothingShown_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("dialog") << false;
        QTest::newRow("batch") << true;
    }
    void imageWithNothingShown()
    {
        QFETCH(bool, batch);
        QVERIFY(body->i1Imgs.isEmpty());
        const QString image = path(QStringLiteral("blank.png"));
        const QString failure = QStringLiteral("Image not saved: ") + image;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(failure));
        const QStringList before = files();
        const int from = int(server.lines.size());
        const QString command = QStringLiteral("save_image ") + image;
        if (batch) {
            QVERIFY(runBatch(command));
            checkBatchLog(command, failure);
        } else {
            body->batchCtrl->ClearLog->click();
            emit body->saving->saveImageDialog->fileSelected(image);
            QCOMPARE(batchLog(), QString());
        }
        QCOMPARE(files(), before);
        QCOMPARE(linesSince(from), QStringList());
    }

    // Before any image there is no size: nothing is written. Then the loaded size, 1 and 0.
    void flatAndDark()
    {
        QVERIFY(body->i1Imgs.isEmpty());
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("Flat and dark images not saved: %1, %2")
                           .arg(QDir::current().absoluteFilePath(QStringLiteral("flat.dat")),
                               QDir::current().absoluteFilePath(QStringLiteral("dark.dat")))));
        body->SaveFlatDark->click();
        QVERIFY(!QFile::exists(path(QStringLiteral("flat.dat"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("dark.dat"))));

        loadImages();
        body->SaveFlatDark->click();
        for (const auto& [name, value] : { std::pair { "flat.dat", 1 }, std::pair { "dark.dat", 0 } }) {
            const ReadBack t = readBack(path(QLatin1String(name)));
            QVERIFY2(t.ok, name);
            QCOMPARE(int(t.w), W);
            QCOMPARE(int(t.h), H);
            QCOMPARE(t.samples, std::vector<quint16>(size_t(W * H), quint16(value)));
        }
        QCOMPARE(linesSince(int(server.lines.size())), QStringList());
    }

    void imageSaves_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("num"); // null: save_image
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("colorBar");
        QTest::addColumn<QString>("info");
        QTest::newRow("no suffix") << "a/b/img" << QString() << "a/b/img.png"
                                   << "a/b/img-cBar.png"
                                   << "a/b/img.info";
        QTest::newRow("jpg kept") << "x.jpg" << QString() << "x.jpg"
                                  << "x-cBar.jpg"
                                  << "x.info";
        QTest::newRow("numbered") << "m.png" << QStringLiteral("7") << "m-7.png"
                                  << "m-7-cBar.png"
                                  << "m-7.info";
        QTest::newRow("numbered, no suffix") << "n" << QStringLiteral("3") << "n-3.png"
                                             << "n-3-cBar.png"
                                             << "n-3.info";
        // The name reaches the STARS line, which stays one line.
        QTest::newRow("line break in the name")
            << "l\nnodeA>System _Forged 1.png" << QString() << "l\nnodeA>System _Forged 1.png"
            << "l\nnodeA>System _Forged 1-cBar.png"
            << "l\nnodeA>System _Forged 1.info";
    }
    void imageSaves()
    {
        QFETCH(QString, given);
        QFETCH(QString, num);
        QFETCH(QString, image);
        QFETCH(QString, colorBar);
        QFETCH(QString, info);
        loadImages();
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
        const int from = int(server.lines.size());
        if (num.isNull())
            emit body->saving->saveImageDialog->fileSelected(path(given)); // the dialog's link
        else
            body->saveImageWNum(path(given), num);

        const QImage viewed = body->dispA->copyViewedImage();
        QVERIFY(!viewed.isNull());
        const QImage saved(path(image));
        QCOMPARE(saved.size(), viewed.size());
        QCOMPARE(QImage(path(colorBar)).size(), QSize(ColorBar::StripWidth, ColorBar::StripHeight));
        QFile f(path(info));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), imageInfoText(body->dispA->viewW));
        QCOMPARE(linesSince(from), QStringList { event(QStringLiteral("SavedImage"), path(image)) });
    }

    // A save whose main file fails writes nothing beside it and announces nothing; one whose
    // side file fails keeps what it wrote. Either says which file was not written at warning
    // level, so that a log without debug lines shows it, and in the batch window's log when a
    // batch command saved.
    void failedSaves_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("num");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("named"); // the file the warning names
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("what");
        const QStringList none;
        for (const bool batch : { false, true }) {
            const char* by = batch ? "batch" : "window";
            QTest::addRow("image, suffix of no image format, %s", by)
                << "image" << QStringLiteral("y%1.dat").arg(batch) << QString() << batch
                << QStringLiteral("y%1.dat").arg(batch) << none << "Image";
            QTest::addRow("numbered, separator in the number, %s", by)
                << "numbered" << QStringLiteral("sub/w%1.png").arg(batch) << QStringLiteral("../w") << batch
                << QStringLiteral("sub/w%1.png").arg(batch) << none << "Numbered image";
            // The map the display shows was never filled; no row is shown, so the number is 0.
            QTest::addRow("TIFF map without samples, %s", by)
                << "tiff" << QStringLiteral("q%1.tif").arg(batch) << QString() << batch
                << QStringLiteral("q%1-0.tif").arg(batch) << none << "Result map";
            // A folder holds the name of the ".info" file.
            QTest::addRow("image, info file blocked, %s", by)
                << "image" << QStringLiteral("k%1.png").arg(batch) << QString() << batch
                << QStringLiteral("k%1.info").arg(batch)
                << QStringList { QStringLiteral("k%1-cBar.png").arg(batch),
                       QStringLiteral("k%1.png").arg(batch) }
                << "Image";
        }
        QTest::newRow("image, missing folder")
            << "image"
            << "none/z.png" << QString() << false << "none/z.png" << none << "Image";
        QTest::newRow("screen, missing folder")
            << "screen"
            << "none/s.png" << QString() << false << "none/s.png" << none << "Screen";
        QTest::newRow("text map, missing folder")
            << "text"
            << "none/t.dat" << QString() << false << "none/t-1.dat" << none << "Result map as text";
    }
    void failedSaves()
    {
        QFETCH(QString, op);
        QFETCH(QString, given);
        QFETCH(QString, num);
        QFETCH(bool, batch);
        QFETCH(QString, named);
        QFETCH(QStringList, written);
        QFETCH(QString, what);
        const QString failure = what + QStringLiteral(" not saved: ") + path(named);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(failure) + QLatin1Char('$')));
        loadImages();
        Analyzer* a = body->analyzer.get();
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        if (named.endsWith(QLatin1String(".info")))
            QVERIFY(QDir(dir.path()).mkpath(named));
        if (op == QLatin1String("text")) {
            fillMap(*a->lcfRefMap(1, 0));
            a->lcfRefs[1]->Show->click();
        } else if (op == QLatin1String("tiff")) {
            a->ShowDEdge->click();
            body->saving->saveDataCfg->setSaveAsTiff();
        }
        const QStringList before = files();
        const int from = int(server.lines.size());
        body->batchCtrl->ClearLog->click();

        QString command;
        if (op == QLatin1String("image"))
            command = QStringLiteral("save_image ") + path(given);
        else if (op == QLatin1String("numbered"))
            command = QStringLiteral("save_image_w_num %1 %2").arg(path(given), num);
        else if (op == QLatin1String("tiff"))
            command = QStringLiteral("save_data ") + path(given);
        if (batch) {
            QVERIFY(runBatch(command));
            checkBatchLog(command, failure);
        } else {
            if (op == QLatin1String("image"))
                body->saveImage(path(given));
            else if (op == QLatin1String("numbered"))
                body->saveImageWNum(path(given), num);
            else if (op == QLatin1String("screen"))
                body->saveScreenAs(path(given));
            else if (op == QLatin1String("tiff"))
                body->saveData(path(given));
            else
                body->saveDataAsText(path(given), 1);
            QCOMPARE(batchLog(), QString());
        }

        QStringList after = before + written;
        after.sort();
        QCOMPARE(files(), after);
        const QStringList announced = written.isEmpty()
            ? QStringList()
            : QStringList { event(QStringLiteral("SavedImage"), path(written.last())) };
        QCOMPARE(linesSince(from), announced);
    }

    // The view as drawn, with the main window's overlay (the red cursor box), always as PNG;
    // the spectrum windows' requests reach the same save.
    void screen()
    {
        loadImages();
        const int from = int(server.lines.size());
        body->saveScreenAs(path(QStringLiteral("s.jpg")));
        const QString png = path(QStringLiteral("s.png"));
        QVERIFY(!QFile::exists(path(QStringLiteral("s.jpg"))));
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage shot = reader.read();
        QCOMPARE(shot.size(), body->dispA->size());
        bool red = false;
        for (int y = 0; y < shot.height() && !red; ++y)
            for (int x = 0; x < shot.width() && !red; ++x)
                red = shot.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY(red);

        emit body->xafsView->saveScreenAs(path(QStringLiteral("v1")));
        emit body->analyzer->xafsView()->saveScreenAs(path(QStringLiteral("v2.dat")));
        QVERIFY(QFile::exists(path(QStringLiteral("v1.png"))));
        QVERIFY(QFile::exists(path(QStringLiteral("v2.png"))));
        QCOMPARE(linesSince(from),
            (QStringList { event(QStringLiteral("SavedScreen"), png),
                event(QStringLiteral("SavedScreen"), path(QStringLiteral("v1.png"))),
                event(QStringLiteral("SavedScreen"), path(QStringLiteral("v2.png"))) }));
    }

    // The current map under the number of the first reference row shown: as TIFF with its
    // colour bar and no event, or as text with one.
    void resultMaps()
    {
        loadImages();
        Analyzer* a = body->analyzer.get();
        SaveDataCfg* cfg = body->saving->saveDataCfg.get();
        fillMap(*a->lcfRefMap(1, 0));
        a->lcfRefs[1]->Show->click();
        QCOMPARE(a->currentResMap(), a->lcfRefMap(1, 0));
        const int from = int(server.lines.size());

        cfg->setSaveAsTiff(); // fixed scale 0 to 10, as analysed
        emit body->saving->saveDataDialog->fileSelected(path(QStringLiteral("r.tif")));
        const ReadBack t = readBack(path(QStringLiteral("r-1.tif")));
        QVERIFY(t.ok);
        QCOMPARE(int(t.w), 4);
        QCOMPARE(int(t.h), 2);
        QCOMPARE(t.samples.size(), size_t(8));
        for (int k = 0; k < 8; ++k)
            QVERIFY(std::abs(int(t.samples[size_t(k)]) - int(std::lround(k / 10.0 * 65535))) <= 1);
        QVERIFY(!QImage(path(QStringLiteral("r-1--cBar.tif"))).isNull());
        cfg->setSaveTiffAsAnalyzed(false);
        body->saveDataAsTiff(path(QStringLiteral("full")), 5);
        const ReadBack full = readBack(path(QStringLiteral("full-5.tif")));
        QCOMPARE(int(full.w), W);
        QCOMPARE(int(full.h), H);
        QCOMPARE(linesSince(from), QStringList());

        cfg->setSaveAsText();
        cfg->setSaveTextAsSSV();
        const int textFrom = int(server.lines.size());
        body->saveData(path(QStringLiteral("r.tif")));
        const QString dat = path(QStringLiteral("r-1.dat"));
        QFile f(dat);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("# Format2 : SPACE-Separated\n"));
        QCOMPARE(linesSince(textFrom), QStringList { event(QStringLiteral("SavedDataAsText"), dat) });
    }

    // A TIFF map under a name whose suffix names no image format (through "Any Files"): the map
    // is {base}-N.tif and its colour bar a TIFF beside it; the save is not reported failed.
    void mapUnderADataName_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("dialog") << false;
        QTest::newRow("batch") << true;
    }
    void mapUnderADataName()
    {
        QFETCH(bool, batch);
        loadImages();
        Analyzer* a = body->analyzer.get();
        fillMap(*a->lcfRefMap(1, 0));
        a->lcfRefs[1]->Show->click();
        body->saving->saveDataCfg->setSaveAsTiff();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("not saved")));
        const QString base = QStringLiteral("b%1_map").arg(batch);
        const QString command = QStringLiteral("save_data ") + path(base + QStringLiteral(".dat"));
        if (batch) {
            QVERIFY(runBatch(command));
            checkBatchLog(command, QString());
        } else {
            emit body->saving->saveDataDialog->fileSelected(path(base + QStringLiteral(".dat")));
        }
        QVERIFY(readBack(path(base + QStringLiteral("-1.tif"))).ok);
        QImageReader bar(path(base + QStringLiteral("-1--cBar.tif")));
        QCOMPARE(bar.format(), QByteArray("tiff"));
        QCOMPARE(bar.read().size(), QSize(ColorBar::StripWidth, ColorBar::StripHeight));
        QVERIFY(!QFile::exists(path(base + QStringLiteral("-1--cBar.dat"))));
    }

    // The rendered maps of the rows in use, map 0 of each row, then map 1.
    void referenceMaps()
    {
        loadImages();
        Analyzer* a = body->analyzer.get();
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("refs")));
        const QDir refs(path(QStringLiteral("refs")));
        body->saveAllImages(refs.filePath(QStringLiteral("ref.png")));
        QCOMPARE(refs.entryList(QDir::Files), QStringList());

        const QString file = path(QStringLiteral("std.dat"));
        QVERIFY(writeFile(file, referenceFile()));
        for (int j : { 0, 2 }) {
            a->lcfRefs[j]->XFS->load(file);
            a->lcfRefs[j]->XFS->setUse(true);
            QVERIFY(a->lcfRefs[j]->takesPartInFit());
        }
        fillMap(*a->lcfRefMap(0, 0));
        fillMap(*a->lcfRefMap(0, 1));
        fillMap(*a->lcfRefMap(2, 0));
        fillMap(*a->lcfRefMap(1, 0)); // a row not in use
        fillMap(*a->lcfRefMap(1, 1));
        a->lcfRefMap(2, 1)->clear();
        const int from = int(server.lines.size());
        body->saveAllImages(refs.filePath(QStringLiteral("ref.png")));
        QCOMPARE(refs.entryList(QDir::Files),
            (QStringList { QStringLiteral("ref-0-0.png"), QStringLiteral("ref-0-1.png"),
                QStringLiteral("ref-2-0.png") }));
        QCOMPARE(QImage(refs.filePath(QStringLiteral("ref-0-0.png"))).size(), QSize(W, H));
        QCOMPARE(linesSince(from), QStringList());
    }

    // A save straight after the view was given another image or map, or the shown map another
    // range, before any paint: the colour bar carries the range now shown, and every file is
    // the one a save after the paint writes.
    void savedStraightAfterAChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asData"); // the result map as TIFF with its colour bar
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        for (const bool asData : { false, true }) {
            const char* save = asData ? "save_data" : "save_image";
            // Image 2 holds 1200 + 10 x + y.
            QTest::addRow("seek_image, %s", save) << "seek" << asData << 1200.0 << 1619.0;
            QTest::addRow("another map, %s", save) << "map" << asData << 100.0 << 107.0;
            // The analyzer leaves the bar with the range of the last map it rescaled.
            QTest::addRow("upper limit, %s", save) << "limit" << asData << 0.0 << 5.0;
        }
    }
    void savedStraightAfterAChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, asData);
        QFETCH(double, lo);
        QFETCH(double, hi);
        loadImages();
        Analyzer* a = body->analyzer.get();
        body->saving->saveDataCfg->setSaveAsTiff();
        fillMap(*a->lcfRefMap(1, 0));
        fillMap(*a->lcfRefMap(2, 0), 100);
        a->lcfRefs[1]->Show->click();
        if (change == QLatin1String("seek")) {
            body->ShowData->setChecked(true);
            body->seekImage(0);
        } else {
            body->ShowResAnalysis->setChecked(true);
        }
        body->dispA->repaint();
        const QImage before = body->CBar->pixmap.toImage();
        const int from = int(server.lines.size());

        if (change == QLatin1String("seek")) {
            body->seekImage(2);
        } else if (change == QLatin1String("map")) {
            a->lcfRefs[2]->Show->click();
        } else {
            a->setUpperLimitV(5);
            a->setUseUpperLimit(true);
        }

        const QDir straight(path(QStringLiteral("straight-%1").arg(QTest::currentDataTag())));
        const QDir settled(path(QStringLiteral("settled-%1").arg(QTest::currentDataTag())));
        QVERIFY(straight.mkpath(QStringLiteral(".")));
        QVERIFY(settled.mkpath(QStringLiteral(".")));
        const auto save = [&](const QDir& d) {
            if (asData)
                body->saveData(d.filePath(QStringLiteral("x.tif")));
            else
                body->saveImage(d.filePath(QStringLiteral("x.png")));
        };
        save(straight);
        body->dispA->repaint();
        save(settled);
        a->setUseUpperLimit(false);
        body->ShowData->setChecked(true);

        const QStringList files = straight.entryList(QDir::Files);
        QCOMPARE(files, settled.entryList(QDir::Files));
        QCOMPARE(files.filter(QStringLiteral("cBar.")).size(), 1);
        for (const QString& f : files)
            QVERIFY2(readFile(straight.filePath(f)) == readFile(settled.filePath(f)), qPrintable(f));
        const QImage bar = QImage(straight.filePath(files.filter(QStringLiteral("cBar.")).first()))
                               .convertToFormat(QImage::Format_RGB32);
        const QImage expected = barFor(lo, hi);
        QCOMPARE(bar, expected);
        QVERIFY(expected != before.convertToFormat(QImage::Format_RGB32));
        const QStringList announced = asData
            ? QStringList()
            : QStringList { event(QStringLiteral("SavedImage"), straight.filePath(QStringLiteral("x.png"))),
                  event(QStringLiteral("SavedImage"), settled.filePath(QStringLiteral("x.png"))) };
        QCOMPARE(linesSince(from), announced);
    }

    void savedSpectrum()
    {
        const int from = int(server.lines.size());
        emit body->xafsView->savedXafsData(QStringLiteral("/d/cursor.dat"));
        emit body->analyzer->xafsView()->savedXafsData(QStringLiteral("/d/spec2.dat"));
        QCOMPARE(linesSince(from),
            (QStringList { event(QStringLiteral("SavedXafsData"), QStringLiteral("/d/cursor.dat")),
                event(QStringLiteral("SavedXafsData"), QStringLiteral("/d/spec2.dat")) }));
    }

    // The spectrum at the cursor, from the window's button or a right press in the image view:
    // the block to the TCP receiver, one event line to STARS, each as its switch says.
    void sendSpectrum_data()
    {
        QTest::addColumn<bool>("useStars");
        QTest::addColumn<bool>("useTcp");
        QTest::addColumn<bool>("rightPress");
        QTest::newRow("both, window") << true << true << false;
        QTest::newRow("both, right press") << true << true << true;
        QTest::newRow("STARS only") << true << false << false;
        QTest::newRow("neither") << false << false << false;
    }
    void sendSpectrum()
    {
        QFETCH(bool, useStars);
        QFETCH(bool, useTcp);
        QFETCH(bool, rightPress);
        loadImages();
        body->showXafsSpectrum(10.0, 12.0);
        body->useStars = useStars;
        body->client.useTcp = useTcp;
        const qsizetype receivedBefore = allReceived().size();
        QSignalSpy sent(body->xafsView, &XafsView::sendXafsDataToStars);
        const int from = int(server.lines.size());
        if (rightPress)
            emit body->dispA->mouseRPressed();
        else
            body->xafsView->toStars_->click();
        QCOMPARE(sent.size(), 1);
        const QByteArray data = sent.first().first().toByteArray();
        QVERIFY(!data.isEmpty());

        SpectrumBlockHeader h;
        h.i1Name = QStringLiteral("d/i1_0.tif");
        h.i0Name = QStringLiteral("d/i0_0.tif");
        h.curX = 10;
        h.curY = 12;
        h.vHWidth = h.vVWidth = body->vHWidth();
        h.aHWidth = body->aHWidth();
        h.aVWidth = body->aVWidth();
        const QByteArray block = spectrumBlock(h, data);
        QVERIFY(block.startsWith(
            "# I1      : d/i1_0.tif\n# I0      : d/i0_0.tif\n# Point x : 10\n# Point y : 12\n"));
        const QStringList lines = linesSince(from);
        if (useStars) {
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.first(), QStringLiteral("nodeA>System _") + spectrumEventText(block));
            QVERIFY(lines.first().endsWith(QLatin1String("|---|")));
        } else {
            QCOMPARE(lines, QStringList());
        }
        if (useTcp) {
            QVERIFY(QTest::qWaitFor(
                [&] { return allReceived().size() >= receivedBefore + block.size(); }, 10000));
            QCOMPARE(allReceived().mid(receivedBefore), block);
        } else {
            QTest::qWait(100);
            QCOMPARE(allReceived().size(), receivedBefore);
        }
        body->useStars = true;
        body->client.useTcp = true;
    }
};

QTEST_MAIN(TestSaving)
#include "tst_saving.moc"
