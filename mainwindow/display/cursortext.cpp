/*
 * Converts between the cursor's field texts and numbers. Line-edit texts are parsed leniently, and
 * anything that fails reads 0. Doubles are truncated into the int range with a check first. Values
 * are formatted for the readouts. Remembered-position labels are counted up, and their entries are
 * written and split. The edge-energy suggestion comes from the element table. The only state kept
 * is the compiled pattern in nextPosLabel.
 */
#include "cursortext.h"

#include "configstore.h"
#include "elementtables.h"
#include "textutils.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

double fieldDouble(const QString& text)
{
    bool ok = false;
    // The text is trimmed so that padded texts such as the position fields' "% 4d" output read
    // back as numbers.
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

int fieldInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

bool truncatedInt(double v, int& out)
{
    // Inside (INT_MIN - 1, INT_MAX + 1) the truncation is an int; NaN fails both tests.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return false;
    out = int(v);
    return true;
}

// Examples: 3.7 gives 3 and -0.5 gives 0. A value of 1e12 gives INT_MAX, and NaN gives fallback,
// so the cursor stays where it was.
int cursorCoord(double v, int fallback)
{
    int out = fallback;
    if (truncatedInt(v, out))
        return out;
    if (std::isnan(v))
        return fallback;
    // Infinities and finite values beyond the int range end up here, clamped toward their sign.
    return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

QString readoutText(double v)
{
    return addThousandsCommas(QString::number(v, 'g', 4));
}

QString darkReadoutText(double v)
{
    return addThousandsCommas(QString::number(v, 'g', 6));
}

QString nextPosLabel(const QString& text)
{
    // Only the last run of digits is captured. For "A12B34" the match starts at "B", so "34" is
    // the run counted up.
    static const QRegularExpression trailingDigits(QStringLiteral("\\D*(\\d+)$"));
    const QRegularExpressionMatch m = trailingDigits.match(text);
    if (!m.hasMatch())
        return text + QStringLiteral("01");
    const QString digits = m.captured(1);
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    // A run beyond the int range counts as 0; n + 1 itself stays inside a 64-bit number.
    const qint64 next = (ok ? qint64(n) : 0) + 1;
    // The prefix is kept up to the run. For "A09", n = 9 and next = 10, padded to 2 digits, which
    // gives "A10". rightJustified never cuts, so "A99" gives "A100".
    return text.left(m.capturedStart(1))
        + QString::number(next).rightJustified(digits.size(), QLatin1Char('0'));
}

QString posEntry(const QString& label, const QString& x, const QString& y)
{
    return QStringLiteral("[%1] %2 %3").arg(label, x, y);
}

PosEntryItems posEntryItems(const QString& entry)
{
    PosEntryItems items;
    QString item;
    QString rest = nextItem(entry, items.label);
    rest = nextItem(rest, item);
    items.x = fieldInt(item);
    nextItem(rest, item);
    items.y = fieldInt(item);
    return items;
}

QString suggestedEdgeEnergy(const QString& symbol, int edge)
{
    const int z = symbolToZ(symbol);
    // These guards keep the EdgeTable index inside both its row count and the filled count, and
    // the edge index within 0 to 3.
    if (z <= 0 || z >= EdgeTableRows || z >= edgeTableCount || edge < 0 || edge > 3)
        return QString();
    // An edge the table has no energy for reads 0 there, and so does the field.
    const double keV = EdgeTable[z].edge[edge];
    if (!std::isfinite(keV))
        return QString();
    // The table holds keV and the field wants eV. For example, 8.979 keV is written as "8979".
    return QString::number(keV * 1000.0, 'g', 6);
}

bool showSendToStars(const ConfigStore& config)
{
    // An absent key reads the default "0", so the button stays hidden.
    const QString v
        = config.valueIgnoringCase(QStringLiteral("SHOW_SEND_TO_STARS_ON_XAFS_VIEW"), QStringLiteral("0"));
    return fieldInt(v) == 1;
}
