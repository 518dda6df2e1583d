#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/tin/surface_region.h"

// The objects a drawing was made from, for a drawing its command makes once from other objects (a
// platform's report, a levelling's sheets, a mass-haul diagram, a lot table). Its sources are what
// its code read, as the document's accessors noted it while a SourceReading was open: while they
// stay as they were it is current; when one of them changes or is gone it is stale, and is drawn
// again by the module that made it (one that follows) or left as it is and marked out of date,
// said once (drawn_footprint.h). The record lives in the drawing's free properties under
// "sources." + the owner key of the drawing's objects; the stamp of the sources is kept for the
// session only (Document::sourceStamps), as every stamp of a surface's changes is: the first
// look after a drawing is opened records it.
namespace kz {

struct Document;
class PartReads;

// A surface read in part: the region of the plane its reads fell in (surface_region.h).
struct SurfacePartRead {
    int32_t id = 0;
    SurfaceRegion region;
};

struct DrawnSources {
    std::vector<int32_t> surfaces;             // by id: their meshes read whole
    std::vector<SurfacePartRead> surfaceParts; // by id: read in part, where they were read
    std::vector<int32_t> surfaceNames;         // by id: their names were read
    std::vector<int32_t> entities;             // lines, outlines, areas, texts
    std::vector<int32_t> alignments;           // by id
    std::vector<uint8_t> alignmentParts;       // beside each: the parts read (kz::AlignmentPart)
    std::vector<int32_t> alignmentNames;       // while a reading is open: looked up by name
    std::vector<std::string> corridors;        // by name: their computed sections and volumes
    std::vector<std::string> properties; // prefixes of the drawing's free properties (a module's records, settings)
    std::vector<int32_t> points;         // COGO points by id
    std::vector<std::string> records;    // the drawing's settings records by name (read_log.h)
};

// While one is open, the document's accessors (findEntity, findPoint, findSurface and by name,
// findAlignment and by name, findCorridor, property, numberSetting, memorialSettings,
// volumeDefinitions, the styles, the norm, the scales, labelTextHeight, terrainSurfaceIndex,
// drawingCrs) and the readers that find an object by place or by a walk note in it what they are
// asked, and the surfaces' and alignments' own queries note the part of them read (part_reads.h):
// the triangles under what was sampled, the plan, grade, station interval, name or profile view.
// The drawing's command opens it before it reads anything (every COGO point, surface and
// alignment without an id gets one as it opens: reads are noted by id) and records its reads as
// the drawing's sources. A surface looked up and never queried is taken as
// read whole. Readings nest: what an inner one read the outer one read too.
class SourceReading {
public:
    explicit SourceReading(Document& doc);
    ~SourceReading();
    SourceReading(const SourceReading&) = delete;
    SourceReading& operator=(const SourceReading&) = delete;
    // What was read so far, each source once; the surfaces read in part with the region of the
    // plane their reads fell in, as the surfaces stand now.
    DrawnSources reads() const;

private:
    const Document& doc_;
    DrawnSources* outer_;
    DrawnSources read_;
    std::unique_ptr<PartReads> parts_;
    PartReads* outerParts_ = nullptr;
};

// While one stands, nothing read is noted in the reading open around it: what a command makes
// beside the drawing it records (a modified terrain, a surface of its own that follows nothing)
// reads its sources in one, so that those reads are no sources of the drawing.
class ReadingPaused {
public:
    explicit ReadingPaused(const Document& doc);
    ~ReadingPaused();
    ReadingPaused(const ReadingPaused&) = delete;
    ReadingPaused& operator=(const ReadingPaused&) = delete;

private:
    const Document& doc_;
    DrawnSources* open_;
    PartReads* parts_;
};

// What a drawing is, as a message names it ("diagrama de Bruckner do corredor COR-1"), the command
// that draws it again, and its sources.
struct DrawnSourcesRecord {
    std::string what, command;
    DrawnSources sources;
};

// Records the drawing's sources as they are now, those `reading` noted besides any of the record
// (and forgets an out-of-date mark): what the drawing itself drew (its objects, ids from firstId
// on) and objects gone by now are not its sources.
void recordSources(Document& doc, const std::string& ownerKey, const DrawnSourcesRecord& record,
                   const SourceReading& reading, int32_t firstId = 0);
// The same with what a reading noted, taken from it before it closed.
void recordSources(Document& doc, const std::string& ownerKey, const DrawnSourcesRecord& record, DrawnSources read,
                   int32_t firstId = 0);
// The one call of a command that draws once from other objects: the entities added since the id
// counter stood at firstId are recorded as one drawing under "owner." + kind + "." + the first
// one's id, made from what `reading` noted its code read. Nothing without an entity drawn.
void recordDrawingSince(Document& doc, int32_t firstId, const std::string& kind, const std::string& what,
                        const std::string& command, const SourceReading& reading);
// Takes the sources of a record as they are now, as its drawing's command took them after it drew
// (a module that moved what it drew itself, as a platform stacks its profiles).
void restampSources(Document& doc, const std::string& ownerKey);
// Reads a record; false when there is none or it does not read.
bool readSources(const Document& doc, const std::string& ownerKey, DrawnSourcesRecord& record);
// Forgets the record, its stamp and an out-of-date mark (the objects stay).
void forgetSources(Document& doc, const std::string& ownerKey);

enum class SourcesState { Current, Changed, Gone };
// Against the stamp of this session (the first look records it: Current); `why` names the
// source that changed or is gone, in the words of the out-of-date message.
SourcesState sourcesState(Document& doc, const std::string& ownerKey, std::string* why);

// The owner keys that have a record, in key order.
std::vector<std::string> recordedDrawings(const Document& doc);

} // namespace kz
