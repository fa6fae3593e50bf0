#include "fourieranalysis.h"

#include "analyzecond.h"
#include "ffthelper.h"
#include "globals.h"
#include "mainwindowlog.h"
#include "tiffdata.h"

#include <cmath>

std::vector<double> rawBoxSums(
    const QList<TiffData*>& stack, int x, int y, int hw, int vw, int imgW, int imgH)
{
    std::vector<double> sums;
    if (x < 0 || x >= imgW || y < 0 || y >= imgH)
        return sums;
    sums.reserve(size_t(stack.size()));
    for (const TiffData* img : stack)
        sums.push_back(img ? img->sumAround(x, y, hw, vw) : 0.0);
    return sums;
}

namespace
{

// Walks the points of the area, from its start, whose centre lies on the image or whose block
// reaches the first image: f(x, y). Every other point has g = 0 and a zero spectrum, adding +0 to
// each sum, so it is not visited (an area far past the image costs the points near it); true
// when there is such a point.
template <typename F> bool forEachPoint(const QList<TiffData*>& stack, const AnalyzeCond& area, F&& f)
{
    CentreBox box = imageBox(area);
    if (const TiffData* first = stack.first())
        box = unite(box, blockReach(storedCells(*first), area.halfX, area.halfY));
    forEachPointIn(area, box, [&](const AnalyzeCond& p, bool) { f(p.curX, p.curY); });
    return rasterPartIn(area, box).leavesOut();
}

// g of the point: its box sum in the first image.
double firstImageSum(const QList<TiffData*>& stack, const AnalyzeCond& area, int x, int y)
{
    const TiffData* first = stack.first();
    return first ? first->sumAround(x, y, area.halfX, area.halfY) : 0.0;
}

// The magnitudes of the point's spectrum; null for a point outside the image, whose spectrum is
// all zeros and so are its magnitudes.
const double* pointMagnitudes(
    const QList<TiffData*>& stack, const AnalyzeCond& area, int x, int y, FFTHelper& fft)
{
    const std::vector<double> s = rawBoxSums(stack, x, y, area.halfX, area.halfY, area.w, area.h);
    if (s.empty())
        return nullptr;
    fft.forward(s.data());
    return fft.magnitude();
}

void addPoint(FourierSums& sums, double g, double h)
{
    sums.sgh += g * h;
    sums.sgg += g * g;
    sums.shh += h * h;
}

// What the points left out would add: +0 (a sum of zeros only stays -0 when every term is -0).
void addZeros(std::vector<FourierSums>& sums)
{
    for (FourierSums& s : sums)
        addPoint(s, 0.0, 0.0);
}

} // namespace

std::vector<FourierSums> fourierSums(const QList<TiffData*>& stack, const AnalyzeCond& area, FFTHelper& fft)
{
    const int n = int(stack.size());
    std::vector<FourierSums> sums(static_cast<size_t>(n));
    if (n == 0)
        return sums;
    fft.setSize(n);
    const bool leftOut = forEachPoint(stack, area, [&](int x, int y) {
        const double g = firstImageSum(stack, area, x, y);
        const double* h = pointMagnitudes(stack, area, x, y, fft);
        for (int i = 0; i < n; ++i)
            addPoint(sums[size_t(i)], g, h ? h[i] : 0.0);
    });
    if (leftOut)
        addZeros(sums);
    return sums;
}

std::vector<FourierSums> fourierSumsPerComponent(
    const QList<TiffData*>& stack, const AnalyzeCond& area, FFTHelper& fft)
{
    const int n = int(stack.size());
    std::vector<FourierSums> sums(static_cast<size_t>(n));
    bool leftOut = false;
    for (int i = 0; i < n; ++i) {
        leftOut = forEachPoint(stack, area, [&](int x, int y) {
            const double g = firstImageSum(stack, area, x, y);
            fft.setSize(n);
            const double* h = pointMagnitudes(stack, area, x, y, fft);
            addPoint(sums[size_t(i)], g, h ? h[i] : 0.0);
        });
    }
    if (leftOut)
        addZeros(sums);
    return sums;
}

QString fourierResLine(int i, const FourierSums& s)
{
    // The square roots taken apart, so the product of two large sums cannot overflow.
    const double corr = s.sgh / (std::sqrt(std::abs(s.shh)) * std::sqrt(std::abs(s.sgg)));
    const auto num = [](double v) { return QString::number(v, 'g', 6); };
    return QStringLiteral("Res ") + QString::number(i) + QLatin1Char(' ') + num(s.sgg) + QLatin1Char(' ')
        + num(s.shh) + QLatin1Char(' ') + num(s.sgh) + QLatin1Char(' ') + num(corr);
}

QStringList fourierResLines(const std::vector<FourierSums>& sums)
{
    QStringList lines;
    for (size_t i = 0; i < sums.size(); ++i)
        lines << fourierResLine(int(i), sums[i]);
    return lines;
}

QStringList execFourierAnalysis(const QList<TiffData*>& stack, const AnalyzeCond& area, FFTHelper& fft)
{
    if (stack.isEmpty())
        return {};
    debugWithTime(QStringLiteral("2da FA 1:"));
    const QStringList lines = fourierResLines(fourierSums(stack, area, fft));
    for (const QString& line : lines)
        qCDebug(lcMainWindow).noquote() << line;
    return lines;
}
