#include "tiffdata.h"

#include "colormapping.h"
#include "colortables.h"
#include "errpoints.h"
#include "spectrum.h"

#include <QImage>

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

TiffData::TiffData()
    : errPs(&theErrPoints)
{
}

TiffData::~TiffData()
{
    freeRows();
}

void TiffData::freeRows()
{
    if (!rowBlocks.isEmpty()) {
        rows.clear();
        rowBlocks.clear();
    }
    for (void* row : std::as_const(rows)) {
        switch (storage) {
        case StorageTiff16:
            _TIFFfree(row);
            break;
        case StorageRaw16:
            delete[] static_cast<quint16*>(row);
            break;
        case StorageRaw32:
            delete[] static_cast<quint32*>(row);
            break;
        case StorageFloat:
            delete[] static_cast<float*>(row);
            break;
        default:
            break;
        }
    }
    rows.clear();
    image.reset();
    displayBuf.reset();
}

namespace
{

// value truncated toward zero and held inside T's range (NaN stores 0): a double outside the
// range has no defined integer conversion.
template <typename T> T saturated(double value)
{
    if (!(value >= 0.0))
        return 0;
    constexpr double top = double(std::numeric_limits<T>::max());
    return value >= top ? std::numeric_limits<T>::max() : T(value);
}

// A rectangle coordinate truncated toward zero; NaN gives 0, values beyond int saturate.
qint64 truncated(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return qint64(v);
}

// Sum over stored columns c0..c1 and rows r0..r1 (already clipped to the image), columns in the
// outer loop as for every box sum, so float sums add in the same order as position by position.
template <typename T> double storedSum(const QList<void*>& rows, qint64 c0, qint64 c1, qint64 r0, qint64 r1)
{
    double s = 0.0;
    for (qint64 c = c0; c <= c1; ++c) {
        for (qint64 r = r0; r <= r1; ++r)
            s += static_cast<const T*>(rows.at(r))[c];
    }
    return s;
}

// Every 16-bit sample value has an entry, so a sample indexes the grey table directly.
constexpr int SixteenBitValues = 65536;

// Fills table[first..last], given the table indices at both ends. The index is monotonic in
// the value, so a run whose ends share an index shares it throughout: halving the runs that
// do not needs a few thousand evaluations instead of one per value.
template <typename Index>
void fillMonotonicRun(const Index& index, unsigned char* table, int first, int last, int atFirst, int atLast)
{
    if (atFirst == atLast) {
        std::memset(table + first, GreyLut[atFirst], size_t(last - first + 1));
        return;
    }
    if (last - first == 1) {
        table[first] = GreyLut[atFirst];
        table[last] = GreyLut[atLast];
        return;
    }
    const int mid = first + (last - first) / 2;
    const int atMid = index(mid);
    fillMonotonicRun(index, table, first, mid, atFirst, atMid);
    fillMonotonicRun(index, table, mid, last, atMid, atLast);
}

// Fills table[v] with the grey byte writePixel gives value v. Every step of the mapping is
// monotonic while the range and the limits are finite and the span positive.
void fillGreyTable(const ColorMapping::Snapshot& snap, double min, double span, unsigned char* table)
{
    const auto index = [&](int v) { return snap.greyIndex((double(v) - min) / span); };
    const bool monotonic = std::isfinite(min) && std::isfinite(span) && span > 0.0
        && std::isfinite(snap.lowerLimit) && std::isfinite(snap.upperLimit);
    if (monotonic) {
        const int last = SixteenBitValues - 1;
        fillMonotonicRun(index, table, 0, last, index(0), index(last));
        return;
    }
    for (int v = 0; v < SixteenBitValues; ++v)
        table[v] = GreyLut[index(v)];
}

// dst[k] = grey[src[k]]. Four look-ups come before their four stores: as far as the compiler
// knows a byte store may change the table, and only this order lets it merge the four stores
// into one (a plain loop is about a fifth slower).
void lookUpRow(const quint16* src, unsigned char* dst, qint64 n, const unsigned char* grey)
{
    qint64 k = 0;
    for (; k + 4 <= n; k += 4) {
        const unsigned char a = grey[src[k]];
        const unsigned char b = grey[src[k + 1]];
        const unsigned char c = grey[src[k + 2]];
        const unsigned char d = grey[src[k + 3]];
        dst[k] = a;
        dst[k + 1] = b;
        dst[k + 2] = c;
        dst[k + 3] = d;
    }
    for (; k < n; ++k)
        dst[k] = grey[src[k]];
}

// 16-bit sums are exact in an integer (2^28 samples of at most 2^16 stay far below 2^63), so
// their order does not matter: rows outside, contiguous columns inside.
double sixteenBitSum(const QList<void*>& rows, qint64 c0, qint64 c1, qint64 r0, qint64 r1)
{
    qint64 s = 0;
    for (qint64 r = r0; r <= r1; ++r) {
        const quint16* row = static_cast<const quint16*>(rows.at(r));
        for (qint64 c = c0; c <= c1; ++c)
            s += row[c];
    }
    return double(s);
}

} // namespace

void TiffData::setPixel(int x, int y, double value)
{
    const qint64 r = qint64(y) - dy;
    const qint64 c = qint64(x) - dx;
    if (r < 0 || r >= height || c < 0 || c >= width || r >= rows.size())
        return;
    void* row = rows.at(r);
    switch (storage) {
    case StorageTiff16:
    case StorageRaw16:
        static_cast<quint16*>(row)[c] = saturated<quint16>(value);
        break;
    case StorageRaw32:
        static_cast<quint32*>(row)[c] = saturated<quint32>(value);
        break;
    case StorageFloat:
        static_cast<float*>(row)[c] = float(value);
        break;
    default:
        break;
    }
}

QImage* TiffData::genImg()
{
    image.reset();
    displayBuf.reset();
    // A large 16-bit image colours every possible value once and its pixels through that
    // table; any value written after loading has its entry too.
    const bool sixteenBit = storage == StorageTiff16 || storage == StorageRaw16;
    const bool throughTable
        = sixteenBit && displayFormat == FormatGrey && qint64(width) * height >= SixteenBitValues;
    // The colour table is small, but this may run on a loader thread short of memory: nothing
    // here may throw, a failed allocation leaves no display image.
    std::unique_ptr<unsigned char[]> table(
        throughTable ? new (std::nothrow) unsigned char[SixteenBitValues] : nullptr);
    // Zeroed, rows padded as the display format's scanlines, within the bounds of any image
    // buffer.
    if (width <= 0 || height <= 0)
        return nullptr;
    const qint64 bytes = (qint64(width) * formatBytesPerPixel(displayFormat) + 3) / 4 * 4 * height;
    if (bytes > INT_MAX)
        return nullptr;
    displayBuf = ImageMemory::allocate(size_t(bytes));
    if (!displayBuf)
        return nullptr;

    // One snapshot for the whole image: the GUI thread may move the limits meanwhile. The buffer
    // has the display format's pixel size, so the colours are written in that format whatever
    // format the colour bar shows.
    // Loader thread: only snapshot() is safe while the GUI thread replaces or destroys the bar.
    ColorMapping::Snapshot snap = theColorBar.snapshot();
    snap.format = displayFormat;
    const int bpl = scanlineBytes(displayFormat, width);
    const qint64 nRows = qMin<qint64>(rows.size(), height);
    const double span = max - min;

    if (table) {
        fillGreyTable(snap, min, span, table.get());
        const unsigned char* grey = table.get();
        const unsigned char outside = grey[0]; // positions shifted in from outside read 0
        const qint64 cBegin = qBound<qint64>(0, qint64(dx), qint64(width));
        const qint64 cEnd = qBound<qint64>(0, qint64(dx) + width, qint64(width));
        const qint64 w = width;
        for (qint64 r = 0; r < height; ++r) {
            unsigned char* out = displayBuf.get() + r * bpl;
            std::memset(out + w, 0, size_t(bpl - w)); // row padding
            const qint64 sr = r - dy;
            if (r >= nRows) {
                std::memset(out, 0, size_t(w)); // no row buffer: left blank
            } else if (sr < 0 || sr >= nRows || cBegin >= cEnd) {
                std::memset(out, outside, size_t(w));
            } else {
                std::memset(out, outside, size_t(cBegin));
                lookUpRow(static_cast<const quint16*>(rows.at(sr)) + (cBegin - dx), out + cBegin,
                    cEnd - cBegin, grey);
                std::memset(out + cEnd, outside, size_t(w - cEnd));
            }
        }
    } else {
        for (qint64 r = 0; r < nRows; ++r) {
            unsigned char* out = displayBuf.get() + r * bpl;
            for (int c = 0; c < width; ++c)
                out = snap.writePixel((pixel(c, int(r)) - min) / span, out);
        }
    }
    image.reset(newImageOnBuffer(displayFormat, displayBuf.get(), width, height));
    return image.get();
}

void TiffData::updateColorBar()
{
    if (!colorBar)
        return;
    colorBar->setValueRange(min, max);
    colorBar->paintCBar();
}

double TiffData::sumAround(int x, int y, int a, int b) const
{
    const qint64 A = std::abs(qint64(a));
    const qint64 B = std::abs(qint64(b));
    // Positions outside the image add 0, so the box is clipped to the stored samples.
    const qint64 c0 = qMax<qint64>(qint64(x) - A - dx, 0);
    const qint64 c1 = qMin<qint64>(qint64(x) + A - dx, qint64(width) - 1);
    const qint64 r0 = qMax<qint64>(qint64(y) - B - dy, 0);
    const qint64 r1 = qMin<qint64>(qint64(y) + B - dy, qMin<qint64>(height, rows.size()) - 1);
    if (c0 > c1 || r0 > r1)
        return 0.0;
    switch (storage) {
    case StorageTiff16:
    case StorageRaw16:
        return sixteenBitSum(rows, c0, c1, r0, r1);
    case StorageRaw32:
        return storedSum<quint32>(rows, c0, c1, r0, r1);
    case StorageFloat:
        return storedSum<float>(rows, c0, c1, r0, r1);
    default:
        return 0.0;
    }
}

double TiffData::meanInRect(const QRectF& r) const
{
    qint64 x = truncated(r.x());
    qint64 y = truncated(r.y());
    qint64 w = truncated(r.width());
    qint64 h = truncated(r.height());
    // A rectangle drawn leftwards or upwards covers the same positions as its normalised form.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // Only positions inside the image add to the sum; the divisor counts all of them.
    double sum = 0.0;
    const qint64 j1 = qMin(y + h, qint64(dy) + height - 1);
    const qint64 i1 = qMin(x + w, qint64(dx) + width - 1);
    for (qint64 j = qMax(y, qint64(dy)); j <= j1; ++j) {
        for (qint64 i = qMax(x, qint64(dx)); i <= i1; ++i)
            sum += pixel(int(i), int(j));
    }
    return sum / (double(w + 1) * double(h + 1));
}

EnergyOrder::EnergyOrder(const QList<TiffData*>& stack)
    : stack(stack)
{
    order.reserve(stack.size());
    bool ascending = true;
    for (qsizetype i = 0; i < stack.size(); ++i) {
        order.append(i);
        const double e = stack.at(i)->energy;
        if (std::isnan(e) || (i > 0 && !(stack.at(i - 1)->energy <= e)))
            ascending = false;
    }
    if (ascending)
        return;
    // NaN sorts last, so the order is a strict weak ordering whatever the energies are.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const double ea = stack.at(a)->energy;
        const double eb = stack.at(b)->energy;
        return !std::isnan(ea) && (std::isnan(eb) || ea < eb);
    });
}

bool EnergyOrder::bracket(double e, qsizetype& lo, qsizetype& hi) const
{
    const qsizetype n = order.size();
    if (n == 0)
        return false;
    if (n == 1) {
        lo = hi = order.at(0);
        return true;
    }
    auto energy = [&](qsizetype k) { return stack.at(order.at(k))->energy; };
    qsizetype l = 0, h = 1;
    if (e < energy(0)) {
        l = 0;
        h = 1;
    } else if (e >= energy(n - 1)) {
        l = n - 2;
        h = n - 1;
    } else {
        l = 0;
        h = n - 1;
        while (l + 1 < h) {
            const qsizetype mid = (l + h) / 2;
            if (e >= energy(mid))
                l = mid;
            else
                h = mid;
        }
    }
    lo = order.at(l);
    hi = order.at(h);
    return true;
}

double EnergyOrder::sumAt(double e, int x, int y, int a, int b) const
{
    qsizetype lo = 0, hi = 0;
    if (!bracket(e, lo, hi))
        return 1.0;
    const TiffData* l = stack.at(lo);
    if (lo == hi)
        return l->sumAround(x, y, a, b);
    const TiffData* h = stack.at(hi);
    return linearInterpolate(e, l->energy, l->sumAround(x, y, a, b), h->energy, h->sumAround(x, y, a, b));
}

double sumAtEnergy(const QList<TiffData*>& stack, double e, int x, int y, int a, int b)
{
    return EnergyOrder(stack).sumAt(e, x, y, a, b);
}

void deleteTiffDataList(QList<TiffData*>& list)
{
    for (TiffData* d : std::as_const(list))
        delete d;
    list.clear();
}
