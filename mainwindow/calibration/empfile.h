#pragma once
// The energy-shift map file (".emp"): a text header (edge energy, crystal spacing, image
// geometry, calibrated area) and one Bragg-angle shift in degrees per map pixel. The map holds
// energy shifts s in eV; the file holds braggAngle(E0 - s) - braggAngle(E0), so the shifts
// follow the monochromator when the map is applied at another beam time with the same crystal.
//
// Reading is whole or nothing: readEMP gathers every number of a file into an EMPMap and
// checks it before anything is touched; applyEMP then puts it into the map in one go. None of
// these functions needs a window; all run on the caller's thread.

#include "analyzecond.h"
#include "empheader.h"

#include <QDateTime>
#include <QString>

#include <vector>

class Analyzed2DRes;
class QTextStream;

namespace Emp
{

// The first line the writer puts; the reader also takes the short form, as a prefix each.
inline const QString Magic = QStringLiteral("###Plomvexard::PMKT");
inline const QString ShortMagic = QStringLiteral("###PMKT");
inline const QString EndMarker = QStringLiteral("##-----------------");

// The angle shift in degrees that the shift s (eV) makes at the edge energy e0 with the
// lattice spacing d (Angstrom): braggAngle(e0 - s, d) - braggAngle(e0, d), computed without
// the cancellation of two nearly equal angles when both are defined.
double angleShift(double s, double e0, double d);
// Its inverse: e0 - hc / (2 d sin(v + braggAngle(e0, d))), the sum in degrees; stable for small v.
double energyShift(double v, double e0, double d);

// The edge energy the angles are taken at: the panel's when it is positive, else the one of
// the map's source (the file it was read from, or the standard it was calibrated against).
// The caller refuses the file or the save when the result is not finite and positive.
double edgeEnergyInUse(double panelEdge, double sourceEdge);

// Fills a header from the stream's lines and leaves the stream after the end marker (at the
// first data line). A first line without the magic gives the zero header (and "Not a emp
// file."). A label followed by no value counts as absent.
EMPHeader readEMPHeader(QTextStream& in);

// What the main window knows when it reads a file.
struct EMPReadRequest {
    double panelEdgeEnergy = 0; // the panel's edge energy; used when positive
    bool checkSize = false; // the file must match the image size
    int imgW = -1; // image size, -1 x -1 when no image is loaded
    int imgH = -1;
};

// A file read whole: its header, the map's raster and every shift.
struct EMPMap {
    EMPHeader header;
    AnalyzeCond cond; // the calibrated raster the file describes, over header width x height
    double e0 = 0; // the edge energy the angles were converted at
    std::vector<double> shifts; // eV, row-major, header width x height (empty for a size <= 0)
    // With the size check on and no image size known, the file's size becomes the image size.
    bool setsImageSize = false;
};

// Reads header and data from the stream. False, with out.header as far as read (its `valid`
// false) and the failure line logged and put into *error, for: no magic, an incomplete header,
// a size that differs from the images' (checked only when asked), a map larger than an image
// may be, a spacing or edge energy in use that is not finite and positive, and a data section
// that ends early or holds a value that is no finite number or gives no finite shift.
// fname only names the file in the messages.
bool readEMP(QTextStream& in, const QString& fname, const EMPReadRequest& req, EMPMap& out, QString* error);
// The same from the file; "Can not open" with the name when it cannot be opened.
bool loadEMPFile(const QString& fname, const EMPReadRequest& req, EMPMap& out, QString* error);

// Re-creates the map over data.cond and stores every shift, each into its own pixel.
void applyEMP(const EMPMap& data, Analyzed2DRes& map);

// What the writer needs besides the map.
struct EMPWriteInput {
    double e0 = 0; // edge energy the angles are taken at, eV (edgeEnergyInUse)
    double spacing = 0; // crystal lattice spacing, Angstrom
    int xOffset = 0; // offsets of the images the map belongs to
    int yOffset = 0;
    AnalyzeCond cond; // geometry lines; the data rows cover cond.w x cond.h
    QString stdFileName; // the standard's file name, one line whatever it holds
    QDateTime recorded = QDateTime::currentDateTime();
};

// The file name a save goes to: absolute, with the suffix "emp" unless it has a suffix.
QString empFilePath(const QString& fname);
// Writes the whole file into the stream. Pixels outside the map's grid, and a shift that is no
// finite number, are written as the angle 0 (shift 0).
void writeEMP(QTextStream& out, const EMPWriteInput& in, const Analyzed2DRes& map);
// Saves the map to empFilePath(fname) whole or not at all. False, with the reason logged and
// in *error, when e0 or the spacing is not finite and positive (every shift would be lost) or
// the file cannot be written; an existing file then stays as it was.
bool saveEMP(const QString& fname, const EMPWriteInput& in, const Analyzed2DRes& map, QString* error);

} // namespace Emp
