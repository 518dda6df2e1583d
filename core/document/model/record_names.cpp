#include "core/document/model/record_names.h"

#include "core/document/model/document.h"

namespace kz {

namespace {

template <class Records>
bool named(const Records& records, std::string_view text) {
    for (const auto& r : records)
        if (r.name == text) return true;
    return false;
}

} // namespace

bool namesARecord(const Document& doc, std::string_view text) {
    if (text.empty()) return false;
    return named(doc.layers, text) || named(doc.blocks, text) || named(doc.linetypes, text) ||
           named(doc.surfaces, text) || named(doc.alignments, text) || named(doc.corridors, text) ||
           named(doc.sheets, text) || named(doc.pointGroups, text) || named(doc.surfaceStyles, text) ||
           named(doc.pointStyles, text) || named(doc.dimStyles, text);
}

} // namespace kz
