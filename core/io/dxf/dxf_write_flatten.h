#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/document/model/entity.h"

namespace kz {

struct Document;

// Most stakes one alignment gives and most points one spiral is drawn with; an interval or a
// length that asks for more is bounded and said in a note.
inline constexpr int64_t kMaxDxfStakes = 100000;
inline constexpr int64_t kMaxDxfSpiralSegments = 10000;

// The survey objects that DXF has no record for (COGO points, surface contours, labels and
// triangles, alignment elements, the drawn grade line and the stakes) as plain entities on
// layers named after their source: COGO points first, then surfaces, then alignments, each in
// document order. Each entity is handed to `sink` as soon as it is made (a large surface is never
// held as a list); the entity passed is reused and valid only during the call. Notes (the bounds
// above, when they applied) are appended to `notes` when given. The document is not changed.
void forEachFlattenedEntity(const Document& doc, const std::function<void(const Entity&)>& sink,
                            std::vector<std::string>* notes = nullptr);

// The same entities as one list.
std::vector<Entity> flattenSurveyObjectsForDxf(const Document& doc, std::vector<std::string>* notes = nullptr);

} // namespace kz
