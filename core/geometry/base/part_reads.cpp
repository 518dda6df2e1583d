/*
 * Collects which parts of surfaces and alignments a reading touched, with notes arriving from
 * several threads at once. The constructor fixes one slot per nonzero id, and the slot lists do
 * not change afterwards, so lookups run without a lock. Flags and triangle bits are atomics that
 * only ever gain bits, while the miss and box lists grow under the slot's mutex. A nested reading
 * is folded into an outer one by add, and the process state holds the pointer to the reading open
 * now.
 */
#include "core/geometry/base/part_reads.h"

#include <algorithm>

#include "core/host/process_state.h"

namespace kz {

namespace {

// Binary search, so the slots must be in ascending id order, which the constructor's sorts
// establish. Null means the id is 0 or had no slot at the opening, and the note methods then drop
// the note.
template <class Slot> Slot* slotOf(const std::vector<std::unique_ptr<Slot>>& slots, int32_t id) {
    if (id == 0) return nullptr;
    const auto it = std::lower_bound(slots.begin(), slots.end(), id,
                                     [](const std::unique_ptr<Slot>& s, int32_t v) { return s->id < v; });
    return it != slots.end() && (*it)->id == id ? it->get() : nullptr;
}

} // namespace

PartReads::PartReads(const std::vector<SurfaceAtOpen>& surfaces, const std::vector<int32_t>& alignments) {
    for (const SurfaceAtOpen& s : surfaces) {
        if (s.id == 0) continue;
        // Each slot lives on the heap because its atomics and mutex cannot be moved; the sort
        // below shuffles only the pointers.
        auto slot = std::make_unique<SurfaceSlot>();
        slot->id = s.id;
        slot->triangles = s.triangles;
        slot->cell = s.cell;
        surfaces_.push_back(std::move(slot));
    }
    std::sort(surfaces_.begin(), surfaces_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    for (int32_t id : alignments) {
        if (id == 0) continue;
        auto slot = std::make_unique<AlignmentSlot>();
        slot->id = id;
        alignments_.push_back(std::move(slot));
    }
    std::sort(alignments_.begin(), alignments_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
}

PartReads::SurfaceSlot* PartReads::surfaceSlot(int32_t id) { return slotOf(surfaces_, id); }
const PartReads::SurfaceSlot* PartReads::surfaceSlot(int32_t id) const { return slotOf(surfaces_, id); }
PartReads::AlignmentSlot* PartReads::alignmentSlot(int32_t id) { return slotOf(alignments_, id); }
const PartReads::AlignmentSlot* PartReads::alignmentSlot(int32_t id) const { return slotOf(alignments_, id); }

// Returns the triangle bit words, made on first use. The acquire load pairs with the release store
// below, so a thread that sees the pointer also sees the zeroed words. The second load, under the
// lock, keeps two threads from both allocating.
std::atomic<uint64_t>* PartReads::bitsOf(SurfaceSlot& s) {
    std::atomic<uint64_t>* bits = s.bits.load(std::memory_order_acquire);
    if (bits) return bits;
    const std::lock_guard<std::mutex> hold(s.lock);
    bits = s.bits.load(std::memory_order_relaxed);
    if (!bits) {
        // Rounds up to whole words of sixteen triangles: 17 triangles need (17 + 15) / 16 = 2.
        const size_t words = (s.triangles + 15) / 16;
        s.owned = std::make_unique<std::atomic<uint64_t>[]>(std::max<size_t>(words, 1));
        for (size_t i = 0; i < std::max<size_t>(words, 1); ++i) s.owned[i].store(0, std::memory_order_relaxed);
        bits = s.owned.get();
        s.bits.store(bits, std::memory_order_release);
    }
    return bits;
}

void PartReads::noteAnswer(int32_t surface, int32_t t, Vec2 p, uint8_t corners) {
    SurfaceSlot* s = surfaceSlot(surface);
    if (!s) return;
    // Tested before storing, so that repeated queries from many threads don't keep taking the
    // cache line from each other.
    if (!s->read.load(std::memory_order_relaxed)) s->read.store(true, std::memory_order_relaxed);
    if (t < 0) {
        const std::lock_guard<std::mutex> hold(s->lock);
        s->misses.push_back(p);
        return;
    }
    // A triangle past the count it had when the reading opened: the mesh changed under the
    // reading, and what was read of it can no longer be told apart.
    if (size_t(t) >= s->triangles) {
        s->whole.store(true, std::memory_order_relaxed);
        return;
    }
    // An empty corner mask counts as all three, since a zero group would read back as a triangle
    // never noted. Triangle 18 with corners 5 goes to word 18 >> 4 = 1, shifted by 4 * (18 & 15) =
    // 8 bits, giving 0x500.
    const uint64_t bits = uint64_t((corners & 7) != 0 ? corners & 7 : 7) << (4 * (size_t(t) & 15));
    std::atomic<uint64_t>& word = bitsOf(*s)[size_t(t) >> 4];
    if ((word.load(std::memory_order_relaxed) & bits) != bits) word.fetch_or(bits, std::memory_order_relaxed);
}

void PartReads::noteWhole(int32_t surface) {
    if (SurfaceSlot* s = surfaceSlot(surface)) {
        s->read.store(true, std::memory_order_relaxed);
        s->whole.store(true, std::memory_order_relaxed);
    }
}

void PartReads::noteIndexCell(int32_t surface) {
    if (SurfaceSlot* s = surfaceSlot(surface)) {
        s->read.store(true, std::memory_order_relaxed);
        s->indexCell.store(true, std::memory_order_relaxed);
    }
}

void PartReads::noteHeightRange(int32_t surface) {
    if (SurfaceSlot* s = surfaceSlot(surface)) {
        s->read.store(true, std::memory_order_relaxed);
        s->heightRange.store(true, std::memory_order_relaxed);
    }
}

void PartReads::noteBox(int32_t surface, const Box& box) {
    SurfaceSlot* s = surfaceSlot(surface);
    // An invalid box is dropped before the read flag is set, so it does not make the surface count
    // as read.
    if (!s || !box.valid()) return;
    s->read.store(true, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> hold(s->lock);
    s->boxes.push_back(box);
}

void PartReads::noteAlignment(int32_t alignment, uint8_t parts) {
    if (AlignmentSlot* a = alignmentSlot(alignment))
        if ((a->parts.load(std::memory_order_relaxed) & parts) != parts)
            a->parts.fetch_or(parts, std::memory_order_relaxed);
}

// Merges by id, and a surface or alignment that has no slot here is left out.
void PartReads::add(const PartReads& inner) {
    for (const auto& from : inner.surfaces_) {
        SurfaceSlot* to = surfaceSlot(from->id);
        if (!to || !from->read.load()) continue;
        to->read.store(true);
        if (from->whole.load()) to->whole.store(true);
        if (from->indexCell.load()) to->indexCell.store(true);
        if (from->heightRange.load()) to->heightRange.store(true);
        // With different counts the triangle indices cannot be matched, so the surface becomes
        // whole and its bits, misses and boxes are not copied.
        if (from->triangles != to->triangles) {
            to->whole.store(true); // the mesh changed between the two openings
            continue;
        }
        if (const std::atomic<uint64_t>* bits = from->bits.load()) {
            std::atomic<uint64_t>* into = bitsOf(*to);
            for (size_t i = 0; i < (from->triangles + 15) / 16; ++i)
                if (const uint64_t w = bits[i].load()) into[i].fetch_or(w);
        }
        // Taken only after bitsOf, which may lock this same non-recursive mutex; locking earlier
        // would deadlock when the bits are first made.
        const std::lock_guard<std::mutex> hold(to->lock);
        to->misses.insert(to->misses.end(), from->misses.begin(), from->misses.end());
        to->boxes.insert(to->boxes.end(), from->boxes.begin(), from->boxes.end());
    }
    for (const auto& from : inner.alignments_)
        if (const uint8_t parts = from->parts.load()) noteAlignment(from->id, parts);
    settings_.fetch_or(inner.settings());
}

// An unknown id and an unread surface give the same default notes, with read false and cell 0.
PartReads::SurfaceNotes PartReads::surface(int32_t id) const {
    SurfaceNotes out;
    const SurfaceSlot* s = surfaceSlot(id);
    if (!s || !s->read.load()) return out;
    out.read = true;
    out.whole = s->whole.load();
    out.indexCell = s->indexCell.load();
    out.heightRange = s->heightRange.load();
    out.cell = s->cell;
    if (const std::atomic<uint64_t>* bits = s->bits.load())
        for (size_t i = 0; i < (s->triangles + 15) / 16; ++i) {
            const uint64_t w = bits[i].load();
            if (w == 0) continue;
            // Walking words and then groups from the low end yields ascending indices: group 2 of
            // word 1 is triangle 1 * 16 + 2 = 18. The corner list grows in step, so both share an
            // index.
            for (size_t k = 0; k < 16; ++k)
                if (const uint8_t c = uint8_t((w >> (4 * k)) & 7)) {
                    out.triangles.push_back(int32_t(i * 16 + k));
                    out.corners.push_back(c);
                }
        }
    out.misses = s->misses;
    out.boxes = s->boxes;
    return out;
}

std::vector<int32_t> PartReads::surfacesRead() const {
    std::vector<int32_t> out;
    for (const auto& s : surfaces_)
        if (s->read.load()) out.push_back(s->id);
    return out;
}

// Zero stands both for an alignment without a slot and for one with nothing noted.
uint8_t PartReads::alignment(int32_t id) const {
    const AlignmentSlot* a = alignmentSlot(id);
    return a ? a->parts.load() : 0;
}

std::vector<int32_t> PartReads::alignmentsRead() const {
    std::vector<int32_t> out;
    for (const auto& a : alignments_)
        if (a->parts.load()) out.push_back(a->id);
    return out;
}

PartReads* openPartReads() { return processState().openPartReads.load(); }

std::atomic<PartReads*>* openPartReadsSlot() { return &processState().openPartReads.value; }

// Only the pointer is stored, so the object must outlive its time as the open one. The returned
// pointer lets a nested reading put the outer one back when it ends.
PartReads* swapOpenPartReads(PartReads* reads) {
    PartReads* before = processState().openPartReads.load();
    processState().openPartReads.store(reads);
    return before;
}

} // namespace kz
