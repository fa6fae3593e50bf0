/*
 * Tests ErrPoints, a list of error points read from a text file of "x y" lines with an optional "#
 * Size w h" line. Each load case writes its fixture into a temporary directory and starts from a
 * list holding (1, 1), so the rows show what a load keeps, discards or appends. Further tests
 * cover a failed load, lookup with contains, copying, snapshots, clearing, and the process-wide
 * theErrPoints starting empty.
 */
#include "errpoints.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestErrPoints final : public QObject
{
    Q_OBJECT

private:
    // Every fixture is written here, and the directory is removed with its files when the test
    // object is destroyed.
    QTemporaryDir m_dir;

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // A fixture that cannot be written ends the run, because every later comparison would
        // depend on it.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(content);
        return path;
    }

private slots:
    void load_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("use");
        // Every load starts from a list holding (1, 1).
        QTest::newRow("size line only")
            << QByteArray("# Size 100 100\n") << false << QList<QPoint>() << 100 << 100 << false;
        // The size line needs two numbers; with one it is an ordinary comment, so w and h stay 0.
        // The starting (1, 1) is still dropped because append is false.
        QTest::newRow("size line with one number is a comment")
            << QByteArray("# Size 100\n") << false << QList<QPoint>() << 0 << 0 << false;
        // Trailing comments are cut and tabs or runs of spaces separate fields. A third number is
        // ignored and a lone number is skipped, while two words are kept as (0, 0).
        QTest::newRow("points, comments, single numbers, words")
            << QByteArray("# Size 64 32\n10 20 # hot\n\n  7\t 8  9\n5\nab cd\n# note\n") << false
            << QList<QPoint> { { 10, 20 }, { 7, 8 }, { 0, 0 } } << 64 << 32 << false;
        // A size line discards the points read before it in the same file.
        QTest::newRow("size line after points discards them")
            << QByteArray("1 2\n3 4\n# Size 10 10\n5 6\n") << false << QList<QPoint> { { 5, 6 } } << 10 << 10
            << false;
        // Appending without a size line keeps (1, 1) and duplicates. use stays true here, while
        // every other load ends with use false.
        QTest::newRow("append without size line stays in use")
            << QByteArray("2 3\n2 3\n") << true << QList<QPoint> { { 1, 1 }, { 2, 3 }, { 2, 3 } } << 0 << 0
            << true;
        // A size line restarts the list even when appending.
        QTest::newRow("append with size line starts again")
            << QByteArray("# Size 4 5\n2 3\n") << true << QList<QPoint> { { 2, 3 } } << 4 << 5 << false;
        // A # inside quotes does not start a comment; the quoted field reads as 0.
        QTest::newRow("quoted hash is not a comment")
            << QByteArray("\"#\" 4\n9 \"#\" 1\n") << false << QList<QPoint> { { 0, 4 }, { 9, 0 } } << 0 << 0
            << false;
        // Carriage returns are dropped, so Windows line ends parse like plain ones.
        QTest::newRow("CRLF lines") << QByteArray("# Size 8 9\r\n3 4\r\n") << false
                                    << QList<QPoint> { { 3, 4 } } << 8 << 9 << false;
    }
    void load()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, append);
        QFETCH(QList<QPoint>, points);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, use);
        ErrPoints e;
        e.setPoints({ QPoint(1, 1) });
        const QString path = writeFile(QStringLiteral("e.txt"), content);
        QVERIFY(e.load(path, append));
        QCOMPARE(e.points(), points);
        QCOMPARE(e.w(), w);
        QCOMPARE(e.h(), h);
        QCOMPARE(e.use(), use);
        // path() holds the canonical form of the name given to load.
        QCOMPARE(e.path(), QFileInfo(path).canonicalFilePath());
    }

    void missingFileClearsTheList()
    {
        ErrPoints e;
        QVERIFY(e.load(writeFile(QStringLiteral("old.txt"), "1 2\n"), false));
        e.setUse(true);
        QVERIFY(!e.path().isEmpty());
        // The failed load must print a warning naming the file; ignoreMessage fails the test if
        // that warning is not printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Can't Open .*missing"));
        // Even with append true, a missing file empties the list, turns use off and forgets the
        // path.
        QVERIFY(!e.load(m_dir.filePath(QStringLiteral("missing")), true));
        QVERIFY(e.points().isEmpty());
        QVERIFY(!e.use());
        QVERIFY(e.path().isEmpty());
    }

    void containsAndCopy()
    {
        ErrPoints e;
        QVERIFY(!e.contains(0, 0));
        QVERIFY(e.load(writeFile(QStringLiteral("c.txt"), "# Size 7 8\n3 4\n5 6\n"), false));
        e.setUse(true);
        QVERIFY(e.contains(5, 6));
        // contains compares x and y in order, not as an unordered pair.
        QVERIFY(!e.contains(6, 5));
        const ErrPoints copy(e);
        QCOMPARE(copy.points(), e.points());
        QVERIFY(copy.use());
        QCOMPARE(copy.w(), 7);
        QCOMPARE(copy.path(), e.path());
        const ErrPoints::Snapshot s = e.snapshot();
        QVERIFY(s.use);
        QCOMPARE(s.points.size(), 2);
        QCOMPARE(s.h, 8);
        QCOMPARE(s.path, e.path());
        // clear empties the points and turns use off but keeps the size from the last load.
        e.clear();
        QVERIFY(!e.use());
        QVERIFY(e.points().isEmpty());
        QCOMPARE(e.w(), 7);
    }

    void processWideListStartsEmpty()
    {
        // This holds only while nothing earlier in the process has changed the process-wide list.
        QVERIFY(!theErrPoints.use());
        QVERIFY(theErrPoints.points().isEmpty());
        QVERIFY(theErrPoints.path().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestErrPoints)
#include "tst_errpoints.moc"
