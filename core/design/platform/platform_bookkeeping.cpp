#include "core/design/platform/platform_bookkeeping.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/design/platform/platform_geometry.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/vol_axis_params.h"
#include "core/document/text/number_text.h"
#include "core/tables/table_definition.h"

namespace kz {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

struct PlatformNames {
    std::string key, name;
    std::vector<std::string> alignments;
};

PlatformNames namesOf(const Document& doc, int32_t id) {
    PlatformNames n;
    n.key = kPlatformRecordPrefix + std::to_string(id);
    n.name = "NIV-EIXO-" + std::to_string(id);
    const auto rec = doc.meta.find(n.key);
    const VolAxisParams p = rec == doc.meta.end() ? VolAxisParams{} : readVolAxisParams(rec->second);
    n.alignments.push_back("EIXO-PLATO-" + std::to_string(id));
    for (const std::string* a : {&p.an0, &p.an1, &p.an2})
        if (!a->empty()) n.alignments.push_back(*a);
    return n;
}

bool ownedTable(const std::string& text, const std::string& key) {
    TableSpec t;
    return tableSpecFromText(text, t) && t.ownerKey == key;
}

} // namespace

void removePlatformObjects(Editor& editor, int32_t id) {
    Document& doc = editor.doc;
    const PlatformNames n = namesOf(doc, id);
    std::set<int32_t> groups;
    for (const auto& [gid, gname] : doc.groups) {
        bool mine = gname == "Plato pelo eixo " + n.name || hasLayerSuffix(gname, "[" + n.name + "]");
        for (const std::string& a : n.alignments)
            mine = mine || gname == "Perfil " + a || startsWith(gname, "Perfil " + a + " ");
        if (mine) groups.insert(gid);
    }
    for (auto it = doc.meta.lower_bound("TABELA:"); it != doc.meta.end() && startsWith(it->first, "TABELA:");) {
        if (ownedTable(it->second, n.key)) {
            groups.insert(std::atoi(it->first.c_str() + 7));
            it = doc.meta.erase(it);
        } else ++it;
    }
    const std::string ownProfile = "PRF-EIXO-PLATO-" + std::to_string(id) + " ";
    std::vector<int32_t> doomed;
    for (const Entity& e : doc.entities) {
        bool mine = groups.count(e.group) != 0 || startsWith(e.layer, ownProfile);
        for (const std::string& a : n.alignments) mine = mine || startsWith(e.layer, "PRF-" + a + "-");
        if (mine) doomed.push_back(e.id);
    }
    std::sort(doomed.begin(), doomed.end());
    doc.eraseObjects(doomed);
    for (int32_t g : groups) {
        doc.groups.erase(g);
        doc.meta.erase("ANNOREF:" + std::to_string(g));
    }
    std::erase_if(doc.surfaces, [&n](const Surface& s) { return s.name == n.name; });
    const std::string axisPrefix = "EIXO-PLATO-" + std::to_string(id) + " ";
    std::erase_if(doc.alignments, [&](const Alignment& a) {
        return startsWith(a.name, axisPrefix) ||
            std::find(n.alignments.begin(), n.alignments.end(), a.name) != n.alignments.end();
    });
    std::erase_if(doc.volumeRows, [&n](const VolumeRow& r) { return r.name == "Plato " + n.name; });
    std::erase_if(doc.surfaces, [&n](const Surface& s) { return s.name == "VOL-Plato " + n.name; });
    editor.markChanged();
}

void writePlatformAnnoRefs(Editor& editor, int32_t id, double textHeight) {
    Document& doc = editor.doc;
    const PlatformNames n = namesOf(doc, id);
    const double reference = doc.annotationScale * textHeight / std::max(0.8 * doc.labelHeight, 1e-9);
    const std::string ending = " [" + n.name + "]";
    for (const auto& [gid, gname] : doc.groups) {
        bool mine = gname == "Plato pelo eixo " + n.name || hasLayerSuffix(gname, ending);
        if (!mine) {
            const auto t = doc.meta.find("TABELA:" + std::to_string(gid));
            mine = t != doc.meta.end() && ownedTable(t->second, n.key);
        }
        if (mine) doc.meta["ANNOREF:" + std::to_string(gid)] = formatFixed(reference, 3) + "|" + gname;
    }
    editor.markChanged();
}

} // namespace kz
