#include "analyzed2dres.h"
#include "mapsame.h"
#include "walktally.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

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

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's lines but for the date, which changes from one save to the next.
QList<QByteArray> undated(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    if (lines.size() > 2)
        lines.removeAt(2);
    return lines;
}

// What the format gives for the points of walk visited one at a time, the cursor stepping
// through every point of it from its first: the header with the counts given (without the
// date, as undated() leaves it), then the body.
QList<QByteArray> expectedFile(
    const AnalyzeCond& walk, const double* grid, bool csv, bool xyz, qint64 xNum, qint64 yNum)
{
    QByteArray f = "## 240301\n## Plomvexard Analyzed 2D Result\n## Energy : \n";
    f += xyz ? "# Format1 : XYZ\n" : "# Format1 : VVV\n";
    f += csv ? "# Format2 : CSV\n" : "# Format2 : SPACE-Separated\n";
    f += "# X-NUM " + QByteArray::number(xNum) + "\n# Y-NUM " + QByteArray::number(yNum)
        + "\n## End of Header ##\n";
    const QByteArray sep = csv ? "," : " ";
    AnalyzeCond a = walk;
    a.rewind();
    do {
        if (!grid)
            break; // no point to write
        const QByteArray v
            = QString::number(grid[qint64(a.curY) * a.w + a.curX], 'g', QLocale::FloatingPointShortest)
                  .toUtf8();
        if (xyz)
            f += QByteArray::number(a.curX) + sep + QByteArray::number(a.curY) + sep + v + '\n';
        else
            f += (a.rowStart ? QByteArray("\n") : sep) + v;
    } while (a.next());
    if (!xyz)
        f += '\n';
    return f.split('\n');
}

// An 8 x 6 map over area: every cell holds a value of its own, of various lengths.
void fillCells(Analyzed2DRes& m, const AnalyzeCond& area)
{
    m.setAnalyzeCond(area);
    for (int i = 0; i < 8 * 6; ++i)
        m.values[i] = i % 3 == 0 ? i / 4.0 : (i - 20) * 0.1 + 1e-9 * i;
    ++m.revision;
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
    // written, and the points past the grid's end are left out.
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

        const QStringList lines = linesOf(path);
        QCOMPARE(
            lines.mid(6, 2), QStringList({ QStringLiteral("# X-NUM %1").arg(vals.size()), "# Y-NUM 1" }));
        const QStringList items = lines.at(10).split(QLatin1Char(','));
        QCOMPARE(items.size(), vals.size());
        QCOMPARE(items[0], QStringLiteral("0.1"));
        QCOMPARE(items[1], QStringLiteral("2"));
        for (int i = 0; i < vals.size(); ++i) {
            QCOMPARE(items[i], QString::number(vals[i], 'g', QLocale::FloatingPointShortest));
            bool ok = false;
            QCOMPARE(items[i].toDouble(&ok), vals[i]);
            QVERIFY(ok);
        }
    }

    // Areas whose points all lie on the image, the map's own area, an area inside it and areas
    // reaching past it by less than a step: the file is what writing every point of the area, one
    // at a time, gives, in each layout, with the header's counts of the whole area.
    void areasOnTheImage_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step");
        QTest::addRow("own area") << QRectF(0, 0, 8, 6) << 0 << -1;
        QTest::addRow("own area, bin 1, step 3") << QRectF(0, 0, 8, 6) << 1 << 3;
        QTest::addRow("inside") << QRectF(1, 1, 5, 4) << 1 << -1;
        QTest::addRow("reversed, step 2") << QRectF(7, 5, -6, -4) << 0 << 2;
        QTest::addRow("partly off, points on the image") << QRectF(2, 1, 7, 6) << 1 << 3;
        QTest::addRow("narrower than the bin") << QRectF(6, 0, 1, 6) << 1 << -1;
    }
    void areasOnTheImage()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QFETCH(int, step);
        AnalyzeCond a;
        a.set(8, 6, half, half, rect, step, step);
        Analyzed2DRes m(QStringLiteral("m"));
        fillCells(m, a);
        const QString path = dir.filePath(QStringLiteral("own.dat"));
        for (const bool csv : { true, false }) {
            for (const bool xyz : { true, false }) {
                QCOMPARE(m.saveAsText(QFileInfo(path), true, csv, xyz), path);
                QCOMPARE(undated(fileBytes(path)),
                    expectedFile(a, m.values.get(), csv, xyz, (qint64(a.x1) - a.x0) / a.stepX + 1,
                        (qint64(a.y1) - a.y0) / a.stepY + 1));
            }
        }
    }

    // An area reaching past the image, out to the ends of the int range: the file lists the rows
    // and columns of the points on the image, as the area holding just those points writes
    // them, the header counting what is written; none on the image gives no point. It is
    // written stepping through those points alone, and its size follows them: the issue's
    // -20000 to 20000 area has 1.6e9 points, of which 48 reach the image.
    void areasPastTheImage_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step");
        const double lo = INT_MIN, span = double(INT_MAX) - INT_MIN;
        QTest::addRow("-20000 to 20000") << QRectF(-20000, -20000, 40000, 40000) << 0 << -1;
        QTest::addRow("-20000 to 20000, bin 2") << QRectF(-20000, -20000, 40000, 40000) << 2 << -1;
        QTest::addRow("partly off, left and top") << QRectF(-3, -2, 7, 5) << 0 << -1;
        QTest::addRow("partly off, right and bottom, step 3") << QRectF(4, 2, 20, 9) << 0 << 3;
        QTest::addRow("wholly off") << QRectF(-20000, -20000, 15000, 15000) << 0 << -1;
        QTest::addRow("columns off, rows on") << QRectF(30, 0, 10, 6) << 0 << -1;
        QTest::addRow("int range") << QRectF(lo, lo, span, span) << 0 << -1;
        QTest::addRow("int range, bins 3 x 3") << QRectF(lo, lo, span, span) << 3 << -1;
        QTest::addRow("bins of 10^9 across the int range") << QRectF(-2e9, 0, 4e9, 2) << 1000000000 << -1;
        QTest::addRow("near int max") << QRectF(INT_MAX - 10, INT_MAX - 10, 10, 10) << 1 << -1;
    }
    void areasPastTheImage()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QFETCH(int, step);
        AnalyzeCond far;
        far.set(8, 6, half, half, rect, step, step);
        QVERIFY(rasterPartIn(far, imageBox(far)).leavesOut());
        Analyzed2DRes m(QStringLiteral("m"));
        fillCells(m, far);
        AnalyzeCond near;
        const bool anyOnImage = areaOfPointsIn(far, imageBox(far), near);
        const qint64 points = anyOnImage ? near.pointsPerRow() * near.rowCount() : 0;

        const QString path = dir.filePath(QStringLiteral("far.dat"));
        for (const bool csv : { true, false }) {
            for (const bool xyz : { true, false }) {
                {
                    const WalkTally tally(points);
                    QCOMPARE(m.saveAsText(QFileInfo(path), true, csv, xyz), path);
                    QVERIFY(!tally.cutShort());
                    QCOMPARE(tally.steps(), points);
                }
                const QList<QByteArray> expected = anyOnImage
                    ? expectedFile(near, m.values.get(), csv, xyz, near.pointsPerRow(), near.rowCount())
                    : expectedFile(far, nullptr, csv, xyz, 0, 0);
                QCOMPARE(undated(fileBytes(path)), expected);
            }
        }
        // The cursor stands after the area's last point, as after a walk through all of them.
        QVERIFY(m.area.rowStart);
        QCOMPARE(m.area.curX, rasterColumns(far).first);
        QCOMPARE(qint64(m.area.curY),
            std::min<qint64>(rasterRows(far).at(rasterRows(far).count - 1) + far.stepY, INT_MAX));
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
