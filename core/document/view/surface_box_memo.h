#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

// The boxes of what each surface draws (surface_boxes.h), kept with what they were made from, so
// that what places things by itself on every screen frame (a sheet's north arrow, graphic scale
// and coordinate table) pays for a surface's boxes once per change of what the surface shows, not
// once per frame: a pan of the paper goes through the boxes kept, a 2,000,000-triangle terrain
// costing tens of milliseconds to measure again.
namespace kz {

class Editor;
struct Surface;

struct SurfaceBoxMemo {
    struct Entry {
        const Surface* surface = nullptr; // the record they were made for; never dereferenced
        int32_t surfaceId = 0;
        uint64_t inputs = 0; // what they were made from (surfaceBoxInputs)
        double piece = 0;
        Box area; // what they were made over: the area asked then, grown
        std::vector<Box> boxes;
        uint64_t used = 0;
    };
    // What a surface showed when last read, and the drawing's stamp then: while the stamp stays,
    // nothing it shows has changed (Editor::markChanged), and it is not read again.
    struct Checked {
        const Surface* surface = nullptr;
        int32_t surfaceId = 0;
        uint64_t stamp = 0;
        uint64_t inputs = 0;
    };
    std::vector<Entry> entries;
    std::vector<Checked> checked;
    uint64_t uses = 0;
    uint64_t builds = 0; // boxes made anew; the tests and the benchmark read it
};

// Entries kept at most, and the boxes they may hold together (the least recently used go first;
// one is kept whatever its size).
inline constexpr size_t kSurfaceBoxMemoEntries = 8;
inline constexpr size_t kSurfaceBoxMemoBoxes = size_t{4} << 20;

// What a surface's boxes are made from, reduced to 64 bits: its mesh's content when its colours,
// its triangles or its vertices' elevations are shown (the hash the elevation map reads, taken
// from it when it read the surface at this stamp), its grid index, its border with its vertices,
// its contours and their labels, its display switches, whether its layer is on, and what of its
// style and of the drawing's label height the boxes use.
uint64_t surfaceBoxInputs(Editor& editor, const Surface& surface);

// surfaceDrawnBoxes (surface_boxes.h) through the editor's memo: the boxes kept for the surface
// at this piece over an area holding `area`, those meeting it, while the surface shows what they
// were made from; else made anew over `area` grown by a quarter of its size each way (so that the
// area of a view moved a little, or measured again on another device, is held by it) and kept.
// The boxes are those surfaceDrawnBoxes gives of the grown area that meet `area`. For the frames
// of the screen only, which come after every change was told: a command that changes a surface
// and then places something measures the drawing itself, before it tells the change.
void surfaceDrawnBoxes(Editor& editor, const Surface& surface, const Box& area, double piece, std::vector<Box>& out);

} // namespace kz
