// The rules of a 2D run without a window: the points it visits, which map each result goes to,
// the ratio map, the progress and the debug text of a raster.
#include "analysis2drun.h"
#include "fvsamples.h"
#include "mapfixtures.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>
#include <memory>
#include <vector>

namespace
{

using Points = QList<QPoint>;

// Every point of the raster whose centre lies on the image, by the plain walk.
Points pointsOnImage(AnalyzeCond ac)
{
    Points p;
    ac.rewind();
    do {
        if (ac.inGrid())
            p.append(QPoint(ac.curX, ac.curY));
    } while (ac.next());
    return p;
}

// The points a run visits.
Points runPoints(const AnalyzeCond& area)
{
    Points p;
    Analysis2DRun run;
    if (!run.start(area, RunModes(), MapSources()))
        return p;
    do
        p.append(QPoint(run.aCond.curX, run.aCond.curY));
    while (run.advance().more);
    return p;
}

// The maps an analyzer would own: nRef reference rows of two maps, nElem element rows of
// seven, and the single maps.
struct AnalyzerMaps {
    std::vector<std::unique_ptr<Analyzed2DRes>> owned;
    MapSources src;
    FVSamples fv;

    AnalyzerMaps(int nRef, int nElem)
    {
        for (int j = 0; j < nRef; j++)
            src.lcfRowMaps.append(QList<Analyzed2DRes*> {
                make(QStringLiteral("ref %1 amp").arg(j)), make(QStringLiteral("ref %1 frac").arg(j)) });
        for (int j = 0; j < nElem; j++) {
            QList<Analyzed2DRes*> kinds;
            for (int k = 0; k < ElemKinds; k++)
                kinds.append(make(QStringLiteral("elem %1 kind %2").arg(j).arg(k)));
            src.elemRowMaps.append(kinds);
        }
        src.zansa = make(QStringLiteral("a2d Zansa"));
        src.dEdge = make(QStringLiteral("a2d dEdge"));
        src.elemsCor = make(QStringLiteral("a2d ElemsCor"));
        src.elemsCorTh = make(QStringLiteral("a2d ElemsCorTh"));
        src.raDMut = make(QStringLiteral("a2d DMut"));
        src.raRest = make(QStringLiteral("a2d Rest"));
        src.raRatio = make(QStringLiteral("a2d Rati"));
        src.fv = make(QStringLiteral("a2d FV"));
        src.fvSamples = &fv;
    }
    Analyzed2DRes* make(const QString& name)
    {
        owned.push_back(std::make_unique<Analyzed2DRes>(name));
        return owned.back().get();
    }
};

RunModes allModes()
{
    return RunModes { true, true, true, true, true };
}

double cell(const Analyzed2DRes* m, int x, int y)
{
    return m->values[qint64(y) * m->area.w + x];
}

} // namespace

class TestAnalysis2D final : public QObject
{
    Q_OBJECT

private slots:
    void raster_data()
    {
        QTest::addColumn<AnalyzeCond>("area");
        QTest::addColumn<Points>("points");
        QTest::newRow("63 x 42 at bin 10")
            << areaOf(63, 42, 10, 10, QRectF(0, 0, 63, 42))
            << Points { { 10, 10 }, { 31, 10 }, { 52, 10 }, { 10, 31 }, { 31, 31 }, { 52, 31 } };
        // A view window wider than the image: the points off the image are skipped and the
        // others keep their raster positions.
        QTest::newRow("window wider than the image")
            << areaOf(20, 10, 2, 2, QRectF(-13, -9, 60, 40))
            << Points { { 4, 3 }, { 9, 3 }, { 14, 3 }, { 19, 3 }, { 4, 8 }, { 9, 8 }, { 14, 8 }, { 19, 8 } };
        QTest::newRow("selection past the border")
            << areaOf(10, 10, 1, 1, QRectF(6, 6, 20, 20)) << Points { { 7, 7 } };
        QTest::newRow("nothing on the image") << areaOf(10, 10, 1, 1, QRectF(-50, -50, 20, 20)) << Points {};
        QTest::newRow("below the image") << areaOf(10, 10, 1, 1, QRectF(0, 30, 20, 20)) << Points {};
        QTest::newRow("no image") << AnalyzeCond() << Points {};
        QTest::newRow("bin 0") << areaOf(3, 2, 0, 0, QRectF(0, 0, 3, 2))
                               << Points { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } };
        QTest::newRow("negative bin as positive")
            << areaOf(6, 3, -1, -1, QRectF(0, 0, 6, 3)) << Points { { 1, 1 }, { 4, 1 } };
    }
    void raster()
    {
        QFETCH(AnalyzeCond, area);
        QFETCH(Points, points);
        QCOMPARE(runPoints(area), points);
        QCOMPARE(runPoints(area), pointsOnImage(area));
    }

    // The jumps over rows and columns off the image land where the plain walk does.
    void rasterMatchesThePlainWalk()
    {
        QRandomGenerator rng(21);
        for (int i = 0; i < 300; i++) {
            const int w = rng.bounded(1, 30), h = rng.bounded(1, 30);
            const QRectF area(
                rng.bounded(-60, 40), rng.bounded(-60, 40), rng.bounded(-30, 90), rng.bounded(-30, 90));
            const AnalyzeCond ac = areaOf(w, h, rng.bounded(-4, 5), rng.bounded(-4, 5), area);
            QCOMPARE(runPoints(ac), pointsOnImage(ac));
        }
    }

    // A window far larger than the image ends without walking its billions of points.
    void hugeWindow()
    {
        const AnalyzeCond ac = areaOf(4, 4, 0, 0, QRectF(-2e9, -2e9, 4e9, 4e9));
        QCOMPARE(runPoints(ac).size(), 16);
    }

    void progress()
    {
        Analysis2DRun run;
        QVERIFY(run.start(areaOf(63, 42, 10, 10, QRectF(0, 0, 63, 42)), RunModes(), MapSources()));
        QVERIFY(run.running());
        QStringList texts;
        QList<bool> rows;
        Analysis2DRun::Step s;
        do {
            s = run.advance();
            texts << s.progress;
            rows << s.newRow;
        } while (s.more);
        QCOMPARE(texts, (QStringList { {}, {}, QStringLiteral("73.81"), {}, {}, QStringLiteral("100.00") }));
        QCOMPARE(rows, (QList<bool> { false, false, true, false, false, false }));
        QVERIFY(!run.running());
        QVERIFY(!run.advance().more);
    }

    void stopAndNoPoint()
    {
        Analysis2DRun run;
        QVERIFY(!run.start(areaOf(5, 5, 1, 1, QRectF(10, 10, 5, 5)), RunModes(), MapSources()));
        QVERIFY(!run.running());
        QVERIFY(run.start(areaOf(5, 5, 1, 1, QRectF(0, 0, 5, 5)), RunModes(), MapSources()));
        run.stop();
        QVERIFY(!run.advance().more);
    }

    // Four reference rows and two element rows: the lists, their order and the numbers.
    void mapOrder()
    {
        AnalyzerMaps a(4, 2);
        RunMaps maps;
        const AnalyzeCond ac = areaOf(8, 6, 1, 1, QRectF(0, 0, 8, 6));
        QCOMPARE(prepareRunMaps(maps, allModes(), a.src, ac), 29);
        QCOMPARE(maps.lcfMaps.size(), 8);
        QCOMPARE(maps.lcfRows, 4);
        for (int j = 0; j < 4; j++) {
            QCOMPARE(maps.lcfMaps[j].data(), a.src.lcfRowMaps[j][0]);
            QCOMPARE(maps.lcfMaps[4 + j].data(), a.src.lcfRowMaps[j][1]);
            QCOMPARE(maps.lcfMaps[j]->no, j);
            QCOMPARE(maps.lcfMaps[4 + j]->no, 4 + j);
        }
        QCOMPARE(a.src.zansa->no, 8);
        QCOMPARE(a.src.dEdge->no, 9);
        QCOMPARE(maps.elemMaps.size(), 16);
        QCOMPARE(maps.elemMaps[14]->name, QStringLiteral("a2d ElemsCor"));
        QCOMPARE(maps.elemMaps[15]->name, QStringLiteral("a2d ElemsCorTh"));
        for (int k = 0; k < ElemKinds; k++) {
            for (int j = 0; j < 2; j++) {
                QCOMPARE(maps.elemMaps[k * 2 + j].data(), a.src.elemRowMaps[j][k]);
                QCOMPARE(maps.elemMaps[k * 2 + j]->no, 10 + 2 * k + j);
            }
        }
        QCOMPARE(maps.elemMaps[14]->no, 24);
        QCOMPARE(maps.elemMaps[15]->no, 25);
        QCOMPARE(a.src.raDMut->no, 26);
        QCOMPARE(a.src.raRest->no, 27);
        QCOMPARE(a.src.raRatio->no, 28);
        QCOMPARE(a.src.fv->no, 29);
        // Every map re-created over the area, zeroed.
        for (const auto& m : a.owned) {
            QCOMPARE(m->area.w, 8);
            QVERIFY(m->values);
            QCOMPARE(m->values[0], 0.0);
        }
    }

    // Only the element mode: numbering starts at 0 there.
    void mapOrderOneMode()
    {
        AnalyzerMaps a(3, 1);
        RunMaps maps;
        RunModes m;
        m.elems = true;
        QCOMPARE(prepareRunMaps(maps, m, a.src, areaOf(4, 4, 0, 0, QRectF(0, 0, 4, 4))), 9);
        QCOMPARE(maps.elemMaps.size(), 9);
        QCOMPARE(maps.elemMaps[0]->no, 0);
        QCOMPARE(maps.elemMaps[7]->no, 7);
        QVERIFY(maps.lcfMaps.isEmpty());
        QVERIFY(!a.src.zansa->values); // left alone
    }

    void recording()
    {
        AnalyzerMaps a(4, 2);
        a.fv.add({ 9, 1, 2 }); // cleared by the preparation
        Analysis2DRun run;
        QVERIFY(run.start(areaOf(63, 42, 10, 10, QRectF(0, 0, 63, 42)), allModes(), a.src));
        QVERIFY(a.fv.heights.isEmpty());
        QVERIFY(run.advance().more); // the point (31, 10)
        PointResults r;
        r.z = 0.5;
        r.dEdge = -1.5;
        r.lcfAmp = { 11, 13 };
        r.lcfFrac = { 0.25, 0.75 };
        r.elems = ElemsResults { { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 }, { 9, 10 }, { 11, 12 }, { 13 } };
        r.raJump = 2;
        r.raRest = 3;
        r.correlation = 0.9;
        r.corThreshold = 0.95;
        r.featureValue = { 4, 10, 13 };
        run.record(r, { false, true, false, true }, &a.fv);

        const auto at = [](const QPointer<Analyzed2DRes>& m, int x, int y) { return cell(m.data(), x, y); };
        const QList<QPointer<Analyzed2DRes>>& lcf = run.maps.lcfMaps;
        // Rows 1 and 3 in use take the first and second entries; rows 0 and 2 keep 0.
        QCOMPARE(at(lcf[1], 31, 10), 11.0);
        QCOMPARE(at(lcf[5], 31, 10), 0.25);
        QCOMPARE(at(lcf[3], 31, 10), 13.0);
        QCOMPARE(at(lcf[7], 31, 10), 0.75);
        QCOMPARE(at(lcf[0], 31, 10), 0.0);
        QCOMPARE(at(lcf[6], 31, 10), 0.0);
        // The 21 x 21 block of the point, and nothing beyond it.
        QCOMPARE(at(lcf[1], 21, 0), 11.0);
        QCOMPARE(at(lcf[1], 41, 20), 11.0);
        QCOMPARE(at(lcf[1], 42, 10), 0.0);
        QCOMPARE(at(lcf[1], 20, 10), 0.0);
        QCOMPARE(cell(a.src.zansa, 31, 10), 0.5);
        QCOMPARE(cell(a.src.dEdge, 31, 10), -1.5);
        const QList<QPointer<Analyzed2DRes>>& e = run.maps.elemMaps;
        const double expected[14] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0 };
        for (int i = 0; i < 14; i++)
            QCOMPARE(at(e[i], 31, 10), expected[i]); // kind k of row j at 2k + j; the short list stops
        QCOMPARE(at(e[14], 31, 10), 0.9);
        QCOMPARE(at(e[15], 31, 10), 0.0); // below the threshold
        QCOMPARE(cell(a.src.raDMut, 31, 10), 2.0);
        QCOMPARE(cell(a.src.raRest, 31, 10), 3.0);
        QCOMPARE(a.fv.heights, QList<double> { 4 });
        QCOMPARE(a.fv.widths, QList<double> { 3 });

        // At the threshold the correlation stays; a map deleted meanwhile is skipped; lists
        // longer than the rows are read only as far as the rows go.
        r.correlation = 0.95;
        r.lcfAmp = { 1, 2, 3, 4, 5, 6 };
        a.owned.erase(std::find_if(a.owned.begin(), a.owned.end(),
            [&](const auto& m) { return m.get() == a.src.elemRowMaps[1][0]; }));
        QVERIFY(run.advance().more); // (52, 10)
        run.record(r, { true, true, true, true, true, true }, &a.fv);
        QCOMPARE(at(e[15], 52, 10), 0.95);
        QVERIFY(e[1].isNull());
        QCOMPARE(at(lcf[3], 52, 10), 4.0);
        run.render();
    }

    void ratioMap_data()
    {
        QTest::addColumn<QList<double>>("dMut");
        QTest::addColumn<QList<double>>("rest");
        QTest::addColumn<QList<double>>("ratio");
        // c is the smallest rest cell; (f - c) / (e + f - c).
        QTest::newRow("plain") << QList<double> { 1, 1, 3, 0 } << QList<double> { -1, 1, 1, 0 }
                               << QList<double> { 0, 2.0 / 3, 0.4, 1 };
        // Zero denominators: nothing absorbed (0 / 0) and e = -(f - c) (x / 0) give 0.
        QTest::newRow("zero denominators")
            << QList<double> { 0, -2, 1, 0 } << QList<double> { 0, 2, 0, 0 } << QList<double> { 0, 0, 0, 0 };
    }
    void ratioMap()
    {
        QFETCH(QList<double>, dMut);
        QFETCH(QList<double>, rest);
        QFETCH(QList<double>, ratio);
        auto e = makeMap(2, 2, [&](int x, int y) { return dMut[2 * y + x]; });
        auto f = makeMap(2, 2, [&](int x, int y) { return rest[2 * y + x]; });
        auto out = makeMap(2, 2, [](int, int) { return 0.0; });
        fillRatioMap(e.get(), *f, *out);
        for (int i = 0; i < 4; i++)
            QCOMPARE(out->values[i], ratio[i]);
        QVERIFY(out->dataMax <= 1);
    }

    // dMut's grid smaller than rest's, or missing: e counts 0 outside it.
    void ratioMapGrids()
    {
        auto e = makeMap(1, 1, [](int, int) { return 1.0; });
        auto f = makeMap(2, 1, [](int x, int) { return x + 1.0; });
        auto out = makeMap(2, 1, [](int, int) { return 0.0; });
        fillRatioMap(e.get(), *f, *out);
        QCOMPARE(out->values[0], 0.0);
        QCOMPARE(out->values[1], 1.0);
        fillRatioMap(nullptr, *f, *out);
        QCOMPARE(out->values[1], 1.0);
        Analyzed2DRes empty(QStringLiteral("empty"));
        fillRatioMap(e.get(), empty, *out); // no grid: nothing
    }

    void conditionText()
    {
        AnalyzeCond ac = areaOf(63, 42, 10, 10, QRectF(0, 0, 63, 42));
        ac.next();
        QCOMPARE(analyzeCondText(ac),
            QStringLiteral("Area(63,42), Bin(10,10), x(0,63,21), y(0,42,21), idx(31,10)"));
    }
};

QTEST_GUILESS_MAIN(TestAnalysis2D)
#include "tst_analysis2d.moc"
