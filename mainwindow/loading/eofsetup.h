#pragma once
// The energy-of-files window of one data-file list: decides the energy of every image as it
// arrives, from its file name, from its position in the selection, or from a reference table.
// The rules themselves are the free functions of energyoffiles.h; this window holds their
// settings.

#include "filedialogs.h"
#include "ui_eofsetup.h"
#include "units.h"

#include <QButtonGroup>
#include <QFrame>
#include <QList>

class EOFSetup final : public QFrame, public Ui_EngOfFilesSetup
{
    Q_OBJECT

public:
    explicit EOFSetup(QWidget* parent = nullptr);
    ~EOFSetup() override;

    // Energy in eV of file number i of a selection of totalFiles files; always finite.
    double energyOfFile(const QString& fileName, int i, int totalFiles);

    // Each sets its field (general form, 6 significant digits) and keeps the others consistent.
    void setStart(double x);
    void setDelta(double x);
    void setEnd(double x);
    void setNumOfPoints(int n);
    // A non-empty name selects the reference-table rule and reads the file.
    void setRefFile(const QString& name);

    // Factor as a number: 1 when it is not a positive number.
    double factor() const;
    // NumOfPoints as an integer: 0 when it is not one.
    int numOfPoints() const;
    Eof::EvenSteps evenSteps() const;

    // A new load begins: a reference table whose length differs from the selection is
    // reported again.
    void forgetLoggedCounts();

    Units units;
    QList<double> refTable; // eV, in file order
    _FileDialog refFileDialog;

private slots:
    void newStart();
    void newDelta();
    void newEnd();
    void newNumOfPoints();
    void newPattern();
    void newPatternSelected(const QString& pattern);
    void refFileSelected(const QString& fname);

private:
    void addPattern(const QString& pattern);
    void updateEnd();
    void updateDelta();
    double refTableEnergy(int i, int totalFiles);

    QButtonGroup methodGroup;
    QButtonGroup evenGroup;
    // Table length and selection length last reported as differing.
    qsizetype loggedTableCount = -1;
    int loggedTotalFiles = -1;
};
