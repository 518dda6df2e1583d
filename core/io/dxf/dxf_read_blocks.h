#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/block_graph.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"
#include "core/io/dxf/dxf_codes.h"
#include "core/io/dxf/dxf_read_ocs.h"
#include "core/io/dxf/dxf_read_props.h"

// Block definitions, inserts and dimensions of a DXF file, and inserts whose attributes describe
// surveyed points, which become COGO points.
namespace kz {

struct Document;

// One INSERT or DIMENSION with its attributes. The position is a world point; an insert drawn
// in a tilted system keeps that system, which carries the block's own axes into the world.
struct DxfInsert {
    std::string type = "INSERT"; // or "DIMENSION"
    std::string block;
    std::string layer = "0";
    Vec3 position;
    double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;
    double rotation = 0; // radians, about the extrusion
    DxfOcs ocs;
    int32_t color = 256;
    std::vector<std::pair<std::string, std::string>> attributes; // (tag, value)
    std::vector<Entity> attributeTexts;                          // the visible ones as texts
};

// A block as the file defines it, in block coordinates. A nested INSERT or DIMENSION is kept in
// the list as an insert entity (type 8: text = block name, height = X scale, angle1 = Y scale);
// one in a tilted system is also kept whole, by its place in the list, since an insert entity
// cannot hold the tilt, and a DIMENSION's place is kept so that a missing block is said by its
// kind.
struct DxfBlock {
    Vec3 base;
    std::vector<Entity> entities;
    std::map<size_t, DxfInsert> tiltedInserts;
    std::set<size_t> dimensions;
};

// The map from the block's coordinates (base point `base`) into the world for an insert in a
// tilted system: the block's axes scaled, turned about the extrusion, then carried by it.
DxfAffine dxfInsertPlacement(const DxfInsert& ins, Vec3 base);

// Reads the reader's current INSERT or DIMENSION and, when attributes follow, its ATTRIB objects
// and the closing SEQEND; another object ends the attributes and is left to the caller.
DxfInsert readDxfInsert(DxfObjectReader& reader);

// The insert as an insert entity of the drawing, or the placeholder a block keeps for it.
Entity dxfInsertEntity(const DxfInsert& ins);

// Removes from the staged blocks every insert that closes a cycle (a block inside itself,
// directly or through others: kz::cyclicInserts), counted in refused.
void breakDxfBlockCycles(std::map<std::string, DxfBlock>& blocks, RefusedInserts& refused);

// Settles the top-level inserts in file order: COGO points, block definitions with insert
// entities (an anonymous block nested in one exploded into it, a nested insert of a block the
// file does not define left out and counted by kind in counts.withoutBlock), exploded anonymous
// or undefined blocks, and attribute texts. An insert past which
// the file's inserts would place more than refused.limit entities (kz::BlockExpansion), when
// exploded now or drawn later alike, is refused and counted. The blocks must be free of cycles.
// The COGO points record `file` as the file that drew them, each under the name its number tag
// gave it (point_source.h); none when file is empty.
void settleDxfInserts(Document& doc, const std::map<std::string, DxfBlock>& blocks,
                      const std::vector<DxfInsert>& inserts, DxfCounts& counts, RefusedInserts& refused,
                      const std::string& file);

// Whether the attributes describe a surveyed point: an elevation tag whose value is a number,
// given under an unambiguous elevation tag (Z, COTA, ELEV, ELEVATION, ELEVACAO, ALTITUDE) or next
// to a number or description tag. A title block's NAME or a door's H alone is no point.
bool dxfAttributesArePoint(const std::vector<std::pair<std::string, std::string>>& attributes);

} // namespace kz
