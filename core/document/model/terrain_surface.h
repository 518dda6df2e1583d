#pragma once
#include <cstdint>
#include <string_view>

namespace kz {

struct Document;

// A surface name that marks a surface derived from a design rather than measured terrain:
// "COR-", "NIV-", "TALUDE-" or "VOL-" at its start, the name "PLATO", or a '+' in it.
bool isDerivedSurfaceName(std::string_view name);

// Index of the drawing's terrain surface, the one rule of every module that compares a design
// with the ground (profiles, sections, volumes, the norm checks): the first surface whose name
// marks no derived surface and that has at least one triangle; -1 when there is none. A design
// surface is never taken as the terrain. What a drawing reads of it its queries note; the choice
// itself is noted as the settings record kTerrainRecord (read_log.h), so that a rename that
// leaves it the terrain leaves the drawing current and one that makes another surface the
// terrain does not.
int terrainSurfaceIndex(const Document& doc);
// The id terrainSurfaceIndex answers with, noting nothing; 0 when there is none.
int32_t terrainSurfaceId(const Document& doc);

} // namespace kz
