#pragma once
#include <cstdint>
#include <string>

#include "core/document/model/entity.h"
#include "core/document/model/layer.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct Document;

// Helpers both DXF writers share.

// The entity's layer, "0" for an empty name (DXF has no nameless layer).
const std::string& dxfLayerName(const Entity& e);

// Radians as the degrees DXF angles are given in.
double dxfDegrees(double radians);

// Whether the entity has the vertices its type reads: two for a line, one for a polyline, a
// circle, an arc, a text, a point and an insert.
bool dxfHasVertices(const Entity& e);

// A polyline whose vertices do not all lie at the first one's z (1e-9 apart).
bool dxfIs3dPolyline(const Entity& e);

// A layer's colour as the LAYER record gives it: negative when the layer is off.
int32_t dxfLayerColour(const Layer& l);

// Whether the document defines a block of exactly that name.
bool dxfBlockExists(const Document& doc, const std::string& name);

// drawingExtents, widened to take in (0, 0) and (100, 100) when it is not a valid box.
Box dxfExtents(const Document& doc);

} // namespace kz
