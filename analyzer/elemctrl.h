#pragma once
// One target element of the element analysis: the element and its edge, the measurement
// parameters the element request takes from it, the results of the last single-spectrum
// analysis, its standard ratio for the correlation and its seven result maps. GUI thread only.
//
// Public API used by the analyzer window:
// - setElem(z, edge, name): the element, its edge (0 K, 1 LI, 2 LII, 3 LIII) and the row's
//   name; `Eng` shows the edge energy in eV. An element or edge outside the edge table shows
//   "0" there.
// - setName(name): `Name` and the seven map names ("<name> Elem Ctrl 0", ...).
// - setStd(): takes `ratio` as the standard ratio (shown in `StdRatio`).
// - setROI(v), setNROI(v): the 'g', 6 text of v cut to 5 characters into `ROI`, `NROI`.
// - condInput(): the row's record of an element request (the only place it is built).
// - maps[ElemMapJump .. ElemMapNROI]: filled by the main window during a 2-D run.
// The analysis results of a single spectrum are written by the analyzer straight into dMut
// (shown in `DMuT`), ratio (`Ratio`), mp, mm and the text of `DE`.

#include "analyzed2dres.h"
#include "elemsanalysis.h"
#include "ui_elemctrl.h"

#include <QFrame>

#include <array>

// The row's maps, in the order of the lists of ElemsResults.
enum ElemMap {
    ElemMapJump, // "Elem Ctrl 0"
    ElemMapRatio, // "Elem Ctrl N", read by the correlation
    ElemMapMP, // mean above the edge
    ElemMapMM, // mean below the edge
    ElemMapDE, // edge shift
    ElemMapROI,
    ElemMapNROI,
    ElemMapCount
};

class ElemCtrl final : public QFrame, public Ui_ElemCtrl
{
    Q_OBJECT

public:
    explicit ElemCtrl(QWidget* parent = nullptr);
    ~ElemCtrl() override;

    void setElem(int z, int edge, const QString& name);
    void setName(const QString& name);
    void setStd();
    void setROI(double v);
    void setNROI(double v);

    // e0 `Eng`, dE `PrePostDE`, thDMut `ThDMut`, roiFrom/roiTo `ROIs`/`ROIe` (0 for a text
    // that is not a number), noNeg `NoNeg`. `Th`, `Use` and `Show` belong to no record.
    ElemCondInput condInput() const;

    int z = 0; // atomic number
    int edge = 0; // 0 K, 1 LI, 2 LII, 3 LIII
    double dMut = 0.0; // edge jump of the last single-spectrum analysis
    double ratio = 1.0; // that jump over the main target's
    double stdRatio = 1.0;
    double mp = 0; // mean absorption above the edge
    double mm = 0; // mean absorption below the edge
    std::array<Analyzed2DRes, ElemMapCount> maps;

private slots:
    void newStdRatio();
};

// The 'g', 6 text of v, cut to its first five characters (the width of the ROI fields).
QString shortRoiText(double v);
// The edge energy in eV of edge `edge` of element z as `Eng` shows it; "0" when z or edge lies
// outside the edge table.
QString edgeEnergyText(int z, int edge);
