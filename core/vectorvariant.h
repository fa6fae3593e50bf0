#pragma once
// The analysis loops are compiled twice from one source: for the baseline instruction set and
// for AVX2, the wider one chosen at run time where the processor has it. The AVX2 variant has
// no fused multiply-add, and neither variant reorders a sum, so both round every operation
// alike and give the same results bit for bit; only the vector width differs.
// PLOMVEXARD_CPU_BASELINE=1 in the environment keeps the baseline variant (its tests run so).

// Whether the AVX2 variant runs.
bool widerVectorsUsed();
// Holds every later call to the baseline variant (true), or returns to the choice above;
// for comparing the two in one process.
void holdBaselineVectors(bool hold);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PLOMVEXARD_WIDER_VECTORS 1
// Every call within f that the compiler can see is inlined, so that it is compiled for the
// variant too; calls into other sources run their own dispatch.
template <typename F> __attribute__((target("avx2"), flatten)) inline void runWithWiderVectors(F& f)
{
    f();
}
#endif
template <typename F> __attribute__((flatten)) inline void runWithBaselineVectors(F& f)
{
    f();
}

// Runs f in the variant chosen above.
template <typename F> inline void withWidestVectors(F f)
{
#ifdef PLOMVEXARD_WIDER_VECTORS
    if (widerVectorsUsed()) {
        runWithWiderVectors(f);
        return;
    }
#endif
    runWithBaselineVectors(f);
}
