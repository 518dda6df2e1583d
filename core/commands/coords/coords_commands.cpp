/*
 * Runs two command-line dialogues about map coordinates: one sets the drawing's coordinate system,
 * the other compares a UTM grid distance with the distance on the ground. Each factory builds a
 * step machine that keeps its answers in the command object, and a handler returns a step index,
 * kNext, kStay or kFinish. In the first dialogue an EPSG code or a kind that needs no further
 * question is adopted at once, UTM goes through zone and hemisphere, and kinds 1 to 3 go to the
 * meridian step. These paths write to the document through adopt. The distance command needs a UTM
 * zone on the drawing before it starts and only prints its results.
 */
#include "core/commands/coords/coords_commands.h"

#include <cctype>
#include <cmath>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/coords/crs_def.h"
#include "core/coords/utm_grs80.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
std::string upper(std::string s) {
    // An accented letter may be a negative char, which std::toupper does not accept, hence the
    // cast to unsigned char first.
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A change of coordinate system takes no undo step; the drawing is marked changed by hand.
void adopt(Editor& editor, const CrsDef& crs) {
    setDrawingCrs(editor.doc, crs);
    editor.markChanged();
}

void adoptAndReport(Editor& editor, const CrsDef& crs) {
    adopt(editor, crs);
    editor.print("Sistema do desenho: " + crsText(crs) + ".");
}

// The leading digits as a code; a run too long for any code gives 0 rather than overflowing.
int32_t leadingCode(const std::string& s) {
    // The sum is kept in 64 bits and tested after each digit, so the narrowing at the end always
    // fits. "31983X" gives 31983, and a text without a leading digit gives 0.
    int64_t code = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') break;
        code = code * 10 + (ch - '0');
        if (code > 99999999) return 0;
    }
    return int32_t(code);
}

// TM must match whole, while the other names match by their beginning: POL and POLICONICA both
// give 5, but TMX gives -1. UTM is not among them because the caller handles it before coming
// here.
int32_t kindOfWord(const std::string& w) {
    if (startsWith(w, "LTM")) return 1;
    if (startsWith(w, "RTM")) return 2;
    if (w == "TM") return 3;
    if (startsWith(w, "PTL")) return 4;
    if (startsWith(w, "POL")) return 5;
    if (startsWith(w, "ALB")) return 6;
    if (startsWith(w, "MER")) return 8;
    if (startsWith(w, "LOC")) return 9;
    return -1;
}

} // namespace

void crsReferencePlace(const Document& doc, double& lat, double& lon) {
    // Set before the early exits, so the caller gets a usable place even from an empty drawing.
    // The conversion below fills separate variables, and a failed one leaves these defaults alone.
    lat = -15;
    lon = -47;
    const Box box = drawingExtents(doc);
    if (!box.valid() || !isGeoreferenced(doc)) return;
    double la = 0, lo = 0;
    if (drawingToGeo(doc, (box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2, la, lo)) {
        lat = la;
        lon = lo;
    }
}

std::unique_ptr<Command> cMapCord() {
    struct C : W {
        // The two defaults agree: 6 * 23 - 183 = -45. The zone is a double because the number step
        // writes into it; the hemisphere step narrows it after a range check.
        double zone = 23;
        double centralMeridian = -45;
        CrsDef working;
    };
    auto c = std::make_unique<C>();
    // The handlers live inside the command, so this raw pointer is valid as long as they are.
    // Returning the unique_ptr hands over ownership without moving the object.
    C* self = c.get();
    // With dialogs at hand the command is the dialog; scripts and "-MAPCORD" ask on the line.
    c->onStart = [self](Editor& e) {
        if (e.dialogsAllowed()) {
            editorHooks().openUtmDialog(e);
            return false;
        }
        // The zone step is bound to this field, so it has to be filled before that step is
        // reached. A drawing without a zone starts from 23.
        self->zone = e.doc.utmZone != 0 ? e.doc.utmZone : 23;
        return true;
    };
    c->addStep(
        kStepNumber,
        [] {
            return std::string("Sistema [UTM/LTM/RTM/TM/PTL/POLICONICA/ALBERS/MERCATOR/LOCAL] ou codigo EPSG <UTM>");
        },
        [self](Editor& e, const Input& in) -> int32_t {
            // An answer that is not text, such as a bare Enter, counts as UTM, and so does an
            // empty text. From here on word has at least one character, which the test of word[0]
            // relies on.
            std::string word = in.kind == kInputText ? upper(in.text) : "UTM";
            if (word.empty()) word = "UTM";
            if (word[0] >= '0' && word[0] <= '9') {
                CrsDef crs;
                if (!crsFromEpsg(leadingCode(word), crs)) {
                    e.warn("Codigo EPSG nao reconhecido (ex.: 31983, 29193, 22523, 32723, 5880, 5641).");
                    return kStay;
                }
                adoptAndReport(e, crs);
                return kFinish;
            }
            if (word == "UTM" || word == "U") return 1;
            const int32_t kind = kindOfWord(word);
            if (kind < 0) {
                e.warn("Opcao invalida.");
                return kStay;
            }
            double lat = 0, lon = 0;
            crsReferencePlace(e.doc, lat, lon);
            CrsDef crs;
            crs.kind = kind;
            crs.setDefaults(lon, lat);
            // The new system waits here while the meridian is asked, and the document stays
            // unchanged until then. The number step writes into self->centralMeridian, so working
            // still holds the default to fall back on.
            self->working = crs;
            self->centralMeridian = crs.centralMeridian;
            // Step 3 is the meridian question; the zone and hemisphere steps, 1 and 2, are
            // skipped.
            if (kind >= 1 && kind <= 3) return 3;
            adoptAndReport(e, crs);
            return kFinish;
        });
    c->addWholeNum("Fuso UTM (1-60)", &self->zone);
    c->addStep(
        kStepNumber, [] { return std::string("Hemisferio [Sul/Norte] <S>"); },
        [self](Editor& e, const Input& in) -> int32_t {
            // Checked while still a double: a huge or NaN zone never reaches an int.
            int32_t zone = 23;
            // The typed zone wins, then the drawing's own, then 23: typing 0 in a drawing on zone
            // 22 gives 22. The bound is below 61 because the cast drops the fraction, so the
            // result is at most 60.
            if (self->zone >= 1 && self->zone < 61) zone = int32_t(self->zone);
            else if (e.doc.utmZone >= 1 && e.doc.utmZone <= 60) zone = e.doc.utmZone;
            // typedText comes first, so text[0] is read only when there is text. Any answer not
            // beginning with N means south.
            const bool north = typedText(in) && (in.text[0] == 'N' || in.text[0] == 'n');
            CrsDef crs;
            crs.zone = zone;
            crs.south = !north;
            // Zones are 6 degrees wide and counted from 180 west: zone 1 has its meridian at -177,
            // zone 23 at -45 and zone 60 at 177. The southern false northing keeps northings
            // positive below the equator.
            crs.centralMeridian = 6.0 * zone - 183;
            crs.falseNorthing = north ? 0 : 10000000;
            adopt(e, crs);
            // The message reads the zone and hemisphere from the document, so it has to come after
            // adopt.
            e.print("UTM fuso " + std::to_string(e.doc.utmZone) + (e.doc.utmSouth ? " Sul" : " Norte") +
                    " (SIRGAS 2000).");
            return kFinish;
        });
    c->addNum("Meridiano central (graus)", &self->centralMeridian, false, [self](Editor& e) -> int32_t {
        // A meridian lies within half a turn of Greenwich either way.
        if (!(std::fabs(self->centralMeridian) <= 180)) {
            self->centralMeridian = self->working.centralMeridian;
            e.warn("Meridiano central fora de -180 a 180 graus.");
            return kStay;
        }
        self->working.centralMeridian = self->centralMeridian;
        adoptAndReport(e, self->working);
        return kFinish;
    });
    return c;
}

double lineHeightDefault(const Document& doc, Vec2 a, Vec2 b) {
    for (const Surface& s : doc.surfaces) {
        if (s.name.find('+') != std::string::npos) continue;
        double za = 0, zb = 0;
        // A surface that covers just one end is passed over, as a mean needs both heights: 100 and
        // 104 give 102.
        if (s.elevationAt(a, za) && s.elevationAt(b, zb)) return (za + zb) / 2;
    }
    double sum = 0;
    int32_t count = 0;
    for (const CogoPoint& p : doc.points) {
        const Vec2 q{p.easting, p.northing};
        // Each matching point counts once, even when it lies at both ends. The mean is over
        // points, not ends: two points of height 10 at one end and one of 16 at the other give 12.
        if (std::hypot(q.x - a.x, q.y - a.y) <= 1e-6 || std::hypot(q.x - b.x, q.y - b.y) <= 1e-6) {
            sum += p.elevation;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

std::unique_ptr<Command> cDistTopo() {
    struct C : W {
        Vec2 first;
        double height = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [](Editor& e) {
        if (e.doc.utmZone > 0) return true;
        e.warn("Defina o fuso UTM do desenho (MAPCORD).");
        return false;
    };
    c->addP("Primeiro ponto", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->first = in.point;
        self->hasBase = true;
        self->base = in.point;
        return kNext;
    });
    c->addP("Segundo ponto", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        // From here base is the second end of the line, and the last step passes it to
        // gridToGround as such. The height is worked out now because the next step is bound to it.
        self->base = in.point;
        self->height = lineHeightDefault(e.doc, self->first, in.point);
        return kNext;
    });
    c->addNum("Altitude media da linha para o fator de elevacao (m)", &self->height, false,
              [self](Editor& e) -> int32_t {
                  GroundReduction r;
                  if (!gridToGround(e.doc.utmZone, e.doc.utmSouth, self->first, self->base, self->height, r))
                      return kFinish;
                  // Parts per million by which the ground distance exceeds the grid distance:
                  // 1000.25 m over 1000 m gives 250. Coincident points would divide by zero, so
                  // they give 0.
                  const double ppm = r.gridDistance > 0 ? (r.groundDistance / r.gridDistance - 1) * 1000000 : 0;
                  e.print("Distancia UTM (plano de projecao): " + formatComma(r.gridDistance, 3) +
                          " m   azimute de quadricula " + withDecimalComma(angleText(e, r.gridAzimuth)));
                  e.print("Fator de escala k medio: " + formatComma(r.meanScale, 8) + "   fator de elevacao (h = " +
                          formatComma(self->height, 2) + " m): " + formatComma(r.heightFactor, 8) +
                          "   fator combinado: " + formatComma(r.combinedFactor, 8));
                  e.print("Distancia no terreno (topografica): " + formatComma(r.groundDistance, 3) +
                          " m   diferenca " + formatComma((r.groundDistance - r.gridDistance) * 1000, 1) + " mm (" +
                          formatComma(ppm, 0) + " ppm)");
                  e.print("Convergencia meridiana: " + formatComma(r.convergence * 180 / kPi, 5) +
                          " graus   azimute verdadeiro (aprox.): " + withDecimalComma(angleText(e, r.trueAzimuth)));
                  return kFinish;
              });
    return c;
}

namespace {

// One row per command of the family.
constexpr CommandRow kCoordCommands[] = {
    {"DISTTOPO", cDistTopo},
    {"MAPCORD", cMapCord},
};

} // namespace

std::unique_ptr<Command> makeCoordCommands(const std::string& name) { return buildFromTable(kCoordCommands, name); }

} // namespace kz
