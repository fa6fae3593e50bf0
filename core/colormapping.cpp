#include "colormapping.h"

#include <QMutexLocker>

#include <cmath>

ColorMapping::~ColorMapping() = default;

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
    QMutexLocker lock(&m_mutex);
    m_state.format = format;
}

void ColorMapping::setLowerLimit(double v)
{
    QMutexLocker lock(&m_mutex);
    m_state.lowerLimit = v;
}

void ColorMapping::setUpperLimit(double v)
{
    QMutexLocker lock(&m_mutex);
    m_state.upperLimit = v;
}

void ColorMapping::setLimits(double lower, double upper)
{
    QMutexLocker lock(&m_mutex);
    m_state.lowerLimit = lower;
    m_state.upperLimit = upper;
}

void ColorMapping::setValueRange(double min, double max)
{
    m_valueMin = min;
    m_valueMax = max;
}
