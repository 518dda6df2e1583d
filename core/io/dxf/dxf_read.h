#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/document/records/sheet_view.h"

// Reading an ASCII DXF file of any version into a drawing: header variables, linetypes and
// layers, model-space entities, block definitions and inserts, COGO points from attribute blocks,
// hatches, and 3D faces and polyface meshes as TIN surfaces (one per layer of faces and one per
// mesh, in the order the file first names them: the terrain a file gives first stays first).
// The file is streamed group by group and staged apart from the drawing; the drawing changes
// only once the whole file has been read, so a file refused half-way (binary, damaged) leaves it
// exactly as it was. Nothing is removed
// from the drawing: reading into a fresh document opens a file, into the current one imports it.
// Objects drawn in a tilted coordinate system (any extrusion direction) are carried into the
// world and flattened to the plan; objects marked invisible are left out, since the drawing has
// no hidden objects.
//
// What the drawing receives besides its content:
//   - Document::importedPointCount (when not 0), skippedPaperObjects, discardedInvalidObjects,
//     skippedInvisibleObjects, skippedOutsideObjects (objects outside every section) and
//     importedSurfaceCount: the counters of this read;
//   - the drawing's own hatch patterns (setDrawingPattern): each definition of pattern lines the
//     file's hatches carry, so that every hatch is drawn with its own lines (DxfFilePatterns).
namespace kz {

struct Document;

// mode 0: model space (paper-space objects counted and left out); 1: paper space only, as a sheet
// template (paper-space viewports become views, appended to `views` when given, their x and y
// the view's left and top edge in paper units, y up); any other value: both spaces.
// `counters`, when given, receives in its first element the number of entities added.
// False with `error` ("nao foi possivel abrir <path>", or "<path>:<line>: <what>") when the file
// cannot be opened or is not ASCII DXF; the drawing is then untouched. The COGO points record
// the file that drew them (point_source.h): pointsFrom (the drawing a DXF was converted from),
// else the path.
bool readDXF(Document& doc, const std::string& path, std::string& error, int* counters, int mode,
             std::vector<SheetView>* views, const std::string& pointsFrom = {});

// The same on bytes in memory; `name` stands for the file name in messages and in the points'
// records.
bool readDXFBytes(Document& doc, std::string_view bytes, const std::string& name, std::string& error, int* counters,
                  int mode, std::vector<SheetView>* views);

} // namespace kz
