#pragma once
// Counts the raster points that the walks of one thread step through, so that a check can tell
// a walk that passes over the points it leaves out from one that steps through all of them.
// With a limit, the walks stop once they have stepped through more points: a walk stepping
// through a whole far area (billions of points) then ends at once, with a wrong result, instead
// of running for hours.
//
// Without a tally on the thread (always, outside such checks) nothing is counted and no walk
// stops early. Tallies nest: the innermost one counts.

#include <QtGlobal>

#include <limits>

class WalkTally final
{
public:
    explicit WalkTally(qint64 limit = std::numeric_limits<qint64>::max());
    ~WalkTally();
    WalkTally(const WalkTally&) = delete;
    WalkTally& operator=(const WalkTally&) = delete;

    // The points stepped through while this tally was the thread's innermost one.
    qint64 steps() const { return count; }
    // More points than the limit were asked for: some walk stopped early.
    bool cutShort() const { return count > limit; }

    // A walk steps through n more points: counted on this thread's tally, if any. False when
    // that passes its limit, and the walk stops.
    static bool step(qint64 n = 1);

private:
    WalkTally* outer = nullptr;
    qint64 limit = 0;
    qint64 count = 0;
};
