/*
 * Collects control-point pairs by clicks, typing or a pair file, fits a plane transform to them,
 * reports the residuals and then moves the selection or the whole drawing. One Georef object
 * carries the chosen objects, the pairs and the fit from step to step, and the callbacks steer by
 * returning the index of the next step. Picked pairs use the method chosen before them, while
 * pairs from a file ask for it after reading; both routes meet in toApply. The drawing stays as it
 * is until the apply step, which takes the undo step before it moves anything.
 */
#include "core/lots/georef_command.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/lots/lot_records.h"
#include "core/lots/lots_tool.h"
#include "core/paint/painter.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

constexpr size_t kMaxPairFileBytes = size_t(64) << 20;

// An index past the end counts as no digit, so callers may look one character ahead. The cast is
// needed because std::isdigit is undefined for negative values, which bytes of UTF-8 letters can
// be.
bool isDigitAt(const std::string& s, size_t i) { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); }

// The numbers of a line: tokens that are whole decimal numbers (words ignored), and in tokens the
// texts they were read from; invalid set by a token a number reader would take for a number that
// is none ("nan", "1..1", "1e400": kz::looksLikeNumber), which was passed over as a word.
std::vector<double> lineNumbers(std::string& line, bool qgis, std::vector<std::string_view>& tokens, bool& invalid) {
    // The line is rewritten in place and keeps its length. The returned tokens are views into it,
    // so the caller must keep the string alive and unchanged while it uses them.
    for (char& c : line)
        if (c == ';' || c == '\t') c = ' ';
    // Both flags are taken before any comma is replaced, since the replacement itself adds points
    // and blanks.
    const bool dot = line.find('.') != std::string::npos, blank = line.find(' ') != std::string::npos;
    // "10,5 20,5 30 40" has blanks and no point, so its commas become decimal points: 10.5 20.5 30
    // 40. "10,20,30,40" has no blank and "1.5,2.5 3 4" has a point, so there the commas separate.
    // "10,5;20,5;30;40" reads as decimals too, because the semicolons are already blanks.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == ',')
            line[i] = !qgis && !dot && blank && i > 0 && isDigitAt(line, i - 1) && isDigitAt(line, i + 1) ? '.' : ' ';
    std::vector<double> numbers;
    tokens.clear();
    invalid = false;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        // With no further blank, find gives npos and min turns it into the end of the line. After
        // trailing blanks the token is empty, which the tests of end > at pass over.
        const size_t end = std::min(line.find(' ', at), line.size());
        double v = 0;
        const std::string_view token = std::string_view(line).substr(at, end - at);
        if (end > at && parseNum(std::string(token), v) && std::isfinite(v)) {
            // Numbers and tokens grow together, so tokens[i] is the text of numbers[i].
            numbers.push_back(v);
            tokens.push_back(token);
        } else if (end > at && looksLikeNumber(token)) {
            invalid = true;
        }
        at = end;
    }
    return numbers;
}

// Brings an angle in radians into the turn that starts at 0. fmod keeps the sign of its first
// argument, hence the added turn: -pi/2 becomes 3pi/2, and 5pi/2 becomes pi/2.
double wrapAngle(double a) {
    a = std::fmod(a, 2 * std::numbers::pi);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

struct Georef : W {
    // Set once from the selection step: true exactly when ids was empty there. The apply step
    // passes a null set in that case, not the empty one, which would move nothing.
    bool wholeDrawing = false;
    int32_t method = kGeorefHelmert;
    // Index i in both lists is one pair. While a picked origin waits for its destination, origins
    // is one longer, so code that runs at that moment must check both sizes.
    std::vector<Vec2> origins, destinations;
    std::set<int32_t> ids;
    GeorefFit fit;
    std::string pairFile;
};

// Each value is the position of its addStep call in cGeoref, and the callbacks return these values
// to jump. A step added or moved there must be added or moved here too.
enum Step : int32_t { kSelect, kMethod, kOrigin, kDestination, kFile, kApply, kFileMethod };

// The method of an answer: 0..3, 4 for the pair file, -1 for no option.
int32_t methodOf(const Input& in) {
    const std::string t = in.kind == kInputText ? upperCopy(trim(in.text)) : std::string();
    // Enter, or input that is no text, leaves t empty and means Helmert.
    if (t.empty() || t[0] == 'H') return kGeorefHelmert;
    if (t[0] == 'R') return kGeorefRigid;
    // "AF" is needed for the affine, because a lone "A" or "AR..." means the pair file: "afim"
    // gives 2, "a" and "arquivo" give 4, and "ab" is no option.
    if (t.rfind("AF", 0) == 0) return kGeorefAffine;
    if (t[0] == 'P') return kGeorefPolynomial;
    if (t == "A" || t.rfind("AR", 0) == 0) return 4;
    return -1;
}

bool fitAndReport(Georef& c, Editor& ed) {
    // Cuts both lists to complete pairs before fitting. Afterwards origins, destinations and the
    // fit's residuals have the same length, which the loop below and drawTable rely on.
    const size_t n = std::min(c.origins.size(), c.destinations.size());
    c.origins.resize(n);
    c.destinations.resize(n);
    std::string error;
    if (!fitControlPoints(c.method, c.origins, c.destinations, c.fit, error)) {
        ed.warn("Nao foi possivel calcular: " + error + ".");
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        ed.print("  par " + std::to_string(i + 1) + ": residuo " + formatComma(c.fit.residuals[i], 3) + " m");
    // The deviation is printed only when positive, since the fit leaves it 0 when there are no
    // spare observations to estimate it from.
    ed.print("Ajuste " + georefMethodName(c.method) + ": RMS " + formatComma(c.fit.rms, 3) + " m, maior " +
             formatComma(c.fit.maxResidual, 3) + " m" +
             (c.fit.stdDev > 0 ? ", desvio padrao " + formatComma(c.fit.stdDev, 3) + " m" : std::string()) +
             ", rotacao " + formatComma(180 * c.fit.rotation / std::numbers::pi, 4) + " graus, escala " +
             formatComma(c.fit.scale, 6) + ".");
    return true;
}

// Picked pairs and file pairs both come through here. A failed fit has already been reported and
// ends the command, so the apply step is never reached without a valid fit.
int32_t toApply(Georef& c, Editor& ed) { return fitAndReport(c, ed) ? int32_t(kApply) : kFinish; }

void drawTable(Editor& ed, const Georef& c) {
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < c.origins.size(); ++i)
        rows.push_back({std::to_string(i + 1), formatComma(c.origins[i].x, 3), formatComma(c.origins[i].y, 3),
                        formatComma(c.destinations[i].x, 3), formatComma(c.destinations[i].y, 3),
                        formatComma(c.fit.residuals[i], 3)});
    // The empty cells keep this row at six cells, like the header, the widths and the rows of
    // pairs.
    rows.push_back({"RMS", "", "", "", "", formatComma(c.fit.rms, 3)});
    const double h = ed.doc.labelTextHeight();
    ed.doc.ensureLayer(kLotTableLayer, 7);
    // The table is drawn after the move, so these extents are those of the moved drawing and the
    // table lands beside it, six text heights to the right of its top corner. They are measured
    // before the table exists.
    const Box box = drawingExtents(ed.doc);
    const std::vector<double> widths{6, 14, 14, 14, 14, 11};
    insertTableBeside(ed, {box.xmax + 6 * h, box.ymax}, box, "GEORREFERENCIAMENTO - " + georefMethodName(c.method),
                {"Par", "X origem", "Y origem", "E destino", "N destino", "Residuo (m)"}, rows, widths, h,
                kLotTableLayer);
}

} // namespace

// Works line by line in one pass and adds to the lists as it goes. When a later line is refused,
// pairs from earlier lines are already in the lists, so after false the caller should not fit
// them; the command ends in that case.
bool readControlPointText(std::string_view text, const std::string& name, std::vector<Vec2>& origins,
                          std::vector<Vec2>& destinations, std::string& error) {
    bool qgis = false;
    // Counts only the pairs added by this call, because the lists may come in with pairs already
    // in them. Number counts every line, skipped ones too, so that messages name the line as an
    // editor shows it.
    size_t pairs = 0, number = 0, at = 0;
    WholeLines whole(FieldLayout::Delimited, FieldKeys::Positional);
    std::vector<std::string_view> tokens;
    std::string_view raw;
    while (nextLine(text, at, raw)) {
        std::string line(raw);
        ++number;
        // From this header on, the column order is the QGIS one and a comma is only a separator.
        // The switch is never turned back within the text.
        if (line.find("mapX") != std::string::npos || line.find("mapx") != std::string::npos) {
            qgis = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        bool invalid = false;
        const std::vector<double> v = lineNumbers(line, qgis, tokens, invalid);
        // Tested before the empty check, so that a line holding nothing but "nan" is refused and
        // not passed over as a line of words.
        if (invalid) {
            error = name + ":" + std::to_string(number) + ": número inválido";
            return false;
        }
        if (v.empty()) continue;
        // A last line the end of the file cut (kz::WholeLines) gives no pair: a coordinate cut
        // short would move every point the fit places.
        if (whole.cutByTheEnd(text, at, "", tokens)) {
            error = name + ":" + std::to_string(number) + ": linha cortada pelo fim do arquivo (sem fim de linha)";
            return false;
        }
        // Only the first four numbers matter on a plain line, and further ones are ignored. One to
        // three numbers are an error, not a comment, since a lost coordinate would otherwise drop
        // the pair unnoticed.
        if (v.size() < 4) {
            error = name + ":" + std::to_string(number) + ": linha com menos de 4 numeros";
            return false;
        }
        if (qgis) {
            // A pair switched off is not counted either, so a file where all are off ends with the
            // message that it holds no pair.
            if (v.size() > 4 && v[4] == 0) continue;
            // In the QGIS order "500100,7400200,12,34,1" gives the origin (12, 34) and the
            // destination (500100, 7400200).
            origins.push_back({v[2], v[3]});
            destinations.push_back({v[0], v[1]});
        } else {
            origins.push_back({v[0], v[1]});
            destinations.push_back({v[2], v[3]});
        }
        ++pairs;
    }
    if (pairs == 0) {
        error = name + ": nenhum par de pontos no arquivo (formato: x_origem y_origem x_destino y_destino, ou .points "
                       "do QGIS)";
        return false;
    }
    return true;
}

bool readControlPointFile(const std::string& path, std::vector<Vec2>& origins, std::vector<Vec2>& destinations,
                          std::string& error) {
    std::string bytes;
    if (!readWholeFile(path, bytes, error, kMaxPairFileBytes)) return false;
    // Messages carry the bare file name. Without a separator find_last_of gives npos, and npos + 1
    // wraps to 0, which keeps the whole path.
    return readControlPointText(bytes, path.substr(path.find_last_of("/\\") + 1), origins, destinations, error);
}

// Points go through the fit directly, but radii, heights and angles need one local scale and
// rotation. With no vertex to measure at, they keep factor 1 and angle 0.
void applyFitToEntity(const GeorefFit& fit, Entity& e) {
    double angle = 0, factor = 1;
    if (!e.vertices.empty()) {
        const Vec2 v{e.vertices[0].x, e.vertices[0].y};
        // The images of the first vertex and of the points one unit to its east and north give the
        // local axes. This must run before the loop below overwrites the vertices, or the fit
        // would be measured at an already moved place.
        const Vec2 p0 = fit.apply(v), p1 = fit.apply(v + Vec2{1, 0}), p2 = fit.apply(v + Vec2{0, 1});
        angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
        // The root of the area factor. A similarity of scale 2 gives a determinant of 4 and a
        // factor of 2. An affine that stretches 4 times in x and 1 time in y also gives 2: a
        // circle stays a circle, with its area scaled correctly.
        factor = std::sqrt(std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x)));
    }
    for (Vec3& v : e.vertices) {
        const Vec2 q = fit.apply({v.x, v.y});
        v.x = q.x;
        v.y = q.y;
    }
    for (auto& loop : e.loops)
        for (Vec2& p : loop) p = fit.apply(p);
    switch (e.type) {
    // The hatch origin is a position outside vertices and loops, so it has to be moved separately.
    case EntHatch: e.origin = fit.apply(e.origin); break;
    case EntCircle: e.radius *= factor; break;
    case EntArc:
        e.radius *= factor;
        // Both ends turn by the same angle, which keeps the sweep, but each is wrapped by itself.
        // An arc from 300 to 350 degrees turned by 30 becomes 330 to 20, so the second angle may
        // be the smaller one.
        e.angle1 = wrapAngle(e.angle1 + angle);
        e.angle2 = wrapAngle(e.angle2 + angle);
        break;
    case EntText:
        e.height *= factor;
        e.rotation += angle;
        break;
    case EntInsert:
        e.height *= factor;
        // For an insert this field is scaled like a size and not turned like the angle of an arc;
        // the turn goes into rotation.
        if (e.angle1 != 0) e.angle1 *= factor;
        e.rotation += angle;
        break;
    default: break;
    }
}

// Takes no undo step and does not mark the drawing as changed; the caller does both around this
// call.
void applyGeoref(Editor& editor, const GeorefFit& fit, const std::set<int32_t>* ids) {
    if (!ids) {
        editor.transformAllPoints([&fit](Vec2 p) { return fit.apply(p); });
        return;
    }
    Document& doc = editor.doc;
    // One set of ids is held against entities, points, surfaces and alignments in turn. An id that
    // belongs to no entity gives null here and is left to the loops below.
    for (int32_t id : *ids)
        if (Entity* e = doc.findEntity(id)) applyFitToEntity(fit, *e);
    for (CogoPoint& p : doc.points)
        if (ids->count(p.id)) {
            const Vec2 q = fit.apply({p.easting, p.northing});
            p.easting = q.x;
            p.northing = q.y;
        }
    // The fit is a plane one: elevations keep their values.
    auto plan = [&fit](Vec3& v) {
        const Vec2 q = fit.apply({v.x, v.y});
        v.x = q.x;
        v.y = q.y;
    };
    for (Surface& s : doc.surfaces) {
        if (!ids->count(s.id)) continue;
        for (Vec3& v : s.vertices) plan(v);
        for (auto& line : s.breaklines)
            for (Vec3& v : line) plan(v);
        for (auto& ring : s.boundaries)
            for (Vec2& p : ring) p = fit.apply(p);
        // Border and contours are derived from the geometry, so they are rebuilt only after
        // vertices, breaklines and boundaries have all moved.
        s.buildBorderAndContours();
    }
    for (Alignment& a : doc.alignments) {
        if (!ids->count(a.id)) continue;
        for (Vec2& p : a.pis) p = fit.apply(p);
        // The origin of the profile view has a meaning only once the profile has been placed.
        if (a.profilePlaced) a.profileOrigin = fit.apply(a.profileOrigin);
        // The elements follow from the intersection points, so all of those must be in their new
        // place first.
        a.rebuildElements();
    }
}

// The callbacks hold a plain pointer to the command they are stored in. It stays valid because the
// object lives on the heap and passing on the unique_ptr does not move it.
std::unique_ptr<Command> cGeoref() {
    auto c = std::make_unique<Georef>();
    Georef* self = c.get();
    c->addStep(
        kStepSelect,
        [] { return std::string("Selecione os objetos a georreferenciar (Enter sem selecao = desenho todo)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
            // A copy, so later changes to the editor's selection do not alter which objects are
            // moved.
            self->ids = ed.selection;
            self->wholeDrawing = self->ids.empty();
            return kNext;
        },
        true);
    c->addStep(
        kStepNumber,
        [] { return std::string("Metodo [Helmert/Rigida/Afim/Polinomial] ou Arquivo de pares (QGIS .points) <Helmert>"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            const int32_t m = methodOf(in);
            if (m < 0) {
                ed.warn("Opcao invalida.");
                return kStay;
            }
            if (m < 4) {
                self->method = m;
                ed.print("Metodo: " + georefMethodName(m) + " (minimo " + std::to_string(georefMinPairs(m)) +
                         " par(es)). Clique a ORIGEM e depois o DESTINO (clique ou digite E,N).");
                return kOrigin;
            }
            // Without file dialogs the path is asked for as text in the kFile step, which reads
            // the pairs in the same way.
            if (!ed.fileDialogsAvailable()) return kFile;
            self->pairFile = ed.host->openFileDialog(
                "Pares de pontos de controle",
                "Pontos de controle (*.points;*.txt;*.csv)|*.points;*.txt;*.csv|Todos (*.*)|*.*");
            if (self->pairFile.empty()) return kFinish;
            std::string error;
            if (!readControlPointFile(self->pairFile, self->origins, self->destinations, error)) {
                ed.warn("Erro: " + error);
                return kFinish;
            }
            ed.print(std::to_string(self->origins.size()) + " par(es) lidos de " + self->pairFile + ".");
            // No method has been asked for on this route yet, so it goes on to the step that asks,
            // not straight to the fit.
            return kFileMethod;
        });
    c->addStep(
        kStepPoint, [self] { return "Ponto de ORIGEM " + std::to_string(self->origins.size() + 1) + " (Enter = calcular)"; },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind == kInputPoint) {
                self->origins.push_back(in.point);
                self->hasBase = true;
                self->base = in.point;
                return kNext;
            }
            // Enter at the first prompt leaves nothing to fit and ends the command. Later, the
            // lists are equally long whenever this step is active, so Enter fits complete pairs.
            if (self->origins.empty()) return kFinish;
            self->hasBase = false;
            return toApply(*self, ed);
        });
    c->addStep(
        kStepPoint,
        [self] { return "Ponto de DESTINO " + std::to_string(self->origins.size()) + " (clique ou digite E,N)"; },
        [self](Editor&, const Input& in) -> int32_t {
            // An answer that is no point drops the waiting origin, which makes the lists equally
            // long again. After two complete pairs and a third origin, the prompt returns to
            // origin 3.
            if (in.kind == kInputPoint) self->destinations.push_back(in.point);
            else self->origins.pop_back();
            self->hasBase = false;
            return kOrigin;
        });
    c->addStep(
        kStepText, [] { return std::string("Arquivo de pares (x_origem y_origem x_destino y_destino ou .points do QGIS)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputText || in.text.empty()) return kFinish;
            std::string error;
            if (!readControlPointFile(in.text, self->origins, self->destinations, error)) {
                ed.warn("Erro: " + error);
                return kFinish;
            }
            return kFileMethod;
        });
    c->addStep(
        kStepNumber,
        [self] { return "Residuo medio (RMS) " + formatComma(self->fit.rms, 3) + " m. Aplicar? [Sim/Nao/Tabela] <Sim>"; },
        [self](Editor& ed, const Input& in) -> int32_t {
            const std::string t = in.kind == kInputText ? upperCopy(trim(in.text)) : std::string();
            // Enter counts as S. T also applies the fit and then adds the table; N leaves the
            // drawing untouched.
            const char first = t.empty() ? 'S' : t[0];
            if (first == 'N') {
                ed.print("Nada foi alterado.");
                return kFinish;
            }
            // Taken before the move, so that one undo takes back both the moved objects and the
            // table.
            ed.pushUndo();
            applyGeoref(ed, self->fit, self->wholeDrawing ? nullptr : &self->ids);
            if (first == 'T') drawTable(ed, *self);
            ed.markChanged();
            ed.zoomExtents();
            ed.print("Georreferenciado (" + georefMethodName(self->method) + "): " +
                     (self->wholeDrawing ? std::string("desenho todo") : std::to_string(self->ids.size()) + " objeto(s)") +
                     ", rotacao " + formatComma(180 * self->fit.rotation / std::numbers::pi, 4) + " graus, escala " +
                     formatComma(self->fit.scale, 6) + ", RMS " + formatComma(self->fit.rms, 3) + " m.");
            return kFinish;
        });
    // Pairs read from a file are fitted with the method chosen for them here, not always Helmert.
    c->addStep(
        kStepNumber, [] { return std::string("Metodo para os pares do arquivo [Helmert/Rigida/Afim/Polinomial] <Helmert>"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            const int32_t m = methodOf(in);
            // The pair-file answer, 4, is a valid method at the first question but not here, where
            // the pairs have already been read.
            if (m < 0 || m > 3) {
                ed.warn("Opcao invalida.");
                return kStay;
            }
            self->method = m;
            return toApply(*self, ed);
        });
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) {
        painter.setPen(0xff3cb4ffu, 1.5, true);
        // Bounded by both sizes, since during a destination prompt the last origin has no partner
        // yet. That one is joined to the cursor below.
        for (size_t i = 0; i < self->origins.size() && i < self->destinations.size(); ++i)
            ed.drawWorldLine(painter, self->origins[i], self->destinations[i]);
        if (self->stepIndex == kDestination && !self->origins.empty())
            ed.drawWorldLine(painter, self->origins.back(), cursor);
    };
    return c;
}

} // namespace kz
