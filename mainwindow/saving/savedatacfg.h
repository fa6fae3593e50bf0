#pragma once
// How the current result map is saved: a 16-bit TIFF (fixed or own scale, analysed grid or full
// image size) or a text table (comma or blank separated, one point per line or one row per
// line). The panel only holds the choices; the main window reads them when it saves.

#include "ui_savedatacfg.h"

#include <QFrame>

class SaveDataCfg final : public QFrame, public Ui_SaveDataCfg
{
    Q_OBJECT

public:
    explicit SaveDataCfg(QWidget* parent = nullptr);
    ~SaveDataCfg() override;

    // The scale limits as numbers; a text that is no number counts 0.
    double tiffScaleMinValue() const;
    double tiffScaleMaxValue() const;

private slots:
    void toggledSaveAs(bool f);

public slots:
    void setSaveAsTiff();
    void setSaveAsText();
    void setSaveTiffScaleFixed(bool f);
    void setSaveTiffScaleMin(double min);
    void setSaveTiffScaleMax(double max);
    void setSaveTiffAsAnalyzed(bool f);
    void setSaveTextAsCSV();
    void setSaveTextAsSSV();
    void setSaveTextAsXYVal();
    void setSaveTextAsValValVal();
};
