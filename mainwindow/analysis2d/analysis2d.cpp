/*
 * Prepares, fills and renders the result maps of a 2D run, and formats its raster as debug text.
 * prepareRunMaps numbers the maps consecutively in a fixed order: the LCF kinds by reference row,
 * zansa, dEdge, the element kinds by row, ElemsCor and ElemsCorTh, the three RA maps, then fv.
 * recordPointResults writes each point's results back through the same index layout that RunMaps
 * stores. Each helper takes a map that may be null, whether a cleared QPointer or a missing entry,
 * and does nothing with it.
 */
#include "analysis2d.h"

#include "fvsamples.h"
#include "mainwindowlog.h"

#include <algorithm>

namespace
{

// The map re-created over ac and numbered no; a missing map is skipped.
void recreate(Analyzed2DRes* map, int no, const AnalyzeCond& ac)
{
    // entryOf returns null for a row with fewer kinds than asked, and such slots are skipped here
    // but still appended by the caller.
    if (!map)
        return;
    map->setAnalyzeCond(ac);
    map->setNo(no);
}

Analyzed2DRes* entryOf(const QList<Analyzed2DRes*>& list, int i)
{
    // An out-of-range kind yields null rather than an error, so each row still takes exactly one
    // slot per kind.
    return i >= 0 && i < list.size() ? list[i] : nullptr;
}

// Writes v over the block of the current point of ac into map, when the map still exists.
void write(Analyzed2DRes* map, const AnalyzeCond& ac, double v)
{
    if (map)
        map->setData(ac.curX, ac.curY, ac.halfX, ac.halfY, v);
}

// Indices past the list, for example element lists longer than the rows prepared, are dropped.
void writeAt(const QList<QPointer<Analyzed2DRes>>& maps, qint64 index, const AnalyzeCond& ac, double v)
{
    if (index >= 0 && index < maps.size())
        write(maps[index], ac, v);
}

void render(Analyzed2DRes* map)
{
    if (map)
        map->genImg();
}

} // namespace

int prepareRunMaps(RunMaps& maps, const RunModes& modes, const MapSources& src, const AnalyzeCond& ac)
{
    int c = 0;
    if (modes.lcf) {
        // Example: 3 rows and 2 kinds put kind 1 of row 2 at index 1·3 + 2 = 5 with number 5, and
        // zansa then gets number 6.
        const int rows = static_cast<int>(src.lcfRowMaps.size());
        maps.lcfMaps.clear();
        maps.lcfRows = rows;
        for (int k = 0; k < src.lcfKinds; k++) {
            for (int j = 0; j < rows; j++) {
                Analyzed2DRes* m = entryOf(src.lcfRowMaps[j], k);
                recreate(m, c + j, ac);
                maps.lcfMaps.append(m);
            }
            c += rows;
        }
        maps.zansa = src.zansa;
        recreate(src.zansa, c, ac);
        c += 1;
        qCDebug(lcMainWindow).noquote() << "setup for LCF/MLCF" << analyzeCondText(ac);
    }
    if (modes.dEdge) {
        maps.dEdge = src.dEdge;
        recreate(src.dEdge, c, ac);
        c += 1;
    }
    if (modes.elems) {
        const int rows = static_cast<int>(src.elemRowMaps.size());
        maps.elemMaps.clear();
        maps.elemRows = rows;
        for (int k = 0; k < ElemKinds; k++) {
            for (int j = 0; j < rows; j++) {
                Analyzed2DRes* m = entryOf(src.elemRowMaps[j], k);
                // Element maps are only numbered here; their conditions are set in one pass below,
                // which also covers the two correlation maps.
                if (m)
                    m->setNo(c + j);
                maps.elemMaps.append(m);
            }
            c += rows;
        }
        if (src.elemsCor)
            src.elemsCor->setNo(c);
        if (src.elemsCorTh)
            src.elemsCorTh->setNo(c + 1);
        maps.elemMaps.append(src.elemsCor);
        maps.elemMaps.append(src.elemsCorTh);
        c += 2;
        // std::as_const avoids a detach of the shared list while iterating.
        for (const QPointer<Analyzed2DRes>& m : std::as_const(maps.elemMaps)) {
            if (m)
                m->setAnalyzeCond(ac);
        }
    }
    if (modes.ra) {
        maps.raDMutMap = src.raDMut;
        maps.raRestMap = src.raRest;
        maps.raRatioMap = src.raRatio;
        recreate(src.raDMut, c, ac);
        recreate(src.raRest, c + 1, ac);
        recreate(src.raRatio, c + 2, ac);
        c += 3;
    }
    if (modes.fv) {
        if (src.fvSamples)
            src.fvSamples->clear();
        maps.fv = src.fv;
        recreate(src.fv, c, ac);
    }
    return c;
}

void recordPointResults(const RunMaps& maps, const RunModes& modes, const QList<bool>& lcfInUse,
    const PointResults& r, const AnalyzeCond& ac, FVSamples* fvSamples)
{
    if (modes.lcf) {
        const int n = maps.lcfRows;
        qsizetype k = 0;
        // k counts only the rows in use: with lcfInUse {true, false, true}, row 0 gets entry 0 and
        // row 2 gets entry 1, and row 1 is left as it was.
        for (int j = 0; j < n && j < lcfInUse.size(); j++) {
            if (!lcfInUse[j])
                continue;
            if (k < r.lcfAmp.size())
                writeAt(maps.lcfMaps, j, ac, r.lcfAmp[k]);
            // Kind 1 (fraction) of row j sits at n + j, following the kind-major layout.
            if (k < r.lcfFrac.size())
                writeAt(maps.lcfMaps, static_cast<qint64>(j) + n, ac, r.lcfFrac[k]);
            k++;
        }
        write(maps.zansa, ac, r.z);
    }
    if (modes.dEdge)
        write(maps.dEdge, ac, r.dEdge);
    if (modes.elems) {
        const qint64 n = maps.elemRows;
        // The order of these lists fixes which kind index each result goes to, and it must match
        // the order of the analyzer's per-row maps.
        const QList<double>* lists[ElemKinds] = { &r.elems.jump, &r.elems.n, &r.elems.mp, &r.elems.mm,
            &r.elems.de, &r.elems.roi, &r.elems.nroi };
        for (int kind = 0; kind < ElemKinds; kind++) {
            const QList<double>& list = *lists[kind];
            for (qint64 i = 0; i < n && i < list.size(); i++)
                writeAt(maps.elemMaps, kind * n + i, ac, list[i]);
        }
        writeAt(maps.elemMaps, ElemKinds * n, ac, r.correlation);
        // The threshold map keeps the correlation only where it reaches corThreshold and holds 0
        // below it.
        writeAt(maps.elemMaps, ElemKinds * n + 1, ac, r.correlation < r.corThreshold ? 0.0 : r.correlation);
    }
    if (modes.ra) {
        write(maps.raDMutMap, ac, r.raJump);
        write(maps.raRestMap, ac, r.raRest);
    }
    if (modes.fv && fvSamples)
        fvSamples->add(r.featureValue);
}

void fillRatioMap(const Analyzed2DRes* dMut, const Analyzed2DRes& rest, Analyzed2DRes& ratio)
{
    const int w = rest.area.w;
    const int h = rest.area.h;
    if (!rest.values || w <= 0 || h <= 0)
        return;
    const double* f = rest.values.get();
    // c is the smallest value of rest, so num is never negative.
    const double c = *std::min_element(f, f + static_cast<qint64>(w) * h);
    const auto eAt = [dMut](int x, int y) {
        // Cells outside the dMut grid, or with no dMut at all, count as e = 0.
        if (!dMut || !dMut->values || x >= dMut->area.w || y >= dMut->area.h)
            return 0.0;
        return dMut->values[static_cast<qint64>(y) * dMut->area.w + x];
    };
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            // Example: f = 5, c = 2, e = 1 gives num 3, den 4, ratio 0.75.
            const double num = f[static_cast<qint64>(y) * w + x] - c;
            const double den = eAt(x, y) + num;
            // Zero half-widths write a single cell.
            ratio.setData(x, y, 0, 0, den == 0 ? 0.0 : num / den);
        }
    }
}

void renderRunMaps(const RunMaps& maps, const RunModes& modes)
{
    if (modes.lcf) {
        for (const QPointer<Analyzed2DRes>& m : maps.lcfMaps)
            render(m);
        render(maps.zansa);
    }
    if (modes.dEdge)
        render(maps.dEdge);
    if (modes.elems) {
        for (const QPointer<Analyzed2DRes>& m : maps.elemMaps)
            render(m);
    }
    // The ratio needs the rest and ratio maps, and without either the RA maps are not rendered at
    // all; dMut may be missing.
    if (modes.ra && maps.raRestMap && maps.raRatioMap) {
        fillRatioMap(maps.raDMutMap, *maps.raRestMap, *maps.raRatioMap);
        render(maps.raDMutMap);
        render(maps.raRestMap);
        render(maps.raRatioMap);
    }
}

QString analyzeCondText(const AnalyzeCond& ac)
{
    return QStringLiteral("Area(%1,%2), Bin(%3,%4), x(%5,%6,%7), y(%8,%9,%10), idx(%11,%12)")
        .arg(ac.w)
        .arg(ac.h)
        .arg(ac.halfX)
        .arg(ac.halfY)
        .arg(ac.x0)
        .arg(ac.x1)
        .arg(ac.stepX)
        .arg(ac.y0)
        .arg(ac.y1)
        .arg(ac.stepY)
        .arg(ac.curX)
        .arg(ac.curY);
}
