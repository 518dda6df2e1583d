#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"
#include "core/io/dxf/dxf_codes.h"
#include "core/io/dxf/dxf_read_props.h"

// Block definitions, inserts and dimensions of a DXF file, and inserts whose attributes describe
// surveyed points, which become COGO points.
namespace kz {

struct Document;

// A block as the file defines it, in block coordinates. A nested INSERT or DIMENSION is kept in
// the list as an insert entity (type 8: text = block name, height = X scale, angle1 = Y scale).
struct DxfBlock {
    Vec3 base;
    std::vector<Entity> entities;
};

// One INSERT or DIMENSION with its attributes.
struct DxfInsert {
    std::string block;
    std::string layer = "0";
    Vec3 position;
    double scaleX = 1.0, scaleY = 1.0;
    double rotation = 0; // radians
    int32_t color = 256;
    std::vector<std::pair<std::string, std::string>> attributes; // (tag, value)
    std::vector<Entity> attributeTexts;                          // the visible ones as texts
};

// Reads the reader's current INSERT or DIMENSION and, when attributes follow, its ATTRIB objects
// and the closing SEQEND; another object ends the attributes and is left to the caller.
DxfInsert readDxfInsert(DxfObjectReader& reader);

// The insert as an insert entity of the drawing, or the placeholder a block keeps for it.
Entity dxfInsertEntity(const DxfInsert& ins);

// Settles the top-level inserts in file order: COGO points, block definitions with insert
// entities, exploded anonymous or undefined blocks, and attribute texts.
void settleDxfInserts(Document& doc, const std::map<std::string, DxfBlock>& blocks,
                      const std::vector<DxfInsert>& inserts, DxfCounts& counts);

// Whether the attributes describe a surveyed point: an elevation tag whose value is a number,
// given under an unambiguous elevation tag (Z, COTA, ELEV, ELEVATION, ELEVACAO, ALTITUDE) or next
// to a number or description tag. A title block's NAME or a door's H alone is no point.
bool dxfAttributesArePoint(const std::vector<std::pair<std::string, std::string>>& attributes);

} // namespace kz
