#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/base/free_place.h"
#include "core/geometry/base/vec.h"

// What model space draws, as boxes, so that what the program places by itself (tables, legends,
// labels; the north arrow, scale bar and coordinate table of a sheet) keeps off it through
// geometry/base/free_place.h, and what it says it met is what was drawn there: entities, tables,
// points with their labels, alignments and the surfaces shown (their contours, elevation colours,
// triangles, border and labels: surface_boxes.h). The base maps and images are the ground the
// drawing stands on, not taken.
namespace kz {

class Editor;
struct CogoPoint;
struct Document;
struct Entity;
struct PointStyle;

// The label a point's style gives it beside the point, with an em of `em` (pixels on the screen,
// model units for drawnBoxes): the number at the em, 1.3 em a line, then the elevation (with the
// style's decimals) and the description at 0.8 em, one em a line; the block as wide as its widest
// text is drawn (text_metrics.h).
struct PointLabelLines {
    std::string number, elevation, description;
    bool showNumber = false, showElevation = false, showDescription = false;
    double width = 0, height = 0;
};
PointLabelLines pointLabelLines(const CogoPoint& pt, const PointStyle& st, double em);
// How far from its point, each way, no label of a point of the drawing reaches with its texts
// `textFactor` times their height (model units): from the largest text height of its styles and
// the drawing's label height, its longest description and its largest elevation at the most
// decimals of its styles, every character as wide as the widest of the labels' font. What finds
// the points whose labels may meet an area, before each label's own box is measured. The points
// are read again only after a change the drawing was told of (changeStamp), as its point cache.
double pointLabelReach(Document& doc, double textFactor);

enum class DrawnKinds {
    Everything, // what the program places keeps off: every entity, table, COGO point, alignment and surface
    Labels,     // what the screen's point labels keep off among themselves: texts, dimensions, points
};

// The boxes of one entity as it is drawn with its texts `textFactor` times their height (a sheet
// view's annotative sizes; 1 in model space), in model units: a text its rectangle (a turned one
// in pieces along itself), each line of a text of several; a line, polyline, arc or circle its
// pieces at most `piece` long; a hatch the boxes of its loops; a block, a dimension its box; a
// point a square of `piece`. In Labels kinds only texts, dimensions and points give any. A
// `piece` that is not positive gives a line's or a turned text's box whole.
void entityDrawnBoxes(const Entity& e, double textFactor, double piece, DrawnKinds kinds, std::vector<Box>& out);
// The one box round what a label the program is about to place draws (a text of one or several
// lines, a dimension, a point), as drawnBoxes gives it: what a free place is sought for.
Box labelDrawnBox(const Entity& label);

struct DrawnQuery {
    Box area;                                  // model units: what lies wholly outside is passed over
    double piece = 0;                          // as for entityDrawnBoxes
    DrawnKinds kinds = DrawnKinds::Everything; //
    double textFactor = 1;                     //
    std::function<bool(const Entity&)> shows;  // the frame's own choice of entities; empty: all
    bool entities = true;                      // the entities,
    bool points = true;                        // the COGO points,
    bool alignments = true;                    // the alignments (Everything only)
    bool surfaces = true;                      // the surfaces shown (Everything only)
};

// The boxes of what model space draws meeting the query's area: the entities on layers that are
// on (not the "VE-3D-" ones, which only the 3D view shows) that the frame shows, and for
// Everything the whole box of each drawn table among them; every COGO point of a shown group, its
// marker and, when the group shows labels, the label on its right at the drawing's label height
// (the style's own when set) times the text factor; and, for Everything, the alignments' axes
// with the band of their station marks and what every surface shown draws (surfaceDrawnBoxes, in
// pieces of `piece`). Through the editor's spatial index.
std::vector<Box> drawnBoxes(Editor& editor, const DrawnQuery& query);
// The same of a drawing without an editor, walking all of it.
std::vector<Box> drawnBoxes(Document& doc, const DrawnQuery& query);

// What the entities from index `first` on (what a command has just drawn) touch of what was drawn
// before them, each measured by its drawn boxes (entityDrawnBoxes, Everything, pieces at most
// `piece` long): the shown text entities before `first` and how many of them meet one of the new
// boxes; likewise every other shown entity before `first`, every COGO point of a shown group (its
// marker and label), the first `alignmentsBefore` alignments and every surface shown (its
// contours, elevation colours and labels: surfaceDrawnBoxes), as other objects.
struct DrawnTouches {
    size_t texts = 0, textsTouched = 0;
    size_t others = 0, othersTouched = 0;
};
DrawnTouches drawnTouches(Editor& editor, size_t first, size_t alignmentsBefore, double piece);

// What a command says of what it placed in model space over the drawing, no place being free
// (FreePlaces::over): one warning naming each, the first kPlacedOverNamed and how many more, at the middle
// of its box ("\"V3\" (E 500012,30 N 7400100,20)"), so that the user can move it; empty when there
// is none. `things` names what was placed, in the plural ("nomes de vértice").
std::string placedOverText(const std::vector<PlacedOver>& over, const std::string& things);

} // namespace kz
