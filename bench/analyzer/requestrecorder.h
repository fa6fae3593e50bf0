#pragma once
// What the analyzer window sends its worker for one spectrum, recorded so a benchmark can call
// the analysis directly, or send the same requests itself, with the same arguments.

#include "analyzer.h"

#include <QObject>

struct RecordedRequests {
    XafsSpectrum limited; // the LCF request's spectrum, limited to the LCF range
    QList<LCFRefInput> refs;
    bool isMLCF = false;
    double sE0 = 0, eE0 = 0;
    XafsSpectrum s;
    SuggestElm se;
    bool isMidPoint = true;
    double midRatio = 0.5;
    XafsSpectrum ref;
    double cwRange = 0, cwInit = 0, cwMin = 0;
    QList<ElemCondInput> elems;
    int mainT = 0;
    ElemsBackground bg;
    double raFactor = 0, raAt = 0;
    double eStep = 0, elimReg = 0;
    bool contAccess = false;
};

// Records into r every request a sends while context lives.
inline void recordRequests(Analyzer& a, const QObject& context, RecordedRequests& r)
{
    QObject::connect(&a, &Analyzer::analyzeSpectrum0, &context,
        [&r](const XafsSpectrum& s, const QList<LCFRefInput>& refs, XafsSpectrum*, bool m, double from,
            double to, const SuggestElm&) {
            r.limited = s;
            r.refs = refs;
            r.isMLCF = m;
            r.sE0 = from;
            r.eE0 = to;
        });
    QObject::connect(&a, &Analyzer::analyzeSpectrumDEdge0, &context,
        [&r](const XafsSpectrum& s, const SuggestElm& se, bool mid, double ratio, const XafsSpectrum& ref,
            double range, double init, double min) {
            r.s = s;
            r.se = se;
            r.isMidPoint = mid;
            r.midRatio = ratio;
            r.ref = ref;
            r.cwRange = range;
            r.cwInit = init;
            r.cwMin = min;
        });
    QObject::connect(&a, &Analyzer::analyzeSpectrumElems0, &context,
        [&r](const XafsSpectrum&, const QList<ElemCondInput>& elems, QList<double>*, int mainT,
            const ElemsBackground& bg) {
            r.elems = elems;
            r.mainT = mainT;
            r.bg = bg;
        });
    QObject::connect(
        &a, &Analyzer::analyzeSpectrumRA, &context, [&r](const XafsSpectrum&, double f, double at) {
            r.raFactor = f;
            r.raAt = at;
        });
    QObject::connect(&a, &Analyzer::analyzeSpectrumFV, &context,
        [&r](const XafsSpectrum&, const SuggestElm&, double step, double elim, bool run) {
            r.eStep = step;
            r.elimReg = elim;
            r.contAccess = run;
        });
}
