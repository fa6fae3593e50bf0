/*
 * Keeps the settings that decide each arriving image's energy and answers energyOfFile from them.
 * The checked method button picks one of three rules: read the energy from the file name with
 * Pattern and Factor, compute it from the file's position with Start, Delta, End and NumOfPoints,
 * or look the position up in a table read from a reference file. The step fields stay consistent
 * through editingFinished slots: a new start or step recomputes End, and a new end or count
 * recomputes Delta. Pattern and its combo box mirror each other. Reading a reference file replaces
 * refTable and clears the logged counts.
 */
#include "eofsetup.h"

#include "mainwindowlog.h"
#include "textroom.h"

#include <QFile>

#include <cmath>

EOFSetup::EOFSetup(QWidget* parent)
    : QFrame(parent)
    , refFileDialog(QString())
{
    // Set first, since the calculated rule and the reference-table reader both convert with
    // units.d().
    units.setD(Eof::DefaultD);
    refFileDialog.setFileMode(QFileDialog::AnyFile);
    refFileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    refFileDialog.setNameFilters({ tr("XAFS Data File (*.dat)"), tr("Any Files (* *.*)") });
    // setupUi creates the form's widgets; every line below that touches them depends on it running
    // first.
    setupUi(this);
    giveTextRoom(this);

    // The groups keep only one method button and one evenness button checked at a time.
    methodGroup.addButton(FromFileName);
    methodGroup.addButton(FromFileNum);
    methodGroup.addButton(FromRefFile);
    evenGroup.addButton(EvenInEnergy);
    evenGroup.addButton(EvenInAngle);
    FromFileName->setChecked(true);
    EvenInAngle->setChecked(true);

    // Each added pattern becomes current, so after the loop the last one is current until the next
    // two lines move back to the first, which also fills Factor for it.
    for (const QString& p : Eof::defaultEnergyPatterns())
        addPattern(p);
    Pattern->setText(PatternList->itemText(0));
    newPattern();

    // Connected only after the initial fill, so the constructor's own changes to the combo box do
    // not re-enter newPatternSelected.
    connect(Start, &QLineEdit::editingFinished, this, &EOFSetup::newStart);
    connect(Delta, &QLineEdit::editingFinished, this, &EOFSetup::newDelta);
    connect(End, &QLineEdit::editingFinished, this, &EOFSetup::newEnd);
    connect(NumOfPoints, &QLineEdit::editingFinished, this, &EOFSetup::newNumOfPoints);
    connect(Pattern, &QLineEdit::editingFinished, this, &EOFSetup::newPattern);
    connect(PatternList, &QComboBox::currentTextChanged, this, &EOFSetup::newPatternSelected);
    connect(SelRefFile, &QPushButton::clicked, &refFileDialog, &QWidget::show);
    connect(&refFileDialog, &QFileDialog::fileSelected, this, &EOFSetup::refFileSelected);
}

EOFSetup::~EOFSetup() = default;

double EOFSetup::energyOfFile(const QString& fileName, int i, int totalFiles)
{
    if (FromFileName->isChecked())
        return Eof::energyFromFileName(Pattern->text(), fileName, i, factor());
    // Any state without the reference-table button checked falls back to the calculation.
    if (FromFileNum->isChecked() || !FromRefFile->isChecked())
        return Eof::energyByCalculation(evenSteps(), i, units.d());
    return refTableEnergy(i, totalFiles);
}

double EOFSetup::refTableEnergy(int i, int totalFiles)
{
    const qsizetype n = refTable.size();
    // Reports a mismatch once per pair of sizes: 100 energies for 120 files logs on the first file
    // and stays silent for the other 119 until the counts are forgotten or the pair changes.
    if (n > 0 && n != totalFiles && (n != loggedTableCount || totalFiles != loggedTotalFiles)) {
        // The table is used clamped; say once per load that it does not fit the selection.
        qCDebug(lcMainWindow) << "Ref. table of" << n << "energies for" << totalFiles << "files";
        loggedTableCount = n;
        loggedTotalFiles = totalFiles;
    }
    return Eof::energyFromRefTable(refTable, i, totalFiles, CorrespondFromEnd->isChecked());
}

void EOFSetup::forgetLoggedCounts()
{
    // No table size or file count equals -1, so the next mismatch is logged.
    loggedTableCount = -1;
    loggedTotalFiles = -1;
}

// setText emits no editingFinished, so the slot is called by hand to recompute End.
void EOFSetup::setStart(double x)
{
    Start->setText(Eof::fieldText(x));
    newStart();
}

void EOFSetup::setDelta(double x)
{
    Delta->setText(Eof::fieldText(x));
    newDelta();
}

void EOFSetup::setEnd(double x)
{
    End->setText(Eof::fieldText(x));
    newEnd();
}

// A new count keeps Start and End and recomputes Delta.
void EOFSetup::setNumOfPoints(int n)
{
    NumOfPoints->setText(QString::number(n));
    newNumOfPoints();
}

void EOFSetup::setRefFile(const QString& name)
{
    if (!name.isEmpty())
        FromRefFile->setChecked(true);
    RefFilePath->setText(name);
    // On success refFileSelected sets the path again; if the file cannot be opened, the field
    // shows the name while refTable keeps the previous table.
    if (!name.isEmpty())
        refFileSelected(name);
}

double EOFSetup::factor() const
{
    return Eof::factorValue(Factor->text());
}

int EOFSetup::numOfPoints() const
{
    return Eof::fieldCount(NumOfPoints->text());
}

// Every call reads the fields afresh; unit is DisplayUnit's index.
Eof::EvenSteps EOFSetup::evenSteps() const
{
    Eof::EvenSteps s;
    s.start = Eof::fieldNumber(Start->text());
    s.delta = Eof::fieldNumber(Delta->text());
    s.end = Eof::fieldNumber(End->text());
    s.num = numOfPoints();
    s.unit = DisplayUnit->currentIndex();
    s.evenInEnergy = EvenInEnergy->isChecked();
    return s;
}

void EOFSetup::updateEnd()
{
    const Eof::EvenSteps s = evenSteps();
    const double end = Eof::endFor(s.start, s.delta, s.num);
    if (std::isfinite(end))
        End->setText(Eof::fieldText(end));
}

// Without a count there is no step: Delta keeps what it shows.
void EOFSetup::updateDelta()
{
    const Eof::EvenSteps s = evenSteps();
    if (s.num == 0)
        return;
    const double delta = Eof::deltaFor(s.start, s.end, s.num);
    if (std::isfinite(delta))
        Delta->setText(Eof::fieldText(delta));
}

void EOFSetup::newStart()
{
    updateEnd();
}

void EOFSetup::newDelta()
{
    updateEnd();
}

void EOFSetup::newEnd()
{
    updateDelta();
}

void EOFSetup::newNumOfPoints()
{
    updateDelta();
}

// Every call overwrites Factor with the pattern's own factor text.
void EOFSetup::newPattern()
{
    const QString pattern = Pattern->text();
    Factor->setText(Eof::factorTextForPattern(pattern));
    const int at = PatternList->findText(pattern, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Making an entry current re-enters through newPatternSelected, which finds the same entry
    // already current and stops; the same happens after addPattern.
    if (at >= 0)
        PatternList->setCurrentIndex(at);
    else
        addPattern(pattern);
}

void EOFSetup::newPatternSelected(const QString& pattern)
{
    Pattern->setText(pattern);
    newPattern();
}

void EOFSetup::addPattern(const QString& pattern)
{
    PatternList->addItem(pattern);
    PatternList->setCurrentIndex(PatternList->count() - 1);
}

void EOFSetup::refFileSelected(const QString& fname)
{
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcMainWindow) << "Can't open ref file" << fname;
        return;
    }
    // The path is shown only once the file has opened.
    RefFilePath->setText(fname);
    qCDebug(lcMainWindow) << "reading simple";
    const Eof::RefTable t = Eof::readRefTable(f, units.d());
    refTable = t.energies;
    // A new table may differ from the selection, so a mismatch is reported again.
    forgetLoggedCounts();
    if (t.scanFile && !t.started)
        qCWarning(lcMainWindow) << "No \"Offset\" line in ref file, no energies read:" << fname;
    if (t.unusable > 0)
        qCWarning(lcMainWindow) << t.unusable
                                << "lines of ref file without a usable angle, read as 0 eV:" << fname;
}
