#include "colormapping.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>

ColorBarPointer theColorBar;

namespace
{

// Held while a snapshot reads the bar theColorBar points at, and while a mapping that dies
// takes itself out of it.
QMutex colorBarLock;

// Mappings belong to the GUI thread; only snapshot() may be called elsewhere.
void assertGuiThread([[maybe_unused]] const char* where)
{
    Q_ASSERT_X(
        !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
        where, "colour mappings are changed and painted on the GUI thread only");
}

} // namespace

ColorMapping::~ColorMapping()
{
    theColorBar.release(this);
}

double ColorMapping::Snapshot::stretch(double t) const
{
    const double span = upperLimit - lowerLimit;
    if (span == 0.0)
        return t > upperLimit ? 1.0 : 0.0;
    const double s = (t - lowerLimit) / span;
    if (std::isnan(s))
        return 0.0;
    return s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
}

unsigned char* ColorMapping::Snapshot::writePixel(double t, unsigned char* out) const
{
    const double s = stretch(t);
    if (format == FormatGrey) {
        *out = *greyLutAt(s);
        return out + 1;
    }
    if (format == FormatHeat) {
        const unsigned char* e = heatLutAt(s);
        out[0] = e[0];
        out[1] = e[1];
        out[2] = e[2];
        return out + 3;
    }
    return out;
}

unsigned char* ColorMapping::Snapshot::writeRow(
    const double* v, int n, double lo, double hi, unsigned char* out) const
{
    const double span = upperLimit - lowerLimit;
    const bool heat = format == FormatHeat;
    // Equal limits and other formats are rare: the pixel rule as it stands.
    if (span == 0.0 || (!heat && format != FormatGrey)) {
        for (int i = 0; i < n; ++i)
            out = writePixel((v[i] - lo) / (hi - lo), out);
        return out;
    }
    // The steps of stretch and of the table lookups, in the same operations, so every pixel
    // gets the same entry. Indices a chunk at a time, in a loop the compiler can vectorise.
    const double range = hi - lo;
    const double scale = heat ? 766.0 : 256.0;
    const int last = heat ? 766 : 255;
    constexpr int Chunk = 256;
    int index[Chunk];
    for (int start = 0; start < n; start += Chunk) {
        const int k = std::min(Chunk, n - start);
        const double* c = v + start;
        for (int j = 0; j < k; ++j) {
            double s = ((c[j] - lo) / range - lowerLimit) / span;
            // Not-a-number and below 0 give 0 (a -0 gives entry 0 either way), above 1 gives 1;
            // s * scale then lies in [0, scale] and truncates as scaledIndex does.
            s = s > 0.0 ? s : 0.0;
            s = s < 1.0 ? s : 1.0;
            const int e = static_cast<int>(s * scale);
            index[j] = e < last ? e : last;
        }
        if (heat) {
            for (int j = 0; j < k; ++j, out += 3) {
                const unsigned char* e = HeatLut[index[j]];
                out[0] = e[0];
                out[1] = e[1];
                out[2] = e[2];
            }
        } else {
            for (int j = 0; j < k; ++j)
                *out++ = GreyLut[index[j]];
        }
    }
    return out;
}

QColor ColorMapping::Snapshot::colorOfValue(double t) const
{
    const double s = stretch(t);
    if (format == FormatGrey) {
        const int g = *greyLutAt(s);
        return QColor(g, g, g);
    }
    if (format == FormatHeat) {
        const unsigned char* e = heatLutAt(s);
        return QColor(e[0], e[1], e[2]);
    }
    return QColor(0, 0, 0);
}

ColorMapping::Snapshot ColorMapping::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

int ColorMapping::format() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.format;
}

double ColorMapping::lowerLimit() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.lowerLimit;
}

double ColorMapping::upperLimit() const
{
    QMutexLocker lock(&m_mutex);
    return m_state.upperLimit;
}

void ColorMapping::setFormat(int format)
{
    assertGuiThread("ColorMapping::setFormat");
    QMutexLocker lock(&m_mutex);
    m_state.format = format;
}

void ColorMapping::setLowerLimit(double v)
{
    assertGuiThread("ColorMapping::setLowerLimit");
    QMutexLocker lock(&m_mutex);
    m_state.lowerLimit = v;
}

void ColorMapping::setUpperLimit(double v)
{
    assertGuiThread("ColorMapping::setUpperLimit");
    QMutexLocker lock(&m_mutex);
    m_state.upperLimit = v;
}

void ColorMapping::setLimits(double lower, double upper)
{
    assertGuiThread("ColorMapping::setLimits");
    QMutexLocker lock(&m_mutex);
    m_state.lowerLimit = lower;
    m_state.upperLimit = upper;
}

void ColorMapping::setValueRange(double min, double max)
{
    assertGuiThread("ColorMapping::setValueRange");
    m_valueMin = min;
    m_valueMax = max;
}

double ColorMapping::valueMin() const
{
    assertGuiThread("ColorMapping::valueMin");
    return m_valueMin;
}

double ColorMapping::valueMax() const
{
    assertGuiThread("ColorMapping::valueMax");
    return m_valueMax;
}

ColorBarPointer& ColorBarPointer::operator=(ColorMapping* mapping)
{
    assertGuiThread("theColorBar");
    m_mapping.store(mapping, std::memory_order_release);
    return *this;
}

ColorMapping::Snapshot ColorBarPointer::snapshot() const
{
    QMutexLocker lock(&colorBarLock);
    const ColorMapping* m = get();
    return m ? m->snapshot() : ColorMapping::Snapshot();
}

void ColorBarPointer::release(const ColorMapping* mapping)
{
    QMutexLocker lock(&colorBarLock);
    ColorMapping* expected = const_cast<ColorMapping*>(mapping);
    m_mapping.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}
