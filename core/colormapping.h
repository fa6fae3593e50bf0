#pragma once
// The colour map of a colour bar, without the widget: the table format, the two limits that
// stretch the table over part of the normalised range, and the value range its labels show.
// The colour-bar widget implements it (and repaints its strip in paintCBar); detector images
// and result maps colour their pixels through theColorBar, which points at it.
//
// Thread rules of a mapping and of theColorBar:
// - Images render on loader threads from one snapshot() each: the format and both limits read
//   together, so a drag on the GUI thread is never seen half-way. snapshot() is the only
//   thing other threads may call.
// - Everything else, the limits, the format, the value range and painting, belongs to the GUI
//   thread (asserted in debug builds).
// - theColorBar is set and reset on the GUI thread only; loader threads read it only through
//   theColorBar.snapshot(), which is safe even while the GUI thread replaces or destroys the
//   bar (a mapping's destructor resets theColorBar and waits for such a read to end).
// - Still, the main window stops and joins its loader threads before its form (and with it
//   the bar) is destroyed, so no image is ever rendered from a default mapping by accident.

#include <QColor>
#include <QMutex>

#include "colortables.h"

#include <atomic>

class ColorMapping
{
public:
    // The format and limits read at one moment. Display images rendered on a loader thread
    // take one snapshot and colour every pixel with it, so a drag on the GUI thread can never
    // be seen half-way.
    struct Snapshot {
        int format = FormatGrey;
        double lowerLimit = 0.0;
        double upperLimit = 1.0;

        // s = (t - lower) / (upper - lower) clipped to [0, 1]; with equal limits values up to
        // the limit give 0 and values above it 1; NaN gives 0.
        double stretch(double t) const;
        // Writes the table entry of t at out (1 byte grey, 3 bytes heat) and returns out
        // advanced past it; other formats write nothing and return out.
        unsigned char* writePixel(double t, unsigned char* out) const;
        // writePixel((v[i] - lo) / (hi - lo)) for i = 0 .. n - 1 in turn, the same bytes, without
        // a call per pixel: for images of a million pixels rendered while the user waits.
        unsigned char* writeRow(const double* v, int n, double lo, double hi, unsigned char* out) const;
        // The GreyLut entry that writePixel writes for t in the grey format.
        int greyIndex(double t) const { return greyLutIndex(stretch(t)); }
        QColor colorOfValue(double t) const;
    };

    ColorMapping() = default;
    ColorMapping(const ColorMapping&) = delete;
    ColorMapping& operator=(const ColorMapping&) = delete;
    // Resets theColorBar when it points here.
    virtual ~ColorMapping();

    Snapshot snapshot() const;
    int format() const;
    double lowerLimit() const;
    double upperLimit() const;
    void setFormat(int format);
    void setLowerLimit(double v);
    void setUpperLimit(double v);
    // Both limits in one step, so no snapshot sees one old and one new.
    void setLimits(double lower, double upper);

    // The labels' range; written and read on the GUI thread only.
    double valueMin() const;
    double valueMax() const;
    void setValueRange(double min, double max);

    // Per-pixel convenience: each call takes its own snapshot. Loops take one snapshot first.
    unsigned char* writePixel(double t, unsigned char* out) const { return snapshot().writePixel(t, out); }
    QColor colorOfValue(double t) const { return snapshot().colorOfValue(t); }

    // Redraws the strip after the value range changed; a mapping without a widget has none.
    virtual void paintCBar() { }

private:
    mutable QMutex m_mutex;
    Snapshot m_state; // guarded by m_mutex
    double m_valueMin = 0.0;
    double m_valueMax = 1.0;
};

// The pointer behind theColorBar: atomic, so the GUI thread may set or reset it while loader
// threads read it. It reads like a plain pointer on the GUI thread; other threads call only
// snapshot().
class ColorBarPointer final
{
public:
    ColorBarPointer() = default;
    ColorBarPointer(const ColorBarPointer&) = delete;
    ColorBarPointer& operator=(const ColorBarPointer&) = delete;

    // GUI thread.
    ColorBarPointer& operator=(ColorMapping* mapping);
    ColorMapping* get() const { return m_mapping.load(std::memory_order_acquire); }
    operator ColorMapping*() const { return get(); }
    ColorMapping* operator->() const { return get(); }

    // Any thread: the bar's snapshot, the default mapping (grey, limits 0 and 1) without a bar.
    ColorMapping::Snapshot snapshot() const;
    // Resets the pointer when it points at mapping, after any snapshot() still reading it.
    void release(const ColorMapping* mapping);

private:
    std::atomic<ColorMapping*> m_mapping { nullptr };
};

// The process-wide colour bar every image and map is coloured through; null until the main
// window hands over the mapping of its colour bar (initColorTables resets it).
extern ColorBarPointer theColorBar;
