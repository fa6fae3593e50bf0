#include "colormapping.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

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
