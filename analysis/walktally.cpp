#include "walktally.h"

namespace
{
thread_local WalkTally* current = nullptr;
} // namespace

WalkTally::WalkTally(qint64 limit_)
    : outer(current)
    , limit(limit_)
{
    current = this;
}

WalkTally::~WalkTally()
{
    current = outer;
}

bool WalkTally::step(qint64 n)
{
    WalkTally* t = current;
    if (!t)
        return true;
    // Saturating: a walk may ask for the points of a whole far row at once.
    t->count = n > std::numeric_limits<qint64>::max() - t->count ? std::numeric_limits<qint64>::max()
                                                                 : t->count + n;
    return t->count <= t->limit;
}
