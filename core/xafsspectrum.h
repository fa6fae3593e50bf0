#pragma once

#include "spectrum.h"
#include "victline.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <functional>
#include <vector>

// The element and edge a spectrum is expected to show. When use is set, the edge window
// [e0 + dEmin, e0 + dEmax] bounds the edge search and the fit ranges, and an edge outside it
// or a jump below the noise level flags the spectrum.
struct SuggestElm {
    bool use = false;
    int z = 29;
    int edge = 0; // index into the edge names: 0 K, 1 LI, 2 LII, 3 LIII
    double e0 = 8984.36029;
    double dEmin = -20;
    double dEmax = 20;
    double noiseFactor = 1.0;
};

class XafsSpectrum;

// A reference spectrum prepared for shift searches: what every search against it reads (its
// pre-based normalised curve with the segment slopes, its edge energy and the bounds of its
// points), taken once. A calibration holds one for its standard instead of preparing it for
// every pixel. It keeps no link to the spectrum it was made from.
class ShiftReference
{
public:
    ShiftReference() = default;
    explicit ShiftReference(const XafsSpectrum& ref);

private:
    friend class ShiftSearch;
    friend class XafsSpectrum;

    // y of the curve at e, exactly as Spectrum::yAt reads it; hint carries the segment of the
    // previous read (start it at -1).
    double at(double e, int& hint) const;
    // One segment of the curve: from x to the next point, with the value base + (e - x)·slope
    // as linearInterpolate gives it (a segment of no width has the mean as base and no slope).
    // next: the least energy read on a later segment, infinite for the last.
    struct Segment {
        double x, base, slope, next;
        double at(double e) const { return base + (e - x) * slope; }
    };
    // The segment an energy is read on; from a segment at or below it, a walk up.
    static const Segment* segmentFrom(const Segment* s, double e)
    {
        while (s->next <= e)
            s++;
        return s;
    }

    Spectrum curve; // read through yAt when it is not prepared
    double midx = 0;
    double xmin = 1e300; // bounds of the reference's points
    double xmax = -1e300;
    // Energies finite, ascending and at least two points: x and the segments hold the curve.
    bool prepared = false;
    std::vector<double> x;
    std::vector<Segment> segments;
};

// One absorption spectrum mu(E), E in eV, with its edge analysis. A value type: copies carry
// the points, lines, derived spectra and results, and each thread analyses its own copy.
// Results are valid after the last analyze().
class XafsSpectrum : public Spectrum
{
public:
    XafsSpectrum() = default;
    // Copies the raw points and analyses at once.
    XafsSpectrum(const Spectrum& raw, const QString& name, int fitType, double eCorr, const SuggestElm& sElm);

    // Smooths, finds the edge, fits the lines of that form, sets midx, dMut, the normalised
    // spectra and the flags. Does nothing without points.
    void analyze(int fitType);
    // Fits and joins the pre-edge and post-edge lines around an edge energy.
    bool fitLines(double edge, int fitType);
    // Energy where the smoothed curve crosses pre + ratio·(post - pre); midx when no point
    // brackets the level.
    double midPoint(double ratio) const;
    double midPointAt(double ratio);
    // Cosine similarity of the pre-based normalised curves, ref moved by shift.
    double correlation(double shift, const XafsSpectrum& ref) const;
    // Energy shift of this spectrum against ref by coarse-to-fine scans of correlation();
    // 0 for a step below minStep or arguments that would never end the scan.
    double seekShift(const XafsSpectrum& ref, double range, double step, double minStep) const;
    // The same against a reference prepared once for many searches.
    double seekShift(const ShiftReference& ref, double range, double step, double minStep) const;
    // The most shifts one pass of seekShift scans on either side (range / step): more is no
    // search but a runaway that would keep the scan going for hours. Callers that must not
    // start such a search check against the same bound.
    static constexpr double MaxShiftsPerPass = 100000;

    // Reads a "9809" beamline file or two-column text. A file that cannot be read or holds
    // no data leaves the spectrum as it was and gives false.
    bool load(const QString& fileName);
    bool loadAndAnalyze(const QString& fileName);
    // Drops the data: the points, what was read with them (format, i0) and everything the
    // analysis derived (lines, normalised spectra, edge, flags), as a new spectrum has them.
    // The settings the owner chose stay: name, edge hint, line form and ranges (fitType, preTo,
    // postFrom, midRatio), energy correction and shift.
    void clearData();
    // The text form: a header with the edge analysis, then one row per point; eCorrected
    // lowers the energy column by eCorr.
    void writeText(QByteArray* out, bool eCorrected) const;
    // False when the file could not be written.
    bool saveText(const QString& fileName, bool eCorrected) const;

    int format = 1; // last file loaded: 0 the "9809" beamline format, 1 plain text
    QString name = QStringLiteral("No Name");
    SuggestElm sElm;
    VictLine pre;
    VictLine post;
    int fitType = 1; // 0 Victoreen, 1 straight lines
    double preTo = -10; // end of the pre-edge range relative to the edge, eV
    double postFrom = 10; // start of the post-edge range relative to the edge, eV
    Spectrum i0; // (E, I0) of the last "9809" file read
    Spectrum dblNormPost; // (E, (mu - post) / (post - pre))
    Spectrum dblNormPreBase; // (E, (mu - pre) / (post - pre))
    double eCorr = 0;
    bool outOfRange = false;
    bool noisy = false;
    double midx = 0;
    double dMut = 0;
    double midRatio = 0.5;

private:
    // analyze in the vector variant of the caller.
    void analyzeHere(int type);
    // fitLines with the ordering of the energies already known, and hc / E of every point
    // when the caller has it.
    bool fitLinesOn(double edge, int type, bool sorted, const double* wavelengths);
    // The level pre + ratio·(post - pre) at point k.
    std::function<double(int)> levelOf(double ratio) const;
    // The crossing near point at (a point bracketing the level), refined from its
    // neighbours; midx when at is -1.
    double refinedCrossing(int at, const std::function<double(int)>& level) const;
};

Q_DECLARE_METATYPE(SuggestElm)
Q_DECLARE_METATYPE(XafsSpectrum)
Q_DECLARE_METATYPE(XafsSpectrum*)
