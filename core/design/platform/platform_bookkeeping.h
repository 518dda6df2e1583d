#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What belongs to a platform: what its last build recorded having made (entities, groups and
// alignments by id), or, for a drawing of before that record, what the names carrying its number
// tell: its groups, drawn tables, profile layers, design and comparison surfaces, alignments and
// volume row. A rebuild removes them before drawing everything anew; the annotation references of
// its groups are written at the end of a build.
namespace kz {

class Editor;
class SourceReading;
struct Document;

inline constexpr const char* kPlatformMadePrefix = "VOLOBJ:";

// The objects one build made, kept under "VOLOBJ:" + id as "E:" entity ids, ";G:" group ids and
// ";A:" alignment ids, each list comma-separated with runs written "a-b".
struct PlatformMade {
    std::vector<int32_t> entities, groups, alignments;
    bool operator==(const PlatformMade&) const = default;
};
std::string writePlatformMade(const PlatformMade& made);
// Sorted lists; pieces that are not numbers or runs, and runs longer than the id range, are skipped.
PlatformMade readPlatformMade(const std::string& text);

// Deletes every object of platform id (not its record, section list or stake-out record): with a
// "VOLOBJ:" record exactly the objects listed there that still exist (and the record), else by
// the name rules. Both ways take its surfaces "NIV-EIXO-" + id and "VOL-Plato NIV-EIXO-" + id,
// its volume row, the tables it owns and the groups ending " [NIV-EIXO-" + id + "]". Every name
// test ends at a delimiter, so platform 1 never takes platform 11's objects. No undo step.
// `kept`: what a rebuild keeps until it has drawn again: the report drawings (with the groups and
// tables they hold), left as they were when the user's work cannot be carried to a fresh report,
// and the comparison map, which the rebuild makes again where the user put it.
struct PlatformKept {
    std::vector<int32_t> entities; // ascending
    bool comparisonMap = false;
};
void removePlatformObjects(Editor& editor, int32_t id, const PlatformKept& kept = {});

// Erases drawings of a platform's and, with the last of their objects, their groups, the
// tables they are and the annotation references of those groups.
void erasePlatformDrawings(Document& doc, std::vector<int32_t> ids);

// The owner key of a platform's report drawings (its profiles, sections and tables), recorded
// with how they were drawn (drawn_footprint.h).
std::string platformReportKey(int32_t id);

// The owner key of what platform id's build drew (drawn_sources.h): recorded with what the build
// read (the terrain, the lines it was built from; objects made from firstId on are its own), so
// that the whole platform, its report with its profiles included, is marked out of date when they
// change, and EDITARPLATAFORMA builds it again.
std::string platformOwnerKey(int32_t id);
void recordPlatformSources(Editor& editor, int32_t id, const PlatformMade& made, const SourceReading& reading,
                           int32_t firstId);

// "ANNOREF:" + group id = annotation scale x textHeight / max(0.8 x label height, 1e-9) with 3
// decimals, "|" and the group's name, for the platform's main group, its "[NIV-EIXO-id]" groups
// and the groups of the tables it owns.
void writePlatformAnnoRefs(Editor& editor, int32_t id, double textHeight);

} // namespace kz
