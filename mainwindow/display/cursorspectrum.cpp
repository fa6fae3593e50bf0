/*
 * Computes the numbers behind the spectrum at the cursor as free functions over TiffData stacks.
 * boxSpectrum takes each I1 image's box sum and subtracts the dark-image and dark-area terms. It
 * then sets the result against I0: the I0 stack interpolated with EnergyOrder, the box's pixel
 * count, or a total-I0 column. The I0 box sums are cached so that each is taken once. hProfile and
 * vProfile slide a box along one line with lineBoxSums, which sums each cross-line strip only
 * once, and profileValues turns the sums into mu through absorption.
 */
#include "cursorspectrum.h"

#include "analyzed2dres.h"
#include "tiffdata.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

double boxSum(const TiffData* img, int x, int y, int a, int b)
{
    return img ? img->sumAround(x, y, a, b) : 0.0;
}

double valueAt(const QList<double>* vals, qsizetype i)
{
    // An index past the end of the list reads 0, so a dark-value list shorter than the stack adds
    // no dark-area term.
    return vals && i < vals->size() ? vals->at(i) : 0.0;
}

bool insideImage(qint64 x, qint64 y, int w, int h)
{
    return x >= 0 && y >= 0 && x < w && y < h;
}

// Box sums along one line of the image: for each position p = 0 .. count - 1 the sum over the
// 2|along| + 1 strips centred on p, each strip already summed across the line by stripSum.
// Strips outside the image's stored samples are 0 and are never asked for.
template <typename StripSum>
QList<double> lineBoxSums(int count, int along, qint64 storedLo, qint64 storedHi, StripSum stripSum)
{
    QList<double> sums(count, 0.0);
    // Taken in 64 bits, so an along of INT_MIN gives 2^31 without overflow.
    const qint64 a = std::abs(qint64(along));
    // Only strips both inside some window and inside the stored samples are kept. For example,
    // count 5, along 1 and stored 0..4 give lo = max(-1, 0) = 0 and hi = min(5, 4) = 4.
    const qint64 lo = std::max<qint64>(-a, storedLo);
    const qint64 hi = std::min<qint64>(qint64(count) - 1 + a, storedHi);
    if (count <= 0 || lo > hi)
        return sums;
    // Each strip is summed across the line once and reused by every window that covers it. In the
    // example above, p = 0 adds strips 0..1 and p = 2 adds strips 1..3.
    std::vector<double> strips(size_t(hi - lo + 1));
    for (qint64 c = lo; c <= hi; ++c)
        strips[size_t(c - lo)] = stripSum(int(c));
    for (int p = 0; p < count; ++p) {
        const qint64 from = std::max<qint64>(p - a, lo);
        const qint64 to = std::min<qint64>(p + a, hi);
        double s = 0.0;
        for (qint64 c = from; c <= to; ++c)
            s += strips[size_t(c - lo)];
        sums[p] = s;
    }
    return sums;
}

// Sums of the boxes centred on (x, iy) for x = 0 .. imgW - 1, half width along, half height
// across.
QList<double> rowSums(const TiffData* img, int imgW, int iy, int along, int across)
{
    if (!img)
        return QList<double>(std::max(imgW, 0), 0.0);
    // The stored columns are dx .. dx + width - 1, formed in 64 bits so that a large offset plus
    // width cannot overflow.
    return lineBoxSums(imgW, along, img->dx, qint64(img->dx) + img->width - 1,
        [&](int c) { return img->sumAround(c, iy, 0, across); });
}

// Sums of the boxes centred on (ix, y) for y = 0 .. imgH - 1, half width across, half height
// along.
QList<double> columnSums(const TiffData* img, int imgH, int ix, int along, int across)
{
    if (!img)
        return QList<double>(std::max(imgH, 0), 0.0);
    return lineBoxSums(imgH, along, img->dy, qint64(img->dy) + img->height - 1,
        [&](int r) { return img->sumAround(ix, r, across, 0); });
}

// The profile values of one line: mu against the I0 stack at the image's energy for an I1
// image, else the sums themselves.
template <typename Sums> QList<double> profileValues(const ProfileInputs& in, Sums sums)
{
    // rowSums and columnSums size their list by imgW or imgH, not by each image, so s and every I0
    // list have the same length.
    QList<double> s = sums(in.image);
    if (!in.isI1)
        return s;
    // A null I0 pointer is read as an empty stack.
    static const QList<TiffData*> none;
    const QList<TiffData*>& i0 = in.i0 ? *in.i0 : none;
    const EnergyOrder order(i0);
    qsizetype lo = 0, hi = 0;
    QList<double> s0;
    if (!order.bracket(in.image->energy, lo, hi)) {
        // When no I0 image brackets the energy, I0 is 1 at every position.
        s0 = QList<double>(s.size(), 1.0);
    } else if (lo == hi) {
        s0 = sums(i0.at(lo));
    } else {
        const QList<double> a = sums(i0.at(lo));
        const QList<double> b = sums(i0.at(hi));
        const double ea = i0.at(lo)->energy;
        const double eb = i0.at(hi)->energy;
        s0.resize(s.size());
        for (qsizetype k = 0; k < s.size(); ++k)
            s0[k] = linearInterpolate(in.image->energy, ea, a.at(k), eb, b.at(k));
    }
    for (qsizetype k = 0; k < s.size(); ++k)
        s[k] = absorption(s.at(k), s0.at(k), in.fluo);
    return s;
}

} // namespace

double boxPixelCount(int hw, int vw)
{
    const double w = 2.0 * std::abs(double(hw)) + 1.0;
    const double h = 2.0 * std::abs(double(vw)) + 1.0;
    return w * h;
}

double scaledDark(double darkSum, double expMs, double darkExpMs)
{
    if (!darkExposureUsable(darkExpMs))
        return 0.0;
    // For example, darkSum 100, darkExpMs 50 and expMs 200 give 100 / 50 x 200 = 400.
    const double d = darkSum / darkExpMs * expMs;
    return std::isfinite(d) ? d : 0.0;
}

bool darkExposureUsable(double darkExpMs)
{
    return std::isfinite(darkExpMs) && darkExpMs > 0.0;
}

double absorption(double v, double s0, bool fluo)
{
    if (fluo) {
        const double r = v / s0;
        // For example, in fluorescence v = 30 and s0 = 60 give 0.5.
        return s0 != 0.0 && std::isfinite(r) ? r : 0.0;
    }
    // The negated test also catches NaN. For example, in transmission s0 = 100 and v = 50 give ln
    // 2, about 0.693.
    if (!(v * s0 > 0.0))
        return 1.0;
    const double mu = std::log(s0 / v);
    return std::isfinite(mu) ? mu : 1.0;
}

bool hasTotalI0Values(const Spectrum& i0)
{
    return std::any_of(i0.points.cbegin(), i0.points.cend(),
        [](const QPointF& p) { return std::isfinite(p.y()) && p.y() > 0.0; });
}

Spectrum boxSpectrum(const BoxSpectrumInputs& in, int ix, int iy, int hw, int vw, Spectrum* raw)
{
    Spectrum out;
    // raw is cleared before the early return, so a caller never sees sums left from an earlier
    // box.
    if (raw)
        *raw = Spectrum();
    if (!in.i1 || !insideImage(ix, iy, in.imgW, in.imgH))
        return out;
    const QList<TiffData*>& i1 = *in.i1;
    static const QList<TiffData*> none;
    const QList<TiffData*>& i0 = in.i0 ? *in.i0 : none;
    const double n = boxPixelCount(hw, vw);
    const double darkSum = in.dark ? in.dark->sumAround(ix, iy, hw, vw) : 0.0;
    // The same dark box sum is scaled once to each stack's exposure, since I1 and I0 may differ.
    const double D1 = in.dark ? scaledDark(darkSum, in.i1ExpMs, in.darkExpMs) : 0.0;
    const double D0 = in.dark ? scaledDark(darkSum, in.i0ExpMs, in.darkExpMs) : 0.0;
    const bool totalI0On = in.totalI0 && in.totalI0Points > 0;

    // Each I0 image's box sum is taken once, however many I1 energies it brackets.
    const EnergyOrder order(i0);
    std::vector<double> i0Sums(size_t(i0.size()), 0.0);
    // Kept apart from the sums because a box sum of 0 is a valid cached value.
    std::vector<char> i0Done(size_t(i0.size()), 0);
    auto i0Sum = [&](qsizetype k) {
        if (!i0Done[size_t(k)]) {
            i0Sums[size_t(k)] = boxSum(i0.at(k), ix, iy, hw, vw);
            i0Done[size_t(k)] = 1;
        }
        return i0Sums[size_t(k)];
    };
    auto i0AtEnergy = [&](double e) {
        qsizetype lo = 0, hi = 0;
        // This 1 stands for I0 before d0 is subtracted from it.
        if (!order.bracket(e, lo, hi))
            return 1.0;
        if (lo == hi)
            return i0Sum(lo);
        return linearInterpolate(e, i0.at(lo)->energy, i0Sum(lo), i0.at(hi)->energy, i0Sum(hi));
    };

    out.points.reserve(i1.size());
    for (qsizetype i = 0; i < i1.size(); ++i) {
        const TiffData* img = i1.at(i);
        const double e = img ? img->energy : 0.0;
        // The dark-area value is a per-pixel mean, so multiplying by n gives a box sum. For
        // example, a mean of 2 over a 3 x 3 box with D1 = 5 gives d1 = 2 x 9 + 5 = 23.
        const double d1 = in.i1DarkVals ? valueAt(in.i1DarkVals, i) * n + D1 : D1;
        const double d0 = in.i0DarkVals ? valueAt(in.i0DarkVals, i) * n + D0 : D0;
        const double s1 = boxSum(img, ix, iy, hw, vw);
        // Without I0, mu is taken against the box's pixel count.
        double s0 = n;
        if (in.useI0)
            s0 = i0AtEnergy(e) - d0;
        // The total-I0 column overrides the I0 stack even when useI0 is set. Images past the
        // file's points get 0, which absorption turns into 1 in transmission and 0 in
        // fluorescence.
        if (totalI0On)
            s0 = i < in.totalI0->count() ? in.totalI0->points.at(i).y() : 0.0;
        out.append(e, absorption(s1 - d1, s0, in.fluo));
        if (raw)
            raw->append(e, s1);
    }
    return out;
}

Spectrum rawSpectrum(const QList<TiffData*>& i1, int imgW, int imgH, int ix, int iy, int hw, int vw)
{
    Spectrum out;
    if (!insideImage(ix, iy, imgW, imgH))
        return out;
    for (const TiffData* img : i1)
        out.append(img ? img->energy : 0.0, boxSum(img, ix, iy, hw, vw));
    return out;
}

Spectrum hProfile(const ProfileInputs& in, int iy, int along, int across)
{
    Spectrum out;
    if (!in.image || iy < 0 || iy >= in.imgH || in.imgW <= 0)
        return out;
    const QList<double> v
        = profileValues(in, [&](const TiffData* img) { return rowSums(img, in.imgW, iy, along, across); });
    for (int x = 0; x < in.imgW; ++x)
        out.append(x, v.at(x));
    return out;
}

Spectrum vProfile(const ProfileInputs& in, int ix, int along, int across)
{
    Spectrum out;
    if (!in.image || ix < 0 || ix >= in.imgW || in.imgH <= 0)
        return out;
    const QList<double> v
        = profileValues(in, [&](const TiffData* img) { return columnSums(img, in.imgH, ix, along, across); });
    // The y axis is flipped: with imgH = 100, row 0 plots at 100 and row 99 at 1.
    for (int y = 0; y < in.imgH; ++y)
        out.append(in.imgH - y, v.at(y));
    return out;
}

double energyShiftAt(const Analyzed2DRes& map, bool quad, const MapOffsets& off, int ix, int iy)
{
    // The image point is moved into map coordinates. For example, ix 10, imgX0 100 and eMapX0 95
    // give mx = 15.
    const qint64 mx = qint64(ix) + off.imgX0 - off.eMapX0;
    const qint64 my = qint64(iy) + off.imgY0 - off.eMapY0;
    const qint64 w = map.area.w;
    const qint64 h = map.area.h;
    if (mx < 0 || my < 0 || mx >= w || my >= h || !map.hasGrids())
        return 0.0;
    if (quad) {
        const double* c = map.surface.coef;
        const double x = double(mx), y = double(my);
        return c[0] * x * x + c[1] * y * y + c[2] * x * y + c[3] * x + c[4] * y + c[5];
    }
    // Row-major index, formed in 64 bits.
    return map.values[size_t(my * w + mx)];
}

double darkAreaValue(const TiffData& img, const TiffData* dark, const QRectF& area)
{
    return img.meanInRect(area) - (dark ? dark->meanInRect(area) : 0.0);
}

void appendDarkAreaValues(
    QList<double>& vals, const QList<TiffData*>& imgs, const TiffData* dark, const QRectF& area)
{
    // Starts at vals.size(), so values already present are kept and only newly added images are
    // computed.
    for (qsizetype i = vals.size(); i < imgs.size(); ++i)
        vals.append(imgs.at(i) ? darkAreaValue(*imgs.at(i), dark, area) : 0.0);
}
