#include "core/document/editor/undo_snapshot.h"

#include "core/document/editor/editor_hooks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <stdexcept>

#include "core/document/editor/editor.h"
#include "core/geometry/base/split_ranges.h"
#include "core/io/native/kzd_file.h"

namespace kz {

namespace {

// The comparison pass over a large drawing is bound by memory bandwidth, which several cores
// share better than one, so it is split over threads.
constexpr size_t kChunksPerThread = 128;        // entity chunks, at least, per thread
constexpr size_t kBytesPiece = size_t(1) << 20; // surface data compared in pieces of 1 MiB
constexpr size_t kPiecesPerThread = 4;
constexpr size_t kPointChunksPerThread = 16;                  // point chunks, at least, per thread
constexpr size_t kPropertyBytesForThreads = size_t(16) << 20; // large properties compared on threads from here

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

// Bit equality of two numbers: a shared block gives back the very value, -0 and each NaN too.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

bool isLarge(const std::string& value) { return value.size() >= kUndoSharedPropertyBytes; }

// The heavy members of every surface, the model entities, the COGO points with their lookup
// caches and the values of the large properties, moved out of a document for as long as it is
// copied and put back however the copy ends. The copy holds the large properties' keys with
// empty values and empty point caches, which the next lookup scope builds again.
class HeavyAside {
public:
    explicit HeavyAside(Document& d) : doc_(d) {
        // The only steps that may throw, before anything moves.
        heavy_.reserve(d.surfaces.size());
        size_t large = 0;
        for (const auto& [key, value] : d.meta) large += isLarge(value) ? 1 : 0;
        properties_.reserve(large);
        entities_ = std::move(d.entities); // the change tracking moves along and back
        for (Surface& s : d.surfaces) heavy_.push_back(takeHeavy(s));
        points_ = std::move(d.points);
        groupCache_ = std::move(d.pointGroupCache);
        styleCache_ = std::move(d.pointStyleCache);
        cacheStamp_ = std::exchange(d.pointCacheStamp, 0);
        for (auto& [key, value] : d.meta)
            if (isLarge(value)) properties_.emplace_back(&value, std::exchange(value, std::string()));
    }
    ~HeavyAside() {
        doc_.entities = std::move(entities_);
        size_t n = std::min(heavy_.size(), doc_.surfaces.size());
        for (size_t i = 0; i < n; ++i) putHeavy(doc_.surfaces[i], heavy_[i]);
        doc_.points = std::move(points_);
        doc_.pointGroupCache = std::move(groupCache_);
        doc_.pointStyleCache = std::move(styleCache_);
        doc_.pointCacheStamp = cacheStamp_;
        for (auto& [place, value] : properties_) *place = std::move(value);
    }
    HeavyAside(const HeavyAside&) = delete;
    HeavyAside& operator=(const HeavyAside&) = delete;

private:
    static SurfHeavy takeHeavy(Surface& s) noexcept { return std::exchange(s.heavy(), SurfHeavy{}); }
    static void putHeavy(Surface& s, SurfHeavy& h) noexcept { s.heavy() = std::move(h); }

    Document& doc_;
    EntityList entities_;
    std::vector<SurfHeavy> heavy_;
    std::vector<CogoPoint> points_;
    std::vector<int32_t> groupCache_, styleCache_;
    uint64_t cacheStamp_ = 0;
    std::vector<std::pair<std::string*, std::string>> properties_;
};

std::shared_ptr<SurfHeavy> copyHeavy(const Surface& s) { return std::make_shared<SurfHeavy>(s.heavy()); }

// The block holds the entities of chunk `index` of the list, which start at `first`: by loan
// (nothing reached them for writing since it was lent), else compared one by one.
bool chunkHolds(const EntityBlock* chunk, const EntityList& list, size_t index, const Entity* first, size_t count) {
    if (!chunk || chunk->size() != count) return false;
    if (chunk->lentBy(list, index)) return true;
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

const std::shared_ptr<const EntityBlock>* chunkOf(const std::vector<UndoSnapshot>& stack, size_t i) {
    if (stack.empty() || i >= stack.back().entityChunks.size()) return nullptr;
    return &stack.back().entityChunks[i];
}

bool chunkHolds(const std::shared_ptr<const EntityBlock>* chunk, const EntityList& list, size_t index,
                const Entity* first, size_t count) {
    return chunk && chunkHolds(chunk->get(), list, index, first, count);
}

const std::shared_ptr<SurfHeavy>* findHeavy(const Surface& s, const std::vector<UndoSnapshot>& stack) {
    size_t depth = std::min(stack.size(), kUndoSurfaceSearchDepth);
    for (size_t back = 1; back <= depth; ++back)
        for (const std::shared_ptr<SurfHeavy>& h : stack[stack.size() - back].surfaceHeavy)
            if (h && snapshotPartsEqual(s, *h)) return &h;
    return nullptr;
}

using PointChunk = std::shared_ptr<std::vector<CogoPoint>>;
using LargeProperty = std::pair<std::string, std::shared_ptr<std::string>>;

const PointChunk* pointChunkOf(const std::vector<UndoSnapshot>& stack, size_t i) {
    if (stack.empty() || i >= stack.back().pointChunks.size()) return nullptr;
    return &stack.back().pointChunks[i];
}

bool pointChunkHolds(const PointChunk* chunk, const CogoPoint* first, size_t count) {
    if (!chunk || !*chunk || (*chunk)->size() != count) return false;
    const CogoPoint* kept = (*chunk)->data();
    for (size_t k = 0; k < count; ++k)
        if (!cogoPointsEqual(kept[k], first[k])) return false;
    return true;
}

// The points in chunks, each shared with the newest snapshot of the undo side, else of the redo
// side, when it holds the same points at the same index, else copied; returns the bytes of the
// chunks copied. The chunks are compared and copied side by side: the copy of a freshly imported
// list of millions of points is bound by memory, which one thread alone does not fill.
uint64_t sharePoints(const std::vector<CogoPoint>& points, const std::vector<UndoSnapshot>& undoStack,
                     const std::vector<UndoSnapshot>& redoStack, std::vector<PointChunk>& out) {
    const size_t n = points.size();
    const size_t chunks = (n + kUndoPointChunkSize - 1) / kUndoPointChunkSize;
    out.assign(chunks, nullptr);
    std::vector<uint64_t> copied(chunks, 0);
    splitRanges(chunks, kPointChunksPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const size_t first = i * kUndoPointChunkSize, count = std::min(kUndoPointChunkSize, n - first);
            const CogoPoint* live = points.data() + first;
            if (const PointChunk* a = pointChunkOf(undoStack, i); pointChunkHolds(a, live, count)) {
                out[i] = *a;
            } else if (const PointChunk* b = pointChunkOf(redoStack, i); pointChunkHolds(b, live, count)) {
                out[i] = *b;
            } else {
                out[i] = std::make_shared<std::vector<CogoPoint>>(live, live + count);
                copied[i] = count * sizeof(CogoPoint);
                for (const CogoPoint& p : *out[i]) copied[i] += p.description.capacity();
            }
        }
    });
    uint64_t bytes = 0;
    for (uint64_t b : copied) bytes += b;
    return bytes;
}

const std::shared_ptr<std::string>* propertyOf(const std::vector<UndoSnapshot>& stack, const std::string& key) {
    if (stack.empty()) return nullptr;
    const std::vector<LargeProperty>& kept = stack.back().largeProperties;
    const auto at = std::lower_bound(kept.begin(), kept.end(), key,
                                     [](const LargeProperty& p, const std::string& k) { return p.first < k; });
    return at != kept.end() && at->first == key ? &at->second : nullptr;
}

bool propertyHolds(const std::shared_ptr<std::string>* kept, const std::string& value) {
    return kept && *kept && (*kept)->size() == value.size() &&
        std::memcmp((*kept)->data(), value.data(), value.size()) == 0;
}

// The values of the large properties, in key order, each shared with the same key's of the
// newest snapshot of the undo side, else of the redo side, when equal; returns the bytes copied.
uint64_t shareProperties(const std::map<std::string, std::string>& meta, const std::vector<UndoSnapshot>& undoStack,
                         const std::vector<UndoSnapshot>& redoStack, std::vector<LargeProperty>& out) {
    std::vector<const std::pair<const std::string, std::string>*> large;
    for (const auto& entry : meta)
        if (isLarge(entry.second)) large.push_back(&entry);
    out.assign(large.size(), LargeProperty{});
    // A few megabytes compare faster on this thread than threads start.
    size_t total = 0;
    for (const auto* entry : large) total += entry->second.size();
    splitRanges(large.size(), total < kPropertyBytesForThreads ? large.size() : 1, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const auto& [key, value] = *large[i];
            if (const auto* a = propertyOf(undoStack, key); propertyHolds(a, value)) out[i].second = *a;
            else if (const auto* b = propertyOf(redoStack, key); propertyHolds(b, value)) out[i].second = *b;
        }
    });
    uint64_t bytes = 0;
    for (size_t i = 0; i < large.size(); ++i) {
        out[i].first = large[i]->first;
        if (out[i].second) continue;
        out[i].second = std::make_shared<std::string>(large[i]->second);
        bytes += out[i].second->capacity();
    }
    return bytes;
}

} // namespace

bool cogoPointsEqual(const CogoPoint& a, const CogoPoint& b) {
    return a.number == b.number && a.id == b.id && a.source == b.source && a.record == b.record && a.mark == b.mark &&
        sameBits(a.easting, b.easting) && sameBits(a.northing, b.northing) && sameBits(a.elevation, b.elevation) &&
        sameText(a.description, b.description);
}

bool entitiesEqual(const Entity& a, const Entity& b) {
    // Cheap fields first; the texts and lists of equal entities are compared inline, since the
    // comparison pass over a large drawing runs once per undo checkpoint.
    if (a.type != b.type || a.id != b.id || a.color != b.color || a.closed != b.closed || a.style != b.style ||
        a.lineweight != b.lineweight || a.group != b.group)
        return false;
    if (!(sameBits(a.radius, b.radius) && sameBits(a.angle1, b.angle1) && sameBits(a.angle2, b.angle2) &&
          sameBits(a.height, b.height) && sameBits(a.rotation, b.rotation) &&
          sameBits(a.linetypeScale, b.linetypeScale) && sameBits(a.origin.x, b.origin.x) &&
          sameBits(a.origin.y, b.origin.y)))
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
        if (!sameBits(a.level, b.level) || a.major != b.major || !sameBytes(a.points, b.points)) return false;
    }
    if (s.contourLabels.size() != h.contourLabels.size()) return false;
    for (size_t i = 0; i < s.contourLabels.size(); ++i) {
        const ContourLabel &a = s.contourLabels[i], &b = h.contourLabels[i];
        if (!(sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.level, b.level) && sameBits(a.angle, b.angle)))
            return false;
    }
    return s.gridColumns == h.gridColumns && s.gridRows == h.gridRows && sameBits(s.gridCell, h.gridCell) &&
        sameBits(s.gridOriginX, h.gridOriginX) && sameBits(s.gridOriginY, h.gridOriginY);
}

UndoSnapshot makeUndoSnapshot(Editor& editor, const std::vector<UndoSnapshot>& undoStack,
                              const std::vector<UndoSnapshot>& redoStack, bool lendEntities) {
    // A surface just opened whose border and contours are still being made gets them first:
    // every step holds them.
    editorHooks().finishSurfaceParts(editor);
    return makeUndoSnapshot(editor.doc, editor.modified, undoStack, redoStack, lendEntities);
}

UndoSnapshot makeUndoSnapshot(Document& doc, bool modified, const std::vector<UndoSnapshot>& undoStack,
                              const std::vector<UndoSnapshot>& redoStack, bool lendEntities) {
    std::optional<UndoSnapshot> made;
    {
        HeavyAside aside(doc);
        made.emplace(Document(doc));
    }
    UndoSnapshot& s = *made;
    s.asSaved = !modified;

    const EntityList& entities = doc.entities; // read only: marks no chunk
    const size_t n = entities.size();
    const size_t chunks = (n + kUndoChunkSize - 1) / kUndoChunkSize;
    // Per chunk: 1 shares the undo side's chunk, 2 the redo side's, 0 is copied (or lent). A chunk that the
    // list knows unchanged since the last snapshot took the undo side's block is shared at once.
    std::vector<uint8_t> source(chunks, 0);
    std::vector<size_t> compare;
    for (size_t i = 0; i < chunks; ++i) {
        const std::shared_ptr<const EntityBlock>* a = chunkOf(undoStack, i);
        if (a && entities.keptIn(i, *a)) source[i] = 1;
        else compare.push_back(i);
    }
    splitRanges(compare.size(), kChunksPerThread, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const size_t i = compare[k];
            const size_t first = i * kUndoChunkSize, count = std::min(kUndoChunkSize, n - first);
            const Entity* live = entities.data() + first;
            if (chunkHolds(chunkOf(undoStack, i), entities, i, live, count)) source[i] = 1;
            else if (chunkHolds(chunkOf(redoStack, i), entities, i, live, count)) source[i] = 2;
        }
    });
    s.entityChunks.assign(chunks, nullptr);
    // What the list may trust at the next snapshot: every block of this one.
    std::vector<std::weak_ptr<const EntityBlock>> recorded(chunks);
    std::vector<size_t> copied;
    for (size_t i = 0; i < chunks; ++i) {
        if (source[i] == 1) s.entityChunks[i] = undoStack.back().entityChunks[i];
        else if (source[i] == 2) s.entityChunks[i] = redoStack.back().entityChunks[i];
        else if (lendEntities) s.entityChunks[i] = doc.entities.lendChunk(i);
        else copied.push_back(i);
    }
    // The chunks copied, side by side: the first snapshot of a freshly read drawing of millions
    // of entities copies them all, bound by the memory allocator and bandwidth.
    std::vector<uint64_t> copiedBytes(copied.size(), 0);
    splitRanges(copied.size(), kChunksPerThread, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const size_t i = copied[k];
            const size_t first = i * kUndoChunkSize, count = std::min(kUndoChunkSize, n - first);
            const Entity* live = entities.data() + first;
            s.entityChunks[i] = std::make_shared<EntityBlock>(std::vector<Entity>(live, live + count));
            for (const Entity& e : *s.entityChunks[i]) copiedBytes[k] += entityBytes(e);
        }
    });
    for (uint64_t b : copiedBytes) s.estimatedBytes += b;
    for (size_t i = 0; i < chunks; ++i) recorded[i] = s.entityChunks[i];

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

    s.estimatedBytes += sharePoints(doc.points, undoStack, redoStack, s.pointChunks);
    s.estimatedBytes += shareProperties(doc.meta, undoStack, redoStack, s.largeProperties);

    // Everything else of the document is copied whole into every snapshot.
    s.estimatedBytes += documentRestBytes(s.document) + 4096;
    doc.entities.recordCheckpoint(std::move(recorded));
    return std::move(s);
}

HeldBlocks partsHeldAsIn(const Document& doc, const UndoSnapshot& target) {
    HeldBlocks s;
    const EntityList& entities = doc.entities;
    const size_t n = entities.size(), chunks = (n + kUndoChunkSize - 1) / kUndoChunkSize;
    s.entityChunks.assign(chunks, nullptr);
    // The target's last chunk, partly filled, is held where the live chunk begins with it (a run
    // that appended): restoreSnapshotOver keeps it in place and cuts what follows.
    const auto heldCount = [](size_t i, size_t blocks, size_t blockSize, size_t live) {
        return i + 1 == blocks ? std::min(blockSize, live) : live;
    };
    for (size_t i = 0; i < chunks && i < target.entityChunks.size(); ++i) {
        const std::shared_ptr<const EntityBlock>& block = target.entityChunks[i];
        if (!block) continue;
        const size_t first = i * kUndoChunkSize;
        const size_t count = heldCount(i, target.entityChunks.size(), block->size(), std::min(kUndoChunkSize, n - first));
        if (entities.keptIn(i, block) || chunkHolds(block.get(), entities, i, entities.data() + first, count))
            s.entityChunks[i] = block;
    }
    const size_t m = doc.points.size(), pointChunks = (m + kUndoPointChunkSize - 1) / kUndoPointChunkSize;
    s.pointChunks.assign(pointChunks, nullptr);
    for (size_t i = 0; i < pointChunks && i < target.pointChunks.size(); ++i) {
        const PointChunk& block = target.pointChunks[i];
        if (!block) continue;
        const size_t first = i * kUndoPointChunkSize;
        const size_t count =
            heldCount(i, target.pointChunks.size(), block->size(), std::min(kUndoPointChunkSize, m - first));
        if (pointChunkHolds(&block, doc.points.data() + first, count)) s.pointChunks[i] = block;
    }
    // In key order, as the target holds them.
    for (const auto& [key, value] : target.largeProperties)
        if (const auto held = doc.meta.find(key); held != doc.meta.end() && propertyHolds(&value, held->second))
            s.largeProperties.emplace_back(key, value);
    s.surfaceHeavy.assign(doc.surfaces.size(), nullptr);
    for (size_t j = 0; j < doc.surfaces.size() && j < target.surfaceHeavy.size(); ++j)
        if (target.surfaceHeavy[j] && snapshotPartsEqual(doc.surfaces[j], *target.surfaceHeavy[j]))
            s.surfaceHeavy[j] = target.surfaceHeavy[j];
    return s;
}

namespace {

// Blocks of entities or points, alike when each pair is one block or holds alike items.
template <class Block, class Same>
bool sameBlocks(const std::vector<std::shared_ptr<Block>>& a, const std::vector<std::shared_ptr<Block>>& b,
                const Same& same) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (!a[i] || !b[i] || a[i]->size() != b[i]->size()) return false;
        for (size_t k = 0; k < a[i]->size(); ++k)
            if (!same((*a[i])[k], (*b[i])[k])) return false;
    }
    return true;
}

} // namespace

bool snapshotsHoldTheSameDrawing(const UndoSnapshot& a, const UndoSnapshot& b) {
    if (!sameBlocks(a.entityChunks, b.entityChunks, entitiesEqual) ||
        !sameBlocks(a.pointChunks, b.pointChunks, cogoPointsEqual) || a.surfaceHeavy != b.surfaceHeavy ||
        a.largeProperties.size() != b.largeProperties.size())
        return false;
    for (size_t i = 0; i < a.largeProperties.size(); ++i) {
        const auto &pa = a.largeProperties[i], &pb = b.largeProperties[i];
        if (pa.first != pb.first || (pa.second != pb.second && (!pa.second || !pb.second || *pa.second != *pb.second)))
            return false;
    }
    return kzdExactText(a.document) == kzdExactText(b.document);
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
    total = d.points.size();
    for (const auto& c : s.pointChunks)
        if (c) total += c->size();
    d.points.reserve(total);
    for (const auto& c : s.pointChunks)
        if (c) d.points.insert(d.points.end(), c->begin(), c->end());
    for (const auto& [key, value] : s.largeProperties)
        if (value) d.meta[key] = *value;
    size_t n = std::min(s.surfaceHeavy.size(), d.surfaces.size());
    for (size_t j = 0; j < n; ++j) {
        const SurfHeavy* h = s.surfaceHeavy[j].get();
        if (!h) continue;
        d.surfaces[j].heavy() = *h;
    }
    return d;
}

namespace {

// Positions of the chunks of `target` whose block differs from the one at the same position of
// `current`: only those hold anything the live list does not hold already.
template <class Block>
std::vector<size_t> differingBlocks(const std::vector<Block>& current, const std::vector<Block>& target) {
    std::vector<size_t> out;
    for (size_t i = 0; i < target.size(); ++i)
        if (i >= current.size() || current[i] != target[i]) out.push_back(i);
    return out;
}

// Copies of the blocks at the positions, side by side when many.
template <class T, class Block> std::vector<std::vector<T>> copiesOf(const std::vector<std::shared_ptr<Block>>& blocks,
                                                                     const std::vector<size_t>& at, size_t perThread) {
    std::vector<std::vector<T>> out(at.size());
    splitRanges(at.size(), perThread, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            if (const Block* b = blocks[at[k]].get()) out[k].assign(b->begin(), b->end());
    });
    return out;
}

// Writes the copies over the live list at their chunks' places, appending past its end, then
// leaves out what lies past `count`. The list was reserved for count: nothing is allocated.
template <class List, class T> void layOver(List& live, std::vector<std::vector<T>>& copies,
                                            const std::vector<size_t>& at, size_t chunkSize, size_t count) noexcept {
    for (size_t k = 0; k < at.size(); ++k) {
        size_t pos = at[k] * chunkSize;
        for (T& item : copies[k]) {
            if (pos < live.size()) live[pos] = std::move(item);
            else live.push_back(std::move(item));
            ++pos;
        }
    }
    if (live.size() > count) live.resize(count);
}

template <class Block> size_t itemsIn(const std::vector<std::shared_ptr<Block>>& blocks) {
    size_t n = 0;
    for (const auto& b : blocks)
        if (b) n += b->size();
    return n;
}

// Blocks that all hold chunkSize items but the last, which holds at most that: block i then holds
// the items from position i * chunkSize, as every snapshot made here lays them out.
template <class Block> bool evenBlocks(const std::vector<std::shared_ptr<Block>>& blocks, size_t chunkSize) {
    for (size_t i = 0; i < blocks.size(); ++i)
        if (!blocks[i] || blocks[i]->size() > chunkSize || (i + 1 < blocks.size() && blocks[i]->size() != chunkSize))
            return false;
    return true;
}

// restoreSnapshotOver of a full snapshot of the live drawing or of its blocks alone: `current`
// is read for its lists of blocks only.
// The target's blocks are laid out as every snapshot made here lays them out, its document holding
// none of its entities and points: only then is it put back over the live drawing block by block.
bool laidOutInBlocks(const UndoSnapshot& target) {
    return evenBlocks(target.entityChunks, kUndoChunkSize) && evenBlocks(target.pointChunks, kUndoPointChunkSize) &&
        target.document.entities.empty() && target.document.points.empty();
}

// What the target holds besides its blocks is `rest` (a copy of target.document, or that document
// itself taken from a snapshot about to go); rest is left as the live drawing's when it throws.
template <class Current>
void restoreOver(Document& live, const Current& current, const UndoSnapshot& target, Document& rest) {
    // Everything that can fail, before the live drawing changes.
    rest.filePath = live.filePath;
    rest.recoveryNumber = live.recoveryNumber;
    const size_t entityCount = itemsIn(target.entityChunks);
    if (entityCount > live.entities.max_size()) throw std::length_error("vector::reserve");
    const std::vector<size_t> entityAt = differingBlocks(current.entityChunks, target.entityChunks);
    std::vector<std::vector<Entity>> entities = copiesOf<Entity>(target.entityChunks, entityAt, kChunksPerThread);
    live.entities.reserve(entityCount);
    const size_t pointCount = itemsIn(target.pointChunks);
    const std::vector<size_t> pointAt = differingBlocks(current.pointChunks, target.pointChunks);
    std::vector<std::vector<CogoPoint>> points =
        copiesOf<CogoPoint>(target.pointChunks, pointAt, kPointChunksPerThread);
    live.points.reserve(pointCount);
    // Each large property the current snapshot holds in the same block is taken from the live
    // drawing; the others are copied.
    struct Property {
        std::string* place;    // in rest
        std::string* fromLive; // or null
        std::string copy;
    };
    std::vector<Property> properties;
    properties.reserve(target.largeProperties.size());
    for (const auto& [key, value] : target.largeProperties) {
        if (!value) continue;
        std::string& place = rest.meta[key];
        const auto same = std::lower_bound(current.largeProperties.begin(), current.largeProperties.end(), key,
                                           [](const LargeProperty& p, const std::string& k) { return p.first < k; });
        const auto held = live.meta.find(key);
        if (same != current.largeProperties.end() && same->first == key && same->second == value &&
            held != live.meta.end())
            properties.push_back({&place, &held->second, {}});
        else properties.push_back({&place, nullptr, *value});
    }
    // Likewise the heavy data of each surface.
    std::vector<SurfHeavy> heavy(rest.surfaces.size());
    std::vector<uint8_t> heavyFromLive(rest.surfaces.size(), 0);
    for (size_t j = 0; j < rest.surfaces.size() && j < target.surfaceHeavy.size(); ++j) {
        const std::shared_ptr<SurfHeavy>& h = target.surfaceHeavy[j];
        if (!h) continue;
        if (j < current.surfaceHeavy.size() && current.surfaceHeavy[j] == h && j < live.surfaces.size())
            heavyFromLive[j] = 1;
        else heavy[j] = *h;
    }

    // Then only moves. The live entity list moves along with its change tracking, so that the
    // chunks written here are what the spatial index and the next checkpoint look at.
    rest.entities = std::move(live.entities);
    layOver(rest.entities, entities, entityAt, kUndoChunkSize, entityCount);
    rest.points = std::move(live.points);
    layOver(rest.points, points, pointAt, kUndoPointChunkSize, pointCount);
    for (Property& p : properties) *p.place = p.fromLive ? std::move(*p.fromLive) : std::move(p.copy);
    for (size_t j = 0; j < rest.surfaces.size() && j < target.surfaceHeavy.size(); ++j) {
        if (!target.surfaceHeavy[j]) continue;
        rest.surfaces[j].heavy() = heavyFromLive[j] ? std::move(live.surfaces[j].heavy()) : std::move(heavy[j]);
    }
    live = std::move(rest);
}

} // namespace

void restoreSnapshotOver(Document& live, const UndoSnapshot& current, const UndoSnapshot& target) {
    if (!laidOutInBlocks(target)) {
        Document whole = restoreSnapshot(target);
        whole.filePath = live.filePath;
        whole.recoveryNumber = live.recoveryNumber;
        live = std::move(whole);
        return;
    }
    Document rest = target.document;
    restoreOver(live, current, target, rest);
}

void restoreSnapshotOver(Document& live, const HeldBlocks& current, UndoSnapshot&& target) {
    if (!laidOutInBlocks(target)) {
        Document whole = restoreSnapshot(target);
        whole.filePath = live.filePath;
        whole.recoveryNumber = live.recoveryNumber;
        live = std::move(whole);
        return;
    }
    // The step goes once it is put back: its document is taken, not copied, and given back
    // should anything fail before the live drawing changes.
    Document rest = std::move(target.document);
    const std::string path = rest.filePath;
    const int32_t recovery = rest.recoveryNumber;
    try {
        restoreOver(live, current, target, rest);
    } catch (...) {
        rest.filePath = path;
        rest.recoveryNumber = recovery;
        target.document = std::move(rest);
        throw;
    }
}

void pushSnapshot(std::vector<UndoSnapshot>& stack, UndoSnapshot&& snapshot) { stack.push_back(std::move(snapshot)); }

} // namespace kz
