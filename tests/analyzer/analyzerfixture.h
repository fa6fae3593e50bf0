#pragma once
// Spectra, reference files and waiting helpers shared by the analyzer window's tests.

#include "analyzer.h"
#include "lcfreference.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

// mu of a K edge at e0 on a falling pre-edge background, with wiggles of amplitude `wiggle`
// above it.
inline double edgeMu(double e, double e0, double jump = 1, double wiggle = 0.08)
{
    const double pre = 0.2 - 2e-5 * (e - e0);
    const double step = 0.5 + std::atan((e - e0) / 3) / M_PI;
    const double k = e > e0 ? std::sqrt(0.2625 * (e - e0)) : 0;
    return pre + jump * step * (1 + wiggle * std::sin(4.6 * k) * std::exp(-0.01 * k * k));
}

// 400 points, 1 eV apart, from e0 - 100 eV, analysed with straight lines.
inline XafsSpectrum edgeSpectrum(double e0 = 9000, double jump = 1, double wiggle = 0.08)
{
    Spectrum raw;
    for (int i = 0; i < 400; i++) {
        const double e = e0 - 100 + i;
        raw.append(e, edgeMu(e, e0, jump, wiggle));
    }
    return XafsSpectrum(raw, QStringLiteral("edge %1").arg(e0), 1, 0, SuggestElm());
}

// The same curve as a two-column file over a wider range.
inline bool writeEdgeFile(const QString& path, double e0, double wiggle = 0.08)
{
    QByteArray text("# energy mu\n");
    for (double e = e0 - 300; e <= e0 + 400; e += 2)
        text += QByteArray::number(e, 'g', 10) + ' ' + QByteArray::number(edgeMu(e, e0, 1, wiggle), 'g', 10)
            + '\n';
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Names in `folder` that no reference spectrum loads from: a file that is not there, one without
// a point, a beamline file whose header ends with no data, a folder. None when they could not
// be made.
inline QStringList unloadableFiles(const QString& folder)
{
    const QDir d(folder);
    const auto write = [&d](const char* name, const QByteArray& text) {
        QFile f(d.filePath(QLatin1String(name)));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    if (!write("noPoints.dat", "# energy mu\n")
        || !write("header9809.dat", "9809 scan\n D= 3.1356\nOffset 0 0 0 0\n")
        || !(d.exists(QStringLiteral("folder")) || d.mkdir(QStringLiteral("folder"))))
        return {};
    return { QStringLiteral("missing.dat"), QStringLiteral("noPoints.dat"), QStringLiteral("header9809.dat"),
        QStringLiteral("folder") };
}

// The rows of a failed load: each of those files named in the dialog and by a batch command.
// Columns "file" (in the folder) and "byBatch".
inline void addFailedLoadRows(const QString& folder)
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("byBatch");
    const QStringList files = unloadableFiles(folder);
    QVERIFY(!files.isEmpty());
    for (const bool batch : { false, true })
        for (const QString& file : files)
            QTest::addRow("%s, %s", qPrintable(file), batch ? "batch" : "dialog") << file << batch;
}

// Only the given mode boxes on, Sel2DA chosen.
inline void selectModes(Analyzer& a, const QList<QCheckBox*>& on)
{
    a.Sel2DA->setChecked(true);
    for (QCheckBox* box : { a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DFVA })
        box->setChecked(on.contains(box));
}

// Lets queued answers arrive for a while; enough for anything outstanding to come in.
inline void settle(int ms = 300)
{
    QTest::qWait(ms);
}
