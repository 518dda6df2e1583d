// CONVERTERDATUM: the whole drawing from one UTM system (datum, zone, hemisphere) to another.
#include <cmath>
#include <sstream>

#include "core/commands/api/step_machine.h"
#include "core/commands/coords/reprojection_mapping.h"
#include "core/coords/crs_def.h"
#include "core/coords/utm_range.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/survey/commands/crs_change.h"
#include "core/survey/commands/datum_zone_text.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"

namespace kz {

// Turns two typed system texts into UTM definitions and reprojects the whole drawing from one to
// the other. The start handler fills both texts in the form the parser reads, the two text steps
// let the user edit them, and the second step runs the conversion. The conversion stops at the
// first check that fails and changes coordinates only through changeDrawingCrs. Parsed values
// overwrite the caller's defaults, so those must be set before parsing.
bool parseDatumZone(const std::string& text, int32_t& datum, int32_t& zone, bool& south) {
    const std::string upper = upperAscii(text);
    std::istringstream in(upper);
    std::string first, second;
    in >> first >> second;
    if (first.empty()) return false;
    if (first.rfind("SIR", 0) == 0) datum = 0;
    else if (first.rfind("SAD", 0) == 0) datum = 1;
    else if (first.rfind("COR", 0) == 0 || first == "CA") datum = 2;
    else if (first.rfind("WGS", 0) == 0) datum = 3;
    else return false;
    if (second.empty()) return true;
    // The z <= 1000 bound ends the loop before a long run of digits can overflow: "99999" stops at
    // 9999 and is refused below. A word with no leading digit leaves z at 0 and is refused too.
    int64_t z = 0;
    for (size_t i = 0; i < second.size() && second[i] >= '0' && second[i] <= '9' && z <= 1000; ++i)
        z = z * 10 + (second[i] - '0');
    if (z < 1 || z > 60) return false;
    zone = int32_t(z);
    // Another last character leaves the hemisphere alone: "23" and "23K" both set zone 23 and keep
    // the caller's value.
    if (second.back() == 'N') south = false;
    else if (second.back() == 'S') south = true;
    return true;
}

std::string datumZoneText(int32_t datum, int32_t zone, bool south) {
    const char* word = datum == 1 ? "SAD69" : datum == 2 ? "CORREGO" : datum == 3 ? "WGS84" : "SIRGAS";
    return std::string(word) + " " + std::to_string(zone) + (south ? "S" : "N");
}

} // namespace kz

namespace kz::survey {

namespace {

struct DatumCommand : W {
    std::string source, target;
};

CrsDef utmOf(int32_t datum, int32_t zone, bool south) {
    CrsDef c;
    c.kind = 0;
    c.datum = datum;
    c.zone = zone;
    c.south = south;
    // Zones are 6 degrees wide, counted eastward from 180 W: zone 23 gives 6 * 23 - 183 = -45.
    c.centralMeridian = 6.0 * zone - 183;
    c.scaleFactor = 0.9996;
    c.falseEasting = 500000;
    c.falseNorthing = south ? 10000000 : 0;
    return c;
}

int convert(Editor& ed, const DatumCommand& c) {
    CrsDef current;
    std::string why;
    // A drawing that records no system and has no zone yet is taken as the UTM the user names.
    const bool unplaced = ed.doc.meta.count("CRS:DEF") == 0 && ed.doc.utmZone < 1;
    if (!unplaced && !drawingUtm(ed, current, why)) {
        ed.warn(why + " Nada foi convertido.");
        return kFinish;
    }
    const int32_t zone = ed.doc.utmZone >= 1 && ed.doc.utmZone <= 60 ? ed.doc.utmZone : 23;
    // Both systems start from the drawing's zone and hemisphere, so a text holding just a datum
    // word keeps them. The datum has no such fallback, since parsing fails without one.
    int32_t sd = 0, sz = zone, td = 0, tz = zone;
    bool ss = ed.doc.utmSouth, ts = ed.doc.utmSouth;
    if (!parseDatumZone(c.source, sd, sz, ss) || !parseDatumZone(c.target, td, tz, ts)) {
        ed.warn("Sistema invalido. Use, por exemplo, SAD69 23S ou SIRGAS 22S.");
        return kFinish;
    }
    if (sd == td && sz == tz && ss == ts) {
        ed.print("Origem e destino iguais: nada a fazer.");
        return kFinish;
    }
    const Box box = drawingExtents(ed.doc);
    if (!box.valid()) {
        ed.print("Desenho vazio.");
        return kFinish;
    }
    // The extents are tested at two opposite corners, with the source's hemisphere. The last
    // condition also refuses small local coordinates: a site ending at 5000, 5000 is under both
    // limits.
    if (!withinUtmRange(box.xmin, box.ymin, ss) || !withinUtmRange(box.xmax, box.ymax, ss) ||
        (box.xmax < 100000 && box.ymax < 1000000)) {
        ed.warn("As coordenadas nao parecem UTM. Nada foi convertido.");
        return kFinish;
    }
    const CrsDef from = utmOf(sd, sz, ss), to = utmOf(td, tz, ts);
    // The shift is measured before the change, while the box still holds source coordinates.
    // Starting moved at the centre makes a failed conversion report a zero shift.
    const Vec2 centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    Vec2 moved = centre;
    ReprojectionMapping(from, to).convert(centre, moved);
    if (!changeDrawingCrs(ed, from, to)) return kFinish;
    ed.print("Desenho convertido de " + datumZoneText(sd, sz, ss) + " para " + datumZoneText(td, tz, ts) +
             ". Deslocamento no centro: dE " + formatComma(moved.x - centre.x, 3) + " m, dN " +
             formatComma(moved.y - centre.y, 3) + " m.");
    // A change of zone alone involves no datum transformation, so the precision note is left out.
    if (sd != td)
        ed.print(
            "Transformacao por 3 parametros do IBGE (precisao de cerca de 1 a 5 m). Para trabalhos de precisao use "
            "as grades do ProGriD/IBGE.");
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cDatum() {
    auto c = std::make_unique<DatumCommand>();
    DatumCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        const int32_t zone = ed.doc.utmZone >= 1 && ed.doc.utmZone <= 60 ? ed.doc.utmZone : 23;
        // A drawing that records its datum offers it as the source; else the usual SAD69 to SIRGAS.
        const bool recorded = ed.doc.meta.count("CRS:DEF") != 0;
        const int32_t datum = recorded ? drawingCrs(ed.doc).datum : 1;
        self->source = datumZoneText(datum, zone, ed.doc.utmSouth);
        self->target = datumZoneText(0, zone, ed.doc.utmSouth);
        return true;
    };
    addTxt(c.get(), "Sistema atual do desenho (SIRGAS, SAD69, CORREGO ou WGS84 + fuso, ex.: SAD69 23S)", &c->source,
           {});
    addTxt(c.get(), "Converter para (ex.: SIRGAS 23S, ou SIRGAS 22S para trocar de fuso)", &c->target,
           [self](Editor& ed) { return convert(ed, *self); });
    return c;
}

} // namespace kz::survey
