#pragma once
#include <cstdint>
#include <string>

// Where a Document's accessors note what they are asked while a drawing made from other objects
// is being made (kz::SourceReading, drawn_sources.h), so that the drawing records as its sources
// what its code read and nothing written down beside it. Not part of the drawing's value: a copy
// of the document (an undo step, a tab, a clipboard) starts with nothing open.
namespace kz {

struct DrawnSources;

// A surface or an alignment noted by id is looked up (what of it is read its own queries note,
// part_reads.h); noted by name, its name was read: a lookup by name, a title that carries it.
enum class ReadKind : uint8_t {
    Entity,
    Point,
    Surface,
    Alignment,
    Corridor,
    Property,
    Record,
    SurfaceName,
    AlignmentName
};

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
// Which surface is the drawing's terrain (kz::terrainSurfaceIndex), stamped by its id.
inline constexpr const char* kTerrainRecord = "terreno";
// The drawing's coordinate system (kz::drawingCrs): its stored record, zone and hemisphere.
inline constexpr const char* kCrsRecord = "sistema";
inline constexpr const char* kCrsPropertyKey = "CRS:DEF";
inline constexpr const char* kProfileStyleRecord = "estilo-perfil";
inline constexpr const char* kSectionStyleRecord = "estilo-secao";
inline constexpr const char* kNormRecord = "norma";
inline constexpr const char* kAnnotationScaleRecord = "escala-anotacao";
inline constexpr const char* kLinetypeScaleRecord = "escala-tipo-linha";
// The program's length of one station (config.ini "station"), which station texts without an
// interval of their own take.
inline constexpr const char* kStationSettingRecord = "estaca";
// A number setting of the drawing's properties as read with its fallback: kNumberSettingRecord +
// key + "=" + the fallback, stamped by the value read (numberSettingRecord).
inline constexpr const char* kNumberSettingRecord = "num:";
std::string numberSettingRecord(const std::string& key, double fallback);

} // namespace kz
