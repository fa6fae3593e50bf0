/*
 * Tests a file-select row. The row has a read-only field with the chosen path, Select and Clear
 * buttons, a hidden Use check box and a file dialog it holds without a Qt parent. A path arrives
 * either through the dialog's fileSelected or through load. Both set hasFile, fill the field, emit
 * newFile and move the dialog to the file's folder. fileNameValid lets the owner mark a load as
 * failed. A temporary folder holding refs/cu.dat serves as DataRoot, the dialog's starting folder.
 */
#include "filedialogs.h"
#include "globals.h"
#include "xafsfileselect.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestXafsFileSelect final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The file is only created, left empty, because the tests use its path and never read it.
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("refs")));
        QFile f(root.filePath(QStringLiteral("refs/cu.dat")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        DataRoot = root.path();
    }

    void formAndInitialState()
    {
        XafsFileSelect s;
        QCOMPARE(s.objectName(), QStringLiteral("XafsFileSelect"));
        QCOMPARE(s.windowTitle(), QStringLiteral("XAFS File Select"));
        QVERIFY(s.Use->isHidden());
        QVERIFY(s.Use->isChecked());
        QVERIFY(s.Selected->isReadOnly());
        QCOMPARE(s.Selected->styleSheet(), QStringLiteral("background-color: rgb(253, 255, 225);"));
        QCOMPARE(s.Select->text(), QStringLiteral("Select"));
        QCOMPARE(s.Clear->text(), QStringLiteral("Clear"));
        QCOMPARE(s.Clear->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QVERIFY(!s.hasFile);
        // The dialog is held through a pointer with get(), and has no Qt parent.
        QVERIFY(s.fileDialog);
        QVERIFY(!s.fileDialog->parent());
        QCOMPARE(s.fileDialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(s.fileDialog->nameFilters(),
            QStringList({ QStringLiteral("XAFS Data File (*.dat)"), QStringLiteral("Any Files (* *.*)") }));
        QCOMPARE(s.fileDialog->directory().absolutePath(), QDir(root.path()).absolutePath());

        // Select opens the dialog. It is hidden again so that it does not stay open into later
        // tests.
        s.Select->click();
        QVERIFY(s.fileDialog->isVisible());
        s.fileDialog->hide();
    }

    // A choice in the dialog and a load by the owner have the same effect.
    void loadAndDialogChoiceAgree_data()
    {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("load") << false;
        QTest::newRow("dialog") << true;
    }
    void loadAndDialogChoiceAgree()
    {
        QFETCH(bool, fromDialog);
        XafsFileSelect s;
        QSignalSpy newFile(&s, &XafsFileSelect::newFile);
        const QString name = root.filePath(QStringLiteral("refs/cu.dat"));
        if (fromDialog)
            emit s.fileDialog->fileSelected(name);
        else
            s.load(name);
        QVERIFY(s.hasFile);
        QCOMPARE(s.Selected->text(), name);
        QCOMPARE(newFile.count(), 1);
        QCOMPARE(newFile.at(0).at(0).toString(), name);
        // Compared with the canonical form of refs, so a temporary folder reached through a link
        // still matches.
        QCOMPARE(s.fileDialog->directory().absolutePath(),
            QDir(root.filePath(QStringLiteral("refs"))).canonicalPath());
        // Repeats are not filtered out: loading the same path again emits newFile again.
        s.load(name); // the same name again is announced again
        QCOMPARE(newFile.count(), 2);
    }

    void missingFileIsStillAnnounced()
    {
        XafsFileSelect s;
        QSignalSpy newFile(&s, &XafsFileSelect::newFile);
        // load does not check that the file exists: the flag, the field and the signal follow
        // anyway.
        s.load(root.filePath(QStringLiteral("nowhere/none.dat")));
        QVERIFY(s.hasFile);
        QCOMPARE(newFile.count(), 1);
        QCOMPARE(s.Selected->text(), root.filePath(QStringLiteral("nowhere/none.dat")));
    }

    void clearKeepsTheFileFlag()
    {
        XafsFileSelect s;
        QSignalSpy cleared(&s, &XafsFileSelect::cleared);
        const QString name = root.filePath(QStringLiteral("refs/cu.dat"));
        s.load(name);
        // Clear empties the field and emits cleared, but leaves hasFile set and the dialog in
        // refs.
        s.Clear->click();
        QCOMPARE(cleared.count(), 1);
        QVERIFY(s.Selected->text().isEmpty());
        QVERIFY(s.hasFile);
        QCOMPARE(s.fileDialog->directory().absolutePath(),
            QDir(root.filePath(QStringLiteral("refs"))).canonicalPath());
        s.load(name);
        QCOMPARE(s.Selected->text(), name);
    }

    // A load its owner reports as failed leaves the row without a file, so that a reference
    // row never takes part in a fit with a spectrum that did not load.
    void failedLoadLeavesNoFile()
    {
        XafsFileSelect s;
        s.load(root.filePath(QStringLiteral("refs/cu.dat")));
        // A failed load resets hasFile and tints the field pink. A later valid load restores the
        // flag and uses a tint other than the initial one.
        s.fileNameValid(false);
        QVERIFY(!s.hasFile);
        QCOMPARE(s.Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 240, 240);"));
        s.load(root.filePath(QStringLiteral("refs/cu.dat")));
        s.fileNameValid(true);
        QVERIFY(s.hasFile);
        QCOMPARE(s.Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 224);"));
    }

    void useBox()
    {
        XafsFileSelect s;
        QSignalSpy changed(&s, &XafsFileSelect::changedUse);
        // The box starts checked, so setting it to true emits nothing. Only a real change emits
        // changedUse with the new state.
        s.setUse(true);
        QCOMPARE(changed.count(), 0);
        s.setUse(false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), false);
        s.showUse(true);
        QVERIFY(!s.Use->isHidden());
        // These setters cap the buttons' maximum widths.
        s.setMaxSelectBW(40);
        s.setMaxClearBW(30);
        QCOMPARE(s.Select->maximumWidth(), 40);
        QCOMPARE(s.Clear->maximumWidth(), 30);
    }

    // The dialogs of several rows kept in one group follow each other.
    void rowsDialogsCanBeGrouped()
    {
        XafsFileSelect a, b;
        FDGroup group;
        // Both dialogs join one group, so a folder entered in one is applied to the other.
        group.addDialog(a.fileDialog.get());
        group.addDialog(b.fileDialog.get());
        emit a.fileDialog->directoryEntered(root.filePath(QStringLiteral("refs")));
        QCOMPARE(b.fileDialog->directory().absolutePath(),
            QDir(root.filePath(QStringLiteral("refs"))).absolutePath());
    }

private:
    // Removed, with its files, when the test object is destroyed.
    QTemporaryDir root;
};

QTEST_MAIN(TestXafsFileSelect)
#include "tst_xafsfileselect.moc"
