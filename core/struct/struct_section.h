#pragma once
#include <string>
#include <vector>

#include "core/document/records/struct_member.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// The layers of the structure drawings and their colours.
inline constexpr const char* kStructConcreteLayer = "EST-CONCRETO"; // colour 7
inline constexpr const char* kStructSteelLayer = "EST-ARMADURA";    // colour 1
inline constexpr const char* kStructTextLayer = "EST-TEXTO";        // colour 3

// A polyline of the points on the layer; a lineweight of -1 leaves the entity's ByLayer.
void addStructPolyline(Editor& editor, const std::vector<Vec2>& points, const std::string& layer, bool closed,
                       int32_t lineweight);
// A bar as a SOLID hatch of 16 points on its circle, diameter in millimetres, on EST-ARMADURA.
void addStructBar(Editor& editor, Vec2 centre, double diameterMm);
// A text on EST-TEXTO with its insertion point and height (metres).
void addStructText(Editor& editor, Vec2 at, const std::string& text, double height);

// Draws the member, designed from its inputs, in metres with `corner` as the lower-left corner:
// a beam or column cross-section with its stirrup and bars, a footing or slab plan, or a caisson
// elevation, with its texts, as a new group "<kind name> <member name>". No undo step of its own.
void drawStructSection(Editor& editor, const StructMember& member, Vec2 corner);

} // namespace kz
