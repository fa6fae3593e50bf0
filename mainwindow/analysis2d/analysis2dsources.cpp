/*
 * Reads the analyzer window into the plain structures a run uses: mode flags from its check boxes,
 * pointers to the maps it owns, a copy of the last point's results and per-row fit participation.
 * The pointers point into the Analyzer's members and element rows, so they are only as valid as
 * those.
 */
#include "analysis2dsources.h"

#include "analyzer.h"
#include "elemctrl.h"
#include "lcfreference.h"

RunModes runModesOf(const Analyzer& a)
{
    RunModes m;
    // With the main mode off, every mode stays at its default.
    if (!a.Sel2DA->isChecked())
        return m;
    m.lcf = a.Sel2DAMLCFA->isChecked();
    m.dEdge = a.Sel2DADEdgeA->isChecked();
    m.elems = a.Sel2DAElemA->isChecked();
    m.ra = a.Sel2DARAA->isChecked();
    m.fv = a.Sel2DFVA->isChecked();
    return m;
}

MapSources mapSourcesOf(Analyzer& a)
{
    MapSources s;
    s.lcfKinds = a.mapsPerRef;
    // Each reference gets one list of mapsPerRef maps, and entries that lcfRefMap returns as null
    // stay in place to keep the layout.
    for (int j = 0; j < a.lcfRefs.size(); j++) {
        QList<Analyzed2DRes*> kinds;
        for (int k = 0; k < a.mapsPerRef; k++)
            kinds.append(a.lcfRefMap(j, k));
        s.lcfRowMaps.append(kinds);
    }
    s.zansa = &a.zansaMap;
    s.dEdge = &a.dEdgeMap;
    for (ElemCtrl* row : std::as_const(a.elemRows)) {
        QList<Analyzed2DRes*> kinds;
        // Element maps are taken in the row's own order, so a map's position is its kind index.
        for (Analyzed2DRes& m : row->maps)
            kinds.append(&m);
        s.elemRowMaps.append(kinds);
    }
    s.elemsCor = &a.elemsCorMap;
    s.elemsCorTh = &a.elemsCorThMap;
    s.raDMut = &a.dMutMap;
    s.raRest = &a.restMap;
    s.raRatio = &a.ratioMap;
    s.fv = &a.fvMap;
    s.fvSamples = &a.fvSamples;
    return s;
}

PointResults pointResultsOf(const Analyzer& a)
{
    PointResults r;
    // Without a proc the result lists stay empty, and recordPointResults then writes nothing from
    // them.
    const AnalyzeProc* p = a.proc;
    if (p) {
        r.z = p->z;
        r.dEdge = p->dEdge;
        r.lcfFrac = p->lcfFrac;
        r.lcfAmp = p->lcfAmp;
        r.elems = ElemsResults { p->jump, p->n, p->mp, p->mm, p->de, p->roi, p->nroi };
        r.raJump = p->raJump;
        r.raRest = p->raRest;
    }
    r.correlation = a.correlation;
    r.corThreshold = a.corTh;
    r.featureValue = a.fvSamples.last;
    return r;
}

QList<bool> lcfRowsInUse(const Analyzer& a)
{
    QList<bool> used;
    used.reserve(a.lcfRefs.size());
    // Gives one flag per reference, in lcfRefs order, which is the order that recordPointResults
    // pairs with its rows.
    for (const LCFReference* row : a.lcfRefs)
        used.append(row->takesPartInFit());
    return used;
}
