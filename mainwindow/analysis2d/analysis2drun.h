#pragma once
// One 2D analysis run without its windows: the raster and its current point, the maps of the
// enabled modes, the walk from point to point over the points that lie on the image, and the
// recording and rendering of the results. The main window drives it: it builds the spectrum of
// the current point, hands it to the analyzer window and, when the analyzer has finished the
// point, records it and advances. One point is in flight at a time.
//
// Usage: start(); while running, analyse the point at (aCond.curX, aCond.curY), then record()
// and advance(), which says whether another point follows, whether it begins a row and what
// Progress shows; stop() ends a run at once (nothing recorded, rendered or reported).

#include "analysis2d.h"

#include <QString>

class Analysis2DRun final
{
public:
    AnalyzeCond aCond; // the raster; its current point is the point in flight
    RunModes modes;
    RunMaps maps;

    // What advance() found.
    struct Step {
        bool more = false; // another point is to be analysed
        bool newRow = false; // it lies on another row than the point before
        QString progress; // the Progress text, empty when it does not change
    };

    // Prepares the maps of modes over area and moves to the first point on the image. False,
    // and not running, when no point of the raster lies on the image: the run is over at once.
    bool start(const AnalyzeCond& area, const RunModes& modes, const MapSources& src);
    void stop() { running_ = false; }
    // A run is in progress: the one record of it. The main window reads it under its own name
    // (Body::analysisRunning, bound to this flag) and the analyzer's run flag follows it.
    const bool& running() const { return running_; }
    // Records the current point's results (see recordPointResults).
    void record(const PointResults& r, const QList<bool>& lcfInUse, FVSamples* fvSamples) const;
    // Moves to the next point on the image; at the end the run stops and Progress shows 100.00.
    Step advance();
    // The point advance() will move to, without moving; false when none follows.
    bool peekNext(int& x, int& y) const;
    // Renders the maps of the enabled modes.
    void render() const;

private:
    bool running_ = false;
};
