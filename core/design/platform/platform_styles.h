#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The four drawing style presets of the platforms: colours, pens and the terrain line type written
// into the "VE-" layers and the platforms' profile layers. Changing the style rebuilds nothing:
// the drawings take everything from their layers.
namespace kz {

class Editor;
struct Dialog;
struct Document;

struct PlatformStylePreset {
    const char* name;
    // grid, terrain, design, cut, fill, text, frame, section cuts, stations, slopes, platform
    std::array<int32_t, 11> colours;
    int32_t terrainWeight;
    int32_t designWeight;
    const char* terrainLinetype;
};

const std::array<PlatformStylePreset, 4>& platformStylePresets();
// The four names in table order: a choice's position is the preset index.
const std::vector<std::string>& platformStyleNames();

// The preset (clamped to 0..3) into the fourteen plan layers, made when missing, and into every
// layer beginning "PRF-EIXO-PLATO-" or "PRF-" + a platform alignment name + "-", by its ending.
// No undo step, nothing marked: the callers do that.
void applyPlatformStyle(Document& doc, int32_t style);

// One platform's record takes the style, written back whole, and the style is applied; false,
// nothing changed, when the drawing has no record of that id. Marks the drawing changed; takes no
// undo step.
bool setPlatformStyle(Editor& editor, int32_t platformId, int32_t style);

// ESTILOPLATAFORMA's dialog, showing the style of the record whose key sorts last; its OK applies
// the chosen preset to every platform in one undo step.
void openPlatformStyleDialog(Editor& editor);
void applyStyleToAllPlatforms(Editor& editor, const Dialog& dialog);

} // namespace kz
