/*
 * Builds one stack's file panel and owns its three windows: the file dialog, the energy-of-files
 * setup and the additional setup. Chosen files leave as filesSelected, flagged with whether
 * LoadNewFiles is checked. Each file that arrives comes back through addFile, which asks the
 * energy setup for its energy and stores it as the list entry's data. Most slots only forward
 * saved settings into the owned windows' widgets. The additional setup's dark-area buttons are
 * relayed as this panel's own signals.
 */
#include "selectdatafiles.h"

#include "filedialogs.h"
#include "textroom.h"

#include <algorithm>

SelectDataFiles::SelectDataFiles(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    newOrAdd.addButton(LoadNewFiles);
    newOrAdd.addButton(AddFiles);
    LoadNewFiles->setChecked(true);
    // Both windows have no Qt parent; the unique_ptr members delete them with the panel.
    fileDialog = std::make_unique<SelectImgDialog>(false, QString());
    eofSetup = std::make_unique<EOFSetup>();

    connect(Selected, &QComboBox::currentIndexChanged, this, &SelectDataFiles::newImageSelected);
    connect(Select, &QPushButton::clicked, fileDialog.get(), &QWidget::show);
    // LoadNewFiles is read when the files are chosen, not when the dialog opened.
    connect(fileDialog.get(), &QFileDialog::filesSelected, this,
        [this](const QStringList& files) { emit filesSelected(files, LoadNewFiles->isChecked()); });
    connect(Clear, &QPushButton::clicked, this, &SelectDataFiles::clear);
    connect(EngOfFilesSetup, &QPushButton::clicked, eofSetup.get(), &QWidget::show);
    connect(AdditionalSetup, &QPushButton::clicked, &additionalSetup, &QWidget::show);
    // Signal-to-signal connections: the main window listens only to this panel.
    connect(
        &additionalSetup, &SelectDataFilesAdditionalSetup::setDarkArea, this, &SelectDataFiles::setDarkArea);
    connect(&additionalSetup, &SelectDataFilesAdditionalSetup::updateDarkArea, this,
        &SelectDataFiles::updateDarkArea);
    connect(&additionalSetup, &SelectDataFilesAdditionalSetup::clearDarkArea, this,
        &SelectDataFiles::clearDarkArea);
}

SelectDataFiles::~SelectDataFiles() = default;

int SelectDataFiles::skip() const
{
    const int s = Eof::fieldCount(Skip->text());
    return s < 2 ? 1 : s;
}

int SelectDataFiles::cutFirst() const
{
    return std::max(Eof::fieldCount(CutFirst->text()), 0);
}

int SelectDataFiles::cutLast() const
{
    return std::max(Eof::fieldCount(CutLast->text()), 0);
}

double SelectDataFiles::addFile(const QString& name, int fNo, int totalFiles)
{
    // The energy uses the setup's settings at arrival time, and fNo is the index in the request's
    // list. Count shows the entries listed, so with skip 2 and 10 files it reaches 5, not 10.
    const double energy = eofSetup->energyOfFile(name, fNo, totalFiles);
    // Adding to an empty list makes the entry current, which reaches newImageSelected.
    Selected->addItem(name, energy);
    Count->setText(QString::number(Selected->count()));
    return energy;
}

void SelectDataFiles::setTitle(const QString& text)
{
    Select->setText(text);
    eofSetup->setWindowTitle(text);
    fileDialog->setWindowTitle(text);
    additionalSetup.setWindowTitle(text);
}

bool SelectDataFiles::showLatest() const
{
    return additionalSetup.ShowLatest->isChecked();
}

bool SelectDataFiles::ignoreLive() const
{
    return additionalSetup.IgnoreLiveFiles->isChecked();
}

ErrPoints* SelectDataFiles::errPs()
{
    return &additionalSetup.errPs;
}

void SelectDataFiles::newImageSelected(int i)
{
    // With ShowLatest off, moving through the list announces nothing.
    if (showLatest())
        emit currentIndexChanged(i);
}

void SelectDataFiles::clearFiles()
{
    Selected->clear();
    Count->setText(QStringLiteral("0"));
    // The next load reports a table that does not fit its selection again.
    eofSetup->forgetLoggedCounts();
}

void SelectDataFiles::prev()
{
    const int i = Selected->currentIndex();
    if (i > 0)
        Selected->setCurrentIndex(i - 1);
}

void SelectDataFiles::next()
{
    const int i = Selected->currentIndex();
    if (i < Selected->count() - 1)
        Selected->setCurrentIndex(i + 1);
}

void SelectDataFiles::select(int idx)
{
    // Out-of-range indices are ignored.
    if (idx >= 0 && idx < Selected->count())
        Selected->setCurrentIndex(idx);
}

// Only the text is set; reading goes through skip(), so setSkip(0) reads back as 1, and negative
// cuts read back as 0.
void SelectDataFiles::setSkip(int skip)
{
    Skip->setText(QString::number(skip));
}

void SelectDataFiles::setCutF(int cutF)
{
    CutFirst->setText(QString::number(cutF));
}

void SelectDataFiles::setCutL(int cutL)
{
    CutLast->setText(QString::number(cutL));
}

void SelectDataFiles::setShowLatest(bool f)
{
    additionalSetup.ShowLatest->setChecked(f);
}

void SelectDataFiles::setEngByName(bool f)
{
    eofSetup->FromFileName->setChecked(f);
}

void SelectDataFiles::setEngByCalc(bool f)
{
    eofSetup->FromFileNum->setChecked(f);
}

void SelectDataFiles::setEngCalcStart(double start)
{
    eofSetup->setStart(start);
}

void SelectDataFiles::setEngCalcDelta(double delta)
{
    eofSetup->setDelta(delta);
}

void SelectDataFiles::setEngCalcEnd(double end)
{
    eofSetup->setEnd(end);
}

void SelectDataFiles::setEngCalcNum(int num)
{
    eofSetup->setNumOfPoints(num);
}

void SelectDataFiles::setEvenInEng(bool f)
{
    eofSetup->EvenInEnergy->setChecked(f);
}

void SelectDataFiles::setEvenInDeg(bool f)
{
    eofSetup->EvenInAngle->setChecked(f);
}

void SelectDataFiles::setDispUnit(int idx)
{
    // Indices at or past the end of the unit list are ignored.
    if (idx < eofSetup->DisplayUnit->count())
        eofSetup->DisplayUnit->setCurrentIndex(idx);
}

void SelectDataFiles::setEngByNameRegExp(const QString& pattern)
{
    // Only the text changes: Factor and the pattern list are not refreshed here, so a factor set
    // through setEngByNameFactor survives.
    eofSetup->Pattern->setText(pattern);
}

void SelectDataFiles::setEngByNameFactor(double factor)
{
    eofSetup->Factor->setText(Eof::fieldText(factor));
}

void SelectDataFiles::setExpTimeMS(double ms, bool ok)
{
    ExpTime->setText(Eof::fieldText(ms));
    // A pink background marks an exposure time given with ok false.
    ExpTime->setStyleSheet(ok ? QStringLiteral("background-color: rgb(255, 255, 255);")
                              : QStringLiteral("background-color: rgb(255, 192, 192);"));
}

void SelectDataFiles::setEngByRef(const QString& fname)
{
    eofSetup->setRefFile(fname);
}

void SelectDataFiles::darkArea(const QRectF& darkArea)
{
    additionalSetup.darkArea(darkArea);
}
