#include "core/io/dxf/dxf_write_tables.h"

#include <unordered_set>

#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/io/dxf/dxf_write_flatten.h"
#include "core/io/dxf/dxf_write_text.h"

namespace kz {

namespace {

// Names are compared as the file writes them: two names that differ only in characters a DXF
// name may not hold are one layer there, and the first of them gives the record.
struct LayerCollector {
    std::vector<Layer>& layers;
    std::unordered_set<std::string> names;
    std::string last; // long runs of one layer (a surface's triangles) skip the set

    bool fresh(const std::string& name) { return !name.empty() && names.insert(dxfSymbolName(name)).second; }

    void add(const std::string& name, int32_t colour) {
        if (name.empty() || name == last) return;
        last = name;
        if (!fresh(name)) return;
        Layer l;
        l.name = name;
        l.color = colour;
        layers.push_back(l);
    }
};

struct LinetypeCollector {
    std::vector<Linetype>& linetypes;
    std::unordered_set<std::string> names; // upper-cased

    // referenced: named by a layer or an entity; CONTINUOUS is then left to each writer's own
    // record, and by-layer and by-block are no records at all.
    void add(const std::string& name, const std::string& description, const std::vector<double>& dashes,
             bool referenced) {
        if (name.empty()) return;
        std::string key = upperAscii(dxfSymbolName(name));
        if (referenced && (key == "BYLAYER" || key == "BYBLOCK" || key == "CONTINUOUS")) return;
        if (!names.insert(std::move(key)).second) return;
        linetypes.push_back({name, description, dashes});
    }
};

} // namespace

int32_t dxfSurveyLayerColour(const std::string& name) {
    if (name.find("MESTRA") != std::string::npos) return 1;
    if (name.find("NORMAL") != std::string::npos) return 8;
    if (name.find("TIN") != std::string::npos) return 9;
    if (name.find("EIXO") != std::string::npos) return 3;
    if (name.find("PONTOS") != std::string::npos) return 2;
    return 7;
}

bool dxfSameName(const std::string& a, const std::string& b) { return upperAscii(a) == upperAscii(b); }

DxfTables dxfExportTables(const Document& doc) {
    DxfTables t;
    LayerCollector layers{t.layers, {}, {}};
    for (const Layer& l : doc.layers)
        if (layers.fresh(l.name)) t.layers.push_back(l);
    forEachFlattenedEntity(doc, [&](const Entity& e) { layers.add(e.layer, dxfSurveyLayerColour(e.layer)); });
    for (const Entity& e : doc.entities.items()) layers.add(e.layer, 7);
    for (const BlockDef& b : doc.blocks)
        for (const Entity& e : b.entities) layers.add(e.layer, 7);
    layers.add("0", 7);

    LinetypeCollector types{t.linetypes, {}};
    for (const Linetype& lt : doc.linetypes) types.add(lt.name, lt.description, lt.dashes, false);
    static const std::vector<double> solid;
    for (const Layer& l : t.layers) types.add(l.linetype, "", solid, true);
    for (const Entity& e : doc.entities.items()) types.add(e.linetype, "", solid, true);
    for (const BlockDef& b : doc.blocks)
        for (const Entity& e : b.entities) types.add(e.linetype, "", solid, true);
    return t;
}

} // namespace kz
