#pragma once
// The one-row panel through which the user chooses the image files of one stack: it opens the
// file dialog, announces the chosen files (new stack or added to it), lists the files that have
// arrived with their energies, holds the load parameters (skip, cut first, cut last) and the
// stack's exposure time, and opens the list's two setup windows. Loading is the main window's.

#include "eofsetup.h"
#include "selectdatafilesadditionalsetup.h"
#include "ui_selectdatafiles.h"

#include <QButtonGroup>
#include <QFrame>
#include <QRectF>
#include <QStringList>

#include <memory>

class SelectImgDialog;

class SelectDataFiles final : public QFrame, public Ui_SelectDataFiles
{
    Q_OBJECT

public:
    explicit SelectDataFiles(QWidget* parent = nullptr);
    ~SelectDataFiles() override;

    // Load parameters: skip 1 unless an integer of 2 or more; cuts 0 unless positive integers.
    int skip() const;
    int cutFirst() const;
    int cutLast() const;
    // Lists an arrived file with the energy its number gives; returns that energy (eV).
    double addFile(const QString& name, int fNo, int totalFiles);
    // The button's text and the titles of the panel's three windows.
    void setTitle(const QString& text);

    bool showLatest() const;
    bool ignoreLive() const;
    // The list's error-point mask, handed with every load request.
    ErrPoints* errPs();

    // The three top-level windows of the panel; none has a parent.
    SelectDataFilesAdditionalSetup additionalSetup;
    std::unique_ptr<SelectImgDialog> fileDialog;
    std::unique_ptr<EOFSetup> eofSetup;

signals:
    // Selected's current entry changed while ShowLatest is checked.
    void currentIndexChanged(int idx);
    void filesSelected(const QStringList& files, bool newFile);
    void clear();
    void setDarkArea();
    void updateDarkArea();
    void clearDarkArea();

public slots:
    void clearFiles();
    void prev();
    void next();
    void select(int idx);
    void setSkip(int skip);
    void setCutF(int cutF);
    void setCutL(int cutL);
    void setShowLatest(bool f);
    void setEngByName(bool f);
    void setEngByCalc(bool f);
    void setEngCalcStart(double start);
    void setEngCalcDelta(double delta);
    void setEngCalcEnd(double end);
    void setEngCalcNum(int num);
    void setEvenInEng(bool f);
    void setEvenInDeg(bool f);
    void setDispUnit(int idx);
    void setEngByNameRegExp(const QString& pattern);
    void setEngByNameFactor(double factor);
    void setExpTimeMS(double ms, bool ok);
    void setEngByRef(const QString& fname);
    void darkArea(const QRectF& darkArea);

private slots:
    void newImageSelected(int i);

private:
    QButtonGroup newOrAdd;
};
