// The writers behind the saves: images in the format of their suffix, ".info" files, result
// maps as 16-bit TIFF, the flat and dark images. Each writes whole or fails, said and logged.

#include "analyzed2dres.h"
#include "savewriters.h"
#include "tiffreadback.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace
{
// An unopenable file reads as empty, so a missing file never compares equal to written content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The readers check its 8 x 4 size.
QImage sampleImage()
{
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

// A w x h map over the area (0, 0, aw, ah) at bin half; every cell holds its column.
std::unique_ptr<Analyzed2DRes> mapOf(int w, int h, int half, int aw, int ah)
{
    auto m = std::make_unique<Analyzed2DRes>(QStringLiteral("m"));
    AnalyzeCond a;
    // The same bin half both ways, over the area from (0, 0).
    a.set(w, h, half, half, QRectF(0, 0, aw, ah), -1, -1);
    m->setAnalyzeCond(a);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m->setData(x, y, 0, 0, double(x));
    return m;
}
} // namespace

class TestSaveWriters final : public QObject
{
    Q_OBJECT

private slots:
    // Every test writes under dir, so a failed temporary folder stops the whole case here.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void imagesInTheirSuffixFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "a.png" << QByteArray("png");
        // QImageReader names a ".jpg" file's format "jpeg", so rows give the reader's format name,
        // not the suffix.
        QTest::newRow("jpg") << "x.jpg" << QByteArray("jpeg");
        // An upper-case suffix still selects PNG.
        QTest::newRow("upper-case suffix") << "b.PNG" << QByteArray("png");
        // The colour bar of a TIFF map; the image-format plugin is one of the packages.
        QTest::newRow("tif") << "r-1--cBar.tif" << QByteArray("tiff");
    }
    void imagesInTheirSuffixFormat()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        const QString path = dir.filePath(name);
        QVERIFY(saveImageWhole(sampleImage(), path));
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), QSize(8, 4));
    }

    void unknownFormatIsAFailedSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow(".dat through Any Files") << "data.dat";
        QTest::newRow("no suffix") << "noSuffix";
    }
    void unknownFormatIsAFailedSave()
    {
        QFETCH(QString, name);
        const QString path = dir.filePath(name);
        // The file first holds "old", so the test proves a failed save leaves earlier content as
        // it was.
        QVERIFY(writeBytes(path, "old"));
        // An ignored message that never arrives fails the test, so the warning naming the file is
        // required, not just tolerated.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't save .*") + name));
        QVERIFY(!saveImageWhole(sampleImage(), path));
        QCOMPARE(readAll(path), QByteArray("old"));
    }

    void unwritablePlaceFails()
    {
        // With a missing parent folder the warning says "Can't open", unlike "Can't save" for an
        // unknown format, and no file appears.
        const QString path = dir.filePath(QStringLiteral("no/such/dir/a.png"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't open .*a\\.png")));
        QVERIFY(!saveImageWhole(sampleImage(), path));
        QVERIFY(!QFile::exists(path));
    }

    void infoFile()
    {
        const QString path = dir.filePath(QStringLiteral("img.info"));
        // Xe = 1 + 3 = 4 and Ye = 2 + 4 = 6.
        QVERIFY(saveImageInfoFile(path, QRectF(1, 2, 3, 4)));
        QCOMPARE(readAll(path),
            QByteArray("###Plomvexard::ImgInfo\nVIEWING Xs          : \t1\nVIEWING Ys          : \t2\n"
                       "VIEWING Xe          : \t4\nVIEWING Ye          : \t6\n"));
    }

    void mapAsTiff_data()
    {
        QTest::addColumn<bool>("asAnalyzed");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("lastSample");
        // 10 x 6 image, area 0..10 x 0..6 at bin 2: points (2, 2) and (7, 2).
        QTest::newRow("as analysed") << true << 2 << 1 << 7 * 65535 / 10;
        // Whole image: the last column holds 9, giving 58981.
        QTest::newRow("whole image") << false << 10 << 6 << 9 * 65535 / 10;
    }
    void mapAsTiff()
    {
        QFETCH(bool, asAnalyzed);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, lastSample);
        auto m = mapOf(10, 6, 2, 10, 6);
        const QString path = dir.filePath(QStringLiteral("map-1.tif"));
        QVERIFY(saveMapAsTiff(path, *m, true, 0.0, 10.0, asAnalyzed));
        const ReadBack t = readBack(path);
        QVERIFY(t.ok);
        QCOMPARE(int(t.w), w);
        QCOMPARE(int(t.h), h);
        QVERIFY(qAbs(int(t.samples.back()) - lastSample) <= 1);
        // The first sample is compared exactly: point x = 2 gives 13107 as analysed, column 0
        // gives 0 for the whole image.
        QCOMPARE(int(t.samples.front()), asAnalyzed ? 2 * 65535 / 10 : 0);
    }

    void mapWithoutImageWritesNothing()
    {
        // A 0 x 0 map has no image, so the save fails before any file is created.
        auto m = mapOf(0, 0, 0, 4, 4);
        const QString path = dir.filePath(QStringLiteral("empty-0.tif"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't save .*empty-0\\.tif")));
        QVERIFY(!saveMapAsTiff(path, *m, false, 0, 0, false));
        QVERIFY(!QFile::exists(path));
    }

    void flatAndDark()
    {
        // An empty list means both files were written; flat holds 1 and dark 0 in every sample.
        QCOMPARE(saveFlatDark(dir.path(), 512, 256), QStringList());
        const ReadBack flat = readBack(dir.filePath(QStringLiteral("flat.dat")));
        const ReadBack dark = readBack(dir.filePath(QStringLiteral("dark.dat")));
        QVERIFY(flat.ok && dark.ok);
        QCOMPARE(QSize(int(flat.w), int(flat.h)), QSize(512, 256));
        QCOMPARE(QSize(int(dark.w), int(dark.h)), QSize(512, 256));
        QVERIFY(std::all_of(flat.samples.begin(), flat.samples.end(), [](quint16 v) { return v == 1; }));
        QVERIFY(std::all_of(dark.samples.begin(), dark.samples.end(), [](quint16 v) { return v == 0; }));
    }

    void flatAndDarkBeforeAnyImage_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        // Each row has a width or height that is not positive; both absolute paths come back as
        // unwritten and the folder stays empty.
        QTest::newRow("-1 x -1") << -1 << -1;
        QTest::newRow("0 x 5") << 0 << 5;
        QTest::newRow("5 x -1") << 5 << -1;
    }
    void flatAndDarkBeforeAnyImage()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QTemporaryDir empty;
        // Only one warning, naming flat.dat, is expected though both paths are returned.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't save .*flat\\.dat")));
        const QDir folder(empty.path());
        QCOMPARE(saveFlatDark(empty.path(), w, h),
            (QStringList { folder.absoluteFilePath(QStringLiteral("flat.dat")),
                folder.absoluteFilePath(QStringLiteral("dark.dat")) }));
        QVERIFY(QDir(empty.path()).isEmpty());
    }

private:
    // One folder for all tests of this class, removed with the object.
    QTemporaryDir dir;
};

QTEST_MAIN(TestSaveWriters)
#include "tst_savewriters.moc"
