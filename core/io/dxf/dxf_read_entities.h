#pragma once
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/io/dxf/dxf_codes.h"
#include "core/io/dxf/dxf_read_tin.h"

// DXF entity objects as drawing entities: lines, points, circles, arcs, texts, multiline texts,
// solids, ellipses, splines, lightweight and old-style polylines, hatches, and 3D faces and
// polyface meshes as TIN triangles.
namespace kz {

// What one entity object gives.
struct DxfEntityResult {
    std::vector<Entity> entities;   // drawing entities, properties applied
    std::vector<DxfTriangle> faces; // TIN triangles (ENTITIES section only)
    std::string faceLayer;
    bool mesh = false;       // the faces are one polyface mesh (its own surface)
    std::string patternText; // .pat text of a hatch pattern the file defines
    // The object is of a type the drawing holds: giving neither entities nor faces it had no
    // geometry (an LWPOLYLINE of fewer than two vertices, a multiline text of no characters);
    // an object of any other type was left out for having no equivalent.
    bool known = false;
};

// Maps the reader's current object. A POLYLINE reads its VERTEX objects and the closing SEQEND
// from the reader; any other object after the vertices is left to the caller. `inBlocks`: the
// object belongs to a block definition (3D faces are then drawn as polylines, meshes skipped).
void mapDxfEntity(DxfObjectReader& reader, bool inBlocks, DxfEntityResult& out);

} // namespace kz
