#pragma once
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/io/dxf/dxf_codes.h"

// HATCH and MPOLYGON objects as hatch entities.
namespace kz {

// A pattern defined by a DXF file is kept in the drawing read from it (kDxfPatternKey): it never
// replaces a program pattern of the same name nor reaches other drawings.

// The hatch of one object's pairs: closed loops (arcs, ellipse arcs and bulges as points, splines
// by their control or fit points), the fill, and for a pattern the file defines itself its .pat
// text in `patternText` (left empty otherwise). Every count the file states is bounded by the pairs
// that follow it, and every step moves forward, so a damaged object cannot hang the reader.
Entity readDxfHatch(const std::vector<DxfPair>& pairs, bool mpolygon, std::string& patternText);

} // namespace kz
