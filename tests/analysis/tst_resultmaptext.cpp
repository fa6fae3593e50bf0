#include "analyzed2dres.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The 3 x 2 area of the examples: points (1, 1) and (4, 1) holding 0.5 and 2.
void fillExample(Analyzed2DRes& m)
{
    AnalyzeCond a;
    a.set(6, 4, 1, 1, QRectF(0, 0, 6, 4), 3, 3);
    m.setAnalyzeCond(a);
    m.setData(1, 1, 1, 1, 0.5);
    m.setData(4, 1, 1, 1, 2.0);
}

QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

} // namespace

class TestResultMapText final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void layouts_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<bool>("xyz");
        QTest::addColumn<QStringList>("formatLines");
        QTest::addColumn<QStringList>("body");
        QTest::addRow("XYZ, CSV") << true << true << QStringList { "# Format1 : XYZ", "# Format2 : CSV" }
                                  << QStringList { "1,1,0.5", "4,1,2", "" };
        QTest::addRow("XYZ, blanks") << false << true
                                     << QStringList { "# Format1 : XYZ", "# Format2 : SPACE-Separated" }
                                     << QStringList { "1 1 0.5", "4 1 2", "" };
        QTest::addRow("VVV, blanks") << false << false
                                     << QStringList { "# Format1 : VVV", "# Format2 : SPACE-Separated" }
                                     << QStringList { "", "0.5 2", "" };
        QTest::addRow("VVV, CSV") << true << false << QStringList { "# Format1 : VVV", "# Format2 : CSV" }
                                  << QStringList { "", "0.5,2", "" };
    }
    void layouts()
    {
        QFETCH(bool, csv);
        QFETCH(bool, xyz);
        QFETCH(QStringList, formatLines);
        QFETCH(QStringList, body);
        Analyzed2DRes m(QStringLiteral("m"));
        fillExample(m);
        const QString path = dir.filePath(QStringLiteral("map.dat"));
        QCOMPARE(m.saveAsText(QFileInfo(path), true, csv, xyz), path);

        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 9 + body.size());
        QCOMPARE(lines[0], QStringLiteral("## 240301"));
        QCOMPARE(lines[1], QStringLiteral("## Plomvexard Analyzed 2D Result"));
        QVERIFY(QRegularExpression(QStringLiteral(R"(^# Date    : \d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}$)"))
                    .match(lines[2])
                    .hasMatch());
        QCOMPARE(lines[3], QStringLiteral("## Energy : "));
        QCOMPARE(lines.mid(4, 2), formatLines);
        QCOMPARE(lines[6], QStringLiteral("# X-NUM 3"));
        QCOMPARE(lines[7], QStringLiteral("# Y-NUM 2"));
        QCOMPARE(lines[8], QStringLiteral("## End of Header ##"));
        QCOMPARE(lines.mid(9), body);
        // The walk leaves the map's cursor after the last point.
        QVERIFY(m.area.rowStart);
        QCOMPARE(m.area.curY, 4);
    }

    // Values read back to the same double, in the shortest form; the processed grid is never
    // written, and points outside the grid write 0.
    void valuesRoundTrip()
    {
        const QList<double> vals = { 0.1, 2.0, 1.0 / 3, -1e-20, 6.02214076e23, 1e300, 123456789.125, -0.0 };
        Analyzed2DRes m(QStringLiteral("m"));
        AnalyzeCond a;
        a.set(vals.size(), 1, 0, 0, QRectF(0, 0, vals.size() + 2, 1), -1, -1);
        m.setAnalyzeCond(a);
        for (int i = 0; i < vals.size(); ++i)
            m.setData(i, 0, 0, 0, vals[i]);
        m.procValues[0] = 99.0;
        const QString path = dir.filePath(QStringLiteral("values.dat"));
        QCOMPARE(m.saveAsText(QFileInfo(path), false, true, false), path);

        const QStringList items = linesOf(path).at(10).split(QLatin1Char(','));
        QCOMPARE(items.size(), vals.size() + 2);
        QCOMPARE(items[0], QStringLiteral("0.1"));
        QCOMPARE(items[1], QStringLiteral("2"));
        for (int i = 0; i < vals.size(); ++i) {
            QCOMPARE(items[i], QString::number(vals[i], 'g', QLocale::FloatingPointShortest));
            bool ok = false;
            QCOMPARE(items[i].toDouble(&ok), vals[i]);
            QVERIFY(ok);
        }
        QCOMPARE(items.mid(vals.size()), QStringList({ "0", "0" }));
    }

    // An area wider than the int range with few points (a bin of 10^9 pixels): the counts of the
    // header are taken without overflow, and the points off the image write 0.
    void countsAcrossTheIntRange()
    {
        Analyzed2DRes m(QStringLiteral("m"));
        AnalyzeCond a;
        a.set(4, 4, 1000000000, 0, QRectF(-2e9, 0, 4e9, 2), -1, -1);
        m.setAnalyzeCond(a);
        const QString path = dir.filePath(QStringLiteral("wide.dat"));
        QCOMPARE(m.saveAsText(QFileInfo(path), true, true, true), path);
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.mid(6, 2), QStringList({ "# X-NUM 2", "# Y-NUM 3" }));
        QCOMPARE(lines.mid(9),
            QStringList({ "-1000000000,0,0", "1000000001,0,0", "-1000000000,1,0", "1000000001,1,0", "" }));
    }

    void unwritablePathGivesEmptyResult_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addRow("missing directory") << dir.filePath(QStringLiteral("no/such/dir/map.dat"));
        QTest::addRow("a directory") << dir.path();
    }
    void unwritablePathGivesEmptyResult()
    {
        QFETCH(QString, path);
        Analyzed2DRes m(QStringLiteral("m"));
        fillExample(m);
        QCOMPARE(m.saveAsText(QFileInfo(path), true, true, true), QString());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
    }
};

QTEST_APPLESS_MAIN(TestResultMapText)
#include "tst_resultmaptext.moc"
