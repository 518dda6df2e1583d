// The least of the platform records that picking and alignment display ask about: which
// platform an alignment belongs to, and the axis a stake mark stands for. A record is the
// key=value text stored under "VOLEIXO:" + id in the document's property map.
#include <cstdlib>
#include <string>

#include "core/document/model/platform_records.h"

#include "core/document/model/document.h"

namespace kz {

namespace {

const std::string kRecordPrefix = "VOLEIXO:";

// The value of one key in "k=v;k=v;" text; empty when missing.
std::string fieldOf(const std::string& record, const std::string& key) {
    size_t pos = 0;
    while (pos < record.size()) {
        size_t end = record.find(';', pos);
        if (end == std::string::npos) end = record.size();
        size_t eq = record.find('=', pos);
        if (eq != std::string::npos && eq < end && record.compare(pos, eq - pos, key) == 0)
            return record.substr(eq + 1, end - eq - 1);
        pos = end + 1;
    }
    return {};
}

// The decimal integer at the start of text, 0 when there is none or it does not fit.
int leadingNumber(const std::string& text, size_t from) {
    long long v = 0;
    size_t i = from;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        if (v > 2147483647) return 0;
        ++i;
    }
    return int(v);
}

} // namespace

int platformUsingAlignment(const Document& doc, const std::string& name, int* style) {
    if (name.empty()) return 0;
    const auto& meta = doc.meta;
    for (auto it = meta.lower_bound(kRecordPrefix); it != meta.end(); ++it) {
        if (it->first.compare(0, kRecordPrefix.size(), kRecordPrefix) != 0) break;
        for (const char* key : {"an0", "an1", "an2"}) {
            if (fieldOf(it->second, key) != name) continue;
            if (style) *style = std::atoi(fieldOf(it->second, "style").c_str());
            return leadingNumber(it->first, kRecordPrefix.size());
        }
    }
    return 0;
}

int32_t platformAxisOfStake(const Document& doc, const Entity& e) {
    if (e.layer != "VE-ESTACAS" || e.group == 0) return 0;
    auto g = doc.groups.find(e.group);
    if (g == doc.groups.end()) return 0;
    size_t at = g->second.find("NIV-EIXO-");
    if (at == std::string::npos) return 0;
    size_t digits = at + 9;
    if (digits >= g->second.size() || g->second[digits] < '0' || g->second[digits] > '9') return 0;
    int n = leadingNumber(g->second, digits);
    auto rec = doc.meta.find(kRecordPrefix + std::to_string(n));
    if (rec == doc.meta.end()) return 0;
    std::string axis = fieldOf(rec->second, "an0");
    if (axis.empty()) return 0;
    for (const Alignment& a : doc.alignments)
        if (a.name == axis) return a.id;
    return 0;
}

} // namespace kz
