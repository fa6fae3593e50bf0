// Construction, teardown, the reference and element rows and the window's small slots.

#include "analyzer.h"

#include "aelemsconds.h"
#include "analyzerlog.h"
#include "elemctrl.h"
#include "elemrowmarks.h"
#include "elemtargets.h"
#include "fvview.h"
#include "lcfreference.h"
#include "textroom.h"
#include "workerthread.h"
#include "xafsview.h"

#include <QButtonGroup>
#include <QMetaType>

void registerAnalyzerMetaTypes()
{
    registerAnalysisMetaTypes();
    // Names the rest of the application uses for them, spelling included.
    qRegisterMetaType<QList<LCFReference*>>("QVector<LCFReferencd*>");
    qRegisterMetaType<QList<ElemCtrl*>>("QVector<ElemCtrl*>");
    qRegisterMetaType<AElemsConds*>("AElemsConds*");
}

Analyzer::Analyzer(QWidget* parent)
    : QFrame(parent)
    , fvView(std::make_unique<FVView>())
    , map1Dialog(std::make_unique<EShiftMapDialog>(QString()))
    , map2Dialog(std::make_unique<EShiftMapDialog>(QString()))
{
    setupUi(this);
    giveTextRoom(this);

    modeGroup = new QButtonGroup(this);
    modeGroup->addButton(Sel2DA);
    modeGroup->addButton(SelProcMaps);
    Sel2DA->setChecked(true);

    spectrumView = std::make_unique<XafsView>();
    spectrumView->setWindowTitle(tr("Analyzing Spectrum"));
    spectrumView->addOtherSpectrum(&lcfFitSpectrum);
    spectrumView->pens.append(QPen(QColor(255, 128, 192), 2));

    displayGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; i++)
        addNewRef();

    setupWorker();
    setupGroups();

    fvEStep = FVeStep->text().toDouble();
    fvElimReg = FVElimReg->text().toDouble();
    fvView->samples = &fvSamples;

    initAnalyzeSpectrum();
    elemMarks = std::make_unique<ElemRowMarks>(&elemRows);
    spectrumView->elemRows = elemMarks.get();
    setupConnections();
    setupCorrelation();
    setupMapProcessing();
}

Analyzer::~Analyzer()
{
    // The worker first: once its thread has ended no answer can arrive, and nothing it was
    // given (the fitted curve, the jump list) is written any more.
    procThread.reset();
    proc = nullptr;
    // The spectrum window reads the reference rows, lcfFitSpectrum and the element rows.
    spectrumView->elemRows = nullptr;
    spectrumView.reset();
}

void Analyzer::setupWorker()
{
    registerAnalyzerMetaTypes();
    proc = new AnalyzeProc(this); // answers come back on this thread, to this window
    procThread = std::make_unique<WorkerThread>(proc, QStringLiteral("AnalyzeProc"));
    contAccess = false;

    connect(this, &Analyzer::analyzeSpectrum0, proc, &AnalyzeProc::analyzeSpectrum0, Qt::QueuedConnection);
    connect(this, &Analyzer::analyzeSpectrumDEdge0, proc, &AnalyzeProc::analyzeSpectrumDEdge0,
        Qt::QueuedConnection);
    connect(this, &Analyzer::analyzeSpectrumElems0, proc, &AnalyzeProc::analyzeSpectrumElems0,
        Qt::QueuedConnection);
    connect(this, &Analyzer::analyzeSpectrumRA, proc, &AnalyzeProc::analyzeSpectrumRA, Qt::QueuedConnection);
    connect(this, &Analyzer::analyzeSpectrumFV, proc, &AnalyzeProc::analyzeSpectrumFV, Qt::QueuedConnection);
    connect(AsOldLCF, &QCheckBox::toggled, proc, &AnalyzeProc::setLcfOld, Qt::QueuedConnection);

    // The worker emits its answers on this thread.
    connect(proc, &AnalyzeProc::finished, this, &Analyzer::analyze2DFinished);
    connect(proc, &AnalyzeProc::finishedAElems, this, &Analyzer::analyze2DElemsFinished);
    connect(proc, &AnalyzeProc::finishedAFV, this, &Analyzer::analyze2DFVFinished);
    connect(proc, &AnalyzeProc::newZ, this, &Analyzer::noticedNewZ);
    connect(proc, &AnalyzeProc::newDEdge, this, &Analyzer::noticedNewDEdge);
}

// The exclusive groups; the reference rows' Show buttons are in displayGroup already.
void Analyzer::setupGroups()
{
    const int n = int(lcfRefs.size());
    int id = n;
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*> {
             ShowDEdge, ShowZ, ShowResElemsA, ShowDMuT, ShowRest, ShowRatio, SelSumUp })
        displayGroup->addButton(b, id++);
    ShowDEdge->setChecked(true);

    imageTypeGroup = new QButtonGroup(this);
    imageTypeGroup->addButton(SelRatio);
    imageTypeGroup->addButton(SelDMut);
    // The form's radio buttons share one parent, so setupUi left only its last checked one on.
    SelDMut->setChecked(true);

    dEdgeModeGroup = new QButtonGroup(this);
    dEdgeModeGroup->addButton(DEdgeMidPoint);
    dEdgeModeGroup->addButton(DEdgeCompWith);
    DEdgeMidPoint->setChecked(true);
    DEdgeCWSelectBox->setEnabled(true);

    cwTargetGroup = new QButtonGroup(this);
    cwTargetGroup->addButton(DEdgeCWFile);
    cwTargetGroup->addButton(DEdgeCWStep);
    DEdgeCWFile->setChecked(true);

    elemDispGroup = new QButtonGroup(this);
    for (QAbstractButton* b :
        std::initializer_list<QAbstractButton*> { ShowElemsDMut0, ShowElemsDMutN, ShowElemsCorr,
            ShowElemsCorrTh, ShowElemsMutPlus, ShowElemsMutMinus, ShowElemsDE, ShowElemsROI, ShowElemsNROI })
        elemDispGroup->addButton(b);
    ShowElemsDMut0->setChecked(true);

    mapShowGroup = new QButtonGroup(this);
    mapShowGroup->addButton(ShowMap1);
    mapShowGroup->addButton(ShowMap2);
    mapShowGroup->addButton(ShowProcessedMap);
    ShowProcessedMap->setChecked(true);

    procTypeGroup = new QButtonGroup(this);
    procTypeGroup->addButton(ProcTypeSub);
    procTypeGroup->addButton(ProcTypeDiv);
    procTypeGroup->addButton(ProcTypeMask);
    ProcTypeSub->setChecked(true);
}

void Analyzer::setupConnections()
{
    connect(displayGroup, &QButtonGroup::idClicked, this, &Analyzer::selectedNewRef);
    connect(elemDispGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);
    connect(mapShowGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);
    connect(SelRatio, &QRadioButton::toggled, this, &Analyzer::colorScaleChanged);
    connect(DEdgeCompWith, &QRadioButton::toggled, this, &Analyzer::toggledDEdgeCompWith);
    connect(DEdgeCWFile, &QRadioButton::toggled, this, &Analyzer::toggledCWFile);

    connect(AddRef, &QPushButton::clicked, this, &Analyzer::addNewRef);
    connect(ShowView, &QPushButton::clicked, this, &Analyzer::showXv);
    connect(showFVMap_, &QPushButton::clicked, fvView.get(), &QWidget::show);
    connect(AskAnalyze, &QPushButton::clicked, this, &Analyzer::askAnalyze);
    connect(AskSumUp, &QPushButton::clicked, this, &Analyzer::askSumUp);
    connect(FVeStep, &QLineEdit::editingFinished, this, &Analyzer::setFVEStep);
    connect(FVElimReg, &QLineEdit::editingFinished, this, &Analyzer::setFVElimReg);
    connect(FixedScale, &QCheckBox::toggled, this, &Analyzer::colorScaleChanged);
    connect(UseUpperLimit, &QCheckBox::toggled, this, &Analyzer::colorScaleChanged);
    for (QLineEdit* e : { DMutScaleMax, DMutScaleMin, RatioScaleMax, RatioScaleMin, UpperLimitV })
        connect(e, &QLineEdit::editingFinished, this, &Analyzer::colorScaleChanged);
    connect(DEdgeCWFileSelect, &XafsFileSelect::newFile, this, &Analyzer::selectedNewDEdgeCWFile);
    connect(AElemNames, &QLineEdit::editingFinished, this, &Analyzer::newElems);
}

void Analyzer::addNewRef()
{
    auto* row = new LCFReference;
    lcfRefs.append(row);
    const int n = int(lcfRefs.size());
    row->XFS->Select->setText(tr("Select Ref%1").arg(n));
    row->XFS->setUse(n < 3);
    row->use = n < 3;

    RefBaseLayout->addWidget(row, n - 1, 0);
    resize(width(), height() + 22);

    fdGroup.addDialog(row->XFS->fileDialog.get());
    // A row added after construction shares its id with a fixed display button (the fifth
    // row's and ShowDEdge's are both 4); currentResMap goes by the checked button.
    displayGroup->addButton(row->Show, n - 1);
    spectrumView->addOtherSpectrum(row);

    connect(row, &LCFReference::newFileSelected, spectrumView.get(), &XafsView::update);
    connect(row, &LCFReference::newDeltaE, this, &Analyzer::reAnalyzeSpectrum);
}

void Analyzer::newElems()
{
    // The main window holds the rows' maps for the length of a run: rebuild at its end.
    if (contAccess) {
        elemsRebuildDeferred = true;
        qCDebug(lcAnalyzer) << "element rows rebuilt at the end of the run";
        return;
    }
    rebuildElems();
}

void Analyzer::rebuildElems()
{
    elemsRebuildDeferred = false;

    // Deferred deletion: a view may still be drawing an old row's map in this turn of the loop.
    if (mainTargetGroup)
        mainTargetGroup->deleteLater();
    if (elemShowGroup)
        elemShowGroup->deleteLater();
    mainTargetGroup = new QButtonGroup(this);
    elemShowGroup = new QButtonGroup(this);
    connect(elemShowGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);

    for (ElemCtrl* row : std::as_const(elemRows)) {
        AElemBaseLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    elemRows.clear();

    for (const ElemTarget& t : parseTargetElements(AElemNames->text(), SortByANo->isChecked())) {
        auto* row = new ElemCtrl;
        row->setElem(t.z, t.edge, t.name);
        elemRows.append(row);
    }
    for (int i = 0; i < elemRows.size(); i++) {
        ElemCtrl* row = elemRows[i];
        AElemBaseLayout->addWidget(row, i, 0);
        mainTargetGroup->addButton(row->MainTarget, i);
        elemShowGroup->addButton(row->Show, i);
    }
    if (!elemRows.isEmpty()) {
        elemRows[0]->MainTarget->setChecked(true);
        elemRows[0]->Show->setChecked(true);
    }
    // No view may keep showing a map of a row that is going.
    emit changedSelection();
}

void Analyzer::setTargetElements(const QString& elements)
{
    AElemNames->setText(elements);
    newElems();
}

void Analyzer::setSumUpPanel(QFrame* panel)
{
    if (!panel || panel == SumUpC)
        return;
    panel->setObjectName(QStringLiteral("SumUpC"));
    // replaceWidget hands the panel to the layout's widget, which owns it from now on.
    delete sumUpLayout->replaceWidget(SumUpC, panel);
    delete SumUpC;
    SumUpC = panel;
}

void Analyzer::toggledDEdgeCompWith(bool f)
{
    Q_UNUSED(f);
    // The box stays enabled in both edge-shift modes.
    DEdgeCWSelectBox->setEnabled(true);
}

void Analyzer::toggledCWFile(bool f)
{
    Q_UNUSED(f);
}

void Analyzer::show()
{
    QFrame::show();
    spectrumView->show();
}

void Analyzer::showXv()
{
    spectrumView->show();
}

XafsView* Analyzer::xafsView()
{
    return spectrumView.get();
}

void Analyzer::updateFVMap()
{
    fvView->updateMap();
}

void Analyzer::setProgress(double perCent)
{
    Progress->setText(QString::asprintf("%5.2f", perCent));
}

void Analyzer::setLCFMode(int f)
{
    MLCF->setChecked(f == 1);
}

void Analyzer::setLCFAsOld(bool f)
{
    AsOldLCF->setChecked(f);
}

void Analyzer::setNormalize(bool f)
{
    if (spectrumView)
        spectrumView->setNormalize(f);
}

void Analyzer::setEnergyCorrection(bool f)
{
    if (spectrumView)
        spectrumView->setEnergyCorrection(f);
}
