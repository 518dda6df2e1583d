#pragma once
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/io/dxf/dxf_codes.h"

// HATCH and MPOLYGON objects as hatch entities.
namespace kz {

// A pattern defined by a DXF file is kept in the drawing read from it (DxfFilePatterns): it never
// reaches other drawings.

// The hatch of one object's pairs: closed loops (arcs, ellipse arcs and bulges as points, splines
// by their control or fit points), the fill, its scale and angle, and when it carries pattern lines
// other than the library's for its name, their definition at the pattern's own size and direction
// as .pat text in `patternText` (left empty otherwise). Every count the file states is bounded by the pairs
// that follow it, and every step moves forward, so a damaged object cannot hang the reader.
Entity readDxfHatch(const std::vector<DxfPair>& pairs, bool mpolygon, std::string& patternText);

} // namespace kz
