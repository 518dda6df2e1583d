#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/survey/memorial/memorial_data.h"

namespace kz {

struct Document;

// The descriptive memorial of the vertices (three or more, as memorialVertices gives them) in
// the model of the drawing's memorial settings: 0 urban (m²), 1 rural (ha), 2 SIGEF (geodetic
// coordinates, azimuths, distances, area and perimeter in the local geodetic system). Plane
// coordinates are named in the drawing's own coordinate system (datum, projection, zone, or the
// local plane); geographic coordinates (model 2, or the geographic flag) come from the drawing's
// coordinate system through drawingToGeo, in SIRGAS 2000, and a drawing without georeference
// gets `error` instead. Reads the document only.
MemorialData memorialText(const Document& doc, const std::vector<MemorialVertex>& vertices);

// Appends the pair only when the value is not empty.
void memorialHeaderField(std::vector<std::pair<std::string, std::string>>& fields, const std::string& label,
                         const std::string& value);

// The line printed when a memorial needs geographic coordinates of a drawing without georeference.
extern const char* const kMemorialNoGeoreference;

} // namespace kz
