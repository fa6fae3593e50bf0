/*
 * Holds one element row: setElem and setName keep its fields and seven map names in step, setStd
 * and newStdRatio keep stdRatio equal to the number StdRatio shows, and condInput gathers the
 * fields into an element request. The constructor builds the widgets before connecting StdRatio to
 * newStdRatio.
 */
#include "elemctrl.h"

#include "elementtables.h"
#include "fieldtext.h"
#include "textroom.h"

namespace
{

constexpr int RoiTextChars = 5;

// Indexed by ElemMap; a map carries its suffix alone until setName puts the row name in front.
const char* const MapSuffixes[ElemMapCount] = { "Elem Ctrl 0", "Elem Ctrl N", "Elem Ctrl MP", "Elem Ctrl MM",
    "Elem Ctrl DE", "Elem Ctrl ROI", "Elem Ctrl NROI" };

Analyzed2DRes mapNamed(int i)
{
    return Analyzed2DRes(QLatin1String(MapSuffixes[i]));
}

} // namespace

QString shortRoiText(double v)
{
    return fieldText(v).left(RoiTextChars);
}

QString edgeEnergyText(int z, int edge)
{
    // Edges run 0 K to 3 LIII; an element or edge outside these gives "0".
    if (z < 0 || z >= EdgeTableRows || edge < 0 || edge > 3)
        return QStringLiteral("0");
    return fieldText(EdgeTable[z].edge[edge] * 1000);
}

ElemCtrl::ElemCtrl(QWidget* parent)
    : QFrame(parent)
    , maps { { mapNamed(0), mapNamed(1), mapNamed(2), mapNamed(3), mapNamed(4), mapNamed(5), mapNamed(6) } }
{
    setupUi(this);
    giveTextRoom(this);
    connect(StdRatio, &QLineEdit::editingFinished, this, &ElemCtrl::newStdRatio);
}

ElemCtrl::~ElemCtrl() = default;

void ElemCtrl::setElem(int z, int edge, const QString& name)
{
    this->z = z;
    this->edge = edge;
    setName(name);
    No->setText(QString::number(z));
    Eng->setText(edgeEnergyText(z, edge));
}

void ElemCtrl::setName(const QString& name)
{
    Name->setText(name);
    for (int i = 0; i < ElemMapCount; i++)
        maps[i].name = QStringLiteral("%1 %2").arg(name, QLatin1String(MapSuffixes[i]));
}

void ElemCtrl::setStd()
{
    // setText runs no editingFinished, so stdRatio is assigned here as well.
    StdRatio->setText(fieldText(ratio));
    stdRatio = ratio;
}

void ElemCtrl::newStdRatio()
{
    // A text that is not a number reads as 0; rewriting the field shows the value stored.
    const double v = StdRatio->text().toDouble();
    StdRatio->setText(fieldText(v));
    stdRatio = v;
}

void ElemCtrl::setROI(double v)
{
    ROI->setText(shortRoiText(v));
}

void ElemCtrl::setNROI(double v)
{
    NROI->setText(shortRoiText(v));
}

ElemCondInput ElemCtrl::condInput() const
{
    ElemCondInput in;
    in.e0 = Eng->text().toDouble();
    in.dE = PrePostDE->text().toDouble();
    in.thDMut = ThDMut->text().toDouble();
    in.roiFrom = ROIs->text().toDouble();
    in.roiTo = ROIe->text().toDouble();
    in.noNeg = NoNeg->isChecked();
    return in;
}
