/*
 * Tests saveFileWhole, which writes a whole file either from a byte array or through a writer
 * callback that gets the device. A successful save replaces the file and leaves the error text
 * alone. A failure returns false, logs a warning and fills the error text. It also leaves the old
 * contents and folder listing exactly as before, so no temporary file is left behind.
 */
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Written first in some cases so a failed save can be shown to keep it.
const QByteArray Old = "old content\n";

// Gives an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSaveFile final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void replacesTheFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(saveFileWhole(path, Old));
        // Filled beforehand so the check below proves a successful save does not write the error
        // text.
        QString error = QStringLiteral("untouched");
        QVERIFY(saveFileWhole(
            path,
            [](QIODevice& dev) {
                // Uses both writeFully overloads, a pointer with a length and a QByteArray, and a
                // false from either fails the save.
                return writeFully(dev, "line 1\n", 7) && writeFully(dev, QByteArray("line 2\n"));
            },
            &error));
        QCOMPARE(readAll(path), QByteArray("line 1\nline 2\n"));
        QCOMPARE(error, QStringLiteral("untouched"));
    }

    // Each failure is said, in the result, the log and the error text, and leaves what the
    // path held before; no temporary file stays behind.
    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writerFails");
        QTest::addColumn<QString>("logged");
        // logged is a regular expression for the warning. Only the first row gives the path old
        // contents, through writerFails, so only there can keeping them be checked.
        QTest::newRow("the writer gives up") << "a.txt" << true << "^Can't write .*a.txt";
        QTest::newRow("missing folder") << "no/such/b.txt" << false << "^Can't open .*b.txt";
        QTest::newRow("a folder in the way") << "folder" << false << "^Can't open .*folder";
    }
    void failures()
    {
        QFETCH(QString, name);
        QFETCH(bool, writerFails);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        // The folder makes the third row's target a directory, so the file cannot be opened there.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = dir.filePath(name);
        if (writerFails)
            QVERIFY(saveFileWhole(path, Old));
        // Hidden entries are listed too, so a leftover temporary file would change the comparison
        // below.
        const QStringList before
            = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QString error;
        // QTest fails the test if this warning is never emitted, so the log line is required, not
        // just tolerated.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        QVERIFY(!saveFileWhole(
            path, [&](QIODevice& dev) { return writeFully(dev, QByteArray("new, half\n")) && !writerFails; },
            &error));
        QVERIFY(!error.isEmpty());
        if (writerFails)
            QCOMPARE(readAll(path), Old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
};

QTEST_APPLESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
