#pragma once
// The second analyzer: a small tool window whose buttons and check box only signal the main
// window, which runs the dark check, switches the process-wide error-point mask and reads the
// parameters from here. It reads and writes no error-point list itself. GUI thread only.
//
// Public API used by the main window: the signals startCollectQInfo(), askedDarkCheck(),
// useErrPMaskToggled(bool); the slots below; histgBins(); `DarkTh` and `HistgMax` read as
// doubles by the dark check.

#include "analyzecond.h"
#include "ui_analyzer2.h"

#include <QFrame>

class Analyzer2 final : public QFrame, public Ui_Analyzer2
{
    Q_OBJECT

public:
    explicit Analyzer2(QWidget* parent = nullptr);

    // `HistgBins` as a base-10 int; 0 when it is not one or lies outside the int range. Not
    // clamped: 0, negative and huge counts come back as they are, and the dark check must
    // refuse a count below 1.
    int histgBins() const;

signals:
    void startCollectQInfo();
    void askedDarkCheck();
    void useErrPMaskToggled(bool f);

public slots:
    // Only logs "do collect Q Info"; what to collect is not decided yet.
    void doCollectQInfo(const AnalyzeCond& ac);
    void setUseErrPMaskEnabled(bool f);
    void setUseErrPMaskChecked(bool f);
    // `UseErrPMask` checked and enabled.
    bool useErrPMask() const;
    void setErrPMaskFileName(const QString& fname);
};
