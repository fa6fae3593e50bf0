#pragma once
// The Fourier analysis of the I1 stack without a window: for every frequency component i of the
// points' raw box-sum spectra, the correlation of its magnitude h with the point's box sum g in
// the first image, over the points of an analysis area. Results go to the debug log only.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class AnalyzeCond;
class FFTHelper;
class TiffData;

// The box sums of (2|hw| + 1) x (2|vw| + 1) pixels around (x, y), one per image in stack order;
// empty when (x, y) lies outside the imgW x imgH image.
std::vector<double> rawBoxSums(
    const QList<TiffData*>& stack, int x, int y, int hw, int vw, int imgW, int imgH);

// The sums of one component: g^2, h^2 and g h over the area's points.
struct FourierSums {
    double sgg = 0.0;
    double shh = 0.0;
    double sgh = 0.0;
};

// The sums of every component 0 to n - 1 (n images), the area walked from its start at its
// half widths over the area's w x h image. Each point's spectrum is built and transformed once
// and added to all n sums; a point outside the image adds a zero spectrum. Empty for an empty
// stack.
std::vector<FourierSums> fourierSums(const QList<TiffData*>& stack, const AnalyzeCond& area, FFTHelper& fft);
// The same sums, component after component, each walking the area and transforming every
// point's spectrum again (n times the transforms): the same values in the same order.
std::vector<FourierSums> fourierSumsPerComponent(
    const QList<TiffData*>& stack, const AnalyzeCond& area, FFTHelper& fft);

// "Res i Sgg Shh Sgh corr", corr = Sgh / sqrt(|Shh Sgg|) (0/0 stays NaN), blanks between.
QString fourierResLine(int i, const FourierSums& s);
QStringList fourierResLines(const std::vector<FourierSums>& sums);

// The analysis as the main window runs it: nothing for an empty stack; else the start line
// "2da FA 1:" with the time, then one "Res" line per component into the debug log. Returns
// the "Res" lines.
QStringList execFourierAnalysis(const QList<TiffData*>& stack, const AnalyzeCond& area, FFTHelper& fft);
