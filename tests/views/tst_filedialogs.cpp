/*
 * Qt Test suite for the file dialog classes. _FileDialog and its preset kinds choose their
 * starting folder from the global DataRoot when they are constructed. FDGroup keeps a set of
 * dialogs in the same folder by connecting to their directoryEntered and currentChanged signals. A
 * QTemporaryDir owned by the test object holds a small tree: a/sub, b and an empty a/spectrum.dat.
 * initTestCase builds it once, and the later tests share it.
 */
#include "filedialogs.h"
#include "globals.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Counts the connections of a dialog's signals (receivers() is protected).
class ProbeDialog final : public QFileDialog
{
public:
    // The SIGNAL macro form is what receivers() takes; counts of 1 show that a repeated addDialog
    // did not connect a second time.
    int directoryEnteredReceivers() const { return receivers(SIGNAL(directoryEntered(QString))); }
    int currentChangedReceivers() const { return receivers(SIGNAL(currentChanged(QString))); }
};

QString dirOf(const QFileDialog& d)
{
    return d.directory().absolutePath();
}

} // namespace

class TestFileDialogs final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode sends QStandardPaths lookups to test locations, so the run leaves the user's
        // own settings alone.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("a/sub")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("b")));
        QFile f(root.filePath(QStringLiteral("a/spectrum.dat")));
        // Opening for writing creates the empty file, which is closed when f goes out of scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    void opensInTheDataRootOfItsMaking()
    {
        // DataRoot is read when the dialog is built; changing it afterwards leaves the dialog's
        // folder as it was.
        DataRoot = root.path();
        _FileDialog d(QStringLiteral("Title"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Title"));
        QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dirOf(d), QDir(root.path()).absolutePath());
        DataRoot = root.filePath(QStringLiteral("b"));
        QCOMPARE(dirOf(d), QDir(root.path()).absolutePath());
    }

    void missingDataRootOpensInHome()
    {
        // A DataRoot that names a folder not expected to exist, and an empty one, both fall back
        // to the home directory.
        DataRoot = QStringLiteral("C:/Data");
        _FileDialog d { QString() };
        QCOMPARE(dirOf(d), QDir::home().absolutePath());
        DataRoot.clear();
        _FileDialog e { QString() };
        QCOMPARE(dirOf(e), QDir::home().absolutePath());
    }

    void preconfiguredKinds()
    {
        DataRoot = root.path();
        EShiftMapDialog emp(QStringLiteral("Map"));
        QCOMPARE(emp.nameFilters(),
            QStringList(
                { QStringLiteral("Energy Shift Map File (*.emp)"), QStringLiteral("Any Files (* *.*)") }));
        QCOMPARE(emp.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(emp.acceptMode(), QFileDialog::AcceptOpen);

        // The bool chooses single (true) or multiple (false) file selection.
        SelectImgDialog one(true, QStringLiteral("I1"));
        SelectImgDialog many(false, QStringLiteral("I1"));
        QCOMPARE(one.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(many.fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(many.acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(many.nameFilters(),
            QStringList({ QStringLiteral("QMRN Files, IMG Files, Tiff Files (*.dat *.img *.tif *.tiff)"),
                QStringLiteral("Any Files (* *.*)") }));
        QCOMPARE(dirOf(many), QDir(root.path()).absolutePath());
    }

    void addingTwiceKeepsOneEntry()
    {
        FDGroup group;
        ProbeDialog d;
        group.addDialog(&d);
        // The second add of the same dialog is ignored: one list entry and one connection per
        // signal.
        group.addDialog(&d);
        QCOMPARE(group.dialogs.size(), 1);
        QCOMPARE(d.directoryEnteredReceivers(), 1);
        QCOMPARE(d.currentChangedReceivers(), 1);
    }

    // Entering a directory in one dialog moves the others there, and leaves the sender alone.
    void groupFollowsTheEnteredDirectory()
    {
        FDGroup group;
        QFileDialog d1, d2, d3;
        d1.setDirectory(root.filePath(QStringLiteral("b")));
        d2.setDirectory(root.path());
        d3.setDirectory(root.filePath(QStringLiteral("a")));
        for (QFileDialog* d : { &d1, &d2, &d3 })
            group.addDialog(d);

        const QString target = QDir(root.filePath(QStringLiteral("a"))).absolutePath();
        // Emitting the signal by hand stands in for the user entering a folder in d1.
        emit d1.directoryEntered(target);
        QCOMPARE(dirOf(d1), QDir(root.filePath(QStringLiteral("b"))).absolutePath());
        QCOMPARE(dirOf(d2), target);
        QCOMPARE(dirOf(d3), target);

        // A file highlighted in the third moves the others to its folder; a highlighted
        // directory entry moves them to the folder holding that entry.
        emit d3.currentChanged(root.filePath(QStringLiteral("a/spectrum.dat")));
        // The highlighted file's folder is a, where d1 already is.
        QCOMPARE(dirOf(d1), target);
        emit d2.currentChanged(root.filePath(QStringLiteral("a/sub")));
        QCOMPARE(dirOf(d1), target);
        emit d2.currentChanged(root.filePath(QStringLiteral("b")));
        // Highlighting the b entry moves the others to the folder that holds it, the root, not
        // into b itself.
        QCOMPARE(dirOf(d1), QDir(root.path()).absolutePath());
        QCOMPARE(dirOf(d3), QDir(root.path()).absolutePath());

        // Called directly, no dialog is skipped.
        group.directoryEntered(root.filePath(QStringLiteral("b")));
        for (QFileDialog* d : { &d1, &d2, &d3 })
            QCOMPARE(dirOf(*d), QDir(root.filePath(QStringLiteral("b"))).absolutePath());
    }

private:
    // Owned by the test object, so the tree lasts through all the tests and is removed when the
    // object is destroyed.
    QTemporaryDir root;
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
