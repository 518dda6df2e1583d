#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/geometry/base/vec.h"

// What a drawing made from other objects read of the surfaces and alignments it samples, part by
// part: the triangles that answered its height queries, the places where none did, a surface read
// whole, and which parts of an alignment (its plan, grade, stations, name, profile view) it read.
// The surfaces' and alignments' own query methods note here while a drawing's reading is open
// (kz::SourceReading, drawn_sources.h), from whichever thread its passes run on; with none open
// each of them tests one pointer. Only the objects the drawing held when the reading opened are
// noted (by id): what it makes while it draws is none of its sources.
namespace kz {

// The parts of an alignment a reading notes, each stamped on its own (alignment.h groups the
// alignment's members by them): its plan (PIs, radii, spirals, start station, and the elements
// they give), its grade, its station interval, its name and its profile view.
enum AlignmentPart : uint8_t {
    kAlignmentPlan = 1,
    kAlignmentGrade = 2,
    kAlignmentStations = 4,
    kAlignmentName = 8,
    kAlignmentView = 16,
    kAlignmentAllParts = 31,
};

// The program-wide settings a drawing reads (config.ini): the length of one station, which the
// station texts without an interval of their own take.
enum ProcessSettingRead : uint8_t { kStationSettingRead = 1 };

class PartReads {
public:
    // A surface of the drawing as the reading opens: its id, its triangle count (what a reading
    // keeps of it: which corners of each triangle weighed in an answer) and the side of the cells
    // its region is kept in.
    struct SurfaceAtOpen {
        int32_t id = 0;
        size_t triangles = 0;
        double cell = 0;
    };
    PartReads(const std::vector<SurfaceAtOpen>& surfaces, const std::vector<int32_t>& alignments);
    PartReads(const PartReads&) = delete;
    PartReads& operator=(const PartReads&) = delete;

    // Any thread. Triangle t of the surface answered a query at p, or (t < 0) none did; `corners`
    // are those of its corners (bits 0, 1, 2 in the order its triangle list holds them) whose
    // heights weighed in the answer: a query on an edge reads the edge's two, one at a corner that
    // corner alone, a triangle read as a whole (its gradient, its corners) all three.
    void noteAnswer(int32_t surface, int32_t t, Vec2 p, uint8_t corners = 7);
    // The surface was read whole (its bounds, every triangle).
    void noteWhole(int32_t surface);
    // The side of the surface's grid index was read (a step taken from it).
    void noteIndexCell(int32_t surface);
    // The least and greatest heights of the surface were read.
    void noteHeightRange(int32_t surface);
    // What the surface holds over the box was read (its vertices there, walked by place).
    void noteBox(int32_t surface, const Box& box);
    void noteAlignment(int32_t alignment, uint8_t parts);
    void noteSetting(uint8_t setting) { settings_.fetch_or(setting, std::memory_order_relaxed); }

    // What a reading nested in this one noted, added to it.
    void add(const PartReads& inner);

    // What was noted of one surface.
    struct SurfaceNotes {
        bool read = false;        // any of the notes below
        bool whole = false;       // read whole, or a triangle past the count it had at the open
        bool indexCell = false;   // the side of its grid index
        bool heightRange = false; // its least and greatest heights
        double cell = 0;
        std::vector<int32_t> triangles; // ascending
        std::vector<uint8_t> corners;   // beside each: the corners that weighed (bits 0, 1, 2)
        std::vector<Vec2> misses;       // where no triangle answered
        std::vector<Box> boxes;         // read over these
    };
    SurfaceNotes surface(int32_t id) const;
    std::vector<int32_t> surfacesRead() const;
    uint8_t alignment(int32_t id) const;
    std::vector<int32_t> alignmentsRead() const;
    uint8_t settings() const { return settings_.load(std::memory_order_relaxed); }

private:
    struct SurfaceSlot {
        int32_t id = 0;
        size_t triangles = 0;
        double cell = 0;
        std::atomic<bool> read{false}, whole{false}, indexCell{false}, heightRange{false};
        // Four bits per triangle, sixteen to a word: its corners that weighed; made on the first answer.
        std::atomic<std::atomic<uint64_t>*> bits{nullptr};
        std::unique_ptr<std::atomic<uint64_t>[]> owned;
        std::mutex lock; // the making of bits, the misses
        std::vector<Vec2> misses;
        std::vector<Box> boxes;
    };
    struct AlignmentSlot {
        int32_t id = 0;
        std::atomic<uint8_t> parts{0};
    };
    SurfaceSlot* surfaceSlot(int32_t id);
    const SurfaceSlot* surfaceSlot(int32_t id) const;
    AlignmentSlot* alignmentSlot(int32_t id);
    const AlignmentSlot* alignmentSlot(int32_t id) const;
    std::atomic<uint64_t>* bitsOf(SurfaceSlot& s);

    std::vector<std::unique_ptr<SurfaceSlot>> surfaces_;     // id ascending
    std::vector<std::unique_ptr<AlignmentSlot>> alignments_; // id ascending
    std::atomic<uint8_t> settings_{0};
};

// The reading's part notes open now, or null.
PartReads* openPartReads();
// Where the process keeps it (ProcessState::openPartReads, whose address never changes).
std::atomic<PartReads*>* openPartReadsSlot();
// Whether a reading's part notes are open: what the query methods test before they note.
inline bool partReadsOpen() {
    static std::atomic<PartReads*>* const slot = openPartReadsSlot();
    return slot->load(std::memory_order_relaxed) != nullptr;
}
// Makes `reads` the open one (null: none) and gives back the one open before.
PartReads* swapOpenPartReads(PartReads* reads);

} // namespace kz
