#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

// Numbers kept in the drawing properties: every module that stores a tolerance or a minimum in
// the drawing reads and writes it here, so the rule for parsing and the six decimals is one.
double Editor::numSetting(const std::string& key, double fallback) const {
    return doc.numberSetting(key, fallback);
}

void Editor::setNumSetting(const std::string& key, double value) {
    doc.meta[key] = formatFixed(value, 6);
    markChanged(Change::Drawing);
}

} // namespace kz
