/*
 * Writes a total-I0 file with a smooth step and picks it in the body's "Total I0 of I1" row.
 * Clearing uses the row's Clear button, and choosing emits the row's dialog signal. Each case is
 * then checked against the row's Selected text.
 */
#include "totali0fixtures.h"

#include "body.h"
#include "xafsfileselect.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>

#include <cmath>

namespace
{

// Writes three header lines, then n lines of "index 14 1 I0 100". With I0 =
// level·exp(0.6·(1+tanh((i−step)/2))), I0 is near level well below step, level·e^0.6 at i = step
// and near level·e^1.2 well above it. The result is true only when every byte was written.
bool writeStepTotalI0File(const QString& path, int n, double level, int step)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QByteArray text("9809 test\nD= 3.13553\nOffset 0 0 0 0\n");
    for (int i = 0; i < n; ++i) {
        const double i0 = level * std::exp(0.6 * (1 + std::tanh((i - step) / 2.0)));
        text += QByteArray::number(i + 1) + " 14 1 " + QByteArray::number(i0, 'g', 10) + " 100\n";
    }
    return f.write(text) == text.size();
}

} // namespace

bool chooseStepTotalI0File(Body& body, const QString& dir, int n, double level, int step)
{
    XafsFileSelect* row = body.TotalI0ofI1XAFS;
    // Step 0 means no file: success is an empty Selected label after Clear.
    if (step == 0) {
        row->Clear->click();
        return row->Selected->text().isEmpty();
    }
    // The name carries the step, so calls with different steps in one dir keep separate files.
    const QString path = QDir(dir).filePath(QStringLiteral("i0-%1.dat").arg(step));
    if (!writeStepTotalI0File(path, n, level, step))
        return false;
    // Emitting fileSelected drives the row as a user's pick would, without showing the dialog. It
    // counts as chosen only if Selected then shows this path.
    emit row->fileDialog->fileSelected(path);
    return row->Selected->text() == path;
}
