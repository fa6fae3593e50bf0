#include "filelistfixtures.h"

#include "selectdatafiles.h"

void energiesByNumber(SelectDataFiles* list)
{
    list->setEngByCalc(true);
    list->setEvenInEng(true);
    list->setEngCalcStart(8000);
    list->setEngCalcDelta(1);
}
