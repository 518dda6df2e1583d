#pragma once
#include <string>
#include <vector>

namespace kz {

// A linetype; looked up ignoring ASCII case. Dashes repeat: positive = dash,
// negative = gap of that length, 0 = dot, in drawing units before the document's
// and the entity's linetype scales. No dashes = solid.
struct Linetype {
    std::string name;
    std::string description;
    std::vector<double> dashes;
};

// The nine linetypes of every new drawing, in table order.
std::vector<Linetype> builtinLinetypes();

} // namespace kz
