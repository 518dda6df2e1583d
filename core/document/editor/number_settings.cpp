#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"

namespace kz {

// Numbers kept in the drawing properties: every module that stores a tolerance or a minimum in
// the drawing reads and writes it here, so the rule for parsing and the six decimals is one.
double Editor::numSetting(const std::string& key, double fallback) const {
    const std::string* text = doc.property(key); // noted for the drawings made from it
    double value = 0;
    return text && parseNum(*text, value) ? value : fallback;
}

void Editor::setNumSetting(const std::string& key, double value) {
    doc.meta[key] = formatFixed(value, 6);
    markChanged(Change::Drawing);
}

} // namespace kz
