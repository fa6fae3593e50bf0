// Arbitrary bytes as a spectrum file: read, analysed and written again. A file that is not
// taken must leave the spectrum loaded before untouched.

#include "xafsspectrum.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void check(bool condition)
{
    if (!condition)
        std::abort();
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

XafsSpectrum loadedBefore()
{
    Spectrum raw;
    for (int e = 8900; e < 9000; e++)
        raw.append(e, e < 8950 ? 0.1 : 1.1);
    return XafsSpectrum(raw, QStringLiteral("before"), 1, 0, SuggestElm());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(installed)
    static const XafsSpectrum before = loadedBefore();

    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.flush();

    for (int fitType : { 1, 0 }) {
        XafsSpectrum s = before;
        s.fitType = fitType;
        if (!s.loadAndAnalyze(file.fileName())) {
            check(s.points == before.points && s.i0.points == before.i0.points && s.format == before.format);
            continue;
        }
        const int n = s.count();
        check(n > 0);
        check(s.dblNormPreBase.count() == n && s.dblNormPost.count() == n && s.smoothedY.size() == n);
        check(s.format == 0 ? s.i0.count() == n : s.i0.points == before.i0.points);
        for (const QPointF& p : s.points)
            check(std::isfinite(p.x())); // no point without an energy
        check(s.xmin <= s.xmax);

        s.midPointAt(0.3);
        s.correlation(1.5, before);
        s.seekShift(before, 3, 1, 0.1);
        QByteArray text;
        s.writeText(&text, true);
        check(text.startsWith("###Plomvexard::XafsSpectrum\n"));
        check(text.count('\n') == 7 + n);
    }
    return 0;
}
