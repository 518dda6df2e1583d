#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/cogo/chain.h"
#include "core/commands/cogo/line_commands.h"
#include "core/commands/cogo/line_input.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/coords/crs_def.h"
#include "core/coords/utm_range.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

Vec3 cogoPosition(const CogoPoint& p) { return {p.easting, p.northing, p.elevation}; }

const CogoPoint* pointNumbered(const Document& doc, int32_t number) {
    for (const CogoPoint& p : doc.points)
        if (p.number == number) return &p;
    return nullptr;
}

// The point number first, then the description, both as the user would read them.
const CogoPoint* pointNamed(const Document& doc, const std::string& text) {
    if (const CogoPoint* p = pointNumbered(doc, leadingInteger(text))) return p;
    const std::string wanted = upper(text);
    for (const CogoPoint& p : doc.points)
        if (upper(p.description) == wanted) return &p;
    return nullptr;
}

bool isEnter(const Input& in) { return in.kind == kInputEnter || (in.kind == kInputText && in.text.empty()); }

std::string undoSuffix(const Chain& c) { return c.points.empty() ? std::string() : " [Desfazer]"; }

} // namespace

std::unique_ptr<Command> cLinePointRange() {
    auto c = std::make_unique<Chain>();
    c->onStart = [](Editor& e) {
        if (!e.doc.points.empty()) return true;
        e.warn("Nao ha pontos COGO.");
        return false;
    };
    Chain* self = c.get();
    c->addStep(
        kStepText, [] { return std::string("Numeros de pontos (ex.: 1-10,15,20-18)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            std::vector<int32_t> numbers;
            std::string error;
            if (!readPointNumberList(in.text, numbers, error)) {
                e.warn(error);
                return kStay;
            }
            const CogoPoint* previous = nullptr;
            int32_t created = 0, missing = 0;
            for (int32_t n : numbers) {
                const CogoPoint* p = pointNumbered(e.doc, n);
                if (!p) {
                    ++missing;
                    continue;
                }
                // Positions copied first: a new line may not move the points, but the copy costs nothing.
                if (previous && self->addLeg(e, cogoPosition(*previous), cogoPosition(*p))) ++created;
                previous = p;
            }
            e.print(std::to_string(created) + " linha(s) criada(s)" +
                        (missing > 0 ? ", " + std::to_string(missing) + " numero(s) inexistente(s)." : std::string(".")),
                    missing > 0 ? LineKind::Warning : LineKind::Plain);
            return kStay;
        });
    return c;
}

std::unique_ptr<Command> cLinePointObject() {
    auto c = std::make_unique<Chain>();
    Chain* self = c.get();
    c->addStep(
        kStepPoint,
        [self] {
            return std::string(self->points.empty() ? "Clique o primeiro ponto COGO" : "Proximo ponto COGO [Desfazer]");
        },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind == kInputText && isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            if (in.kind != kInputPoint) return kFinish;
            const double radius = 20 / e.viewScale;
            const CogoPoint* best = nullptr;
            double bestDistance = radius;
            for (const CogoPoint& p : e.doc.points) {
                const double d = std::hypot(p.easting - in.point.x, p.northing - in.point.y);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = &p;
                }
            }
            if (!best) {
                e.warn("Nenhum ponto COGO aqui.");
                return kStay;
            }
            e.print("Ponto " + std::to_string(best->number) +
                    (best->description.empty() ? std::string() : " (" + best->description + ")"));
            self->addCogoLeg(e, cogoPosition(*best));
            return kStay;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2 cursor) {
        if (self->points.empty()) return;
        drawRubberBand(e, painter, self->points.back().xy(), cursor);
        self->drawCurrentMark(e, painter);
    };
    return c;
}

std::unique_ptr<Command> cLinePointNumber() {
    auto c = std::make_unique<Chain>();
    Chain* self = c.get();
    c->addStep(
        kStepNumber,
        [self] {
            return std::string(self->points.empty() ? "Numero do primeiro ponto"
                                                    : "Numero do proximo ponto [Desfazer]");
        },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            const CogoPoint* p = pointNamed(e.doc, in.text);
            if (!p) {
                e.warn("Ponto " + in.text + " nao encontrado.", {in.text});
                return kStay;
            }
            self->addCogoLeg(e, cogoPosition(*p));
            return kStay;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) { self->drawCurrentMark(e, painter); };
    return c;
}

std::unique_ptr<Command> cLineNorthEast(bool grid) {
    struct C : Chain {
        double north = 0;
        bool grid = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    self->grid = grid;
    c->addStep(
        kStepNumber,
        [self] { return std::string(self->grid ? "Norte da malha" : "Norte (N)") + undoSuffix(*self) + "  (ou N,E)"; },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            double n = 0, east = 0;
            if (readNorthEast(in.text, n, east)) {
                self->addCogoLeg(e, {east, n, 0});
                return kStay;
            }
            if (!parseNum(in.text, n)) {
                e.warn("Valor invalido.");
                return kStay;
            }
            self->north = n;
            return 1;
        });
    c->addStep(
        kStepNumber, [self] { return std::string(self->grid ? "Leste da malha" : "Leste (E)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            double east = 0;
            if (in.kind != kInputText || !parseNum(in.text, east)) {
                e.warn("Valor invalido.");
                return kStay;
            }
            self->addCogoLeg(e, {east, self->north, 0});
            return 0;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) { self->drawCurrentMark(e, painter); };
    return c;
}

std::unique_ptr<Command> cLineLatLon() {
    struct C : Chain {
        double latitude = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addStep(
        kStepNumber, [self] { return "Latitude (ex.: -1.75 ou 1d45'00S)" + undoSuffix(*self); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            double lat = 0;
            if (!parseGeoAngle(in.text, lat) || std::fabs(lat) > 90) {
                e.warn("Latitude invalida.");
                return kStay;
            }
            self->latitude = lat;
            return 1;
        });
    c->addStep(
        kStepNumber, [] { return std::string("Longitude (ex.: -55.9 ou 55d54'00W)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            double lon = 0;
            if (in.kind != kInputText || !parseGeoAngle(in.text, lon) || std::fabs(lon) > 180) {
                e.warn("Longitude invalida.");
                return kStay;
            }
            if (e.doc.utmZone == 0) {
                // The zone is part of the drawing: setting it is an undo step of its own.
                e.pushUndo();
                e.doc.utmZone = utmZoneOf(lon);
                e.doc.utmSouth = self->latitude < 0;
                e.print("Fuso UTM definido: " + std::to_string(e.doc.utmZone) + (e.doc.utmSouth ? "S" : "N"));
            }
            double east = 0, north = 0;
            if (!geoToDrawing(e.doc, self->latitude, lon, east, north)) {
                e.warn("O sistema de coordenadas do desenho nao aceita latitude/longitude.");
                return 0;
            }
            if (drawingCrs(e.doc).kind == 0 && !withinUtmRange(east, north, e.doc.utmSouth)) {
                e.warn("Ponto fora da faixa util do fuso " + std::to_string(e.doc.utmZone) +
                        (e.doc.utmSouth ? "S" : "N") + " (" + utmRangeText(e.doc.utmSouth) +
                        "): confira a latitude e a longitude.");
                return 0;
            }
            self->addCogoLeg(e, {east, north, 0});
            return 0;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) { self->drawCurrentMark(e, painter); };
    return c;
}

} // namespace kz
