/*
 * Wraps FFTW for one-dimensional complex transforms. setSize makes four buffers, a magnitude array
 * and two plans bound to those buffers; forward and backward copy their input into the buffers and
 * run a plan. Results are read from fwdOut through magnitude or from bwdOut through
 * backwardResult. Changing the size frees and rebuilds everything.
 */
#include "ffthelper.h"

#include <fftw3.h>

#include <cmath>
#include <type_traits>

// These tie the forward-declared plan type and the Complex alias to FFTW's own, so the class can
// be declared without fftw3.h.
static_assert(std::is_same_v<fftw_plan, fftw_plan_s*>, "FFTW's plan type changed");
static_assert(sizeof(FFTHelper::Complex) == sizeof(fftw_complex), "FFTW's complex layout changed");

FFTHelper::~FFTHelper()
{
    freeBuffers();
}

void FFTHelper::freeBuffers()
{
    if (fwdPlan)
        fftw_destroy_plan(fwdPlan);
    if (bwdPlan)
        fftw_destroy_plan(bwdPlan);
    // n goes to 0 so that a later setSize of any positive size rebuilds rather than returning
    // early.
    fwdPlan = bwdPlan = nullptr;
    fftw_free(fwdIn);
    fftw_free(fwdOut);
    fftw_free(bwdIn);
    fftw_free(bwdOut);
    fwdIn = fwdOut = bwdIn = bwdOut = nullptr;
    delete[] mag;
    mag = nullptr;
    n = 0;
}

void FFTHelper::setSize(int size)
{
    if (size == n)
        return;
    freeBuffers();
    if (size < 1)
        return;
    n = size;
    auto alloc = [size] { return static_cast<Complex*>(fftw_malloc(sizeof(fftw_complex) * size_t(size))); };
    fwdIn = alloc();
    fwdOut = alloc();
    bwdIn = alloc();
    bwdOut = alloc();
    mag = new double[size_t(size)];
    // The plans are bound to these buffers, which is why forward and backward copy into them
    // instead of transforming the caller's arrays.
    fwdPlan = fftw_plan_dft_1d(n, fwdIn, fwdOut, FFTW_FORWARD, FFTW_ESTIMATE);
    bwdPlan = fftw_plan_dft_1d(n, bwdIn, bwdOut, FFTW_BACKWARD, FFTW_ESTIMATE);
}

void FFTHelper::forward(const Spectrum& s)
{
    if (!fwdPlan)
        return;
    const int m = s.count();
    for (int i = 0; i < n; i++) {
        // Points past n are left out and entries past the last point read 0; the imaginary parts
        // are always 0.
        fwdIn[i][0] = i < m ? s.points[i].y() : 0;
        fwdIn[i][1] = 0;
    }
    fftw_execute(fwdPlan);
}

void FFTHelper::forward(const double* values)
{
    if (!fwdPlan)
        return;
    for (int i = 0; i < n; i++) {
        fwdIn[i][0] = values[i];
        fwdIn[i][1] = 0;
    }
    fftw_execute(fwdPlan);
}

void FFTHelper::backward(const Complex* values)
{
    if (!bwdPlan)
        return;
    for (int i = 0; i < n; i++) {
        bwdIn[i][0] = values[i][0];
        bwdIn[i][1] = values[i][1];
    }
    fftw_execute(bwdPlan);
}

const double* FFTHelper::magnitude()
{
    if (!mag)
        return nullptr;
    for (int k = 0; k < n; k++)
        mag[k] = std::sqrt(fwdOut[k][0] * fwdOut[k][0] + fwdOut[k][1] * fwdOut[k][1]);
    return mag;
}
