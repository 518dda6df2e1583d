#pragma once
#include <cstdint>

namespace kz {

class Editor;

// Stamp of everything the 3D viewer's scene is drawn from, over the scene rectangle (sx, sy,
// sw, sh) at the painter's device scale: the viewer's view and drag state, the shown object ids,
// the object counts and undo depths, the undo checkpoint count (which moves on when the undo stack
// is full and its depth stays), layer names, colours and switches, the selection (shown in its
// colour when the whole drawing is shown), the geometry of the entities, COGO points and
// alignments that can be shown, and each surface's size, switches, style and source stamp.
// Surface meshes are not hashed vertex by vertex (millions of them, every frame): an edit of
// one in place is seen through its undo checkpoint or its new source stamp.
// A frame whose stamp equals the last one's replays the recorded scene.
uint64_t viewerSceneStamp(const Editor& editor, double sx, double sy, double sw, double sh, double painterScale);

} // namespace kz
