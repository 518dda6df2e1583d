#pragma once
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/hatch/hatch_pattern.h"

namespace kz {

struct Document;

// A hatch filled solid: pattern "SOLID" in any letter case, or no pattern name at all.
bool isSolidHatch(const Entity& hatch);

// The hatch's line families in drawing units, turned by its angle (each `angle` in degrees with
// the hatch's rotation added; originX/originY offsets from the hatch's origin):
//   - none for a solid hatch;
//   - "USER": one family at 0 degrees `userSpacing` apart (1 when not above 0) and, when crossed,
//     a second at 90; the pattern scale does not apply;
//   - any other name: the pattern `lookupPattern` finds (library first, then the drawing's own;
//     ANSI31 when neither knows it), origins, spacings and dashes times the scale (1 when not
//     above 0).
std::vector<PatLine> hatchLines(const Entity& hatch, const Document* doc = nullptr);

// The smallest |deltaY| above 1e-12 among the hatch's families; 1e300 when there is none.
double minPatternSpacing(const Entity& hatch, const Document* doc = nullptr);
double minPatternSpacing(const std::vector<PatLine>& families);

} // namespace kz
