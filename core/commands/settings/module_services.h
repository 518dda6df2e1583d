#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Editor;

// What the setting and file commands hand over to the dialogs, the 3D viewer, the norm checks and
// the imagery of the program.
void openBaseMapDialog(Editor& editor);
// ORTOFOTOS and ORTOFOTO (core/commands/ortho): the manager dialog, and loading a georeferenced
// image into the drawing's orthophotos (errors reported by it).
void openOrthoManager(Editor& editor);
void insertOrthophoto(Editor& editor, const std::string& path);
struct Dialog;
// The manager's OK: visibility, opacity and removal of the first twelve, and the zoom switch.
void applyOrthoManager(Editor& editor, const Dialog& dialog);
void openViewer3d(Editor& editor, const std::vector<int32_t>& ids); // empty: the whole drawing
void openNormsDialog(Editor& editor);
void openUtmDialog(Editor& editor); // the drawing's coordinate system
void openDimStyleDialog(Editor& editor, const std::string& style);
void openPointTypeDialog(Editor& editor);
void openStyleEditor(Editor& editor, const std::string& style, bool isNew);

} // namespace kz
