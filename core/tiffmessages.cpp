#include "tiffmessages.h"

#include "corelog.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>

namespace
{

// The formatted text of a libtiff message; long texts are cut, never overrun.
QString formatted(const char* fmt, va_list ap)
{
    char text[1024];
    const int n = std::vsnprintf(text, sizeof text, fmt, ap);
    return n < 0 ? QString::fromLatin1(fmt) : QString::fromLocal8Bit(text);
}

void forward(const char* kind, const char* module, const char* fmt, va_list ap)
{
    qCWarning(lcCore).noquote() << QLatin1String(kind) << QString::fromLocal8Bit(module ? module : "")
                                << formatted(fmt, ap);
}

void tiffError(const char* module, const char* fmt, va_list ap)
{
    forward("libtiff error", module, fmt, ap);
}

void tiffWarning(const char* module, const char* fmt, va_list ap)
{
    forward("libtiff warning", module, fmt, ap);
}

} // namespace

void installTiffMessageHandlers()
{
    // Setting the same handlers again is harmless, so no guard is needed.
    TIFFSetErrorHandler(&tiffError);
    TIFFSetWarningHandler(&tiffWarning);
}
