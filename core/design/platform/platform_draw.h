#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/sheet_labels.h"
#include "core/geometry/base/vec.h"

// The entity makers every platform drawing is made of: each entity goes on a "VE-" layer named by
// the caller, takes its colour from the layer, is sized from the platform's one text height h and
// is appended to the drawing. Colours, line types and widths are left to the drawing style.
namespace kz {

struct Document;
struct PlatformSection;

struct PlatformPen {
    Document& doc;
    double h = 1; // the platform's text height
    // Where the labels placed with no free place are noted (placedLabel's room's over()); null: not.
    std::vector<PlacedOver>* labelsOver = nullptr;
};

// Linetype scale of a named linetype: h x (1.6 for "DASHED", else 0.5) / max(LTSCALE, 1e-9).
double platformLinetypeScale(const PlatformPen& pen, const std::string& linetype);

void addPlatformLine(PlatformPen& pen, const std::string& layer, Vec2 a, Vec2 b, const std::string& linetype = "",
                     int32_t lineweight = -1);
// Justification 10 x vertical + horizontal (0 left on the baseline, 1 centred, 21 middle-centre).
void addPlatformText(PlatformPen& pen, const std::string& layer, Vec2 at, const std::string& text, double height,
                     double rotation, int32_t justification);
// The text addPlatformText adds, not added.
Entity platformText(const std::string& layer, Vec2 at, const std::string& text, double height, double rotation,
                    int32_t justification);
// The first of the candidate texts (in order of preference) whose drawn box stands clear of the
// labels the room holds (SheetLabelRoom); where none does, the first, its box taken all the same
// and noted in the room's over(), which the sheet then says: a label a sheet needs (a width, a cut
// height) is never left out.
Entity placedLabel(SheetLabelRoom& room, const std::vector<Entity>& candidates);
void addPlatformPolyline(PlatformPen& pen, const std::string& layer, const std::vector<Vec2>& points, bool closed);
void addPlatformPolyline3d(PlatformPen& pen, const std::string& layer, const std::vector<Vec3>& points, bool closed);
void addSolidFill(PlatformPen& pen, const std::string& layer, const std::vector<Vec2>& loop, double transparency);
// A line on "VE-TALUDE" from top to top + f (toe - top), elevations included.
void addPlatformSlopeTick(PlatformPen& pen, Vec3 top, Vec3 toe, double f);
// The pending points as one dashed open polyline on "VE-PROJ" (2 or more); emptied in every case.
void flushDashedRun(PlatformPen& pen, std::vector<Vec2>& pending);

// The section name bubble on "VE-CORTES": a square or circle of size a and the label 0.8 a high.
void addSectionMarker(PlatformPen& pen, Vec2 centre, const std::string& label, bool square, double a);
// The symbol at end p of a section cut line: heavy stub back along g, a line and arrow along e,
// and the marker beyond it.
void addSectionCutSymbol(PlatformPen& pen, Vec2 p, Vec2 g, Vec2 e, const std::string& label, bool square);
// An arrow from s to t on "VE-TEXTO" with its label beside it, never upside down.
void addLabelledArrow(PlatformPen& pen, Vec2 s, Vec2 t, const std::string& label);

// A section cell of the sheet: axis abscissa X, base ordinate Y, base elevation zb, exaggeration e.
struct SectionCell {
    double X = 0, Y = 0, zb = 0, e = 1;
};
// (X - o, Y + (z - zb) e): offsets grow to the left.
Vec2 sectionSheetPoint(const SectionCell& cell, double o, double z);
// The platform's grade between offsets a > b written along the design line (nothing when a - b <
// 2 h): over the line where it stands clear of the labels the room holds, else under it, else
// further off (placedLabel).
void addSectionGradeLabel(PlatformPen& pen, const PlatformSection& s, const SectionCell& cell, double a, double b,
                          SheetLabelRoom& room);

// One stake-out point: n advanced, a point and its "n  z" label on "VE-LOCACAO", and the line
// "n;north;east;z;description" appended to the stream.
void addStakeoutPoint(PlatformPen& pen, Vec2 p, double z, const std::string& description, int32_t& n,
                      std::string& stream);

} // namespace kz
