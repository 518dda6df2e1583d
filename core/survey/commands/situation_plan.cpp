// PLANTASITUACAO: a web base map of the area around the property (or the whole drawing), kept
// as a georeferenced PNG beside the drawing and shown in the situation view of a sheet, so that
// the location map is plotted with it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/imagery/base_map_settings.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/number_text.h"
#include "core/exchange/png/png_writer.h"
#include "core/host/host.h"
#include "core/imagery/base_map_engine.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/utf8_path.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/memorial/memorial_plan.h"
#include "core/survey/commands/survey_steps.h"

namespace kz::survey {

namespace {

// The 4:3 shape matches the height of 0.75 times the width that buildPlan asks for, so ground
// metres per pixel come out equal both ways: 800 m over 1600 pixels and 600 m over 1200 are both
// 0.5 m. Change one and the other must follow.
constexpr int kImageWidth = 1600, kImageHeight = 1200;
// Indexed by the position of the answer in the source option, so the order here must stay that of
// the option's list in cSituationPlan.
constexpr int32_t kSourceOf[3] = {1, 2, 3}; // "Osm", "Satelite", "Topografico"
// Must stay in ascending order: viewScaleFor takes the first entry that is large enough.
constexpr int32_t kViewScales[] = {500,   1000,  2000,  2500,  5000,   7500,  10000,
                                   15000, 20000, 25000, 50000, 100000, 250000};

// The answers the steps share. A polyline of 0 stands for the whole drawing, source is an index
// into kSourceOf and not the source id itself, and width is in metres on the ground.
struct SituationPlan : W {
    int32_t polyline = 0;
    int source = 0;
    double width = 800;
};

// Closed either by its flag or by a last vertex that repeats the first within 1e-6 in plan;
// heights are not compared.
bool closedPolyline(const Entity& e) {
    if (e.type != EntPolyline || e.vertices.size() < 3) return false;
    const Vec3 a = e.vertices.front(), b = e.vertices.back();
    return e.closed || std::hypot(a.x - b.x, a.y - b.y) < 1e-6;
}

// The vertex box of the picked polyline, else the drawing's extents.
Box areaBox(const Editor& ed, int32_t polyline) {
    // An id that no longer finds an entity falls through to the drawing's extents, as 0 does.
    if (polyline != 0)
        if (const Entity* e = ed.doc.findEntity(polyline)) {
            Box b;
            for (const Vec3& v : e->vertices) b.add(Vec2{v.x, v.y});
            return b;
        }
    return drawingExtents(ed.doc);
}

// The comparisons are negated so that a NaN bound also counts as empty. A single point, with equal
// bounds, does not.
bool emptyBox(const Box& b) { return !(b.xmax >= b.xmin) || !(b.ymax >= b.ymin); }

// A path that cannot be converted, or whose lookup fails, counts as absent; the error code keeps
// the lookup from throwing.
bool exists(const std::string& path) {
    std::filesystem::path p;
    std::error_code ec;
    return pathFromUtf8(path, p) && std::filesystem::exists(p, ec);
}

// The first free name of folder/base.png, folder/base_2.png ... folder/base_99.png (the last one
// when every name is taken).
std::string freePngPath(const std::string& folder, const std::string& base) {
    const std::string first = pathInFolder(folder, base + ".png");
    if (!exists(first)) return first;
    for (int i = 2; i <= 99; ++i) {
        const std::string candidate = pathInFolder(folder, base + "_" + std::to_string(i) + ".png");
        if (i == 99 || !exists(candidate)) return candidate;
    }
    return first;
}

// The smallest listed scale at which at least 98% of the width fits the view. 800 m on 170 mm
// wants 4611.8 and gets 5000; 867 m wants 4998 and still gets 5000, though an exact fit would need
// 5100. The floor of 10 mm keeps a zero paper width out of the division, and anything beyond the
// list gets 250000.
int32_t viewScaleFor(double width, double paperWidthMm) {
    const double wanted = 0.98 * 1000 * width / std::max(paperWidthMm, 10.0);
    for (int32_t s : kViewScales)
        if (s >= wanted) return s;
    return 250000;
}

// The sheet the plan goes on: the one shown, else the last whose property is the picked
// polyline, else a new A4 situation sheet.
int32_t targetSheet(Editor& ed, int32_t polyline) {
    if (ed.paperSpace.currentSheet >= 0 && size_t(ed.paperSpace.currentSheet) < ed.doc.sheets.size())
        return ed.paperSpace.currentSheet;
    // With no polyline picked the search is skipped, since 0 would match every sheet that has no
    // property.
    if (polyline != 0)
        for (size_t i = ed.doc.sheets.size(); i-- > 0;)
            if (ed.doc.sheets[i].perimeterId == polyline) return int32_t(i);
    const MemorialSettings& m = ed.doc.memorial;
    Sheet s;
    s.name = "Planta de situacao";
    s.title = "PLANTA DE SITUACAO" + (m.propertyName.empty() ? std::string() : " - " + m.propertyName);
    s.paperIndex = 4;
    s.landscape = false;
    s.frameTemplate = 0;
    s.northArrow = s.graphicScale = s.mainPlan = false;
    s.perimeterId = polyline;
    s.project = m.propertyName;
    s.client = m.owner;
    s.technician = m.technician;
    s.date = m.placeAndDate;
    SheetView v;
    v.name = "SITUACAO";
    // Kind 1 is what buildPlan searches for, so on a new sheet it finds this view and does not add
    // a second one.
    v.kind = 1;
    v.annotative = false;
    v.x = 30;
    v.y = 64;
    v.width = v.height = 170;
    s.views.push_back(v);
    // Growing the list can move the sheets in memory, which is why an index is returned and
    // buildPlan takes its reference only afterwards.
    ed.doc.sheets.push_back(s);
    return int32_t(ed.doc.sheets.size() - 1);
}

// Everything that can fail, from the width check to the download and the writing of the files,
// comes before the first change to the document, so each early return leaves the drawing without
// an undo step.
int buildPlan(Editor& ed, const SituationPlan& c) {
    const int32_t source = kSourceOf[std::clamp(c.source, 0, 2)];
    const Box box = areaBox(ed, c.polyline);
    const Vec2 centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    if (!std::isfinite(c.width) || c.width > 1e6) {
        ed.warn("Largura invalida: de 100 a 1000000 m.");
        return kFinish;
    }
    // Small, zero and negative widths are raised to 100 m, unlike the too large or non-finite ones
    // refused above.
    const double W = c.width > 100 ? c.width : 100, H = 0.75 * W;

    // Where the picture goes: beside the drawing; an unsaved drawing asks, or is refused.
    std::string folder, base;
    const std::string& drawing = ed.doc.filePath;
    if (!drawing.empty()) {
        const size_t slash = drawing.find_last_of("/\\");
        folder = slash == std::string::npos ? "." : drawing.substr(0, slash);
        base = fileStem(drawing) + "_situacao";
    }
    std::string png;
    if (folder.empty()) {
        // A path chosen here is used as given, without the search for a free name; an empty answer
        // ends the command with the warning below.
        if (ed.dialogsAllowed() && ed.host && ed.host->hasFileDialogs())
            png = ed.host->saveFileDialog("Gravar o mapa de situacao", "Imagem PNG (*.png)|*.png", "png",
                                          "desenho_situacao.png");
        if (png.empty()) {
            ed.warn("Salve o desenho antes: o mapa de situacao e gravado ao lado dele.");
            return kFinish;
        }
    }

    ed.print("Baixando o mapa (" + baseMapSourceName(source) + ")...");
    Raster image;
    std::string message;
    int tiles = 0;
    if (!ed.baseMapEngine()->downloadArea(source, ed.doc.utmZone, ed.doc.utmSouth, centre.x - W / 2, centre.y - H / 2,
                                          centre.x + W / 2, centre.y + H / 2, kImageWidth, kImageHeight, image,
                                          message, &tiles)) {
        ed.warn("Mapa nao baixado: " + message + ".");
        return kFinish;
    }
    if (png.empty()) png = freePngPath(folder, base);
    std::vector<uint8_t> bytes = encodePng(image.pixels.data(), image.width, image.height, false);
    // World file values: pixel width, two zero rotations, pixel height negative because rows run
    // downwards, then the centre of the top left pixel, hence the half pixels. With 800 m over
    // 1600 pixels and a centre at easting 500000, the left edge is 499600 and the value written is
    // 499600.25.
    const double px = W / image.width, py = H / image.height;
    char world[256];
    std::snprintf(world, sizeof world, "%.10f\n0\n0\n%.10f\n%.4f\n%.4f\n", px, -py, centre.x - W / 2 + px / 2,
                  centre.y + H / 2 - py / 2);
    // The picture holds its world file, so that a reader of a pair mixed from two writes knows it.
    addPngText(bytes, kWorldFileChunkKeyword, world);
    const std::string pgw = png.size() > 4 ? png.substr(0, png.size() - 4) + ".pgw" : png + ".pgw";
    // The picture and its world file are one georeferenced image: neither replaces its old copy
    // unless both were written whole.
    std::string error;
    if (!writeFilesAtomically(
            {{png, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())}, {pgw, world}},
            error)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }

    ed.pushUndo();
    // The key carries the same path that the view receives as its orthophoto, so each picture has
    // its own credit.
    ed.doc.meta["IMGCRED:" + png] = baseMapAttribution(source);
    const int32_t index = targetSheet(ed, c.polyline);
    Sheet& sheet = ed.doc.sheets[size_t(index)];
    // A sheet without a property adopts the picked polyline; one that already has another keeps
    // it.
    if (sheet.perimeterId == 0 && c.polyline != 0) sheet.perimeterId = c.polyline;
    // An existing situation view keeps its place and size; only its picture, centre and scale are
    // replaced.
    auto view = std::find_if(sheet.views.begin(), sheet.views.end(), [](const SheetView& v) { return v.kind == 1; });
    if (view == sheet.views.end()) {
        SheetView v;
        v.name = "SITUACAO";
        v.kind = 1;
        v.annotative = false;
        v.width = 95;
        v.height = 70;
        // Set 7 mm in from the right edge: on paper 210 mm wide, x is 108.
        v.x = paperWidthMm(sheet) - 7 - 95;
        v.y = 7;
        // Off what the sheet's main plan shows, or said where it stands on it.
        if (!placeSituationView(ed, sheet, v, nullptr)) ed.warn(situationOverText(sheet, v));
        sheet.views.push_back(v);
        // The push_back may have invalidated the iterator, so it is taken again.
        view = sheet.views.end() - 1;
    }
    view->orthophoto = png;
    view->center = centre;
    view->scale = viewScaleFor(W, view->width);
    ed.markChanged();
    ed.print("Mapa de situacao (" + std::to_string(tiles) + " blocos, " + formatComma(W, 0) + " x " + formatComma(H, 0) +
             " m) gravado em " + png + " e colocado na vista SITUACAO da folha \"" + sheet.name + "\" (1:" +
             std::to_string(view->scale) + "). Vai junto no PDF.");
    // A download that succeeded can still leave a message, shown as a notice.
    if (!message.empty()) ed.warn("Aviso: " + message + ".");
    ed.print("Credito obrigatorio impresso na vista: " + baseMapAttribution(source) + ".");
    ed.enterSpace(index);
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cSituationPlan() {
    auto c = std::make_unique<SituationPlan>();
    // The raw pointer stays valid in the steps because they are stored in the command it points
    // to, and moving the unique_ptr does not move the object.
    SituationPlan* self = c.get();
    c->onStart = [](Editor& ed) {
        // The download locates the area by UTM zone and hemisphere, so nothing can be asked for
        // without a zone.
        if (ed.doc.utmZone > 0) return true;
        ed.warn("Defina o fuso UTM do desenho (comando UTM) para posicionar o mapa.");
        return false;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione a polilinha do imovel (Enter = desenho inteiro)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind == kInputPicked) {
                const Entity* e = ed.doc.findEntity(in.objectId);
                if (!e || !closedPolyline(*e)) {
                    ed.print("Selecione uma polilinha fechada (ou Enter).");
                    return kStay;
                }
                // Set only after the closed check, so a refused pick leaves the earlier value
                // while the step repeats.
                self->polyline = in.objectId;
            } else if (!(in.kind == kInputEnter || (in.kind == kInputText && in.text.empty()))) {
                return kFinish;
            }
            const Box box = areaBox(ed, self->polyline);
            if (emptyBox(box)) {
                ed.warn("Desenho vazio.");
                return kFinish;
            }
            const double side = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
            // Six times the longer side, rounded up to 100 m and never under 800 m: a side of 210
            // m gives 1260, then 1300; one of 100 m gives 800.
            self->width = std::max(800.0, 100 * std::ceil(6 * side / 100));
            const int32_t current = readBaseMapSettings(ed.doc).source;
            // The inverse of kSourceOf, so the option starts at the drawing's own base map; any
            // other source falls back to the first.
            self->source = current == 2 ? 1 : current == 3 ? 2 : 0;
            return kNext;
        });
    addOpt(c.get(), "Fonte do mapa", {"Osm", "Satelite", "Topografico"}, &c->source, {});
    c->addNum("Largura da area mostrada (m)", &c->width, false,
              [self](Editor& ed) -> int32_t { return buildPlan(ed, *self); });
    return c;
}

} // namespace kz::survey
