// The memory of images: buffers of every size are zeroed and apart, whatever thread takes or
// releases them. Loader threads must survive a shortage of memory: an image whose rows or
// display buffer cannot be allocated is refused with a message, never ends the application.
// The shortage is made in a child process, by the address sanitizer's limit on the size of one
// allocation; without the sanitizer there is no way to make it, and that test is skipped.

#include "colortables.h"
#include "imagememory.h"
#include "tiffdata.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <tiffio.h>

#include <cstdint>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PV_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PV_HAS_ASAN 1
#endif
#endif

namespace
{

// Rows or display buffers of the files below exceed this; everything else the load needs
// stays below it.
const QString AllocationLimit = QStringLiteral("allocator_may_return_null=1:max_allocation_size_mb=1");

// One grey sample per pixel, one row per strip, every sample 7.
bool writeTiff(const QString& path, int w, int h, int bps, int format)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, format);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    std::vector<unsigned char> row(size_t(w) * bps / 8);
    for (size_t i = 0; i < row.size(); i += size_t(bps / 8))
        row[i] = 7;
    bool ok = true;
    for (int y = 0; y < h; ++y)
        ok = ok && TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    TIFFClose(tif);
    return ok;
}

QByteArray rawImage(int w, int h)
{
    QByteArray b(64, '\0');
    auto* d = reinterpret_cast<uchar*>(b.data());
    d[0] = 'I';
    d[1] = 'M';
    qToLittleEndian<quint16>(quint16(w), d + 4);
    qToLittleEndian<quint16>(quint16(h), d + 6);
    b.append(QByteArray(qsizetype(w) * h * 2, '\x01'));
    return b;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Fills a buffer with a pattern of its own.
void fill(const ImageMemory& m, unsigned tag)
{
    for (size_t i = 0; i < m.size(); ++i)
        m.get()[i] = static_cast<unsigned char>(tag * 31u + i % 251u);
}

// The bytes that differ from the pattern (all of them zero with zeroed set).
size_t differing(const ImageMemory& m, unsigned tag, bool zeroed = false)
{
    size_t n = 0;
    for (size_t i = 0; i < m.size(); ++i)
        n += m.get()[i] != (zeroed ? 0 : static_cast<unsigned char>(tag * 31u + i % 251u));
    return n;
}

} // namespace

class TestImageMemory final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Sizes on both sides of each way a buffer is made: from the heap, cut from a shared block
    // (two of half a block share one), a block of its own.
    void buffersAreZeroedAndApart()
    {
        QVERIFY(!ImageMemory::allocate(0));
        const size_t half = ImageMemory::HugePage / 2;
        const std::vector<size_t> sizes
            = { 1, ImageMemory::MinMapped - 1, ImageMemory::MinMapped, 100000, half, half, half - 1,
                  ImageMemory::HugePage - 1, ImageMemory::HugePage, ImageMemory::HugePage * 3 / 2 + 7 };
        std::vector<ImageMemory> bufs;
        for (size_t n : sizes) {
            bufs.push_back(ImageMemory::allocate(n));
            const ImageMemory& m = bufs.back();
            QVERIFY(m);
            QCOMPARE(m.size(), n);
            QCOMPARE(differing(m, 0, true), size_t(0));
            if (n >= ImageMemory::MinMapped)
                QCOMPARE(reinterpret_cast<uintptr_t>(m.get()) % 64, uintptr_t(0));
            fill(m, unsigned(bufs.size()));
        }
        for (size_t i = 0; i < bufs.size(); ++i)
            QCOMPARE(differing(bufs[i], unsigned(i + 1)), size_t(0));
    }

    // A buffer released while others cut from its block live leaves them alone; a buffer taken
    // afterwards is zeroed and apart from them.
    void releaseKeepsTheOthers()
    {
        const size_t n = ImageMemory::HugePage / 4;
        ImageMemory a = ImageMemory::allocate(n);
        ImageMemory b = ImageMemory::allocate(n);
        ImageMemory copyOfA = a; // shares the buffer
        fill(a, 1);
        fill(b, 2);
        a.reset();
        QVERIFY(!a);
        QCOMPARE(differing(copyOfA, 1), size_t(0));
        copyOfA.reset();
        ImageMemory c = ImageMemory::allocate(n);
        QCOMPARE(differing(c, 0, true), size_t(0));
        fill(c, 3);
        QCOMPARE(differing(b, 2), size_t(0));
        QCOMPARE(differing(c, 3), size_t(0));
    }

    // Loader threads and the GUI thread take and release buffers at the same time.
    void buffersFromManyThreads()
    {
        constexpr int Threads = 4;
        constexpr int PerThread = 24;
        std::vector<size_t> bad(Threads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([t, &bad] {
                std::vector<ImageMemory> mine;
                for (int i = 0; i < PerThread; ++i) {
                    const unsigned tag = unsigned(t * PerThread + i);
                    mine.push_back(ImageMemory::allocate(ImageMemory::HugePage / 3 + size_t(i) * 4096));
                    bad[size_t(t)] += mine.back() ? differing(mine.back(), 0, true) : 1;
                    fill(mine.back(), tag);
                    if (i % 3 == 2)
                        mine[size_t(i - 1)].reset();
                }
                for (int i = 0; i < PerThread; ++i) {
                    if (mine[size_t(i)])
                        bad[size_t(t)] += differing(mine[size_t(i)], unsigned(t * PerThread + i));
                }
            });
        }
        for (std::thread& th : threads)
            th.join();
        for (size_t b : bad)
            QCOMPARE(b, size_t(0));
    }

    void refusedWhenMemoryRunsShort_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("16-bit TIFF, display buffer") << QStringLiteral("tiff16");
        QTest::newRow("32-bit TIFF, rows") << QStringLiteral("tiff32");
        QTest::newRow("float TIFF, rows") << QStringLiteral("float");
        QTest::newRow("raw image, display buffer") << QStringLiteral("raw");
        QTest::newRow("text image, rows") << QStringLiteral("text");
    }
    void refusedWhenMemoryRunsShort()
    {
#ifndef PV_HAS_ASAN
        QSKIP("needs the address sanitizer's allocation limit");
#endif
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + QStringLiteral(".img"));
        if (kind == QLatin1String("tiff16")) // 1.1 MB of display image, rows of 2.2 kB
            QVERIFY(writeTiff(path, 1100, 1000, 16, SAMPLEFORMAT_UINT));
        else if (kind == QLatin1String("tiff32")) // rows of 1.2 MB
            QVERIFY(writeTiff(path, 300000, 2, 32, SAMPLEFORMAT_UINT));
        else if (kind == QLatin1String("float"))
            QVERIFY(writeTiff(path, 300000, 2, 32, SAMPLEFORMAT_IEEEFP));
        else if (kind == QLatin1String("raw")) // 1.3 MB of display image, rows of 131 kB
            QVERIFY(writeBytes(path, rawImage(65535, 20)));
        else // rows of 1.2 MB; missing pixel lines read as 0
            QVERIFY(writeBytes(path, "#QMRN-CTImg\n# RANGE_X1 = 300000\n# RANGE_Y1 = 2\n"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"),
            env.value(QStringLiteral("ASAN_OPTIONS")) + QLatin1Char(':') + AllocationLimit);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--load"), path });
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("out of memory"), Qt::CaseInsensitive), qPrintable(output));

        // With memory enough the same file loads.
        TiffData t;
        QVERIFY(t.load(path, nullptr));
    }
};

// "--load <file>": loads one image and answers 1 when it loaded, 0 when it was refused.
int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--load") == 0) {
        initColorTables();
        TiffData t;
        return t.load(QString::fromLocal8Bit(argv[2]), nullptr) ? 1 : 0;
    }
    QCoreApplication app(argc, argv);
    initColorTables();
    TestImageMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_imagememory.moc"
