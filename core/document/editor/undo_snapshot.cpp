#include "core/document/editor/undo_snapshot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <stdexcept>

#include "core/document/editor/editor.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// The comparison pass over a large drawing is bound by memory bandwidth, which several cores
// share better than one, so it is split over threads.
constexpr size_t kChunksPerThread = 128;        // entity chunks, at least, per thread
constexpr size_t kBytesPiece = size_t(1) << 20; // surface data compared in pieces of 1 MiB
constexpr size_t kPiecesPerThread = 4;

template <class T> bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    const size_t bytes = a.size() * sizeof(T);
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.data());
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.data());
    if (bytes < kPiecesPerThread * 2 * kBytesPiece) return bytes == 0 || std::memcmp(pa, pb, bytes) == 0;
    std::atomic<bool> differ{false};
    splitRanges((bytes + kBytesPiece - 1) / kBytesPiece, kPiecesPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to && !differ.load(std::memory_order_relaxed); ++i) {
            size_t offset = i * kBytesPiece, len = std::min(kBytesPiece, bytes - offset);
            if (std::memcmp(pa + offset, pb + offset, len) != 0) differ.store(true, std::memory_order_relaxed);
        }
    });
    return !differ.load();
}

// Byte equality of lists of doubles, eight bytes at a time.
template <class T> bool sameWords(const std::vector<T>& a, const std::vector<T>& b) {
    static_assert(sizeof(T) % sizeof(uint64_t) == 0);
    if (a.size() != b.size()) return false;
    const size_t words = a.size() * (sizeof(T) / sizeof(uint64_t));
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.data());
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.data());
    uint64_t diff = 0;
    for (size_t i = 0; i < words; ++i) {
        uint64_t x, y;
        std::memcpy(&x, pa + 8 * i, 8);
        std::memcpy(&y, pb + 8 * i, 8);
        diff |= x ^ y;
    }
    return diff == 0;
}

bool sameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n > 32) return std::memcmp(a.data(), b.data(), n) == 0;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The heavy members of every surface and the model entities, moved out of a document for
// as long as it is copied and put back however the copy ends.
class HeavyAside {
public:
    explicit HeavyAside(Document& d) : doc_(d) {
        heavy_.reserve(d.surfaces.size()); // the only step that may throw, before anything moves
        entities_ = std::move(d.entities); // the change tracking moves along and back
        for (Surface& s : d.surfaces) heavy_.push_back(takeHeavy(s));
    }
    ~HeavyAside() {
        doc_.entities = std::move(entities_);
        size_t n = std::min(heavy_.size(), doc_.surfaces.size());
        for (size_t i = 0; i < n; ++i) putHeavy(doc_.surfaces[i], heavy_[i]);
    }
    HeavyAside(const HeavyAside&) = delete;
    HeavyAside& operator=(const HeavyAside&) = delete;

private:
    static SurfHeavy takeHeavy(Surface& s) noexcept { return std::exchange(s.heavy(), SurfHeavy{}); }
    static void putHeavy(Surface& s, SurfHeavy& h) noexcept { s.heavy() = std::move(h); }

    Document& doc_;
    EntityList entities_;
    std::vector<SurfHeavy> heavy_;
};

std::shared_ptr<SurfHeavy> copyHeavy(const Surface& s) { return std::make_shared<SurfHeavy>(s.heavy()); }

bool chunkHolds(const std::vector<Entity>* chunk, const Entity* first, size_t count) {
    if (!chunk || chunk->size() != count) return false;
    const Entity* kept = chunk->data();
    for (size_t k = 0; k < count; ++k) {
        // The vertex lists live apart from the records; asking for them a few entities ahead
        // hides most of the memory latency of this pass.
        if (k + 4 < count) {
            __builtin_prefetch(kept[k + 4].vertices.data());
            __builtin_prefetch(first[k + 4].vertices.data());
        }
        if (!entitiesEqual(kept[k], first[k])) return false;
    }
    return true;
}

const std::shared_ptr<std::vector<Entity>>* chunkOf(const std::vector<UndoSnapshot>& stack, size_t i) {
    if (stack.empty() || i >= stack.back().entityChunks.size()) return nullptr;
    return &stack.back().entityChunks[i];
}

bool chunkHolds(const std::shared_ptr<std::vector<Entity>>* chunk, const Entity* first, size_t count) {
    return chunk && chunkHolds(chunk->get(), first, count);
}

const std::shared_ptr<SurfHeavy>* findHeavy(const Surface& s, const std::vector<UndoSnapshot>& stack) {
    size_t depth = std::min(stack.size(), kUndoSurfaceSearchDepth);
    for (size_t back = 1; back <= depth; ++back)
        for (const std::shared_ptr<SurfHeavy>& h : stack[stack.size() - back].surfaceHeavy)
            if (h && snapshotPartsEqual(s, *h)) return &h;
    return nullptr;
}

} // namespace

bool entitiesEqual(const Entity& a, const Entity& b) {
    // Cheap fields first; the texts and lists of equal entities are compared inline, since the
    // comparison pass over a large drawing runs once per undo checkpoint.
    if (a.type != b.type || a.id != b.id || a.color != b.color || a.closed != b.closed || a.style != b.style ||
        a.lineweight != b.lineweight || a.group != b.group)
        return false;
    if (!(a.radius == b.radius && a.angle1 == b.angle1 && a.angle2 == b.angle2 && a.height == b.height &&
          a.rotation == b.rotation && a.linetypeScale == b.linetypeScale && a.origin.x == b.origin.x &&
          a.origin.y == b.origin.y))
        return false;
    if (!sameWords(a.vertices, b.vertices)) return false;
    if (!sameText(a.layer, b.layer) || !sameText(a.text, b.text) || !sameText(a.linetype, b.linetype) ||
        !sameText(a.dimStyle, b.dimStyle))
        return false;
    if (a.loops.size() != b.loops.size()) return false;
    for (size_t i = 0; i < a.loops.size(); ++i)
        if (!sameWords(a.loops[i], b.loops[i])) return false;
    return true;
}

bool snapshotPartsEqual(const Surface& s, const SurfHeavy& h) {
    if (!sameBytes(s.vertices, h.vertices) || !sameBytes(s.triangles, h.triangles) ||
        !sameBytes(s.borderEdges, h.borderEdges))
        return false;
    if (s.contours.size() != h.contours.size()) return false;
    for (size_t i = 0; i < s.contours.size(); ++i) {
        const Contour &a = s.contours[i], &b = h.contours[i];
        if (!(a.level == b.level) || a.major != b.major || !sameBytes(a.points, b.points)) return false;
    }
    if (s.contourLabels.size() != h.contourLabels.size()) return false;
    for (size_t i = 0; i < s.contourLabels.size(); ++i) {
        const ContourLabel &a = s.contourLabels[i], &b = h.contourLabels[i];
        if (!(a.x == b.x && a.y == b.y && a.level == b.level && a.angle == b.angle)) return false;
    }
    return s.gridColumns == h.gridColumns && s.gridRows == h.gridRows && s.gridCell == h.gridCell &&
        s.gridOriginX == h.gridOriginX && s.gridOriginY == h.gridOriginY;
}

UndoSnapshot makeUndoSnapshot(Editor& editor, const std::vector<UndoSnapshot>& undoStack,
                              const std::vector<UndoSnapshot>& redoStack) {
    Document& doc = editor.doc;
    std::optional<UndoSnapshot> made;
    {
        HeavyAside aside(doc);
        made.emplace(Document(doc));
    }
    UndoSnapshot& s = *made;
    s.asSaved = !editor.modified;

    const EntityList& entities = doc.entities; // read only: marks no chunk
    const size_t n = entities.size();
    const size_t chunks = (n + kUndoChunkSize - 1) / kUndoChunkSize;
    // Per chunk: 1 shares the undo side's chunk, 2 the redo side's, 0 is copied. A chunk that the
    // list knows unchanged since the last snapshot took the undo side's block is shared at once.
    std::vector<uint8_t> source(chunks, 0);
    std::vector<size_t> compare;
    for (size_t i = 0; i < chunks; ++i) {
        const std::shared_ptr<std::vector<Entity>>* a = chunkOf(undoStack, i);
        if (a && entities.keptIn(i, *a)) source[i] = 1;
        else compare.push_back(i);
    }
    splitRanges(compare.size(), kChunksPerThread, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const size_t i = compare[k];
            const size_t first = i * kUndoChunkSize, count = std::min(kUndoChunkSize, n - first);
            const Entity* live = entities.data() + first;
            if (chunkHolds(chunkOf(undoStack, i), live, count)) source[i] = 1;
            else if (chunkHolds(chunkOf(redoStack, i), live, count)) source[i] = 2;
        }
    });
    s.entityChunks.reserve(chunks);
    // What the list may trust at the next snapshot: every block but those holding an entity that
    // equals nothing, not even itself (a NaN member), which the comparison never shares.
    std::vector<std::weak_ptr<std::vector<Entity>>> recorded(chunks);
    for (size_t i = 0; i < chunks; ++i) {
        const size_t first = i * kUndoChunkSize, count = std::min(kUndoChunkSize, n - first);
        const Entity* live = entities.data() + first;
        bool comparable = true;
        if (source[i] == 1) {
            s.entityChunks.push_back(undoStack.back().entityChunks[i]);
        } else if (source[i] == 2) {
            s.entityChunks.push_back(redoStack.back().entityChunks[i]);
        } else {
            s.entityChunks.push_back(std::make_shared<std::vector<Entity>>(live, live + count));
            for (const Entity& e : *s.entityChunks.back()) {
                s.estimatedBytes += entityBytes(e);
                comparable = comparable && entitiesEqual(e, e);
            }
        }
        if (comparable) recorded[i] = s.entityChunks.back();
    }

    s.surfaceHeavy.reserve(doc.surfaces.size());
    for (const Surface& surf : doc.surfaces) {
        const std::shared_ptr<SurfHeavy>* shared = findHeavy(surf, undoStack);
        if (!shared) shared = findHeavy(surf, redoStack);
        // Equal surfaces of this drawing (a copy, say) share one block from the first snapshot on.
        for (size_t k = 0; !shared && k < s.surfaceHeavy.size(); ++k)
            if (snapshotPartsEqual(surf, *s.surfaceHeavy[k])) shared = &s.surfaceHeavy[k];
        if (shared) {
            s.surfaceHeavy.push_back(*shared);
        } else {
            s.surfaceHeavy.push_back(copyHeavy(surf));
            s.estimatedBytes += snapshotBytes(*s.surfaceHeavy.back());
        }
    }

    // Everything else of the document is copied whole into every snapshot.
    s.estimatedBytes += documentRestBytes(s.document) + 4096;
    doc.entities.recordCheckpoint(std::move(recorded));
    return std::move(s);
}

Document restoreSnapshot(const UndoSnapshot& s) {
    Document d = s.document;
    d.entities.clear();
    size_t total = 0;
    for (const auto& c : s.entityChunks)
        if (c) total += c->size();
    if (total > d.entities.max_size()) throw std::length_error("vector::reserve");
    d.entities.reserve(total);
    for (const auto& c : s.entityChunks)
        if (c) d.entities.insert(d.entities.cend(), c->begin(), c->end());
    size_t n = std::min(s.surfaceHeavy.size(), d.surfaces.size());
    for (size_t j = 0; j < n; ++j) {
        const SurfHeavy* h = s.surfaceHeavy[j].get();
        if (!h) continue;
        d.surfaces[j].heavy() = *h;
    }
    return d;
}

void pushSnapshot(std::vector<UndoSnapshot>& stack, UndoSnapshot&& snapshot) { stack.push_back(std::move(snapshot)); }

} // namespace kz
