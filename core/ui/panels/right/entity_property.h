#pragma once
#include <string>
#include <string_view>

#include "core/document/model/entity.h"

namespace kz {

// One typed value for one field of an entity, as the properties grid names it by key ("r", "x1",
// "len", ...). The number is the value already read (valid false when it did not read as one).
// True when the entity changed; a key the entity has no such field for, or a value its rule
// refuses, leaves it as it was. Angles come in degrees and are stored in radians.
bool applyEntityProperty(Entity& e, std::string_view key, const std::string& value, double number, bool valid);

// True for the keys whose value must read as a number ("txt" and "hpat" take any text).
bool entityKeyWantsNumber(std::string_view key);

} // namespace kz
