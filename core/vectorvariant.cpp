/*
 * Picks the AVX2 variant once per process from the environment and the processor;
 * holdBaselineVectors can force the baseline back at any time.
 */
#include "vectorvariant.h"

#include <QtGlobal>

#include <atomic>

namespace
{
std::atomic<bool> baselineHeld { false };

bool processorChoice()
{
    if (qEnvironmentVariableIntValue("PLOMVEXARD_CPU_BASELINE") == 1)
        return false;
#ifdef PLOMVEXARD_WIDER_VECTORS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
} // namespace

bool widerVectorsUsed()
{
    // The processor is checked only on the first call; a later hold changes the flag, not this
    // choice.
    static const bool wider = processorChoice();
    return wider && !baselineHeld.load(std::memory_order_relaxed);
}

void holdBaselineVectors(bool hold)
{
    baselineHeld.store(hold, std::memory_order_relaxed);
}
