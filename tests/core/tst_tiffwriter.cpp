/*
 * Writes 16-bit grayscale images with TiffWriter into a shared temporary directory and reads them
 * back two ways: through readBack for the raw tags, strip sizes and samples, and through the
 * TiffData loader for pixels and statistics. Data-driven rows check the strip layout for several
 * sizes. Separate cases cover zero rows, refused arguments, the flat and dark helpers, and a
 * non-Latin-1 path.
 */
#include "tiffdata.h"
#include "tiffreadback.h"
#include "tiffwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

class TestTiffWriter final : public QObject
{
    Q_OBJECT

private:
    // Shared by every test function, so data rows rewrite the same file names, and everything is
    // deleted along with the test object.
    QTemporaryDir m_dir;

private slots:
    void strips_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QList<qint64>>("stripBytes");
        // Rows per strip equal the width and each sample takes 2 bytes, so 2 x 5 gives strips of
        // 2, 2 and 1 rows: 2·2·2 = 8, 8 and 2·1·2 = 4 bytes.
        QTest::newRow("3 x 2: one strip of 2 rows") << 3 << 2 << QList<qint64> { 12 };
        QTest::newRow("2 x 5: strips of 2, 2 and 1 rows") << 2 << 5 << QList<qint64> { 8, 8, 4 };
        QTest::newRow("4 x 4: one strip") << 4 << 4 << QList<qint64> { 32 };
        QTest::newRow("1 x 3: one row per strip") << 1 << 3 << QList<qint64> { 2, 2, 2 };
    }
    void strips()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QList<qint64>, stripBytes);
        std::vector<quint16> data(size_t(w) * h);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = quint16(1000 + 37 * i);
        const QString path = m_dir.filePath(QStringLiteral("s.tif"));
        QVERIFY(TiffWriter().write(path, unsigned(w), h, data.data()));
        const ReadBack r = readBack(path);
        QVERIFY(r.ok);
        QCOMPARE(int(r.w), w);
        QCOMPARE(int(r.h), h);
        // The writer sets rows per strip to the image width whatever the height.
        QCOMPARE(int(r.rowsPerStrip), w);
        QCOMPARE(int(r.bps), 16);
        QCOMPARE(int(r.spp), 1);
        QCOMPARE(int(r.photometric), PHOTOMETRIC_MINISBLACK);
        QCOMPARE(int(r.compression), COMPRESSION_NONE);
        QCOMPARE(int(r.orientation), ORIENTATION_TOPLEFT);
        // Comparing the whole list checks both the number of strips and each one's byte count.
        QCOMPARE(QList<qint64>(r.stripBytes.begin(), r.stripBytes.end()), stripBytes);
        QVERIFY(r.samples == data);
    }

    void noRows()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.tif"));
        // With zero rows, null data is accepted and a file is still created, unlike the null-data
        // case with pixels below.
        QVERIFY(TiffWriter().write(path, 3, 0, nullptr));
        QVERIFY(QFile::exists(path));
    }

    void badArguments()
    {
        const quint16 one = 1;
        // A zero width would make strips of no rows: refused instead of looping.
        QVERIFY(!TiffWriter().write(m_dir.filePath(QStringLiteral("w0.tif")), 0, 3, &one));
        // Null data is refused once there are pixels to write.
        QVERIFY(!TiffWriter().write(m_dir.filePath(QStringLiteral("null.tif")), 2, 2, nullptr));
        // A file in a directory that does not exist cannot be created, so write reports failure.
        QVERIFY(!TiffWriter().write(m_dir.filePath(QStringLiteral("no/such/dir.tif")), 1, 1, &one));
        // Negative sizes are not turned into huge unsigned ones.
        TiffWriter().writeDark(m_dir.filePath(QStringLiteral("neg.dat")), -4, 4);
        const ReadBack r = readBack(m_dir.filePath(QStringLiteral("neg.dat")));
        // Either a failed read or an image with no samples passes.
        QVERIFY(!r.ok || r.samples.empty());
    }

    void flatAndDark()
    {
        const QString flat = m_dir.filePath(QStringLiteral("flat.dat"));
        const QString dark = m_dir.filePath(QStringLiteral("dark.dat"));
        TiffWriter().writeFlat(flat, 4, 4);
        TiffWriter().writeDark(dark, 4, 4);
        const ReadBack f = readBack(flat);
        const ReadBack d = readBack(dark);
        QVERIFY(f.ok && d.ok);
        // A 4 x 4 image has 16 samples: flat holds all 1, dark all 0, and readBack parses both
        // despite the .dat name.
        QVERIFY(f.samples == std::vector<quint16>(16, 1));
        QVERIFY(d.samples == std::vector<quint16>(16, 0));
    }

    void roundTripThroughTheReader()
    {
        // A non-Latin-1 folder and file name, as on a Japanese system.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("測定データ")));
        const QString path = m_dir.filePath(QStringLiteral("測定データ/画像-01.tif"));
        // With rows per strip equal to the width 7, the 19 rows split into strips of 7, 7 and 5.
        const int w = 7, h = 19; // taller than wide: three strips
        std::vector<quint16> data(size_t(w) * h);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = quint16((i * 7919) % 65536);
        QVERIFY(TiffWriter().write(path, w, h, data.data()));
        QVERIFY(QFile::exists(path));

        TiffData t;
        // TiffData is the loader that consumes these files, so this checks the writer against it
        // rather than against readBack.
        QVERIFY(t.load(path, nullptr));
        QCOMPARE(t.width, w);
        QCOMPARE(t.height, h);
        QCOMPARE(t.storage, int(TiffData::StorageTiff16));
        QCOMPARE(t.fileName, path);
        // The loader reports an exposure of 100 ms for files from this writer.
        QCOMPARE(t.exposureMs, 100.0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                QCOMPARE(t.pixel(x, y), double(data[size_t(y) * w + x]));
        }
        QCOMPARE(t.min, 0.0);
        QCOMPARE(t.max, double(*std::max_element(data.begin(), data.end())));
    }
};

// No application object is created; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestTiffWriter)
#include "tst_tiffwriter.moc"
