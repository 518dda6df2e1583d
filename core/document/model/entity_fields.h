#pragma once
#include <string>

#include "core/document/model/entity.h"

namespace kz {

// Named readers and writers for the Entity fields that carry a different quantity per type. Code
// that means "the insert's Y scale" says so here instead of reading angle1 and knowing the rule.

// ---- block insert: text block name, height X scale, angle1 Y scale (0 = same as X) ----
inline const std::string& insertBlockName(const Entity& e) { return e.text; }
inline double insertScaleX(const Entity& e) { return e.height; }
inline double insertScaleY(const Entity& e) { return e.angle1 == 0 ? e.height : e.angle1; }
inline double insertRotation(const Entity& e) { return e.rotation; }
inline void setInsertScales(Entity& e, double x, double y) {
    e.height = x;
    e.angle1 = y;
}

// ---- hatch: text pattern, height scale, rotation angle, radius transparency, angle1 and angle2
// the "USER" pattern's spacing and crossing, style 1 a multi-polygon ----
inline const std::string& hatchPattern(const Entity& e) { return e.text; }
inline double hatchScale(const Entity& e) { return e.height; }
inline double hatchAngle(const Entity& e) { return e.rotation; }
inline double hatchTransparency(const Entity& e) { return e.radius; } // percent, 0..90
inline void setHatchTransparency(Entity& e, double percent) { e.radius = percent; }
inline double hatchUserSpacing(const Entity& e) { return e.angle1; }
inline bool hatchUserCrossed(const Entity& e) { return e.angle2 > 0.5; }
inline bool hatchIsMultiPolygon(const Entity& e) { return e.style == 1; }

// ---- text: height, rotation angle, style justification (10 x vertical + horizontal) ----
inline int32_t textJustification(const Entity& e) { return e.style; }

// ---- dimension: style kind, rotation of a rotated linear one, radius and angles of the measured
// circle or arc ----
inline int32_t dimensionKind(const Entity& e) { return e.style; }
inline double dimensionRotation(const Entity& e) { return e.rotation; }

// ---- arc: angle1 start, angle2 end (counter-clockwise from start) ----
inline double arcStart(const Entity& e) { return e.angle1; }
inline double arcEnd(const Entity& e) { return e.angle2; }

} // namespace kz
