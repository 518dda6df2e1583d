/*
 * Restyles platform drawings through their layers alone, so no entity is redrawn. A preset is one
 * row of a fixed table; its colours are picked by Slot and written to the plan layers and to the
 * profile layers, whose names are worked out from the platform records in doc.meta. Those records
 * also keep each platform's preset index, so the setters update the record text as well as the
 * layers. The layers are common to the whole drawing, so the last style applied shows on every
 * platform, whichever record it was meant for.
 */
#include "core/design/platform/platform_styles.h"

#include <algorithm>
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/design/platform/platform_geometry.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/vol_axis_params.h"

namespace kz {

namespace {

// Index into PlatformStylePreset::colours, so the order here must match the columns of kPresets:
// in the second preset Cut (3) reads 8 and Fill (4) reads 9.
enum Slot { Grid, Terrain, Design, Cut, Fill, Text, Frame, SectionCuts, Stations, Slopes, Platform };

// A row's position is what the platform records store as style, so moving or inserting a row
// changes the look of drawings already saved.
const std::array<PlatformStylePreset, 4> kPresets = {{
    {"Padrao colorido", {8, 3, 1, 1, 3, 7, 8, 6, 7, 1, 4}, 35, 50, "CONTINUOUS"},
    {"Executivo ABNT (monocromatico, penas NBR 8403)", {9, 7, 7, 8, 9, 7, 7, 7, 7, 7, 7}, 35, 70, "DASHED"},
    {"Apresentacao (cores suaves)", {252, 32, 5, 10, 92, 7, 8, 4, 7, 40, 150}, 35, 50, "CONTINUOUS"},
    {"Tecnico (cinza com destaques)", {9, 8, 1, 251, 254, 7, 8, 1, 7, 8, 1}, 25, 50, "CONTINUOUS"},
}};

// Every index into kPresets goes through this, because a record may hold any number: 7 becomes 3
// and -1 becomes 0.
int32_t clampStyle(int32_t style) { return std::clamp(style, 0, 3); }

// The assignments repeat the colour on purpose: a layer that already existed takes the preset too,
// over whatever was set on it by hand.
void setLayer(Document& doc, const std::string& name, int32_t colour, int32_t weight, const std::string& linetype) {
    Layer& l = doc.ensureLayer(name, colour);
    l.color = colour;
    l.lineweight = weight;
    l.linetype = linetype;
}

// Relies on the keys being sorted: starts at the first key not below the prefix and stops at the
// first one without it. Keys compare as text, so platform 10 comes before platform 9. f gets the
// stored text itself and may rewrite it, but must not remove the entry being visited.
template <class F> void forEachRecord(Document& doc, F&& f) {
    const std::string prefix = kPlatformRecordPrefix;
    for (auto it = doc.meta.lower_bound(prefix); it != doc.meta.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        f(it->second);
    }
}

} // namespace

const std::array<PlatformStylePreset, 4>& platformStylePresets() { return kPresets; }

const std::vector<std::string>& platformStyleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const PlatformStylePreset& p : kPresets) n.push_back(p.name);
        return n;
    }();
    return names;
}

void applyPlatformStyle(Document& doc, int32_t style) {
    const PlatformStylePreset& p = kPresets[size_t(clampStyle(style))];
    const auto& c = p.colours;
    struct Row {
        const char* layer;
        Slot slot;
        int32_t weight;
        std::string linetype;
    };
    // Several layers share a slot, so terrain has one colour in plan and in 3D. Only "VE-TN" takes
    // the preset's line type: with the second preset it is dashed while "VE-3D-TN" stays
    // continuous.
    const Row plan[] = {
        {"VE-GRADE", Grid, 13, "CONTINUOUS"},
        {"VE-TN", Terrain, p.terrainWeight, p.terrainLinetype},
        {"VE-PROJ", Design, p.designWeight, "CONTINUOUS"},
        {"VE-CORTE", Cut, 13, "CONTINUOUS"},
        {"VE-ATERRO", Fill, 13, "CONTINUOUS"},
        {"VE-TEXTO", Text, 18, "CONTINUOUS"},
        {"VE-3D-TN", Terrain, p.terrainWeight, "CONTINUOUS"},
        {"VE-3D-PROJ", Design, p.designWeight, "CONTINUOUS"},
        {"VE-MOLDURA", Frame, 25, "CONTINUOUS"},
        {"VE-CORTES", SectionCuts, 35, "CONTINUOUS"},
        {"VE-ESTACAS", Stations, 18, "CONTINUOUS"},
        {"VE-TALUDE", Slopes, 18, "CONTINUOUS"},
        {"VE-PLATO", Platform, 50, "CONTINUOUS"},
        {"VE-TABELA", Text, 18, "CONTINUOUS"},
    };
    for (const Row& r : plan) setLayer(doc, r.layer, c[r.slot], r.weight, r.linetype);

    // The closing "-" keeps names apart: an alignment "A1" gives "PRF-A1-", which does not match
    // the layers of "A10". Empty names are left out.
    std::vector<std::string> prefixes{"PRF-EIXO-PLATO-"};
    forEachRecord(doc, [&prefixes](const std::string& text) {
        const VolAxisParams v = readVolAxisParams(text);
        for (const std::string* n : {&v.an0, &v.an1, &v.an2})
            if (!n->empty()) prefixes.push_back("PRF-" + *n + "-");
    });
    for (Layer& l : doc.layers) {
        const bool profile = std::any_of(prefixes.begin(), prefixes.end(),
                                         [&l](const std::string& x) { return l.name.compare(0, x.size(), x) == 0; });
        if (!profile) continue;
        // The ending decides what is written. Text layers take only a colour, only "-TN" layers
        // take a line type, and a profile layer with another ending is left as it was.
        if (hasLayerSuffix(l.name, "-GRADE") || hasLayerSuffix(l.name, "-FAIXAS")) {
            l.color = c[Grid];
            l.lineweight = 13;
        } else if (hasLayerSuffix(l.name, "-TN")) {
            l.color = c[Terrain];
            l.lineweight = p.terrainWeight;
            l.linetype = p.terrainLinetype;
        } else if (hasLayerSuffix(l.name, "-PROJ")) {
            l.color = c[Design];
            l.lineweight = p.designWeight;
        } else if (hasLayerSuffix(l.name, "-TXT")) {
            l.color = c[Text];
        } else if (hasLayerSuffix(l.name, "-CORTES")) {
            l.color = c[SectionCuts];
            l.lineweight = 35;
        }
    }
}

// The lookup comes before any write, so an unknown id changes nothing. The other platforms'
// records keep their own style although their drawings change with the shared layers.
bool setPlatformStyle(Editor& editor, int32_t platformId, int32_t style) {
    const auto it = editor.doc.meta.find(kPlatformRecordPrefix + std::to_string(platformId));
    if (it == editor.doc.meta.end()) return false;
    VolAxisParams p = readVolAxisParams(it->second);
    p.style = clampStyle(style);
    it->second = writeVolAxisParams(p);
    applyPlatformStyle(editor.doc, p.style);
    editor.markChanged();
    return true;
}

void openPlatformStyleDialog(Editor& editor) {
    int32_t current = 0;
    // Without a record current stays 0 and the first preset is shown.
    forEachRecord(editor.doc, [&current](const std::string& text) { current = readVolAxisParams(text).style; });
    auto d = std::make_unique<Dialog>();
    d->title = "Estilo dos desenhos do plato (ESTILOPLATAFORMA)";
    d->subtitle = "Cores, espessuras e tipos de linha das camadas VE-* e dos perfis dos platos. Os desenhos mudam na "
                  "hora, sem refazer.";
    d->command = "NIVELAR";
    d->width = 560;
    const std::vector<std::string> names = platformStyleNames();
    d->fields.push_back(choiceField("Estilo", names, names[size_t(clampStyle(current))]));
    d->onOk = [](Editor& e, Dialog& self) { applyStyleToAllPlatforms(e, self); };
    editor.pushDialog(std::move(d));
}

void applyStyleToAllPlatforms(Editor& editor, const Dialog& dialog) {
    const int32_t style = clampStyle(dialog.choiceAt(0));
    // Taken before the layers and the records are touched, so that one undo brings both back
    // together.
    editor.pushUndo();
    applyPlatformStyle(editor.doc, style);
    forEachRecord(editor.doc, [style](std::string& text) {
        VolAxisParams p = readVolAxisParams(text);
        p.style = style;
        text = writeVolAxisParams(p);
    });
    editor.markChanged();
    editor.print(std::string("Estilo aplicado: ") + kPresets[size_t(style)].name + ".");
}

} // namespace kz
