// The names of saved files, the ".info" text, the size of a saved TIFF map and the text that
// announces a save.

#include "analyzecond.h"
#include "savenames.h"

#include <QDir>
#include <QTest>

namespace
{
// Expected names are written relative and made absolute against the current folder here, because
// every name function is compared with an absolute path.
QString abs(const QString& rel)
{
    return QDir::current().absoluteFilePath(rel);
}

// Uses the same bin half in both directions and -1 for the last two arguments, where the fifth
// area below passes 5 and 1; only size, bin and area matter to the rows that use it.
AnalyzeCond areaOf(int w, int h, int half, const QRectF& r)
{
    AnalyzeCond a;
    a.set(w, h, half, half, r, -1, -1);
    return a;
}
} // namespace

class TestSaveNames final : public QObject
{
    Q_OBJECT

private slots:
    // Rows: a name without suffix gets ".png", a given suffix is kept, and only the last dot
    // starts the suffix, so "d/r.1.tif" keeps "r.1" as its base. The colour bar puts "-cBar"
    // before the suffix; the info name replaces the suffix with ".info".
    void imageNames_data()
    {
        QTest::addColumn<QString>("fname");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("colorBar");
        QTest::addColumn<QString>("info");
        QTest::newRow("no suffix: png") << "a/b/img"
                                        << "a/b/img.png"
                                        << "a/b/img-cBar.png"
                                        << "a/b/img.info";
        QTest::newRow("own suffix kept") << "x.jpg"
                                         << "x.jpg"
                                         << "x-cBar.jpg"
                                         << "x.info";
        QTest::newRow("dots in the base") << "d/r.1.tif"
                                          << "d/r.1.tif"
                                          << "d/r.1-cBar.tif"
                                          << "d/r.1.info";
    }
    void imageNames()
    {
        QFETCH(QString, fname);
        QFETCH(QString, image);
        QFETCH(QString, colorBar);
        QFETCH(QString, info);
        const SaveImageNames n = saveImageNames(fname);
        QCOMPARE(n.image, abs(image));
        QCOMPARE(n.colorBar, abs(colorBar));
        QCOMPARE(n.info, abs(info));
    }

    void numberedNames_data()
    {
        QTest::addColumn<QString>("fname");
        QTest::addColumn<QString>("num");
        // An empty expected image marks a number that numberedImageName must refuse by returning
        // no value.
        QTest::addColumn<QString>("image"); // empty: refused
        QTest::addColumn<QString>("colorBar");
        QTest::addColumn<QString>("info");
        QTest::newRow("m.png with 7") << "m.png"
                                      << "7"
                                      << "m-7.png"
                                      << "m-7-cBar.png"
                                      << "m-7.info";
        QTest::newRow("no suffix: trailing dot, then png") << "d/m"
                                                           << "12"
                                                           << "d/m-12.png"
                                                           << "d/m-12-cBar.png"
                                                           << "d/m-12.info";
        // A number of ".." is accepted: the tagged name is "m-...png", whose last dot starts the
        // suffix, so the base "m-.." gives "m-..-cBar.png" and "m-...info".
        QTest::newRow("dots stay in the name") << "m.png"
                                               << ".."
                                               << "m-...png"
                                               << "m-..-cBar.png"
                                               << "m-...info";
        // Any number holding '/' or '\\' is refused, so the number can never move the file into
        // another folder.
        QTest::newRow("slash refused") << "m.png"
                                       << "../../etc/x"
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("backslash refused") << "m.png"
                                           << "a\\b"
                                           << ""
                                           << ""
                                           << "";
    }
    void numberedNames()
    {
        QFETCH(QString, fname);
        QFETCH(QString, num);
        QFETCH(QString, image);
        QFETCH(QString, colorBar);
        QFETCH(QString, info);
        // numberedImageName only builds the tagged name; the image, colour bar and info names all
        // come from saveImageNames applied to it, so both functions are checked together.
        const std::optional<QString> tagged = numberedImageName(fname, num);
        // Having a value must agree with the empty-image marker of the row; a refused row stops
        // here.
        QCOMPARE(tagged.has_value(), !image.isEmpty());
        if (!tagged)
            return;
        const SaveImageNames n = saveImageNames(*tagged);
        QCOMPARE(n.image, abs(image));
        QCOMPARE(n.colorBar, abs(colorBar));
        QCOMPARE(n.info, abs(info));
    }

    void otherNames()
    {
        // screenName always ends in ".png", replacing the given suffix or adding one.
        QCOMPARE(screenName(QStringLiteral("s.jpg")), abs(QStringLiteral("s.png")));
        QCOMPARE(screenName(QStringLiteral("s")), abs(QStringLiteral("s.png")));
        // eachSpectraName does the same with ".dat".
        QCOMPARE(eachSpectraName(QStringLiteral("d/spectra.txt")), abs(QStringLiteral("d/spectra.dat")));
        QCOMPARE(eachSpectraName(QStringLiteral("spectra")), abs(QStringLiteral("spectra.dat")));
        // referenceMapName puts both numbers, each after a dash, before the suffix.
        QCOMPARE(referenceMapName(QStringLiteral("d/ref.png"), 2, 1), abs(QStringLiteral("d/ref-2-1.png")));
    }

    void resultMapNames_data()
    {
        QTest::addColumn<QString>("fname");
        QTest::addColumn<int>("ext");
        QTest::addColumn<bool>("suffixIsImage");
        QTest::addColumn<QString>("tiff");
        QTest::addColumn<QString>("text");
        // An empty colorBar means resultMapColorBarName must return a null QString.
        QTest::addColumn<QString>("colorBar"); // empty: none written
        // The map gets "-ext" before its suffix, taken from the third argument of resultMapName;
        // the colour bar adds "--cBar" after that, so "r.tif" with 1 gives "r-1--cBar.tif".
        QTest::newRow("second row shown") << "r.tif" << 1 << true << "r-1.tif"
                                          << "r-1.dat"
                                          << "r-1--cBar.tif";
        QTest::newRow("no row shown") << "r.tif" << 0 << true << "r-0.tif"
                                      << "r-0.dat"
                                      << "r-0--cBar.tif";
        QTest::newRow("other suffix: its colour bar") << "d/r.png" << 3 << true << "d/r-3.tif"
                                                      << "d/r-3.dat"
                                                      << "d/r-3--cBar.png";
        // No image format to follow: the bar takes the map's, under the map's suffix.
        QTest::newRow("suffix of no image format: as the map")
            << "d/b_map.dat" << 0 << false << "d/b_map-0.tif"
            << "d/b_map-0.dat"
            << "d/b_map-0--cBar.tif";
        // Without a suffix and with suffixIsImage false, no colour bar name is given at all.
        QTest::newRow("no suffix: no colour bar") << "r" << 1 << false << "r-1.tif"
                                                  << "r-1.dat"
                                                  << "";
    }
    void resultMapNames()
    {
        QFETCH(QString, fname);
        QFETCH(int, ext);
        QFETCH(bool, suffixIsImage);
        QFETCH(QString, tiff);
        QFETCH(QString, text);
        QFETCH(QString, colorBar);
        // The same fname and ext give the TIFF and the text name, so only the suffix argument
        // chooses between them.
        QCOMPARE(resultMapName(fname, ext, QStringLiteral("tif")), abs(tiff));
        QCOMPARE(resultMapName(fname, ext, QStringLiteral("dat")), abs(text));
        QCOMPARE(
            resultMapColorBarName(fname, ext, suffixIsImage), colorBar.isEmpty() ? QString() : abs(colorBar));
    }

    // Xe and Ye hold x + width and y + height: 10 + 100 = 110, and 20.5 + 1234567 = 1234587.5,
    // printed with six significant digits as 1.23459e+06.
    void infoText()
    {
        QCOMPARE(imageInfoText(QRectF(10, 20.5, 100, 1234567)),
            QByteArray("###Plomvexard::ImgInfo\n"
                       "VIEWING Xs          : \t10\n"
                       "VIEWING Ys          : \t20.5\n"
                       "VIEWING Xe          : \t110\n"
                       "VIEWING Ye          : \t1.23459e+06\n"));
    }

    void tiffSize_data()
    {
        QTest::addColumn<AnalyzeCond>("area");
        QTest::addColumn<bool>("asAnalyzed");
        QTest::addColumn<qint64>("samples");
        QTest::addColumn<QSize>("size");
        // A 200 x 50 image, bin 2 across and 0 down, over a 100 x 10 area; the row name traces its
        // width of 20, and bin 0 over height 10 gives 10 rows.
        AnalyzeCond fifth;
        fifth.set(200, 50, 2, 0, QRectF(0, 0, 100, 10), 5, 1);
        QTest::newRow("as analysed: (100 - 0 - 2 - 1) / 5 + 1 = 20")
            << fifth << true << qint64(20 * 10) << QSize(20, 10);
        // Not as analysed, the size is the whole image whatever the area.
        QTest::newRow("whole image") << fifth << false << qint64(200 * 50) << QSize(200, 50);
        QTest::newRow("bin 2 over 0..10")
            << areaOf(64, 32, 2, QRectF(0, 0, 10, 10)) << true << qint64(4) << QSize(2, 2);
        // An empty area at bin 0 still counts as one point.
        QTest::newRow("empty area at bin 0: one point, not none")
            << areaOf(64, 32, 0, QRectF(5, 5, 0, 0)) << true << qint64(1) << QSize(1, 1);
        // An area over the edge is clipped to the image: x from -10 to 10 leaves 10 columns, y
        // from -20 to 380 covers all 32 rows.
        QTest::newRow("as analysed past the image: its points on the image")
            << areaOf(64, 32, 0, QRectF(-10, -20, 20, 400)) << true << qint64(10 * 32) << QSize(10, 32);
        QTest::newRow("as analysed wholly off the image: refused")
            << areaOf(64, 32, 0, QRectF(100, 0, 5, 5)) << true << qint64(0) << QSize();
        // 199 samples is one short of the 20 x 10 = 200 the size needs, so the size must fit in
        // the samples given.
        QTest::newRow("more than the buffer: refused") << fifth << true << qint64(199) << QSize();
        QTest::newRow("no image: refused")
            << areaOf(0, 0, 0, QRectF(0, 0, 4, 4)) << false << qint64(0) << QSize();
    }
    void tiffSize()
    {
        QFETCH(AnalyzeCond, area);
        QFETCH(bool, asAnalyzed);
        QFETCH(qint64, samples);
        QFETCH(QSize, size);
        // A refusal is returned as a default, invalid QSize.
        QCOMPARE(tiffSaveSize(area, asAnalyzed, samples), size);
    }

    void eventText()
    {
        // savedEventText joins kind and name with one space and leaves "%1" in the name untouched.
        QCOMPARE(savedEventText(QStringLiteral("SavedImage"), QStringLiteral("/d/%1 x.png")),
            QStringLiteral("SavedImage /d/%1 x.png"));
    }
};

// No QApplication is created, so these functions are exercised without any GUI object.
QTEST_APPLESS_MAIN(TestSaveNames)
#include "tst_savenames.moc"
