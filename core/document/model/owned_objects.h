#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

struct Document;

// What a command or a design module drew for one owner (an alignment's profile, a corridor), kept
// in the drawing's free properties under a key of the owner's choosing, so that the next run
// replaces exactly those objects, whatever layers or names they share with others.
std::vector<int32_t> ownedObjectIds(const Document& doc, const std::string& key);
// An empty list forgets the record.
void setOwnedObjectIds(Document& doc, const std::string& key, const std::vector<int32_t>& ids);
// Erases the recorded entities that still exist (an id that now names no entity is passed over)
// and forgets the record.
void eraseOwnedObjectIds(Document& doc, const std::string& key);
// True when the drawing holds a record under the key.
bool hasOwnedObjects(const Document& doc, const std::string& key);

} // namespace kz
