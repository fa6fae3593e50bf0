// Arbitrary bytes as an energy-shift map file: read with and without the size check; a file
// that is accepted is applied to a map, written back and must read back with the same size.

#include "analyzed2dres.h"
#include "empfile.h"

#include <QString>
#include <QTextStream>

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int checkSize = 0; checkSize < 2; ++checkSize) {
        QString copy = text;
        QTextStream in(&copy);
        Emp::EMPReadRequest req;
        req.checkSize = checkSize != 0;
        req.imgW = req.imgH = checkSize ? 4 : -1;
        Emp::EMPMap m;
        if (!Emp::readEMP(in, QStringLiteral("fuzz.emp"), req, m, nullptr)) {
            check(m.shifts.empty());
            continue;
        }
        const EMPHeader& h = m.header;
        check(h.valid && std::isfinite(m.e0) && m.e0 > 0 && h.spacing > 0);
        check(m.shifts.size() == (h.width > 0 && h.height > 0 ? size_t(h.width) * size_t(h.height) : 0));
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        Emp::applyEMP(m, map);

        Emp::EMPWriteInput out;
        out.e0 = m.e0;
        out.spacing = h.spacing;
        out.cond = m.cond;
        QString written;
        QTextStream ws(&written);
        Emp::writeEMP(ws, out, map);
        ws.flush();
        QTextStream back(&written);
        Emp::EMPMap again;
        // Angles that give no finite shift at the other edge energy are refused; sizes agree.
        if (Emp::readEMP(back, QStringLiteral("again.emp"), Emp::EMPReadRequest(), again, nullptr))
            check(again.shifts.size() == m.shifts.size());
    }
    return 0;
}
