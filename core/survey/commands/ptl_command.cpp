// PTL: the whole drawing from UTM SIRGAS 2000 into the NBR 14166 local topographic plane whose
// origin (150 000 ; 250 000) the user places, and back.
#include <cmath>
#include <cstdio>

#include "core/commands/api/step_machine.h"
#include "core/coords/crs_def.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/exchange/text/sigef_text.h"
#include "core/survey/commands/crs_change.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/sigef/height_kind.h"
#include "core/survey/text/lines_fields.h"

namespace kz::survey {

namespace {


// Both directions share this state: onStart fills height and originText as the offered defaults,
// the steps overwrite them, and then toPlane reads origin and height while toUtm reads only
// originText.
struct PtlCommand : W {
    int direction = 0; // 0 UTM-PTL, 1 PTL-UTM
    // In the drawing's present coordinates; toPlane turns it into latitude and longitude.
    Vec2 origin;
    double height = 0; // Ht
    std::string originText;
};

// Latitude comes first here but setDefaults takes longitude first. The explicit assignments follow
// setDefaults so that they have the last word.
CrsDef planeOf(double lat, double lon, double ht, double n) {
    CrsDef c;
    c.kind = 4;
    c.datum = 0;
    c.setDefaults(lon, lat);
    c.originLat = lat;
    c.centralMeridian = lon;
    c.originHeight = ht;
    c.heightOffset = n;
    c.falseEasting = 150000;
    c.falseNorthing = 250000;
    c.scaleFactor = 1;
    return c;
}

// The field order must stay the one parseOrigin reads. Nine decimals of a degree are about 0.1 mm
// on the ground.
std::string originRecord(double lat, double lon, double ht, double n) {
    char b[160];
    std::snprintf(b, sizeof b, "%s;%s;%s;%s", formatFixed(lat, 9).c_str(), formatFixed(lon, 9).c_str(),
                  formatFixed(ht, 3).c_str(), formatFixed(n, 3).c_str());
    return b;
}

// "lat;lon;Ht[;N]" with "." or "," as the decimal point, read without the C locale: the values
// up to the first that is no number; N stays 0 when it is not given.
bool parseOrigin(const std::string& text, double values[4]) {
    std::string t = text;
    // A comma is a decimal sign, never a separator: "-22,9;-47,06;650" gives three values, while
    // "-22.9,-47.06,650" stays one field and is refused.
    for (char& ch : t)
        if (ch == ',') ch = '.';
    int count = 0;
    for (const std::string& piece : splitFields(t, ';')) {
        double v = 0;
        // The count is tested first, so a fifth field never writes past the array.
        if (count == 4 || !parseNum(trimField(piece), v) || !std::isfinite(v)) break;
        values[count++] = v;
    }
    return count >= 3;
}

int toPlane(Editor& ed, PtlCommand& c) {
    CrsDef utm;
    std::string why;
    if (drawingCrs(ed.doc).kind == 4) {
        ed.print("O desenho ja esta no PTL: use PTL-UTM para voltar ao UTM.");
        return kFinish;
    }
    if (!drawingUtm(ed, utm, why)) {
        ed.warn(why + " Nada foi convertido.");
        return kFinish;
    }
    double lat = 0, lon = 0;
    // The finite tests are needed beside the range test, because NaN compares false with "> 90"
    // and would pass it.
    if (!drawingToGeo(ed.doc, c.origin.x, c.origin.y, lat, lon) || !std::isfinite(lat) || !std::isfinite(lon) ||
        std::fabs(lat) > 90) {
        ed.warn("A origem do PTL nao pode ser convertida para coordenadas geograficas pelo sistema do desenho (" +
                 crsText(utm) + "). Nada foi convertido.");
        return kFinish;
    }
    const double n = meanUndulation(ed.doc);
    const CrsDef plane = planeOf(lat, lon, c.height, n);
    // The origin had to be converted above, while the drawing was still in UTM. The record below
    // is written only once the change has succeeded, so a refused one leaves any earlier origin as
    // it was.
    if (!changeDrawingCrs(ed, utm, plane)) return kFinish;
    ed.doc.meta["PTL:ORIGEM"] = originRecord(lat, lon, c.height, n);
    ed.print("Desenho no PTL (NBR 14166): origem " + sigefDmsText(lat, false) + "  " + sigefDmsText(lon, true) +
             " = (150 000 ; 250 000), Ht " + formatComma(c.height, 2) +
             " m. A origem ficou gravada no desenho para voltar ao UTM.");
    ed.print("Confira com um vertice de coordenadas PTL conhecidas da prefeitura antes de usar em cadastro.");
    return kFinish;
}

int toUtm(Editor& ed, PtlCommand& c) {
    const CrsDef current = drawingCrs(ed.doc);
    if (current.kind == 0) {
        ed.print("O desenho ja esta em UTM: use UTM-PTL para passar ao PTL.");
        return kFinish;
    }
    if (current.kind != 4) {
        ed.warn("O desenho esta em " + crsText(current) + ", nao no PTL. Nada foi convertido.");
        return kFinish;
    }
    // The zeros matter: parseOrigin leaves the fourth value untouched when only three are given.
    double v[4] = {0, 0, 0, 0};
    if (!parseOrigin(c.originText, v) || std::fabs(v[0]) > 90 || std::fabs(v[1]) > 180) {
        ed.warn("Origem invalida: use lat;lon;Ht (ex.: -22.9;-47.06;650).");
        return kFinish;
    }
    CrsDef utm;
    utm.kind = 0;
    utm.datum = 0;
    utm.zone = ed.doc.utmZone;
    utm.south = ed.doc.utmSouth;
    // Zone 23 gives 6 x 23 - 183 = -45 degrees; onStart has already held the zone to 1..60.
    utm.centralMeridian = 6.0 * utm.zone - 183;
    utm.falseNorthing = utm.south ? 10000000 : 0;
    // The text the drawing's own plane gives stands for that plane exactly (its digits are rounded).
    const bool recorded = c.originText ==
        originRecord(current.originLat, current.centralMeridian, current.originHeight, current.heightOffset);
    // A default accepted unchanged goes back through the unrounded plane; a text that differs in
    // any character, even just fewer digits, is rebuilt by planeOf from the typed values.
    if (!changeDrawingCrs(ed, recorded ? current : planeOf(v[0], v[1], v[2], v[3]), utm)) return kFinish;
    ed.print("Desenho convertido do PTL para UTM SIRGAS 2000 fuso " + std::to_string(utm.zone) +
             (utm.south ? "S" : "N") + ".");
    return kFinish;
}

} // namespace

// The steps are numbered from 0: conversion, origin, height, origin text. They keep raw pointers
// into the command, which stays at its heap address when ownership passes to the caller.
std::unique_ptr<Command> cPTL() {
    auto c = std::make_unique<PtlCommand>();
    PtlCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        if (ed.doc.utmZone < 1 || ed.doc.utmZone > 60) {
            ed.warn(kNoUtmZone);
            return false;
        }
        // The mean of the heights the points have: one at 0 has none and would pull it down.
        double sum = 0;
        size_t given = 0;
        for (const CogoPoint& p : ed.doc.points)
            if (isGivenHeight(p.elevation)) {
                sum += p.elevation;
                ++given;
            }
        // Heights 640, 660 and 0 give 1300 / 2 = 650. With no height given the default is 0, which
        // also avoids dividing by zero.
        self->height = given == 0 ? 0 : sum / double(given);
        const CrsDef current = drawingCrs(ed.doc);
        // The plane the drawing is in is the surest origin of the way back.
        if (current.kind == 4)
            self->originText =
                originRecord(current.originLat, current.centralMeridian, current.originHeight, current.heightOffset);
        else if (const auto it = ed.doc.meta.find("PTL:ORIGEM"); it != ed.doc.meta.end()) self->originText = it->second;
        return true;
    };
    // The 3 is the index of the origin text step, so PTL-UTM skips the click and the height.
    // Adding or moving a step means changing it.
    addOpt(c.get(), "Conversao", {"UTM-PTL", "PTL-UTM"}, &c->direction,
           [self](Editor&) { return self->direction == 1 ? 3 : kNext; });
    c->addP("Origem do PTL: clique (Enter = centro do desenho)", [self](Editor& ed, const Input& in) -> int32_t {
        if (in.kind == kInputPoint) {
            self->origin = in.point;
        } else {
            // Without a click the middle of the extents is used, or (0, 0) when they are not
            // valid.
            const Box box = drawingExtents(ed.doc);
            self->origin = box.valid() ? Vec2{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2} : Vec2{0, 0};
        }
        return kNext;
    });
    // UTM-PTL ends here, since toPlane returns kFinish on every path and the text step after it is
    // not reached.
    c->addNum("Altitude ortometrica media da area Ht (m)", &c->height, false,
              [self](Editor& ed) { return toPlane(ed, *self); });
    addTxt(c.get(), "Origem do PTL (lat;lon;Ht em graus decimais)", &c->originText,
           [self](Editor& ed) { return toUtm(ed, *self); });
    return c;
}

} // namespace kz::survey
