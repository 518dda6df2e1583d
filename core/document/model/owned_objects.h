#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

struct Document;

// What a command or a design module drew for one owner (an alignment's profile, a corridor), kept
// in the drawing's free properties under a key of the owner's choosing, so that the next run
// replaces exactly those objects, whatever layers or names they share with others. Forgetting a
// record (an empty list, an erase, an alignment's records) forgets how its objects were drawn
// too (drawn_footprint.h).
std::vector<int32_t> ownedObjectIds(const Document& doc, const std::string& key);
// An empty list forgets the record.
void setOwnedObjectIds(Document& doc, const std::string& key, const std::vector<int32_t>& ids);
// Erases the recorded entities that still exist (an id that now names no entity is passed over)
// and forgets the record.
void eraseOwnedObjectIds(Document& doc, const std::string& key);
// True when the drawing holds a record under the key.
bool hasOwnedObjects(const Document& doc, const std::string& key);
// The entities standing of the drawing a key names: those of its owner record, or for a table
// (kTableKeyPrefix + its group, whose record is the table's definition) its group's.
std::vector<int32_t> drawingObjectIds(const Document& doc, const std::string& key);
bool isTableKey(const std::string& key);

// The key of what one kind of drawing made for an alignment: "owner." + kind + "." + the
// alignment's id. Whoever deletes an alignment forgets its records by these keys, as no later
// alignment takes its id.
std::string alignmentOwnerKey(const std::string& kind, int32_t alignmentId);
// The kind of an alignment's longitudinal profile sheet; the sections and volumes drawn along it
// are "SEC" and "VOL".
inline constexpr const char* kProfileOwnerKind = "PRF";
inline constexpr const char* kSectionOwnerKind = "SEC";
inline constexpr const char* kVolumeOwnerKind = "VOL";
// How the sections and the volume table were drawn (their definition), so that they follow.
inline constexpr const char* kSectionSheetOwnerKind = "SECDEF";
inline constexpr const char* kVolumeSheetOwnerKind = "VOLDEF";
// Forgets every record kept for the alignment, of each kind above; what they drew stays in the
// drawing as plain objects. A new kind of alignment record is added to the list this walks.
void forgetAlignmentRecords(Document& doc, int32_t alignmentId);
// The same for each of the ids that names an alignment of the drawing (others are passed over);
// called before the objects are erased.
void forgetAlignmentRecords(Document& doc, const std::vector<int32_t>& ids);
// What the user is told when alignments among the ids go and drawings made from them stay: one
// line per alignment whose profile, sections or volume table still stand; called before the
// records are forgotten.
std::vector<std::string> drawingsLeftByAlignments(const Document& doc, const std::vector<int32_t>& ids);

} // namespace kz
