/*
 * Builds a main window for the window tests after resetting the globals and the configuration,
 * with both file lists giving energies from 8000 in steps of 1.
 */
#include "filelistfixtures.h"

#include "body.h"
#include "configstore.h"
#include "globals.h"
#include "selectdatafiles.h"

void energiesByNumber(SelectDataFiles* list)
{
    list->setEngByCalc(true);
    list->setEvenInEng(true);
    list->setEngCalcStart(8000);
    list->setEngCalcDelta(1);
}

std::unique_ptr<Body> bodyWithNumberedEnergies()
{
    initGlobals();
    theConfig = ConfigStore();
    auto body = std::make_unique<Body>();
    energiesByNumber(body->SelectI1Files);
    energiesByNumber(body->SelectI0Files);
    return body;
}
