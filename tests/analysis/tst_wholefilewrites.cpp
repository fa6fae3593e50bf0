// Every writer of the project replaces its file whole or not at all: a write cut short (a full
// disk, here a file-size limit) reports false and keeps the old file, and a folder that allows
// no new files still lets a writable file be rewritten.

#include "../childprocess.h"
#include "analyzed2dres.h"
#include "configstore.h"
#include "savefile.h"
#include "tiffwriter.h"
#include "xafsspectrum.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

namespace
{

// Each writer produces well over FileSizeLimit bytes; the old file is well under it.
constexpr long long FileSizeLimit = 2048;

struct Writer {
    QString name;
    std::function<bool(const QString&)> write;
    QByteArray mark; // found in what the writer writes
};

QList<Writer> writers()
{
    const auto tiff = [](const QString& path) {
        std::vector<quint16> samples(64 * 64);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = quint16(i);
        return TiffWriter().write(path, 64, 64, samples.data());
    };
    const auto spectrum = [](const QString& path) {
        XafsSpectrum s;
        for (int i = 0; i < 300; ++i)
            s.append(8900.0 + i, i < 150 ? 0.1 : 1.1);
        return s.saveText(path, false);
    };
    const auto map = [](const QString& path) {
        Analyzed2DRes m(QStringLiteral("m"));
        AnalyzeCond a;
        a.set(40, 40, 0, 0, QRectF(0, 0, 40, 40), -1, -1);
        m.setAnalyzeCond(a);
        m.setData(0, 0, 40, 40, 1.0 / 3);
        return m.saveAsText(QFileInfo(path), true, true, true) == path;
    };
    const auto config = [](const QString& path) {
        ConfigStore store;
        return store.readFile(path)
            && store.appendEntry(QStringLiteral("batch"), QStringLiteral("load"),
                QStringLiteral(" load ") + QString(2000, u'a'), QStringLiteral("added"));
    };
    const auto bytes = [](const QString& path) { return saveFileWhole(path, QByteArray(8000, 'x')); };
    return {
        { QStringLiteral("whole-file helper"), bytes, "xxxx" },
        { QStringLiteral("TIFF writer"), tiff, "II*" },
        { QStringLiteral("spectrum text"), spectrum, "###Plomvexard::XafsSpectrum" },
        { QStringLiteral("result map text"), map, "## 240301" },
        { QStringLiteral("configuration entry"), config, "batch\t load aaaa" },
    };
}

// A configuration file of a few hundred bytes, so that the configuration writer can read it.
QByteArray oldContent()
{
    QByteArray b;
    for (int i = 0; i < 60; ++i)
        b += "key" + QByteArray::number(i) + " old\n";
    return b;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The old file, in a folder of its own.
bool makeOldFile(const QString& path)
{
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly)
        && f.write(oldContent()) == oldContent().size();
}

} // namespace

class TestWholeFileWrites final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static void addRows()
    {
        QTest::addColumn<int>("writer");
        const QList<Writer> all = writers();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).name)) << i;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(oldContent().size() < FileSizeLimit / 2);
    }

    void cutShortKeepsTheOldFile_data() { addRows(); }
    void cutShortKeepsTheOldFile()
    {
        QFETCH(int, writer);
        const Writer w = writers().at(writer);
        const QString folder = m_dir.filePath(QStringLiteral("full-%1").arg(writer));
        const QString path = folder + QStringLiteral("/target.dat");
        QVERIFY(makeOldFile(path));

        childprocess::Conditions fullDisk;
        fullDisk.fileSizeLimit = FileSizeLimit;
        QCOMPARE(childprocess::run([&] { return w.write(path); }, fullDisk), childprocess::ReturnedFalse);
        QCOMPARE(readAll(path), oldContent());
        // No temporary file is left beside it.
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("target.dat") });

        // Without the limit the same writer replaces the file.
        QVERIFY(w.write(path));
        QVERIFY(readAll(path).contains(w.mark));
        QVERIFY(readAll(path).size() > FileSizeLimit);
    }

    // The folder refuses new files, to root too (the child gives up root's permission
    // overrides), while the file itself stays writable: the file is written in place.
    void folderWithoutCreateRights_data() { addRows(); }
    void folderWithoutCreateRights()
    {
        QFETCH(int, writer);
        const Writer w = writers().at(writer);
        const QString folder = m_dir.filePath(QStringLiteral("ro-%1").arg(writer));
        const QString path = folder + QStringLiteral("/target.dat");
        QVERIFY(makeOldFile(path));
        QVERIFY(QFile::setPermissions(folder,
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                | QFile::ExeOther));
        const auto restore = qScopeGuard(
            [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

        childprocess::Conditions readOnlyFolder;
        readOnlyFolder.obeyPermissions = true;
        const auto createProbe = [&] {
            QFile probe(folder + QStringLiteral("/probe"));
            return probe.open(QIODevice::WriteOnly);
        };
        QCOMPARE(childprocess::run(createProbe, readOnlyFolder), childprocess::ReturnedFalse);
        QCOMPARE(
            childprocess::run([&] { return w.write(path); }, readOnlyFolder), childprocess::ReturnedTrue);
        QVERIFY(readAll(path).contains(w.mark));
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("target.dat") });
    }
};

QTEST_APPLESS_MAIN(TestWholeFileWrites)
#include "tst_wholefilewrites.moc"
