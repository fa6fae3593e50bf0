// The file side of XafsSpectrum: the "9809" beamline reader, the two-column text reader and
// the text form with the edge analysis.
#include "xafsspectrum.h"

#include "corelog.h"
#include "savefile.h"

#include <QFile>
#include <QList>

#include <cmath>

namespace
{
// Spectrum scans are a few hundred lines; a file beyond this is not one and is refused
// rather than read into memory whole.
constexpr qint64 MaxSpectrumFileBytes = 64 * 1024 * 1024;
constexpr double LatticeSpacingDefault = 3.13553; // Å

// An item that is not a finite number reads as 0.
double number(const QByteArray& item)
{
    bool ok = false;
    const double v = item.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QList<QByteArray> itemsOf(const QByteArray& line)
{
    return line.simplified().split(' ');
}

// The file's contents, or false when it cannot be opened or is too large. Read in pieces so
// that no buffer of the largest size is set aside for an ordinary file.
bool readContents(const QString& fileName, QByteArray& contents)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool tooLarge = !f.isSequential() && f.size() > MaxSpectrumFileBytes;
    while (!tooLarge) {
        const QByteArray piece = f.read(64 * 1024);
        if (piece.isEmpty())
            break;
        contents += piece;
        tooLarge = contents.size() > MaxSpectrumFileBytes;
    }
    if (tooLarge) {
        qCWarning(lcCore) << "spectrum file too large:" << fileName;
        contents.clear();
        return false;
    }
    return true;
}

QList<QByteArray> linesOf(const QByteArray& contents)
{
    QList<QByteArray> lines = contents.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Bragg angle, I0 and I1 columns after a header that ends with the "Offset" line.
bool read9809(const QList<QByteArray>& lines, Spectrum& mu, Spectrum& i0)
{
    double d = LatticeSpacingDefault;
    bool header = true;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> items = itemsOf(line);
        if (header) {
            for (int j = 0; j + 1 < items.size(); j++)
                if (items[j] == "D=")
                    d = number(items[j + 1]);
            if (!items.isEmpty() && items[0] == "Offset")
                header = false;
            continue;
        }
        if (items.size() < 5)
            continue;
        const double theta = number(items[1]);
        const double i0v = number(items[3]);
        const double i1v = number(items[4]);
        const double e = HcEvAngstrom / (2 * d * std::sin(theta * 3.1415926535 / 180));
        // An angle of 0 (or a spacing of 0) has no energy; such a point would poison every
        // reader of the curve.
        if (!std::isfinite(e))
            continue;
        mu.append(e, i0v * i1v > 0 ? std::log(i0v / i1v) : 1);
        i0.append(e, i0v);
    }
    return mu.count() > 0;
}

// Takes over the points and bounds; smoothed values and shift stay with the receiver.
void takePoints(Spectrum& to, Spectrum& from)
{
    to.points = std::move(from.points);
    to.xmin = from.xmin;
    to.ymin = from.ymin;
    to.xmax = from.xmax;
    to.ymax = from.ymax;
}

bool readTwoColumns(const QList<QByteArray>& lines, Spectrum& mu)
{
    for (const QByteArray& line : lines) {
        const QList<QByteArray> items = itemsOf(line);
        if (items.size() >= 2 && !items[0].startsWith('#'))
            mu.append(number(items[0]), number(items[1]));
    }
    return mu.count() > 0;
}
} // namespace

bool XafsSpectrum::load(const QString& fileName)
{
    qCDebug(lcCore) << "loading in xafs spectrum" << fileName;
    QByteArray contents;
    const bool readable = readContents(fileName, contents);
    const QList<QByteArray> lines = linesOf(contents);
    const int fileFormat = !lines.isEmpty() && lines[0].simplified().startsWith("9809") ? 0 : 1;
    qCDebug(lcCore) << (fileFormat == 0 ? "9809" : "mute");
    if (!readable)
        return false;

    // Read aside and take over only on success: a failed reload keeps the spectrum loaded
    // before.
    Spectrum mu;
    Spectrum newI0;
    const bool ok = fileFormat == 0 ? read9809(lines, mu, newI0) : readTwoColumns(lines, mu);
    if (!ok)
        return false;
    format = fileFormat;
    takePoints(*this, mu);
    if (fileFormat == 0)
        takePoints(i0, newI0);
    return true;
}

bool XafsSpectrum::loadAndAnalyze(const QString& fileName)
{
    const bool ok = load(fileName);
    if (ok)
        analyze(fitType);
    return ok;
}

void XafsSpectrum::writeText(QByteArray* out, bool eCorrected) const
{
    auto num = [](double v) { return QByteArray::number(v, 'g', 6); };
    auto coefficientsOf = [&](const VictLine& line) {
        QByteArray text;
        const QList<double> c = line.coefficients();
        for (int i = 0; i < c.size(); i++)
            text += (i ? " " : "") + num(c[i]);
        return text;
    };
    out->clear();
    *out += "###Plomvexard::XafsSpectrum\n";
    *out += "# midx    : " + num(midx) + "\n";
    *out += "# dMut    : " + num(dMut) + "\n";
    *out += "# pre   vic : " + coefficientsOf(pre) + "\n";
    *out += "# poste vic : " + coefficientsOf(post) + "\n";
    *out += "#\n";
    *out += "# x  double-normalized-pre-base y pre post\n";
    const double e = eCorrected ? eCorr : 0;
    const int n = count();
    const int nNorm = dblNormPreBase.count();
    for (int k = 0; k < n; k++) {
        const double x = xAt(k);
        *out += num(x - e) + '\t' + num(k < nNorm ? dblNormPreBase.points[k].y() : 0) + '\t'
            + num(points[k].y()) + '\t' + num(pre.valueAt(x)) + '\t' + num(post.valueAt(x)) + '\n';
    }
}

bool XafsSpectrum::saveText(const QString& fileName, bool eCorrected) const
{
    // Replaced whole or not at all: a failed save keeps the file that was there.
    QByteArray text;
    writeText(&text, eCorrected);
    return saveFileWhole(fileName, text, nullptr, SaveMode::Text);
}
