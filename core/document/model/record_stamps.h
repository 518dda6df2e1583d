#pragma once
#include <string>

#include "core/geometry/base/fnv_hash.h"

// The stamp of each settings record a drawing made from other objects can read by name
// (read_log.h: DrawnSources::records): the one place that knows what each record holds.
namespace kz {

struct Document;

// Feeds the record's value as it is now; false for a name no record answers to.
bool stampRecord(FnvWords& h, const Document& doc, const std::string& name);

} // namespace kz
