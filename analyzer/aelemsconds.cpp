/*
 * Sets up the background panel's form, then reads its four text fields into the ElemsBackground of
 * a request, fresh on each call.
 */
#include "aelemsconds.h"

#include "textroom.h"

AElemsConds::AElemsConds(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
}

ElemsBackground AElemsConds::background() const
{
    ElemsBackground bg;
    bg.bgDMut = BGVDMut->text().toDouble();
    bg.bgDE = BGVDE->text().toDouble();
    bg.bgROI = BGVROI->text().toDouble();
    bg.bgNROI = BGVNROI->text().toDouble();
    return bg;
}
