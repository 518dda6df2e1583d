#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/lots/georef_fit.h"

// GEOREF: the selection or the whole drawing moved by a transform fitted to control-point pairs,
// picked or typed, or read from a pair file, with the residual report and an optional table.
namespace kz {

class Editor;
struct Entity;

// The pairs of a pair-file text appended: plain lines "x_origem y_origem x_destino y_destino"
// (blanks, tabs, ";" or "," between them; a "," is a decimal comma only between two digits on a
// line without "." that has other separators too), or a QGIS .points file after its "mapX"
// header (destination first; a fifth number 0 leaves the pair out). Words are ignored. False with
// "name:line: what" for a line with 1 to 3 numbers, a token a number reader would take for a
// number that is none ("número inválido": "nan", "1..1"), a last line the end of the file cut
// (kz::WholeLines), or "name: nenhum par..." without any pair.
bool readControlPointText(std::string_view text, const std::string& name, std::vector<Vec2>& origins,
                          std::vector<Vec2>& destinations, std::string& error);
bool readControlPointFile(const std::string& path, std::vector<Vec2>& origins, std::vector<Vec2>& destinations,
                          std::string& error);

// Moves the objects whose id is in ids (all, sheet views too, when null) by the fit: vertices,
// hatch loops and origins; circle, arc, text and insert sizes by the local scale and their angles
// by the local rotation at their first vertex; COGO points; surfaces and alignments rebuilt.
void applyGeoref(Editor& editor, const GeorefFit& fit, const std::set<int32_t>* ids);
void applyFitToEntity(const GeorefFit& fit, Entity& e);

} // namespace kz
