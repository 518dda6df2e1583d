#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Editor;

// One line of the properties grid: a section caption, a labelled row, a hint paragraph or an
// action button. An editable row has a key, a choice or link row an action; a read-only row
// neither. A swatch with a zero alpha byte draws none.
struct PropertyRow {
    enum Kind : int32_t { Section, Row, Hint, Button, ClearBar };
    Kind kind = Row;
    std::string label, value, key, action;
    uint32_t swatch = 0;
    bool operator==(const PropertyRow&) const = default;
};

// Every line the Propriedades tab shows for the editor's selection, in drawing order. Mixed values
// of several entities read "*VARIOS*" (layer, linetype) or "*VARIAS*" (colour, lineweight).
std::vector<PropertyRow> gatherProperties(const Editor& ed);

} // namespace kz
