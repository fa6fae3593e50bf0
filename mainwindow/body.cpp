#include "body.h"

#include "analyzeproc.h"
#include "colortables.h"
#include "elementtables.h"
#include "mainwindowlog.h"

#include <QCloseEvent>

Body::Body(QWidget* parent)
    : QMainWindow(parent)
{
    loadEdgeTable();
    registerMetaTypes();
    setupUi(this);
    setupColorBar();
    initImageState();
    setupCrossViews();
}

Body::~Body()
{
    deleteSubWindows();
}

void Body::finish()
{
    if (finishingEmitted)
        return;
    finishingEmitted = true;
    emit finishing();
}

void Body::closeEvent(QCloseEvent* event)
{
    event->accept();
    finish();
}

void Body::loadEdgeTable()
{
    loadVictoreenTable();
}

// Every type that travels in a queued signal must be known before the first one is sent.
void Body::registerMetaTypes()
{
    registerAnalysisMetaTypes();
}

// From here on every image and map is coloured through the form's bar.
void Body::setupColorBar()
{
    theColorBar = CBar;
    CBarAll->setText(tr("Set All"));
}

void Body::initImageState()
{
    imgW = imgH = -1;
    imgX0 = imgY0 = 0;
    eMapX0 = eMapY0 = 0;
    curX = curY = 0;
}

void Body::setupCrossViews()
{
    HCross->vertical = 0;
    VCross->vertical = 1;
}

void Body::deleteSubWindows()
{
    qDeleteAll(subWindows);
    subWindows.clear();
}
