#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/entity_list.h"
#include "core/geometry/tin/surface.h"

namespace kz {

class Editor;

// Snapshots the undo stack holds at most.
inline constexpr size_t kUndoMaxSnapshots = 50;
// Surface blocks are looked for among this many newest snapshots of each stack.
inline constexpr size_t kUndoSurfaceSearchDepth = 3;
// COGO points per shared chunk of a snapshot.
inline constexpr size_t kUndoPointChunkSize = 4096;
// Drawing properties of at least this many bytes (a drawn table's definition, say) are held
// apart and shared between snapshots while they do not change.
inline constexpr size_t kUndoSharedPropertyBytes = 4096;

// One undo or redo step: the document without its entities, its COGO points, its large
// properties' values and its surfaces' heavy data, plus the entities in shared chunks of 256,
// the points in shared chunks of kUndoPointChunkSize, each large property's value shared and
// one shared heavy block per surface. A drawing of a million points under tables of as many rows
// then records an edit of one point in what the edit changed, not in a copy of everything.
// Moved, never copied.
struct UndoSnapshot {
    Document document;
    std::vector<std::shared_ptr<SurfHeavy>> surfaceHeavy;           // one per surface of document
    std::vector<std::shared_ptr<const EntityBlock>> entityChunks; // 256 entities each, the last the rest
    std::vector<std::shared_ptr<std::vector<CogoPoint>>> pointChunks; // appended to document.points
    // Key ascending: the values of the properties that document holds empty under these keys.
    std::vector<std::pair<std::string, std::shared_ptr<std::string>>> largeProperties;
    uint64_t estimatedBytes = 0; // memory this snapshot added
    uint64_t serial = 0;         // Editor::revision that pushUndo took it at; 0 for undo's and redo's own
    bool asSaved = false;        // holds the drawing as it was last saved or opened

    UndoSnapshot() = default;
    explicit UndoSnapshot(Document&& d) : document(std::move(d)) {}
    UndoSnapshot(UndoSnapshot&&) = default;
    UndoSnapshot& operator=(UndoSnapshot&&) = default;
    UndoSnapshot(const UndoSnapshot&) = delete;
    UndoSnapshot& operator=(const UndoSnapshot&) = delete;
};

// A snapshot of the editor's document that shares every chunk (of entities or of points) equal
// to the one at the same index of the newest snapshot of undoStack (else of redoStack), every
// large property's value equal to the same key's there, and every surface block equal to one of
// the three newest snapshots of either stack. Chunks that the entity list knows
// unchanged since its previous snapshot are shared without being compared; the list then
// records the blocks of this one. The other chunks of entities are copied, or with
// lendEntities lent by the live list (EntityList::lendChunk: only where nothing holds a
// reference taken for writing into the list, as on a drawing just put in place). The drawing is
// left as it was, also when the copy runs out of memory. The snapshot is asSaved when the
// editor's drawing is not modified.
UndoSnapshot makeUndoSnapshot(Editor& editor, const std::vector<UndoSnapshot>& undoStack,
                              const std::vector<UndoSnapshot>& redoStack, bool lendEntities = false);
// The same of a drawing that is not shown (a tab's), modified or not.
UndoSnapshot makeUndoSnapshot(Document& doc, bool modified, const std::vector<UndoSnapshot>& undoStack,
                              const std::vector<UndoSnapshot>& redoStack, bool lendEntities = false);

// The blocks of a snapshot of the live drawing that restoreSnapshotOver compares with the
// target's, by identity only.
struct HeldBlocks {
    std::vector<std::shared_ptr<SurfHeavy>> surfaceHeavy;
    std::vector<std::shared_ptr<const EntityBlock>> entityChunks;
    std::vector<std::shared_ptr<std::vector<CogoPoint>>> pointChunks;
    std::vector<std::pair<std::string, std::shared_ptr<std::string>>> largeProperties; // key ascending
};

// The parts of doc that `target` holds the same (chunks of entities and of points, large
// properties, surface blocks), shared with it, every other one left null: all restoreSnapshotOver
// needs to put the target back over doc. It copies nothing of the drawing (only its lists of
// blocks are made), so that a change that ran out of memory half way can be taken back where a
// full snapshot of the drawing it left would not fit.
HeldBlocks partsHeldAsIn(const Document& doc, const UndoSnapshot& target);

// A complete document equal to the one recorded, sharing nothing with the snapshot.
Document restoreSnapshot(const UndoSnapshot& snapshot);

// Makes the live document the one `target` recorded, where `current` is a snapshot of the live
// document taken just before (makeUndoSnapshot): the chunks of entities and points, the large
// properties and the surface blocks the two snapshots share are kept as the live document holds
// them, and only the others are copied from the target; the rest of the document is the
// target's, the live file path and recovery number kept. The live entity list keeps its change
// tracking, its marks on the chunks written, so that the spatial index and the next checkpoint
// look at those alone; an undo among millions of entities then costs what it changes. Everything
// that can fail (memory) happens before the live document changes.
void restoreSnapshotOver(Document& live, const UndoSnapshot& current, const UndoSnapshot& target);
// The same, with the live drawing's blocks the target holds (partsHeldAsIn) for `current`, of a
// target about to be dropped: its document is taken rather than copied (given back when the
// restore fails), so that taking back a change that appended to the drawing needs memory only for
// the lists of blocks and the chunks the change wrote over.
void restoreSnapshotOver(Document& live, const HeldBlocks& current, UndoSnapshot&& target);

void pushSnapshot(std::vector<UndoSnapshot>& stack, UndoSnapshot&& snapshot);

// True when the two snapshots hold the same drawing: each block of entities, points and surface
// data the same block or holding the same items (entitiesEqual, cogoPointsEqual), each large
// property the same value, and the rest of the document the same native text with every real
// exact (kzdExactText). A surface block that is not shared counts as different.
bool snapshotsHoldTheSameDrawing(const UndoSnapshot& a, const UndoSnapshot& b);

// Every member compared, numbers bit for bit (-0 is not 0, a NaN is the same NaN), texts by
// content, vertex and loop lists by length and bytes: a shared chunk gives back the very values.
bool entitiesEqual(const Entity& a, const Entity& b);

// Every member compared, the coordinates bit for bit: a shared chunk gives back the very values.
bool cogoPointsEqual(const CogoPoint& a, const CogoPoint& b);

// True when the block holds the surface's current heavy data (the data that follows from it,
// such as contour boxes and grid cell lists, is not compared).
bool snapshotPartsEqual(const Surface& surface, const SurfHeavy& block);

// Reserved bytes of a heavy block.
uint64_t snapshotBytes(const SurfHeavy& block);

// Estimated heap and record bytes of one entity, its texts, vertices and hatch loops included.
uint64_t entityBytes(const Entity& e);

// Estimated bytes of a document copy without its model entities and without its surfaces'
// heavy data: tables, styles, points, blocks, sheets, alignments, surface definitions,
// corridors and the other records.
uint64_t documentRestBytes(const Document& d);

} // namespace kz
