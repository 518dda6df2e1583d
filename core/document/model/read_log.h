#pragma once
#include <cstdint>
#include <string>

// Where a Document's accessors note what they are asked while a drawing made from other objects
// is being made (kz::SourceReading, drawn_sources.h), so that the drawing records as its sources
// what its code read and nothing written down beside it. Not part of the drawing's value: a copy
// of the document (an undo step, a tab, a clipboard) starts with nothing open.
namespace kz {

struct DrawnSources;

enum class ReadKind : uint8_t { Entity, Point, Surface, Alignment, Corridor, Property, Record };

struct ReadLog {
    mutable DrawnSources* open = nullptr;
    ReadLog() = default;
    ReadLog(const ReadLog&) noexcept {}
    ReadLog(ReadLog&&) noexcept {}
    ReadLog& operator=(const ReadLog&) noexcept { return *this; }
    ReadLog& operator=(ReadLog&&) noexcept { return *this; }
    // Notes an object by id (0 is none: passed over) or a corridor, property prefix or settings
    // record by name, when a reading is open.
    void note(ReadKind kind, int32_t id) const {
        if (open) [[unlikely]]
            noteOpen(kind, id);
    }
    void note(ReadKind kind, const std::string& name) const {
        if (open) [[unlikely]]
            noteOpen(kind, name);
    }

private:
    void noteOpen(ReadKind kind, int32_t id) const;
    void noteOpen(ReadKind kind, const std::string& name) const;
};

// The names of the drawing's settings records a drawing can read (DrawnSources::records).
inline constexpr const char* kMemorialRecord = "memorial";
inline constexpr const char* kVolumesRecord = "volumes";
inline constexpr const char* kStructRecord = "estruturas";
inline constexpr const char* kTextHeightRecord = "altura-texto";
// A number setting of the drawing's properties as read with its fallback: kNumberSettingRecord +
// key + "=" + the fallback, stamped by the value read (numberSettingRecord).
inline constexpr const char* kNumberSettingRecord = "num:";
std::string numberSettingRecord(const std::string& key, double fallback);

} // namespace kz
