// The least of the platform records that picking and alignment display ask about: which
// platform an alignment belongs to, and the axis a stake mark stands for. A record is the
// key=value text stored under "VOLEIXO:" + id in the document's property map.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/document/model/platform_records.h"

#include "core/document/model/document.h"
#include "core/document/records/vol_axis_params.h"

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

// The number right after the first marker in text; 0 when the marker is missing or no digit follows.
int numberAfter(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    return at == std::string::npos ? 0 : leadingNumber(text, at + marker.size());
}

struct PlatformRecord {
    int id;
    const std::string* text;
    std::string names[3]; // an0, an1, an2, read once per lookup
};

std::vector<PlatformRecord> platformRecords(const Document& doc) {
    std::vector<PlatformRecord> out;
    for (auto it = doc.meta.lower_bound(kRecordPrefix); it != doc.meta.end(); ++it) {
        if (it->first.compare(0, kRecordPrefix.size(), kRecordPrefix) != 0) break;
        out.push_back({leadingNumber(it->first, kRecordPrefix.size()),
                       &it->second,
                       {fieldOf(it->second, "an0"), fieldOf(it->second, "an1"), fieldOf(it->second, "an2")}});
    }
    return out;
}

// The owner key of the drawn table of a group: the third of the record's fields, which are
// separated by 0x1E; empty for no record or one of fewer than eight fields (no table). Only the
// separators are counted, so a long table costs one pass and no copies.
std::string tableOwnerOf(const Document& doc, int32_t group) {
    const auto table = doc.meta.find("TABELA:" + std::to_string(group));
    if (table == doc.meta.end()) return {};
    const std::string& t = table->second;
    size_t fields = 1, ownerStart = 0, ownerEnd = std::string::npos;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\x1e') {
            ++fields;
            if (fields == 3) ownerStart = i + 1;
            if (fields == 4) ownerEnd = i;
        }
    if (fields < 8) return {};
    return t.substr(ownerStart, ownerEnd - ownerStart);
}

// The platform an entity names in its group or layer, or whose alignments name its layer.
int platformOfEntity(const Document& doc, const Entity& e, const std::vector<PlatformRecord>& records) {
    const auto group = doc.groups.find(e.group);
    const std::string noName;
    const std::string& groupName = group == doc.groups.end() ? noName : group->second;
    if (int n = numberAfter(groupName, "NIV-EIXO-")) return n;
    if (int n = numberAfter(e.layer, "PRF-EIXO-PLATO-")) return n;
    if (int n = numberAfter(groupName, "EIXO-PLATO-")) return n;
    int candidate = 0;
    if (e.layer.compare(0, 4, "PRF-") == 0)
        for (const PlatformRecord& r : records)
            for (const std::string& axis : r.names)
                if (!axis.empty() && e.layer.compare(4, axis.size() + 1, axis + "-") == 0) candidate = r.id;
    // A table the platform's build drew names the platform's key as its owner.
    if (e.group != 0) {
        const std::string owner = tableOwnerOf(doc, e.group);
        if (!owner.empty())
            for (const PlatformRecord& r : records)
                if (owner == kRecordPrefix + std::to_string(r.id)) candidate = r.id;
    }
    return candidate;
}

} // namespace

int platformOfSelection(const Document& doc, const std::set<int32_t>& selection, bool exact, size_t limit) {
    const std::vector<PlatformRecord> records = platformRecords(doc);
    size_t seen = 0;
    for (int32_t id : selection) {
        if (seen++ >= limit) break;
        if (const Entity* e = doc.findEntity(id)) {
            if (int n = platformOfEntity(doc, *e, records)) return n;
        } else if (const Alignment* a = doc.findAlignment(id)) {
            if (int n = numberAfter(a->name, "EIXO-PLATO-")) return n;
            if (int n = platformUsingAlignment(doc, a->name)) return n;
        } else if (const Surface* s = doc.findSurface(id)) {
            if (int n = numberAfter(s->name, "NIV-EIXO-")) return n;
        }
    }
    return !exact && records.size() == 1 ? records.front().id : 0;
}

int selectedPlatformId(const Document& doc, const std::set<int32_t>& selection) {
    if (selection.empty()) return 0;
    const auto it = doc.meta.lower_bound(kRecordPrefix);
    if (it == doc.meta.end() || it->first.compare(0, kRecordPrefix.size(), kRecordPrefix) != 0) return 0;
    return platformOfSelection(doc, selection, true, 40);
}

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

int platformOfSelectedGeometry(const Document& doc, const std::set<int32_t>& selection) {
    const std::vector<PlatformRecord> records = platformRecords(doc);
    std::vector<VolAxisParams> params;
    for (const PlatformRecord& r : records) params.push_back(readVolAxisParams(*r.text));
    for (int32_t id : selection)
        for (size_t i = 0; i < records.size(); ++i) {
            const VolAxisParams& p = params[i];
            if (p.axis == id || (p.left != 0 && p.left == id) || (p.right != 0 && p.right == id)) return records[i].id;
        }
    return 0;
}

int nearestPlatformStation(const Document& doc, Vec2 point, double& station) {
    double best = 1e300;
    int answer = 0;
    for (const PlatformRecord& r : platformRecords(doc)) {
        const std::string axis = fieldOf(*r.text, "an0");
        for (const Alignment& a : doc.alignments) {
            if (a.name != axis) continue;
            double s = 0, o = 0;
            if (a.stationOffsetOf(point, s, o) && std::fabs(o) < best) {
                best = std::fabs(o);
                answer = r.id;
                station = s;
            }
        }
    }
    return answer;
}

} // namespace kz
