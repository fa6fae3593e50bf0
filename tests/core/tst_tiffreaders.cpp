/*
 * Checks TiffData's three readers (TIFF, a raw format with a 64-byte header, and a text format)
 * against input files built on the fly in a temporary directory. writeTiff makes TIFFs through
 * libtiff, patchTag edits single directory entries to make files libtiff would not write, and
 * rawFile and textFile assemble the other two formats byte by byte. Each test loads a file, then
 * compares sizes, samples, extremes, exposure and the storage kind with the values the fixture was
 * built from. MessageLog captures the debug output so tests can check which error lines a failed
 * load writes. Several tests also cover repairing listed error points through ErrPoints.
 */
#include "colortables.h"
#include "errpoints.h"
#include "tiffdata.h"
#include "tiffmessages.h"

#include "../debuglog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <tiffio.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{

using Values = std::function<double(int, int)>;

// Default sample values: row y starts at 100 * y + 1, so (0, 0) is 1 and (2, 1) is 103. No pixel
// is 0 and every pixel of a small image differs from the others.
double ramp(int x, int y)
{
    return 100 * y + x + 1;
}

// Collects the debug lines written while it lives.
class MessageLog final
{
public:
    // The lines live in static members because qInstallMessageHandler takes a plain function
    // pointer. Clearing them here means a log only reports messages written during its own
    // lifetime, so only one log should be alive at a time.
    MessageLog()
    {
        s_lines.clear();
        s_messages.clear();
        // The previous handler is kept only to be restored. Captured messages are not passed on to
        // it, so they do not appear in the test output.
        m_previous = qInstallMessageHandler(&MessageLog::handler);
    }
    // Restores the handler that was active before this log, which is why rawFailures opens a new
    // scope for each log.
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }
    // Matches on the start of each captured message, in the order the messages were written. An
    // empty start matches any message.
    bool has(const QString& start) const
    {
        for (const QString& l : s_lines) {
            if (l.startsWith(start))
                return true;
        }
        return false;
    }

    // Whether a warning of the core category begins with start.
    bool hasCoreWarning(const QString& start) const
    {
        for (const Message& m : s_messages) {
            // The category comes from the message context, so only messages sent through a logging
            // category named exactly like this count.
            if (m.type == QtWarningMsg && m.category == QLatin1String("plomvexard.core")
                && m.text.startsWith(start))
                return true;
        }
        return false;
    }

private:
    // One captured message with its type and category, which lines() drops.
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
    {
        s_lines << msg;
        // context.category may be a C string of the category name; QString::fromLatin1 turns it
        // into text for comparing.
        s_messages.append({ type, QString::fromLatin1(context.category), msg });
    }
    static inline QStringList s_lines;
    static inline QList<Message> s_messages;
    QtMessageHandler m_previous;
};

// Describes a TIFF for writeTiff. The defaults give a 4 x 3 image of single 16-bit unsigned grey
// samples, uncompressed, little-endian, in strips of 2 rows, with no EXIF directory.
struct TiffSpec {
    int w = 4;
    int h = 3;
    int bps = 16;
    int spp = 1;
    int format = SAMPLEFORMAT_UINT;
    int photometric = PHOTOMETRIC_MINISBLACK;
    int compression = COMPRESSION_NONE;
    bool tiled = false; // 16 x 16 tiles
    bool bigEndian = false;
    // Ignored for tiled files. With the default height of 3 it gives two strips, of 2 rows and 1
    // row.
    int rowsPerStrip = 2;
    // Selects whether writeTiff adds an EXIF directory and, if it does, whether that directory has
    // ExposureTime or only an FNumber entry.
    enum { NoExif, ExifWithExposure, ExifWithoutExposure } exif = NoExif;
    // ExposureTime in seconds, written only with ExifWithExposure.
    double exposure = 0.05;
};

// A TIFF written through libtiff itself, with the options the detector files may carry.
bool writeTiff(const QString& path, const TiffSpec& s, const Values& value = ramp)
{
    // "wb" and "wl" choose big- or little-endian byte order for the file. Samples below are copied
    // in host order, and libtiff converts them to the file's order as it writes.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), s.bigEndian ? "wb" : "wl");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, s.w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, s.h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, s.bps);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, s.spp);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, s.format);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, s.compression);
    // Bytes per pixel, with every sample of a pixel stored next to the others. For example, 16-bit
    // RGB gives 16 / 8 * 3 = 6.
    const int bytes = s.bps / 8 * s.spp;
    // Writes the samples of pixel (x, y) at out. Every sample of the pixel gets the same value.
    // The choice goes by width first, so an 8-bit or 16-bit value is stored as an unsigned integer
    // whatever format says.
    auto sampleBytes = [&](int x, int y, unsigned char* out) {
        const double v = value(x, y);
        for (int k = 0; k < s.spp; ++k, out += s.bps / 8) {
            if (s.bps == 8) {
                *out = static_cast<unsigned char>(v);
            } else if (s.bps == 16) {
                const quint16 u = quint16(v);
                std::memcpy(out, &u, 2);
            } else if (s.format == SAMPLEFORMAT_IEEEFP) {
                const float f = float(v);
                std::memcpy(out, &f, 4);
            } else if (s.format == SAMPLEFORMAT_INT) {
                const qint32 i = qint32(v);
                std::memcpy(out, &i, 4);
            } else {
                const quint32 u = quint32(v);
                std::memcpy(out, &u, 4);
            }
        }
    };
    // Stays true only while every libtiff write succeeds. The && stops further writes once one has
    // failed.
    bool ok = true;
    if (s.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        // The tile buffer is reused for every tile. Cells of a partial tile that lie past the
        // image edge are skipped by the loop bounds below.
        std::vector<unsigned char> tile(size_t(16 * 16 * bytes), 0);
        // Tiles start every 16 pixels. For example, a width of 37 gives tiles at x = 0, 16 and 32,
        // and the last tile holds only 5 image columns.
        for (int ty = 0; ty < s.h; ty += 16) {
            for (int tx = 0; tx < s.w; tx += 16) {
                for (int y = 0; y < 16 && ty + y < s.h; ++y) {
                    for (int x = 0; x < 16 && tx + x < s.w; ++x)
                        sampleBytes(tx + x, ty + y, &tile[size_t((y * 16 + x) * bytes)]);
                }
                ok = ok && TIFFWriteTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
        }
    } else {
        // Must be set before the first scanline is written, because libtiff fixes the strip layout
        // then.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, s.rowsPerStrip);
        std::vector<unsigned char> row(size_t(s.w * bytes));
        for (int y = 0; y < s.h; ++y) {
            for (int x = 0; x < s.w; ++x)
                sampleBytes(x, y, &row[size_t(x * bytes)]);
            // Scanlines go out in increasing row order, which libtiff requires for writing strips
            // without compression state problems.
            ok = ok && TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
        }
    }
    // The EXIF offset is only known after the EXIF directory has been written. So the image
    // directory is written first, then the EXIF one, then directory 0 is selected again and
    // rewritten to carry the pointer.
    if (s.exif != TiffSpec::NoExif) {
        ok = ok && TIFFWriteDirectory(tif);
        TIFFCreateEXIFDirectory(tif);
        if (s.exif == TiffSpec::ExifWithExposure)
            TIFFSetField(tif, EXIFTAG_EXPOSURETIME, s.exposure);
        else
            TIFFSetField(tif, EXIFTAG_FNUMBER, 2.8);
        // TIFFWriteCustomDirectory stores the file offset of the EXIF directory here, and
        // TIFFTAG_EXIFIFD then records it in directory 0.
        uint64_t exifOffset = 0;
        ok = ok && TIFFWriteCustomDirectory(tif, &exifOffset);
        ok = ok && TIFFSetDirectory(tif, 0);
        TIFFSetField(tif, TIFFTAG_EXIFIFD, exifOffset);
        ok = ok && TIFFRewriteDirectory(tif);
    }
    // TIFFClose also flushes pending data. Its result is not checked, so ok reflects only the
    // calls above.
    TIFFClose(tif);
    return ok;
}

// Overwrites the value of a one-value SHORT or LONG entry of the first directory of a
// little-endian classic TIFF: a way to make files libtiff itself would not write.
bool patchTag(const QString& path, quint16 tag, quint32 value)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray b = f.readAll();
    auto* d = reinterpret_cast<uchar*>(b.data());
    // Bytes 4 to 7 of a classic TIFF header give the offset of the first directory. The byte order
    // is assumed to be little-endian, so this is only right for files written with bigEndian
    // false.
    const quint32 ifd = qFromLittleEndian<quint32>(d + 4);
    // The directory begins with a 2-byte entry count, followed by entries of 12 bytes each.
    const quint16 n = qFromLittleEndian<quint16>(d + ifd);
    for (quint16 i = 0; i < n; ++i) {
        // Each entry holds the tag (2 bytes), the type (2), the count (4), then the value or its
        // offset (4). For a single SHORT or LONG the value itself stands at e + 8.
        uchar* e = d + ifd + 2 + 12 * i;
        if (qFromLittleEndian<quint16>(e) != tag)
            continue;
        // A SHORT takes the first 2 of the 4 value bytes. Any other type gets all 4 bytes written
        // as a LONG.
        if (qFromLittleEndian<quint16>(e + 2) == TIFF_SHORT)
            qToLittleEndian<quint16>(quint16(value), e + 8);
        else
            qToLittleEndian<quint32>(value, e + 8);
        // The whole file is written back from the start. The size is unchanged, so no truncation
        // is needed.
        f.seek(0);
        return f.write(b) == b.size();
    }
    // Reached when the first directory has no entry with this tag. The file is left untouched.
    return false;
}

// Builds a file in the raw format: a 64-byte header starting with 'I', 'M', then 16-bit
// little-endian comment length, width, height, x0 and y0 at offsets 2 to 10, with the rest zero.
// The comment follows the header, then the samples row by row as little-endian integers of
// sampleBytes bytes (2 unless 4 is given). For example, a 3 x 2 image with no comment is 64 + 12 =
// 76 bytes.
QByteArray rawFile(
    int w, int h, int x0, int y0, const QByteArray& comment, int sampleBytes, const Values& value = ramp)
{
    QByteArray b(64, '\0');
    auto* d = reinterpret_cast<uchar*>(b.data());
    d[0] = 'I';
    d[1] = 'M';
    qToLittleEndian<quint16>(quint16(comment.size()), d + 2);
    qToLittleEndian<quint16>(quint16(w), d + 4);
    qToLittleEndian<quint16>(quint16(h), d + 6);
    qToLittleEndian<quint16>(quint16(x0), d + 8);
    qToLittleEndian<quint16>(quint16(y0), d + 10);
    // The comment goes right after the header, so pixel data starts at 64 + comment.size(). With
    // "abc" that is 67, the value readRawHeader must return in rawFailures.
    b += comment;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uchar s[4];
            // Values are cut to 32 or 16 bits. Negative values or values past 65535 in a 16-bit
            // file wrap instead of being clamped.
            if (sampleBytes == 4)
                qToLittleEndian<quint32>(quint32(value(x, y)), s);
            else
                qToLittleEndian<quint16>(quint16(value(x, y)), s);
            b.append(reinterpret_cast<const char*>(s), sampleBytes);
        }
    }
    return b;
}

// Builds a file in the text format: a marker line, the four range keys in upper, lower and mixed
// case, and a comment line, followed by one "x y value" line per value. Fewer values than pixels
// can be given, and the range can be empty or reversed to build refused files.
QByteArray textFile(int x0, int x1, int y0, int y1, const QList<double>& values)
{
    QByteArray b = "#QMRN-CTImg 1.0\n";
    b += "# RANGE_X0 = " + QByteArray::number(x0) + "\n";
    b += "# range_x1 = " + QByteArray::number(x1) + "\n";
    b += "# RANGE_Y0 = " + QByteArray::number(y0) + "\n";
    b += "# Range_Y1 = " + QByteArray::number(y1) + "\n";
    b += "# COMMENT = \"any text\"\n";
    // qMax keeps the division below from being by zero when the width is zero or negative, as in
    // the refused fixtures.
    const int w = x1 - x0;
    for (int i = 0; i < values.size(); ++i)
        b += QByteArray::number(i % qMax(w, 1)) + " " + QByteArray::number(i / qMax(w, 1)) + " "
            + QByteArray::number(values.at(i), 'g', 10) + "\n";
    return b;
}

} // namespace

// Runs each reader through good, broken and refused inputs. The temporary directory and its
// numbered file names are shared by all tests, and every TiffData starts fresh in each test.
class TestTiffReaders final : public QObject
{
    Q_OBJECT

private:
    // Removed with all fixtures when the test object is destroyed. initTestCase checks that it
    // could be created.
    QTemporaryDir m_dir;
    int m_serial = 0;

    QString newPath(const QString& suffix)
    {
        // The serial makes every fixture name unique across tests, as in f1.dat or f2.tif, so no
        // test reads a file left by another.
        return m_dir.filePath(QStringLiteral("f%1.%2").arg(++m_serial).arg(suffix));
    }
    QString writeBytes(const QByteArray& content, const QString& suffix = QStringLiteral("dat"))
    {
        const QString path = newPath(suffix);
        QFile f(path);
        // Fails the whole run, not just one test, when a fixture cannot be written, since the
        // following checks would be meaningless.
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write fixture");
        return path;
    }
    // The state every failed load must leave: no storage, no rows, no image, and a pixel read that
    // gives 0 instead of touching freed data.
    static void verifyUnusable(const TiffData& t)
    {
        QCOMPARE(t.storage, int(TiffData::StorageNone));
        QVERIFY(t.rows.isEmpty());
        QVERIFY(!t.image);
        QCOMPARE(t.pixel(0, 0), 0.0);
    }
    // Besides every sample, checks that min and max equal the extremes of value over the whole
    // image and that the displayed image has the image's size. The expected extremes start from
    // value(0, 0), so an image of any size gives a defined range.
    static void verifySamples(const TiffData& t, int w, int h, const Values& value)
    {
        QCOMPARE(t.width, w);
        QCOMPARE(t.height, h);
        QCOMPARE(t.rows.size(), h);
        double lo = value(0, 0), hi = lo;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                QCOMPARE(t.pixel(x, y), value(x, y));
                lo = qMin(lo, value(x, y));
                hi = qMax(hi, value(x, y));
            }
        }
        QCOMPARE(t.min, lo);
        QCOMPARE(t.max, hi);
        QVERIFY(t.image);
        QCOMPARE(t.image->size(), QSize(w, h));
    }

private slots:
    void initTestCase()
    {
        // Some checks look for debug lines, so application debug output has to be on before any
        // load.
        TestLog::enableApplicationDebug(); // some checks read debug lines
        QVERIFY(m_dir.isValid());
        initColorTables();
    }
    // Runs after each test function and data row, so a global error-point list set by repairGate
    // never reaches later loads.
    void cleanup() { theErrPoints.clear(); }

    void chooseReader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Starts like a little-endian TIFF but is too short to be one, and is the only row
        // expected to write an error line.
        QTest::newRow("14 bytes") << QByteArray("II*\0abcdefghij", 14) << "Error on reading file (1)";
        QTest::newRow("M then I") << QByteArray("MIxxxxxxxxxxxxxxxxxx") << "";
        QTest::newRow("lower-case text mark") << QByteArray("#qmrn-ctimg\n# RANGE_X0 = 0\n") << "";
        QTest::newRow("other text") << QByteArray("hello, this is not an image\n") << "";
        QTest::newRow("II but no TIFF") << QByteArray("II this is not a TIFF file") << "";
    }
    void chooseReader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = writeBytes(content);
        TiffData t;
        MessageLog log;
        // Every row must be refused. Rows with an empty message must fail without writing any line
        // that starts with "Error" or "Can not".
        QVERIFY(!t.load(path, nullptr));
        if (message.isEmpty())
            QVERIFY2(!log.has(QStringLiteral("Error")) && !log.has(QStringLiteral("Can not")),
                qPrintable(log.lines().join(u'|')));
        else
            QVERIFY2(log.has(message), qPrintable(log.lines().join(u'|')));
        verifyUnusable(t);
    }

    void missingFile()
    {
        TiffData t;
        MessageLog log;
        // The name was never written into the temporary directory, so opening it has to fail.
        QVERIFY(!t.load(m_dir.filePath(QStringLiteral("none.tif")), nullptr));
        QVERIFY(log.has(QStringLiteral("Can not open (1)")));
    }

    // Strips and tiles of every sample type read into the same storage. Signed frames mark
    // detector gaps and dead pixels with negative values, which are stored as 0.
    void tiffSamples_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("bps");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("storage");
        QTest::addColumn<double>("base"); // added to 16-bit samples
        // Short names keep the rows below on one line each.
        const int u = SAMPLEFORMAT_UINT, i = SAMPLEFORMAT_INT, f = SAMPLEFORMAT_IEEEFP;
        const int none = COMPRESSION_NONE;
        const int s16 = TiffData::StorageTiff16, s32 = TiffData::StorageRaw32, sf = TiffData::StorageFloat;
        QTest::newRow("16-bit II") << false << false << 16 << u << none << s16 << 0.0;
        QTest::newRow("16-bit MM") << false << true << 16 << u << none << s16 << 0.0;
        QTest::newRow("16-bit deflate")
            << false << false << 16 << u << int(COMPRESSION_ADOBE_DEFLATE) << s16 << 0.0;
        // Values run from 32700 up past 32768, so a reader that treated 16-bit samples as signed
        // would fail this row.
        QTest::newRow("16-bit across 32768") << false << false << 16 << u << none << s16 << 32700.0;
        // The largest value is 53000 + 600 * 20 + 36 * 3 = 65108, still within 16 bits.
        QTest::newRow("16-bit all above 32768") << false << false << 16 << u << none << s16 << 53000.0;
        QTest::newRow("32-bit unsigned") << false << true << 32 << u << none << s32 << 0.0;
        // Expected storage is the same Raw32 as for unsigned samples. The negatives are compared
        // as 0 in the test below.
        QTest::newRow("32-bit signed, negative pixels") << false << false << 32 << i << none << s32 << 0.0;
        QTest::newRow("32-bit float") << false << false << 32 << f << int(COMPRESSION_LZW) << sf << 0.0;
        QTest::newRow("tiled 16-bit II") << true << false << 16 << u << none << s16 << 0.0;
        QTest::newRow("tiled 16-bit MM") << true << true << 16 << u << none << s16 << 32700.0;
        QTest::newRow("tiled 32-bit unsigned MM") << true << true << 32 << u << none << s32 << 0.0;
        QTest::newRow("tiled 32-bit signed MM, negative pixels")
            << true << true << 32 << i << int(COMPRESSION_ADOBE_DEFLATE) << s32 << 0.0;
        QTest::newRow("tiled float") << true << false << 32 << f << int(COMPRESSION_LZW) << sf << 0.0;
    }
    void tiffSamples()
    {
        QFETCH(bool, tiled);
        QFETCH(bool, bigEndian);
        QFETCH(int, bps);
        QFETCH(int, format);
        QFETCH(int, compression);
        QFETCH(int, storage);
        QFETCH(double, base);
        TiffSpec s;
        // Tiles of 16 start at x = 0, 16 and 32, so the third covers only 5 columns.
        s.w = 37; // three tiles across, the last one partly outside the image
        s.h = 21; // two tiles down
        s.bps = bps;
        s.format = format;
        s.compression = compression;
        s.bigEndian = bigEndian;
        s.tiled = tiled;
        // The 32-bit values reach 70000 * 20 + 36 = 1400036, beyond 16 bits, so a reader that kept
        // only 16 bits would fail. Float values end in .5 to show they are not rounded.
        const Values value = [bps, format, base](int x, int y) {
            if (bps == 16)
                return base + 600.0 * y + x * 3;
            if (format == SAMPLEFORMAT_IEEEFP)
                return 70000.0 * y + x + 0.5;
            // Columns 2, 7, 12 and so on read -1 throughout, and (3, 20) reads -2. Column 3 is
            // never a gap, so the dead pixel stands alone.
            if (format == SAMPLEFORMAT_INT && (x % 5 == 2 || (x == 3 && y == 20)))
                return x == 3 ? -2.0 : -1.0; // a module gap, a dead pixel
            return 70000.0 * y + x;
        };
        const QString path = newPath(QStringLiteral("tif"));
        QVERIFY(writeTiff(path, s, value));
        TiffData t;
        QVERIFY(t.load(path, nullptr));
        QCOMPARE(t.storage, storage);
        // Negative samples are expected as 0. The extremes come from the clamped values too, so
        // the minimum of a signed frame is 0.
        verifySamples(t, s.w, s.h, [&](int x, int y) { return qMax(0.0, value(x, y)); });
        QCOMPARE(t.fileName, path);
        // None of these files has an EXIF directory, and the expected exposure is 100 ms.
        QCOMPARE(t.exposureMs, 100.0);
        QCOMPARE(t.x0, 0);
        QCOMPARE(t.y0, 0);
        // Bytes per row from width and sample size. For example, 37 16-bit samples give 74.
        QCOMPARE(t.scanline, s.w * bps / 8);
    }

    // Wide images keep their rows in several blocks, the last one partly filled: every row
    // must come out whole and in its place, whatever the reader.
    void rowsAcrossBlocks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("w"); // rows of 100 000 or 200 000 bytes: blocks of 20 or 10 rows
        QTest::addColumn<int>("h");
        // Forty-five rows split as two full blocks of 20 and a last block of 5.
        QTest::newRow("16-bit TIFF strips") << "tiff16" << 50000 << 45;
        QTest::newRow("16-bit TIFF tiles") << "tiled16" << 50000 << 45;
        // Twenty-five rows of 32-bit samples split as 10, 10 and 5.
        QTest::newRow("32-bit TIFF strips") << "tiff32" << 50000 << 25;
        QTest::newRow("16-bit raw") << "raw16" << 50000 << 45;
        QTest::newRow("32-bit raw") << "raw32" << 50000 << 25;
    }
    void rowsAcrossBlocks()
    {
        QFETCH(QString, kind);
        QFETCH(int, w);
        QFETCH(int, h);
        // Only "tiff32" and "raw32" end in 32. They use 4-byte samples, and the others use 2-byte
        // ones.
        const bool wide = kind.endsWith(QLatin1String("32"));
        // Unique in every row and column, within 16 bits for the narrow kinds.
        const Values value = [wide](int x, int y) { return wide ? 100000.0 * y + x : 1000.0 * y + x % 1000; };
        QString path;
        if (kind.startsWith(QLatin1String("raw"))) {
            // The raw reader only reads 4-byte samples when the comment says BytesPerPixel=4, so
            // the narrow kinds get an empty comment.
            path = writeBytes(rawFile(w, h, 0, 0, wide ? "BytesPerPixel=4" : "", wide ? 4 : 2, value));
        } else {
            TiffSpec s;
            s.w = w;
            s.h = h;
            s.bps = wide ? 32 : 16;
            s.tiled = kind.startsWith(QLatin1String("tiled"));
            path = newPath(QStringLiteral("tif"));
            QVERIFY(writeTiff(path, s, value));
        }
        TiffData t;
        QVERIFY(t.load(path, nullptr));
        QCOMPARE(t.rows.size(), h);
        // Counting mismatches instead of comparing each pixel keeps a failure to one message over
        // 2.5 million samples.
        qint64 wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                wrong += t.pixel(x, y) != value(x, y);
        }
        QCOMPARE(wrong, 0);
        // Both formulas give 0 at (0, 0), the smallest value in the image.
        QCOMPARE(t.min, 0.0);
        QCOMPARE(t.max, value(w - 1, h - 1));
        QVERIFY(t.image);
        QCOMPARE(t.image->size(), QSize(w, h));
    }

    void tiffExposure_data()
    {
        QTest::addColumn<int>("exif");
        QTest::addColumn<double>("exposure");
        QTest::addColumn<double>("ms");
        QTest::newRow("no EXIF directory") << int(TiffSpec::NoExif) << 0.0 << 100.0;
        // An EXIF directory without ExposureTime falls back to the same 100 ms as having none.
        QTest::newRow("EXIF without ExposureTime") << int(TiffSpec::ExifWithoutExposure) << 0.0 << 100.0;
        // ExposureTime is stored in seconds and read as milliseconds: 0.05 s gives 50 ms.
        QTest::newRow("ExposureTime 0.05 s") << int(TiffSpec::ExifWithExposure) << 0.05 << 50.0;
        QTest::newRow("ExposureTime 2 s") << int(TiffSpec::ExifWithExposure) << 2.0 << 2000.0;
    }
    void tiffExposure()
    {
        QFETCH(int, exif);
        QFETCH(double, exposure);
        QFETCH(double, ms);
        TiffSpec s;
        s.w = 6;
        s.h = 5;
        // Casts the int column back to TiffSpec's unnamed enum type.
        s.exif = decltype(s.exif)(exif);
        s.exposure = exposure;
        const QString path = newPath(QStringLiteral("tif"));
        QVERIFY(writeTiff(path, s));
        TiffData t;
        QVERIFY(t.load(path, nullptr));
        // A tolerance instead of QCOMPARE, since the value goes through the TIFF rational type and
        // comes back inexact.
        QVERIFY2(qAbs(t.exposureMs - ms) < 1e-4, qPrintable(QString::number(t.exposureMs)));
        // Sizes and samples come from the image directory, not the EXIF one.
        verifySamples(t, 6, 5, ramp);
    }

    void tiffWithBrokenExifPointer()
    {
        TiffSpec s;
        s.exif = TiffSpec::ExifWithExposure;
        const QString path = newPath(QStringLiteral("tif"));
        QVERIFY(writeTiff(path, s));
        // Moves the EXIF pointer far past the end of the file. The image must still load, with the
        // 100 ms fallback.
        QVERIFY(patchTag(path, TIFFTAG_EXIFIFD, 0x7fffff00u));
        TiffData t;
        QVERIFY(t.load(path, nullptr));
        QCOMPARE(t.exposureMs, 100.0);
        verifySamples(t, s.w, s.h, ramp);
    }

    void tiffRefused_data()
    {
        QTest::addColumn<int>("bps");
        QTest::addColumn<int>("spp");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("tiled");
        // Tags to overwrite after writing, all set to patchedValue. An empty list leaves the file
        // as libtiff wrote it.
        QTest::addColumn<QList<int>>("patchedTags");
        QTest::addColumn<quint32>("patchedValue");
        const int u = SAMPLEFORMAT_UINT;
        const QList<int> none;
        // 8-bit grey, RGB, signed 16-bit and 64-bit float are all refused, whether in strips or
        // tiles.
        QTest::newRow("8-bit") << 8 << 1 << u << false << none << 0u;
        QTest::newRow("RGB") << 16 << 3 << u << false << none << 0u;
        QTest::newRow("tiled 8-bit") << 8 << 1 << u << true << none << 0u;
        QTest::newRow("tiled RGB") << 16 << 3 << u << true << none << 0u;
        QTest::newRow("tiled signed 16-bit") << 16 << 1 << int(SAMPLEFORMAT_INT) << true << none << 0u;
        QTest::newRow("signed 16-bit") << 16 << 1 << int(SAMPLEFORMAT_INT) << false << none << 0u;
        QTest::newRow("64-bit float") << 64 << 1 << int(SAMPLEFORMAT_IEEEFP) << false << none << 0u;
        QTest::newRow("unknown compression")
            << 16 << 1 << u << false << QList<int> { TIFFTAG_COMPRESSION } << 34712u;
        QTest::newRow("strip past the end")
            << 16 << 1 << u << false << QList<int> { TIFFTAG_STRIPOFFSETS } << 0x7fff0000u;
        // Width and length both become 65535 while the file keeps only a 20 x 2 image, so the load
        // must fail without reading that many samples.
        QTest::newRow("65535 x 65535 from a small file")
            << 16 << 1 << u << false << QList<int> { TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH } << 65535u;
    }
    void tiffRefused()
    {
        QFETCH(int, bps);
        QFETCH(int, spp);
        QFETCH(int, format);
        QFETCH(bool, tiled);
        QFETCH(QList<int>, patchedTags);
        QFETCH(quint32, patchedValue);
        TiffSpec s;
        s.w = 20;
        s.h = 2; // one strip: its offset stands in the directory entry itself
        s.bps = bps;
        s.spp = spp;
        s.format = format;
        s.tiled = tiled;
        // libtiff needs an RGB photometric value for 3 samples per pixel.
        s.photometric = spp == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        const QString path = newPath(QStringLiteral("tif"));
        // Values stay within 8 bits, so the 8-bit rows write the same pattern as the others.
        QVERIFY(writeTiff(path, s, [](int x, int y) { return x + y; }));
        for (int tag : patchedTags)
            QVERIFY(patchTag(path, quint16(tag), patchedValue));
        TiffData t;
        MessageLog log;
        QVERIFY(!t.load(path, nullptr));
        // Every refusal, whatever its cause, writes a line starting with "Can not read TIFF".
        QVERIFY2(log.has(QStringLiteral("Can not read TIFF")), qPrintable(log.lines().join(u'|')));
        verifyUnusable(t);
    }

    void tiffTruncated_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("offsetTag");
        QTest::addColumn<QString>("message");
        QTest::newRow("strip") << false << int(TIFFTAG_STRIPOFFSETS) << "Error on reading TIFF scanline 0";
        QTest::newRow("tile") << true << int(TIFFTAG_TILEOFFSETS) << "Error on reading TIFF tile at 0 0";
    }
    void tiffTruncated()
    {
        QFETCH(bool, tiled);
        QFETCH(int, offsetTag);
        QFETCH(QString, message);
        TiffSpec s;
        // A 16 x 16 tile of 16-bit samples is 512 bytes and a 64 x 64 strip is 8192 bytes, so
        // either runs well past the last 100 bytes of the file.
        s.w = tiled ? 16 : 64; // one strip or one tile: its offset stands in the directory entry
        s.h = tiled ? 16 : 64;
        // One strip for the whole 64 rows, so TIFFTAG_STRIPOFFSETS has a single value that
        // patchTag can overwrite.
        s.rowsPerStrip = 64;
        s.tiled = tiled;
        const QString path = newPath(QStringLiteral("tif"));
        QVERIFY(writeTiff(path, s));
        // The one strip or tile now starts 100 bytes before the end of the file: it runs out.
        QVERIFY(patchTag(path, quint16(offsetTag), quint32(QFileInfo(path).size() - 100)));
        TiffData t;
        MessageLog log;
        QVERIFY(!t.load(path, nullptr));
        QVERIFY2(log.has(message), qPrintable(log.lines().join(u'|')));
        verifyUnusable(t);
    }

    void rawExposure_data()
    {
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<double>("ms");
        QTest::newRow("250 ms") << QByteArray("ExposureTime=250 ms") << 250.0;
        // A number with no unit is read as seconds: 250 gives 250000 ms.
        QTest::newRow("250 alone: seconds") << QByteArray("ExposureTime=250") << 250000.0;
        // The key can stand anywhere among comma-separated entries, and microseconds are divided
        // by 1000: 500 us gives 0.5 ms.
        QTest::newRow("500 us") << QByteArray("A=1,ExposureTime=500 us,B=2") << 0.5;
        QTest::newRow("0.25 s") << QByteArray("ExposureTime=  0.25   s ,") << 250.0;
        // Without a blank before the unit the expected value is 0, not the 100 ms fallback.
        QTest::newRow("250ms without a blank") << QByteArray("ExposureTime=250ms") << 0.0;
        // An unknown unit keeps the number as it stands, as milliseconds.
        QTest::newRow("other unit: as it stands") << QByteArray("ExposureTime=7 min") << 7.0;
        QTest::newRow("no ExposureTime") << QByteArray("Gain=3") << 100.0;
        QTest::newRow("no comment") << QByteArray() << 100.0;
    }
    void rawExposure()
    {
        QFETCH(QByteArray, comment);
        QFETCH(double, ms);
        // A 3 x 2 image with 16-bit samples. Only the comment changes between rows.
        const QString path = writeBytes(rawFile(3, 2, 0, 0, comment, 2));
        TiffData t;
        QVERIFY(t.load(path, nullptr));
        QCOMPARE(t.exposureMs, ms);
    }

    void rawSamples_data()
    {
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<int>("sampleBytes");
        QTest::addColumn<int>("storage");
        QTest::newRow("default 16-bit")
            << QByteArray("ExposureTime=1 ms") << 2 << int(TiffData::StorageRaw16);
        // Any BytesPerPixel other than 4 still reads 2-byte samples.
        QTest::newRow("BytesPerPixel=1 reads 16-bit")
            << QByteArray("BytesPerPixel=1") << 2 << int(TiffData::StorageRaw16);
        QTest::newRow("BytesPerPixel=4 reads 32-bit")
            << QByteArray("X=y,BytesPerPixel=4,Z=1") << 4 << int(TiffData::StorageRaw32);
    }
    void rawSamples()
    {
        QFETCH(QByteArray, comment);
        QFETCH(int, sampleBytes);
        QFETCH(int, storage);
        const Values value
            = [sampleBytes](int x, int y) { return sampleBytes == 4 ? 100000.0 * y + x : 300.0 * y + x; };
        // The offsets 512 and 300 come straight from the header's x0 and y0 fields.
        const QString path = writeBytes(rawFile(11, 4, 512, 300, comment, sampleBytes, value));
        TiffData t;
        QVERIFY(t.load(path, nullptr));
        QCOMPARE(t.storage, storage);
        QCOMPARE(t.x0, 512);
        QCOMPARE(t.y0, 300);
        QCOMPARE(t.fileName, path);
        verifySamples(t, 11, 4, value);
    }

    void rawFailures()
    {
        // Truncated inside its last row.
        QByteArray b = rawFile(5, 3, 0, 0, "BytesPerPixel=2", 2);
        // Removing 3 bytes leaves the last row one and a half samples short.
        b.chop(3);
        TiffData t;
        {
            MessageLog log;
            // A short file writes both a size message and a read error.
            QVERIFY(!t.load(writeBytes(b), nullptr));
            QVERIFY(log.has(QStringLiteral("invalid file size. expected (h,w) = ")));
            QVERIFY(log.has(QStringLiteral("Error on reading (3)")));
        }
        verifyUnusable(t);

        // A header asking for 65535 x 65535 samples from a short file allocates nothing of it.
        {
            MessageLog log;
            // Bytes 4 to 7 are the width and height fields, so the header now asks for far more
            // samples than the 64-byte file holds.
            QVERIFY(!t.load(
                writeBytes(rawFile(0, 0, 0, 0, "BytesPerPixel=4", 4).replace(4, 4, "\xff\xff\xff\xff")),
                nullptr));
        }
        verifyUnusable(t);

        // No pixels at all is no image.
        QVERIFY(!t.load(writeBytes(rawFile(0, 7, 0, 0, "", 2)), nullptr));
        verifyUnusable(t);

        // Too short for the five header fields.
        MessageLog log;
        // Eleven bytes end inside the y0 field, so readRawHeader gives 0 and logs "(4)".
        QCOMPARE(t.readRawHeader(writeBytes(QByteArray("IM\x01\x00\x02\x00\x03\x00\x04\x00\x05", 11))), 0u);
        QVERIFY(log.has(QStringLiteral("Error on reading (4)")));
        // 64 header bytes plus the 3-byte comment: pixel data would start at 67.
        QCOMPARE(t.readRawHeader(writeBytes(rawFile(2, 2, 0, 0, "abc", 2))), 67u);
    }

    void textImage()
    {
        // Range x 10 to 13 and y 5 to 7 gives a 3 x 2 image. Only five values are listed for its
        // six pixels.
        const QString path = writeBytes(textFile(10, 13, 5, 7, { -3, 0.002, 1, 2, 3 }));
        TiffData t;
        MessageLog log;
        QVERIFY(t.load(path, nullptr));
        // Text images are stored as floats even though the expected samples here are whole
        // numbers.
        QCOMPARE(t.storage, int(TiffData::StorageFloat));
        // Five pixel lines for six pixels: the last one reads 0.
        verifySamples(t, 3, 2, [](int x, int y) {
            // Each value is expected times 500, with negatives as 0: -3 gives 0, 0.002 gives 1,
            // and 3 gives 1500.
            return QList<double> { 0, 1, 500, 1000, 1500, 0 }.at(y * 3 + x);
        });
        // The range start is not taken as the image offset: x0 stays 0 although RANGE_X0 is 10.
        QCOMPARE(t.x0, 0);
        QCOMPARE(t.exposureMs, 100.0);
        QVERIFY(log.has(QStringLiteral("ksv \"RANGE_X0\" \"=\" \"10\"")));
        // The keys were written in upper, lower and mixed case, yet all four values appear in this
        // line with the width and height.
        QVERIFY2(log.has(QStringLiteral("rrr 10 13 5 7 3 2")), qPrintable(log.lines().join(u'|')));
        // Matches the six lines textFile writes before the pixel lines.
        QCOMPARE(t.readTextHeader(path), 6);
    }

    void textImageRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Equal x bounds give a width of 0 and y bounds from 3 down to 1 give a negative height.
        // Both must be refused.
        QTest::newRow("zero width") << textFile(10, 10, 0, 5, { 1 });
        QTest::newRow("negative height") << textFile(0, 5, 3, 1, { 1 });
        // Sizes this large must be refused from the header alone, before anything is allocated.
        QTest::newRow("terapixels from three lines")
            << QByteArray("#QMRN-CTImg\n# RANGE_X1 = 1e9\n# RANGE_Y1 = 1e300\n");
        QTest::newRow("not a number") << QByteArray("#QMRN-CTImg\n# RANGE_X1 = nan\n# RANGE_Y1 = 3\n");
    }
    void textImageRefused()
    {
        QFETCH(QByteArray, content);
        TiffData t;
        const QString path = writeBytes(content);
        // -1 from readTextHeader marks a refused header, and load must then fail too.
        QCOMPARE(t.readTextHeader(path), -1);
        QVERIFY(!t.load(path, nullptr));
        verifyUnusable(t);
    }

    void nonLatin1Names()
    {
        // Folder and file names use characters outside Latin-1, so each of the three readers must
        // open the path without losing them.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("試料/エネルギー")));
        const QString dir = m_dir.filePath(QStringLiteral("試料/エネルギー/"));
        TiffSpec s;
        // writeTiff passes the name through QFile::encodeName, so libtiff gets it in the local
        // 8-bit encoding.
        QVERIFY(writeTiff(dir + QStringLiteral("像.tif"), s));
        QFile raw(dir + QStringLiteral("像.img"));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write(rawFile(4, 3, 0, 0, "", 2));
        raw.close();
        QFile text(dir + QStringLiteral("像.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(textFile(0, 2, 0, 2, { 1, 2, 3, 4 }));
        text.close();
        for (const QString& name :
            { QStringLiteral("像.tif"), QStringLiteral("像.img"), QStringLiteral("像.txt") }) {
            TiffData t;
            QVERIFY2(t.load(dir + name, nullptr), qPrintable(name));
            // fileName must keep the name exactly as given, Unicode included.
            QCOMPARE(t.fileName, dir + name);
        }
    }

    void secondLoadReplacesTheFirst()
    {
        TiffSpec big;
        big.w = 40;
        big.h = 30;
        const QString tif = newPath(QStringLiteral("tif"));
        QVERIFY(writeTiff(tif, big));
        const QString raw = writeBytes(rawFile(7, 9, 3, 4, "ExposureTime=3 ms", 2));
        // A 2 x 3 text image with values 1 to 6, which read as 500 to 3000.
        const QString text = writeBytes(textFile(0, 2, 0, 3, { 1, 2, 3, 4, 5, 6 }));
        TiffData t;
        // Loading the raw file first leaves offsets (3, 4) and 3 ms exposure, which the TIFF load
        // must replace.
        QVERIFY(t.load(raw, nullptr));
        QVERIFY(t.load(tif, nullptr));
        verifySamples(t, 40, 30, ramp);
        QCOMPARE(t.x0, 0);
        QCOMPARE(t.exposureMs, 100.0);
        QVERIFY(t.load(text, nullptr));
        // Value i + 1 at pixel i, times 500: (1, 2) is pixel 5, giving 3000.
        verifySamples(t, 2, 3, [](int x, int y) { return 500.0 * (y * 2 + x + 1); });
        QVERIFY(t.load(raw, nullptr));
        verifySamples(t, 7, 9, ramp);
        // Loading the first file again gives back its exposure, so nothing from the text load
        // remains.
        QCOMPARE(t.exposureMs, 3.0);
    }

    // The image's own list and its use flag decide whether a TIFF or raw image is repaired;
    // an image loaded without a list uses the process-wide one.
    void repairGate_data()
    {
        QTest::addColumn<bool>("tiff");
        QTest::addColumn<bool>("ownList");
        QTest::addColumn<bool>("ownUse");
        QTest::addColumn<bool>("globalUse");
        QTest::addColumn<bool>("repaired");
        for (bool tiff : { true, false }) {
            const char* f = tiff ? "TIFF" : "raw";
            // With its own list passed to load, only the list's use flag counts and the global
            // flag is ignored.
            QTest::addRow("%s, own list in use", f) << tiff << true << true << false << true;
            QTest::addRow("%s, own list off, global on", f) << tiff << true << false << true << false;
            // Without a list, the global list and its use flag decide.
            QTest::addRow("%s, no list given, global on", f) << tiff << false << false << true << true;
            QTest::addRow("%s, no list given, global off", f) << tiff << false << false << false << false;
        }
    }
    void repairGate()
    {
        QFETCH(bool, tiff);
        QFETCH(bool, ownList);
        QFETCH(bool, ownUse);
        QFETCH(bool, globalUse);
        QFETCH(bool, repaired);
        // All pixels are 10 * (x + y) except a hot pixel at (2, 1) that reads 60000.
        const Values hot = [](int x, int y) { return x == 2 && y == 1 ? 60000.0 : 10.0 * (x + y); };
        QString path;
        if (tiff) {
            TiffSpec s;
            s.w = 5;
            s.h = 4;
            path = newPath(QStringLiteral("tif"));
            QVERIFY(writeTiff(path, s, hot));
        } else {
            path = writeBytes(rawFile(5, 4, 0, 0, "", 2, hot));
        }
        ErrPoints own;
        // Both lists name the same point, so only which list is chosen changes the result.
        own.setPoints({ QPoint(2, 1) });
        own.setUse(ownUse);
        theErrPoints.setPoints({ QPoint(2, 1) });
        theErrPoints.setUse(globalUse);
        TiffData t;
        QVERIFY(t.load(path, ownList ? &own : nullptr));
        // errPs points to the given list, or to theErrPoints when none was given.
        QCOMPARE(t.errPs, ownList ? &own : &theErrPoints);
        // The eight neighbours of (2, 1) in the 5 x 4 image read 10, 20, 30, 20, 40, 30, 40 and
        // 50, whose mean is 240 / 8 = 30.
        const double mean = (10 + 20 + 30 + 20 + 40 + 30 + 40 + 50) / 8.0;
        QCOMPARE(t.pixel(2, 1), repaired ? mean : 60000.0);
        // The hot pixel defines the maximum either way: extremes are taken while reading.
        QCOMPARE(t.max, 60000.0);
    }

    // Error points are in detector coordinates: detector (100, 50) is image (0, 0). Listed
    // neighbours are left out of a repaired pixel's mean.
    void repairNeighbours()
    {
        // Detector positions: the raw image starts at detector (100, 50).
        const QString path
            = writeBytes(rawFile(4, 4, 100, 50, "", 2, [](int x, int y) { return 1000.0 + 10 * x + y; }));
        ErrPoints list;
        // The corner and its three neighbours, a point left of the image, a far point.
        list.setPoints({ QPoint(100, 50), QPoint(101, 50), QPoint(100, 51), QPoint(99, 50), QPoint(-5, 70000),
            QPoint(102, 52) });
        // Only a list whose use flag is on repairs pixels during load.
        list.setUse(true);
        TiffData t;
        QVERIFY(t.load(path, &list));
        QCOMPARE(t.pixel(0, 0), 1011.0); // only (1, 1) is not listed
        // (1, 0): its listed neighbours (0, 0) and (0, 1) are left out.
        // (1, 0): its listed neighbours (0, 0) and (0, 1) are left out; 16-bit samples truncate.
        QCOMPARE(t.pixel(1, 0), 1017.0); // (1011 + 1020 + 1021) / 3
        QCOMPARE(t.pixel(0, 1), 1008.0); // (1002 + 1011 + 1012) / 3
        // (2, 2): its neighbours are all unlisted.
        QCOMPARE(t.pixel(2, 2), (1011.0 + 1012 + 1013 + 1021 + 1023 + 1031 + 1032 + 1033) / 8.0);

        // With every neighbour of the corner listed, the corner becomes 0.
        list.setPoints({ QPoint(100, 50), QPoint(101, 50), QPoint(100, 51), QPoint(101, 51) });
        TiffData u;
        QVERIFY(u.load(path, &list));
        // A corner whose three neighbours are all listed reads 0.
        QCOMPARE(u.pixel(0, 0), 0.0);

        // A list not in use puts listed neighbours into the mean when a repair is asked for.
        list.setUse(false);
        // (3, 3) is the opposite corner. With use off, its three neighbours all go into the mean.
        QCOMPARE(u.repairedValue(3, 3), (u.pixel(2, 2) + u.pixel(2, 3) + u.pixel(3, 2)) / 3.0);
        list.setUse(true);
        // With use on again, listed (0, 0), (1, 0) and (1, 1) are left out, so (0, 1) takes only
        // (0, 2) and (1, 2) from u's samples.
        QCOMPARE(u.repairedValue(0, 1), (u.pixel(1, 2) + u.pixel(0, 2)) / 2.0);
    }

    // libtiff's own errors and warnings reach the log as warnings of the core category.
    void tiffMessagesReachTheLog()
    {
        // Installed before the load so that libtiff's own messages go through the handlers.
        installTiffMessageHandlers();
        installTiffMessageHandlers(); // a second call changes nothing
        TiffSpec s;
        s.h = 2; // one strip: its offset stands in the directory entry
        const QString path = newPath(QStringLiteral("tif"));
        QVERIFY(writeTiff(path, s));
        // One strip whose data would start far past the end of the file, so libtiff reports an
        // error while reading it.
        QVERIFY(patchTag(path, TIFFTAG_STRIPOFFSETS, 0x7fff0000u)); // past the end of the file
        TiffData t;
        MessageLog log;
        QVERIFY(!t.load(path, nullptr));
        // Both libtiff's message and the reader's refusal must arrive as core-category warnings.
        QVERIFY2(log.hasCoreWarning(QStringLiteral("libtiff error")), qPrintable(log.lines().join(u'|')));
        QVERIFY(log.hasCoreWarning(QStringLiteral("Can not read TIFF")));
    }

    void textImageIsNotRepaired()
    {
        ErrPoints list;
        list.setPoints({ QPoint(0, 0) });
        // The list is in use and names pixel (0, 0) of the text image.
        list.setUse(true);
        TiffData t;
        QVERIFY(t.load(writeBytes(textFile(0, 2, 0, 2, { 9, 1, 1, 1 })), &list));
        // 9 times 500 is 4500: the listed pixel keeps its own value because text images are not
        // repaired.
        QCOMPARE(t.pixel(0, 0), 4500.0);
    }
};

// Creates no application object. The tests need none, and QImage works without one.
QTEST_APPLESS_MAIN(TestTiffReaders)
#include "tst_tiffreaders.moc"
