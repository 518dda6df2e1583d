// Tabs 3 to 5: surfaces, alignments and layers as spreadsheets.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/lineweight.h"
#include "core/document/model/source_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/host/host.h"
#include "core/ui/layers/layer_usage.h"
#include "core/ui/spreadsheet/grid_cache.h"
#include "core/ui/spreadsheet/grid_tabs.h"

namespace kz {

namespace {

std::string checkText(bool on) { return on ? "1" : "0"; }

// Lowest and highest vertex elevation of surface i, found once per document state.
const std::array<double, 2>* surfaceRange(Editor& ed, size_t i) {
    const Surface& s = ed.doc.surfaces[i];
    // Without vertices there is no range: the caller gets null and shows an empty cell.
    if (s.vertices.empty()) return nullptr;
    GridCache& cache = gridCache(ed);
    // A fresh cache starts with empty vectors, so the first call sizes them. Later calls change
    // nothing, because a different number of surfaces has already emptied the cache.
    cache.surfaceRange.resize(ed.doc.surfaces.size());
    cache.surfaceRangeKnown.resize(ed.doc.surfaces.size(), 0);
    if (!cache.surfaceRangeKnown[i]) {
        // Both extremes start from the first vertex, so no artificial limit can leak into the
        // result: heights 101.2, 99.8 and 103.5 give 99.8 and 103.5.
        double lo = s.vertices[0].z, hi = lo;
        for (const Vec3& v : s.vertices) {
            lo = std::min(lo, v.z);
            hi = std::max(hi, v.z);
        }
        cache.surfaceRange[i] = {lo, hi};
        cache.surfaceRangeKnown[i] = 1;
    }
    // Points into the cache, so it has to be read before the cache is emptied again.
    return &cache.surfaceRange[i];
}

// Triangulates surface i again from its own vertices with its stored longest edge and its
// style's settings, showing the progress of a large one. The build makes the contours itself,
// so the style goes in first and the contours are made once.
void retriangulate(Editor& ed, size_t i) {
    Surface& s = ed.doc.surfaces[i];
    // The host may be absent, and a surface below 20000 vertices is built without any progress
    // display. The flag is taken once so that both progress calls follow the same decision.
    const bool large = ed.host && s.vertices.size() >= 20000;
    const std::string text = "Triangulando a superficie " + s.name;
    if (large) ed.host->showProgress(text, 0);
    ed.doc.applySurfaceStyle(s);
    s.build({}, 0);
    if (large) ed.host->showProgress(text, -1);
}

double alignmentLength(const Alignment& a) {
    if (a.elements.empty()) return 0;
    // Element stations already include the start station, so it is subtracted: a last element at
    // 120 with length 30 and a start at 100 gives a length of 50, not 150.
    return a.elements.back().station + a.elements.back().length - a.startStation;
}

int64_t entitiesOnLayer(Editor& ed, const std::string& name) {
    GridCache& cache = gridCache(ed);
    // One pass over the entities counts for every layer at once, so further rows cost a lookup
    // each. The separate flag is needed because an empty map is also a valid result, that of a
    // drawing without entities.
    if (!cache.layerCountsKnown) {
        const Document& d = ed.doc;
        for (const Entity& e : d.entities) ++cache.layerCounts[e.layer];
        cache.layerCountsKnown = true;
    }
    // find leaves the map as it is for a layer that no entity uses, where operator[] would insert
    // an entry.
    const auto it = cache.layerCounts.find(name);
    return it == cache.layerCounts.end() ? 0 : it->second;
}

} // namespace

// The style choices are copied when the grid is built, while cells and writes read the document at
// the time they are called.
GridTab surfacesTab(Editor& ed) {
    std::vector<std::string> styles;
    for (const SurfaceStyle& s : ed.doc.surfaceStyles) styles.push_back(s.name);
    GridTab t;
    t.columns = {{"Nome", 140, kGridText, {}},         {"Estilo", 170, kGridChoice, styles},
                 {"Pontos", 70, kGridReadOnly, {}},    {"Triangulos", 80, kGridReadOnly, {}},
                 {"Cota min.", 84, kGridReadOnly, {}}, {"Cota max.", 84, kGridReadOnly, {}},
                 {"Aresta max.", 84, kGridNumber, {}}, {"Camada", 100, kGridText, {}}};
    t.rows = int32_t(ed.doc.surfaces.size());
    // The functions below outlive this call, so they capture a pointer to the editor and look the
    // surface up by row each time. A captured reference to a surface could dangle once the vector
    // reallocates.
    Editor* e = &ed;
    t.cell = [e](int32_t r, int32_t c) -> std::string {
        const Surface& s = e->doc.surfaces[size_t(r)];
        switch (c) {
        case 0: return s.name;
        case 1: return s.styleName;
        case 2: return std::to_string(s.vertices.size());
        // The list holds three entries per triangle, so 36 entries count as 12 triangles.
        case 3: return std::to_string(s.triangles.size() / 3);
        case 4:
        case 5: {
            const std::array<double, 2>* range = surfaceRange(*e, size_t(r));
            return range ? formatComma((*range)[c == 4 ? 0 : 1], 3) : std::string();
        }
        case 6: return formatComma(s.maxEdge, 2);
        case 7: return s.layer;
        default: return {};
        }
    };
    t.setCell = [e](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        const size_t i = size_t(r);
        // The row is checked again here because a surface may have gone since the grid was built;
        // the write is then refused.
        if (i >= e->doc.surfaces.size()) return {};
        double v = 0;
        switch (c) {
        case 0: {
            // An unchanged name is dropped before the name check, so it brings no warning.
            if (text == e->doc.surfaces[i].name) return {};
            const std::string refused = surfaceNameRefusal(e->doc, i, text);
            if (!refused.empty()) {
                // The warning is given while the write is being decided, so the user sees the
                // reason although nothing is changed and no undo step is made.
                e->warn(refused);
                return {};
            }
            return [e, i, text] { renameSurface(e->doc, i, text); };
        }
        case 1:
            if (!e->doc.findSurfaceStyle(text)) return {};
            // The style is applied before the contours are built, since they depend on its
            // settings. The triangles stay as they are.
            return [e, i, text] {
                Surface& s = e->doc.surfaces[i];
                s.styleName = text;
                e->doc.applySurfaceStyle(s);
                s.buildContours();
            };
        case 6:
            // Written as !(v >= 0) so that a NaN is refused as well; v < 0 would let it through.
            // Zero is accepted.
            if (!cellNumber(text, v) || !(v >= 0) || !inCoordinateRange(v)) return {};
            return [e, i, v] {
                e->doc.surfaces[i].maxEdge = v;
                // The longest edge takes effect through a new triangulation, so the two belong in
                // the same write and the same undo step.
                retriangulate(*e, i);
            };
        case 7:
            if (text.empty()) return {};
            // The layer may be a new name, so ensureLayer runs in the same write and the surface
            // does not refer to a layer missing from the drawing.
            return [e, i, text] {
                e->doc.surfaces[i].layer = text;
                e->doc.ensureLayer(text, 7);
            };
        default: return {};
        }
    };
    t.buttons = {{"Excluir", "tb:del"},
                 {"Zoom", "tb:zoom"},
                 {"Propriedades...", "tb:edit"},
                 {"Selecionar no desenho", "tb:select"}};
    return t;
}

// Length and both station texts are derived from the elements and the start station at each read,
// so they follow an edit without being stored.
GridTab alignmentsTab(Editor& ed) {
    GridTab t;
    t.columns = {{"Nome", 150, kGridText, {}},
                 {"Comprimento", 110, kGridReadOnly, {}},
                 {"Estaca inicial", 110, kGridNumber, {}},
                 {"Intervalo", 80, kGridNumber, {}},
                 {"Inicio", 100, kGridReadOnly, {}},
                 {"Fim", 100, kGridReadOnly, {}},
                 {"PIs", 50, kGridReadOnly, {}},
                 {"Camada", 100, kGridText, {}}};
    t.rows = int32_t(ed.doc.alignments.size());
    Editor* e = &ed;
    t.cell = [e](int32_t r, int32_t c) -> std::string {
        const Alignment& a = e->doc.alignments[size_t(r)];
        switch (c) {
        case 0: return a.name;
        case 1: return formatComma(alignmentLength(a), 3);
        case 2: return formatComma(a.startStation, 3);
        case 3: return formatComma(a.stationInterval, 2);
        case 4: return stationText(a.startStation);
        // An alignment without elements has length 0 and so shows its start station as its end.
        case 5: return stationText(a.startStation + alignmentLength(a));
        case 6: return std::to_string(a.pis.size());
        case 7: return a.layer;
        default: return {};
        }
    };
    t.setCell = [e](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        const size_t i = size_t(r);
        if (i >= e->doc.alignments.size()) return {};
        double v = 0;
        switch (c) {
        case 0: {
            if (text == e->doc.alignments[i].name) return {};
            const std::string refused = alignmentNameRefusal(e->doc, i, text);
            if (!refused.empty()) {
                e->warn(refused);
                return {};
            }
            return [e, i, text] { renameAlignment(e->doc, i, text); };
        }
        case 2:
            // There is no sign test here, unlike the interval below: a negative start station is
            // accepted within the coordinate range.
            if (!cellNumber(text, v) || !inCoordinateRange(v)) return {};
            return [e, i, v] {
                e->doc.alignments[i].startStation = v;
                // Element stations count from the start station, so the elements are rebuilt at
                // once; otherwise length and end would mix the new start with old stations.
                e->doc.alignments[i].rebuildElements();
            };
        case 3:
            // The interval must be above zero, so 0 is refused along with negative numbers and
            // NaN.
            if (!cellNumber(text, v) || !(v > 0) || !inCoordinateRange(v)) return {};
            return [e, i, v] { e->doc.alignments[i].stationInterval = v; };
        case 7:
            if (text.empty()) return {};
            return [e, i, text] {
                e->doc.alignments[i].layer = text;
                e->doc.ensureLayer(text, 7);
            };
        default: return {};
        }
    };
    t.buttons = {{"Excluir", "tb:del"}, {"Zoom", "tb:zoom"}, {"Selecionar no desenho", "tb:select"}};
    return t;
}

GridTab layersTab(Editor& ed) {
    // The choices come from lineweightText, as does the cell's text, so a layer's current weight
    // reads exactly like its entry in the list. The entry for -3 stands ahead of the standard
    // weights.
    std::vector<std::string> weights{lineweightText(-3)};
    for (int32_t w : standardLineweights()) weights.push_back(lineweightText(w));
    GridTab t;
    t.columns = {{"Nome", 170, kGridText, {}},
                 {"Cor", 60, kGridNumber, {}},
                 {"Ligada", 60, kGridCheck, {}},
                 {"Bloqueada", 76, kGridCheck, {}},
                 {"Espessura", 110, kGridChoice, weights},
                 {"Objetos", 70, kGridReadOnly, {}},
                 {"Atual", 54, kGridCheck, {}}};
    t.rows = int32_t(ed.doc.layers.size());
    Editor* e = &ed;
    t.cell = [e](int32_t r, int32_t c) -> std::string {
        const Layer& l = e->doc.layers[size_t(r)];
        switch (c) {
        case 0: return l.name;
        case 1: return std::to_string(l.color);
        case 2: return checkText(l.on);
        case 3: return checkText(l.locked);
        case 4: return lineweightText(l.lineweight);
        case 5: return std::to_string(entitiesOnLayer(*e, l.name));
        // The current layer is known by name, so at each read the mark falls on the row whose name
        // matches.
        case 6: return checkText(l.name == e->doc.currentLayer);
        default: return {};
        }
    };
    t.setCell = [e](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        const size_t i = size_t(r);
        Document& d = e->doc;
        if (i >= d.layers.size()) return {};
        double v = 0;
        switch (c) {
        case 0: {
            // The old name is copied because the rename changes the layer it came from. Layer "0"
            // keeps its name, and a name that findLayer already finds is refused, so two layers
            // cannot merge by a rename.
            const std::string old = d.layers[i].name;
            if (text.empty() || old == "0" || d.findLayer(text)) return {};
            return [e, old, text] { renameLayerEverywhere(e->doc, old, text); };
        }
        case 1: {
            // The range is tested before the fraction is cut off: 255.9 becomes 255, while 0.5 is
            // refused rather than turned into 0.
            if (!cellNumber(text, v) || !(v >= 1 && v < 256)) return {};
            const int32_t color = int32_t(std::trunc(v));
            return [e, i, color] { e->doc.layers[i].color = color; };
        }
        case 2: return [e, i, on = text == "1"] { e->doc.layers[i].on = on; };
        case 3: return [e, i, locked = text == "1"] { e->doc.layers[i].locked = locked; };
        case 4: {
            int32_t weight = 0;
            if (!lineweightFromText(text, weight)) return {};
            return [e, i, weight] { e->doc.layers[i].lineweight = weight; };
        }
        case 6:
            // The mark can be set but not cleared, so a click on the current layer's box does
            // nothing and the drawing keeps a current layer. Marking another row moves it.
            if (text != "1") return {};
            return [e, i] {
                // Making a layer current also turns it on, in the same undo step.
                e->doc.layers[i].on = true;
                e->doc.currentLayer = e->doc.layers[i].name;
            };
        default: return {};
        }
    };
    t.buttons = {{"+ Camada", "tb:add"}, {"Excluir", "tb:del"}};
    return t;
}

} // namespace kz
