// Images load on a loader thread while the GUI thread reloads and switches the error-point
// lists they are repaired with: every load sees one whole state of its list. Run under the
// thread sanitizer this also shows that nothing is read unguarded.

#include "colortables.h"
#include "errpoints.h"
#include "tiffdata.h"
#include "workerthread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>

namespace
{

constexpr double Hot = 60000.0;

// A 5 x 4 raw image with one hot pixel at (2, 1) among values 10 (x + y).
QByteArray hotRawImage()
{
    QByteArray b(64, '\0');
    auto* d = reinterpret_cast<uchar*>(b.data());
    d[0] = 'I';
    d[1] = 'M';
    qToLittleEndian<quint16>(5, d + 4);
    qToLittleEndian<quint16>(4, d + 6);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            uchar s[2];
            qToLittleEndian<quint16>(quint16(x == 2 && y == 1 ? Hot : 10.0 * (x + y)), s);
            b.append(reinterpret_cast<const char*>(s), 2);
        }
    }
    return b;
}

// The mean of the hot pixel's eight neighbours: what a repair gives it.
constexpr double Repaired = (10 + 20 + 30 + 20 + 40 + 30 + 40 + 50) / 8.0;

} // namespace

class Loader final : public QObject
{
    Q_OBJECT

public:
    std::atomic<bool> finished { false };
    // Written on the loader thread before it sets finished.
    QList<double> hotValues;
    int failures = 0;
    int listMismatches = 0;

    void loadAll(const QString& path, int count, ErrPoints* own)
    {
        for (int i = 0; i < count; ++i) {
            // Every other image with the panel's list, the others with the process-wide one.
            ErrPoints* list = i % 2 ? own : nullptr;
            TiffData t;
            if (!t.load(path, list))
                ++failures;
            hotValues << t.pixel(2, 1);
            // The lists are read here as well, as the repair reads them.
            const ErrPoints::Snapshot s = (list ? list : &theErrPoints)->snapshot();
            if (s.use && !s.points.isEmpty() && s.points.first() != QPoint(2, 1))
                ++listMismatches;
            own->contains(2, 1);
        }
        finished = true;
    }
};

class TestLoaderThreads final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initColorTables(); }

    void loadWhileListsChange()
    {
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("hot.img"));
        const QString listA = dir.filePath(QStringLiteral("a.txt"));
        const QString listB = dir.filePath(QStringLiteral("b.txt"));
        for (const auto& [path, content] :
            { std::pair { image, hotRawImage() }, std::pair { listA, QByteArray("# Size 5 4\n2 1\n") },
                std::pair { listB, QByteArray("2 1\n40 40 # outside the image\n") } }) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), content.size());
        }

        ErrPoints own;
        QVERIFY(own.load(listA, false));
        theErrPoints.setPoints({ QPoint(2, 1) });
        constexpr int Loads = 200;
        WorkerThread loaderThread(new Loader, QStringLiteral("loader"));
        auto* loader = loaderThread.workerAs<Loader>();
        QMetaObject::invokeMethod(
            loader, [&] { loader->loadAll(image, Loads, &own); }, Qt::QueuedConnection);

        // What the GUI thread does meanwhile: the file panel reloads its list and follows its
        // check box, the mask toggle switches the process-wide list.
        int round = 0;
        while (!loader->finished) {
            own.load(round % 2 ? listA : listB, round % 3 == 0);
            own.setUse(round % 4 != 0);
            theErrPoints.setUse(round % 5 != 0);
            if (round % 7 == 0)
                theErrPoints.setPoints({ QPoint(2, 1), QPoint(30, 30) });
            own.contains(2, 1);
            ++round;
        }
        // The results are complete once the flag is set; the thread deletes the loader.
        const QList<double> hotValues = loader->hotValues;
        const int failures = loader->failures;
        const int listMismatches = loader->listMismatches;
        loaderThread.stop();
        theErrPoints.clear();

        QCOMPARE(failures, 0);
        QCOMPARE(listMismatches, 0);
        QCOMPARE(hotValues.size(), Loads);
        for (double v : hotValues)
            QVERIFY2(v == Hot || v == Repaired, qPrintable(QString::number(v)));
    }
};

QTEST_GUILESS_MAIN(TestLoaderThreads)
#include "tst_loaderthreads.moc"
