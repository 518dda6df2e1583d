// The hatch dialog: pattern, scale, angle, USER spacing and crossing, colour, transparency,
// layer, islands and .pat loading, with a live swatch; it starts hatching (new hatches) or
// rewrites a hatch or multi-polygon (edit).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/hatch/hatch_segments.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/region_area.h"
#include "core/io/pat/pat_file.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

namespace {

// Positions in the dialog's field list, so the order must match the push_back calls in
// openHatchDialogFor. kMode comes last because only the dialog for new hatches has that field, and
// its absence then shifts no other.
enum Field : size_t { kPattern, kScale, kAngle, kSpacing, kCrossed, kTransparency, kColor, kLayer, kIslands, kPatFile, kMode };

constexpr const char* kCurrentLayer = "(camada atual)";
constexpr const char* kModePoint = "Ponto interno (clicar dentro da area)";
constexpr const char* kModeSelect = "Selecionar objetos fechados";

bool knownPattern(const Editor& ed, const std::string& name) {
    HatchPattern storage;
    return lookupPattern(&ed.doc, name, storage) != nullptr;
}

// A typed number within [lo, hi], the fallback when it is no number: never an unbounded value
// on its way to an integer.
double fieldNumber(const Dialog& d, size_t i, double fallback, double lo, double hi) {
    const double v = d.numberAt(i, fallback);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// 1..255 as typed; 0, 256, anything else or unreadable text is ByLayer.
int32_t colorValue(const Dialog& d) {
    const double v = d.numberAt(kColor, 256);
    // The range is tested before the cast, so 300 gives 256 and NaN, which fails both comparisons,
    // does too. A fraction is cut off: 7.8 gives 7.
    return v >= 1 && v <= 255 ? int32_t(v) : 256;
}

// Held to 0..90 and cut to a whole number: 120 gives 90, 45.9 gives 45.
int32_t transparencyValue(const Dialog& d) { return int32_t(fieldNumber(d, kTransparency, 0, 0, 90)); }

// Reads the file into a scratch document first, so a file that fails or brings nothing new leaves
// the drawing and its undo history untouched. Notes from the reader are shown even when no pattern
// is taken.
void loadPatterns(Editor& ed, const std::string& path) {
    Document scratch;
    PatLoad load;
    std::string error;
    if (!loadPatFile(scratch, path, load, error)) return ed.warn("; " + error);
    for (const std::string& note : load.notes) ed.warn("; " + note);
    if (load.taken == 0) return ed.print("; nenhum padrao novo em " + path);
    ed.pushUndo();
    for (const HatchPattern& p : drawingPatterns(scratch)) setDrawingPattern(ed.doc, p);
    ed.markChanged();
    ed.print(std::to_string(load.taken) + " padrao(oes) carregado(s) de " + path + ".");
}

// Runs on OK. With id 0 the fields become the drawing's hatch defaults and the command line takes
// over; with any other id they are written into that entity as one undo step, apart from the step
// that loading a pattern file takes.
void applyHatchDialog(Editor& ed, const Dialog& d, int32_t id) {
    if (d.fields.size() <= kPatFile) return;
    // Loaded before the pattern name is checked, so that a name the file brings is already known
    // there.
    if (!d.fields[kPatFile].value.empty()) loadPatterns(ed, d.fields[kPatFile].value);
    std::string pattern = upperAscii(trim(d.fields[kPattern].value));
    if (!knownPattern(ed, pattern)) pattern = "ANSI31";
    double scale = d.numberAt(kScale, 0);
    // The negated comparison also catches NaN. Every unusable scale becomes 0, which stands for
    // automatic.
    if (!(scale >= 0) || !std::isfinite(scale) || scale > 1e9) scale = 0;
    const double angle = fieldNumber(d, kAngle, 0, -1e6, 1e6);
    double spacing = d.numberAt(kSpacing, 1);
    if (!(spacing > 0) || !std::isfinite(spacing) || spacing > 1e9) spacing = 1;
    const int32_t transparency = transparencyValue(d);
    const int32_t color = colorValue(d);
    // An empty layer name has two meanings below: for new hatches, the layer that is current when
    // each one is created; for an edited hatch, the layer it already has.
    const std::string layer = d.fields[kLayer].value == kCurrentLayer ? std::string() : d.fields[kLayer].value;
    const bool crossed = d.fields[kCrossed].value == "1";
    if (id == 0) {
        HatchDefaults& h = ed.doc.hatchDefaults;
        h.pattern = pattern;
        h.spacing = spacing;
        h.scale = scale;
        h.angle = angle;
        h.transparency = transparency;
        h.crossed = crossed;
        h.color = color;
        h.layer = layer;
        // Island detection and the mode matter only on this path; an edit keeps the loops it has.
        h.detectIslands = d.fields[kIslands].value == "1";
        std::vector<std::string> answers;
        // Tests how the choice begins, so kModeSelect must go on starting with this word. The
        // answer S is what sends the point step of the command to object selection.
        if (d.fields.size() > kMode && d.fields[kMode].value.rfind("Selecionar", 0) == 0) answers.push_back("S");
        ed.runCommandWith("-HACHURA", answers, false);
        return;
    }
    // The entity may have been erased while the dialog was open; then nothing happens and no undo
    // step is left behind.
    if (!ed.doc.findEntity(id)) return;
    ed.pushUndo();
    Entity& e = *ed.doc.findEntity(id);
    e.text = pattern;
    e.angle1 = spacing;
    // The same automatic scale as in createHatch. The computed value is stored, not the 0: a label
    // height of 3 gives 20, and the next edit shows 20.
    e.height = scale > 0 ? scale : std::max(ed.doc.labelTextHeight() / 0.15, 0.01);
    e.rotation = angle * kPi / 180;
    e.color = color;
    e.angle2 = crossed ? 1.0 : 0.0;
    e.radius = transparency;
    if (!layer.empty()) {
        ed.doc.ensureLayer(layer, 7);
        e.layer = layer;
    }
    ed.markChanged();
    ed.print("Hachura atualizada (" + pattern + ").");
}

// The pattern as the fields stand, in a rectangle at the left of the preview band.
void drawHatchSwatch(Editor& ed, Painter& p, const Dialog& d, double x, double y, double w, double h) {
    if (d.fields.size() <= kColor) return;
    Entity s = makeEntity(EntHatch, "0");
    s.text = d.fields[kPattern].value;
    s.rotation = fieldNumber(d, kAngle, 0, -1e6, 1e6) * kPi / 180;
    s.angle2 = d.fields[kCrossed].value == "1" ? 1.0 : 0.0;
    const int32_t transparency = transparencyValue(d);
    s.radius = transparency;
    // The swatch takes 30 % of the band, at most 160: a band of 400 gives 120. Its right edge is
    // thus at most x + 172, clear of the label that starts at x + 190.
    const double bx = x + 12, by = y + 6, bw = std::min(0.3 * w, 160.0), bh = h - 12;
    // A band too small to draw in ends here, before any polygon is built.
    if (!(bw > 0 && bh > 0)) return;
    s.loops = {{{bx, by}, {bx + bw, by}, {bx + bw, by + bh}, {bx, by + bh}}};
    s.origin = {bx, by};
    int32_t aci = colorValue(d);
    // ByLayer has no layer to follow in a preview, so it is drawn in colour 7.
    if (aci == 256) aci = 7;
    // Percent transparent becomes opacity in 0..255: 0 gives 255, 50 gives 127 and 90 gives 25,
    // which is also the floor, so the swatch never vanishes.
    const uint32_t alpha = uint32_t(std::clamp((100.0 - transparency) * 255.0 / 100.0, 25.0, 255.0));
    const uint32_t color = (aciColor(aci) & 0x00FFFFFFu) | (alpha << 24);
    if (isSolidHatch(s)) {
        p.fillPolygon(s.loops[0], color);
    } else {
        // Scale and spacing are set to 1 first, so that the measurement below gives the pattern's
        // own spacing. A measured 3.5 then leads to a scale of 2.
        s.height = 1;
        s.angle1 = 1;
        const double spacing = minPatternSpacing(s, &ed.doc);
        // The densest family 7 pixels apart, whatever the pattern's own units.
        if (spacing > 1e-12 && spacing < 1e299) {
            s.angle1 = 7;
            s.height = 7 / spacing;
        }
        std::vector<HatchSeg> segments;
        hatchSegments(s, segments, kPreviewHatchSegments, &ed.doc);
        p.setPen(color, 1, false);
        for (const HatchSeg& g : segments) {
            // A piece shorter than about half a pixel is drawn as a small square centred on its
            // start, since a line that short could disappear.
            if (std::fabs(g.b.x - g.a.x) + std::fabs(g.b.y - g.a.y) < 0.6) p.fillRect(g.a.x - 0.75, g.a.y - 0.75, 1.5, 1.5, color);
            else p.line(g.a.x, g.a.y, g.b.x, g.b.y);
        }
    }
    const bool dark = ed.visual == 1;
    p.setPen(dark ? rgba(90, 98, 110) : rgba(110, 120, 134), 1, false);
    p.polyline(s.loops[0], true);
    std::string label = d.fields[kPattern].value;
    // Declared outside the if, so that it lives as long as the pointer the lookup returns.
    HatchPattern storage;
    if (const HatchPattern* known = lookupPattern(&ed.doc, label, storage))
        label = known->description.empty() ? known->name : known->name + "  -  " + known->description;
    p.text(x + 190, y + h / 2 + 4, label, 11.5, 0, dark ? rgba(222, 226, 232) : rgba(40, 44, 52));
}

} // namespace

// Builds the dialog and hands it to the editor; changes to the drawing wait for OK. An id that is
// not found, or that belongs to something other than a hatch, opens the dialog for new hatches.
void openHatchDialogFor(Editor& ed, int32_t id) {
    const Entity* edited = id != 0 ? ed.doc.findEntity(id) : nullptr;
    if (edited && edited->type != EntHatch) edited = nullptr;
    const HatchDefaults& def = ed.doc.hatchDefaults;
    auto d = std::make_unique<Dialog>();
    d->command = "HACHURA";
    d->width = 640;
    if (edited) {
        d->title = edited->style == 1 ? "Editar MPOLIGONO" : "Editar hachura";
        d->subtitle = "Area " + formatComma(regionArea(edited->loops), 3) + " m2  -  " +
            std::to_string(edited->loops.size()) + " contorno(s)";
        d->okLabel = "Aplicar";
    } else {
        d->title = "Hachura";
        d->subtitle = "Escolha o padrao e clique dentro das areas (ou selecione objetos fechados)";
        d->okLabel = "Clicar areas";
    }
    std::string pattern = upperAscii(edited ? edited->text : def.pattern);
    // The same fallback as on OK, so the choice starts on a pattern that can be looked up.
    if (!knownPattern(ed, pattern)) pattern = "ANSI31";
    d->fields.push_back(choiceField("Padrao", patternNames(&ed.doc), pattern));
    // For an existing hatch this is the scale as stored, so one created with the automatic scale
    // shows the computed number and keeps it unless 0 is typed.
    d->fields.push_back(numberField("Escala (0 = automatica)", edited ? edited->height : def.scale, 4,
                                    "Automatica pela escala de anotacao: 1:1000 -> 10")
                            .within(0, 1e9));
    // The entity holds radians and the field shows degrees, while the defaults are in degrees
    // already. applyHatchDialog converts back.
    d->fields.push_back(
        numberField("Angulo (graus)", edited ? edited->rotation * 180 / kPi : def.angle, 2, "").within(-1e6, 1e6));
    d->fields.push_back(numberField("Espacamento (padrao USER)", edited ? edited->angle1 : def.spacing, 3, "").above(0, 1e9));
    d->fields.push_back(checkField("Cruzado (padrao USER)", edited ? edited->angle2 > 0.5 : def.crossed));
    d->fields.push_back(
        numberField("Transparencia (%)", edited ? edited->radius : double(def.transparency), 0, "").within(0, 90, true));
    d->fields.push_back(colorField("Cor", edited ? edited->color : def.color));
    std::vector<std::string> layers{kCurrentLayer};
    for (const Layer& l : ed.doc.layers) layers.push_back(l.name);
    const std::string layer = edited ? edited->layer : def.layer.empty() ? std::string(kCurrentLayer) : def.layer;
    d->fields.push_back(choiceField("Camada", layers, layer));
    d->fields.push_back(checkField("Detectar ilhas (furos internos)", def.detectIslands));
    DialogField file;
    file.kind = DialogField::kFile;
    file.label = "Carregar arquivo .pat";
    file.hint = "Arquivos de padroes de hachura .pat (dos fabricantes tambem)";
    file.options = {"Padroes de hachura (*.pat)|*.pat|Todos (*.*)|*.*"};
    d->fields.push_back(file);
    if (!edited) d->fields.push_back(choiceField("Modo", {kModePoint, kModeSelect}, kModePoint));
    // The callback keeps the id, not the entity pointer, which could go stale while the dialog is
    // open. It is 0 whenever the dialog fell back to new hatches, so OK takes the matching path.
    const int32_t target = edited ? id : 0;
    d->onOk = [target](Editor& e, Dialog& self) { applyHatchDialog(e, self, target); };
    d->preview = [](Editor& e, Painter& p, Dialog& self, double x, double y, double w, double h) {
        drawHatchSwatch(e, p, self, x, y, w, h);
    };
    ed.pushDialog(std::move(d));
}

} // namespace kz
