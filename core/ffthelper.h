#pragma once

#include "spectrum.h"

// FFTW's plan type, kept out of this header: FFTW is a private dependency of core.
struct fftw_plan_s;

// One-dimensional complex DFTs of n points (FFTW 3, FFTW_ESTIMATE plans) with the magnitudes
// of the forward result. Buffers and plans are made only when the size changes.
// Not thread-safe: FFTW's planner is shared process-wide; use from one thread.
class FFTHelper final
{
public:
    using Complex = double[2]; // FFTW's complex layout: real, imaginary

    FFTHelper() = default;
    ~FFTHelper();
    FFTHelper(const FFTHelper&) = delete;
    FFTHelper& operator=(const FFTHelper&) = delete;

    // Prepares buffers and plans for n points; nothing when n is the current size. A size
    // below 1 releases everything and leaves no plan.
    void setSize(int n);
    int size() const { return n; }
    // Transforms the y values of the points, zero-padded or cut to n.
    void forward(const Spectrum& s);
    // Transforms n real values.
    void forward(const double* values);
    // Transforms n complex values backward into bwdOut, not divided by n.
    void backward(const Complex* values);
    // The n magnitudes of the last forward result; null without buffers.
    const double* magnitude();
    const Complex* backwardResult() const { return bwdOut; }
    void freeBuffers();

private:
    int n = 0;
    Complex* fwdIn = nullptr;
    Complex* fwdOut = nullptr;
    Complex* bwdIn = nullptr;
    Complex* bwdOut = nullptr;
    fftw_plan_s* fwdPlan = nullptr;
    fftw_plan_s* bwdPlan = nullptr;
    double* mag = nullptr;
};
