// The coordinate-system dialog: kind, datum, UTM zone and hemisphere, the projection parameters,
// an optional EPSG code that fills everything, and whether the drawing is to be reprojected.
// Nothing in the drawing changes before its OK, which hands the choice to applyDrawingCrs.
#include "core/ui/forms/crs_dialog.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/commands/cogo/line_input.h"
#include "core/commands/coords/apply_crs.h"
#include "core/commands/coords/coords_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

using namespace crsfield;

// Decimals of the parameter fields 4 to 11.
constexpr int kDecimals[] = {6, 6, 6, 3, 3, 6, 6, 3};

bool has(const Dialog& d, size_t i) { return i < d.fields.size(); }

std::string& valueOf(Dialog& d, size_t i) { return d.fields[i].value; }

// As every dialog shows a number (commaNumberText), which parseNum reads back.
std::string paramText(double v, int decimals) { return commaNumberText(v, decimals); }

int32_t clampZone(double z) {
    if (!(z == z)) return 23;
    const double r = std::round(z); // halves away from zero
    if (r < 1) return 1;
    if (r > 60) return 60;
    return int32_t(r);
}

// The parameter values shown for a system: UTM shows its zone's, whatever the record holds.
void paramValues(const CrsDef& c, double out[8]) {
    const bool utm = c.kind == 0;
    out[0] = utm ? 6.0 * c.zone - 183 : c.centralMeridian;
    out[1] = c.originLat;
    out[2] = utm ? 0.9996 : c.scaleFactor;
    out[3] = utm ? 500000 : c.falseEasting;
    out[4] = utm ? (c.south ? 10000000 : 0) : c.falseNorthing;
    out[5] = c.parallel1;
    out[6] = c.parallel2;
    out[7] = c.originHeight;
}

std::string codeText(const CrsDef& c) {
    const int32_t code = c.epsgCode();
    return code != 0 ? std::to_string(code) : std::string();
}

// The zone field's value when it holds a number outside its range, said instead of a system.
bool zoneOutOfRange(const Dialog& d, double& zone) {
    if (!has(d, kZone) || d.choiceAt(kKind) != 0) return false;
    const DialogField& f = d.fields[kZone];
    return parseNum(f.value, zone) && f.hasRange() && !f.takes(zone);
}

void refreshSummary(Dialog& d) {
    if (!has(d, kSummary)) return;
    double zone = 0;
    if (zoneOutOfRange(d, zone)) {
        valueOf(d, kSummary) = "Fuso " + d.fields[kZone].value + " fora do intervalo (" + d.fields[kZone].rangeText() +
            "): corrija o fuso ou digite um codigo EPSG";
        return;
    }
    const CrsDef c = crsFromDialog(d);
    const int32_t code = c.epsgCode();
    valueOf(d, kSummary) = crsText(c) + (code != 0 ? "  |  EPSG " + std::to_string(code) : "  |  sem codigo EPSG");
}

void setCode(Dialog& d, const CrsDef& c) {
    if (has(d, kEpsg)) valueOf(d, kEpsg) = codeText(c);
}

const char* const kLabels[] = {
    "Sistema / projecao",
    "Datum",
    "Fuso UTM (1 a 60)",
    "Hemisferio",
    "Meridiano central (graus, oeste negativo)",
    "Latitude de origem (graus)",
    "Fator de escala k0",
    "Falso leste (m)",
    "Falso norte (m)",
    "Paralelo-padrao 1 (graus)",
    "Paralelo-padrao 2 (graus)",
    "PTL: altitude ortometrica da origem Ht (m)",
    "Codigo EPSG (opcional: preenche tudo)",
    "Converter as coordenadas do desenho do sistema atual para o novo (reprojetar)",
    "Resultado",
};

// What the dialog shows for the drawing's system: a local drawing is offered UTM zone 23 south
// on its own datum, a UTM system without a valid zone zone 23.
CrsDef shownSystem(const CrsDef& current) {
    CrsDef shown = current;
    if (shown.kind == 9) {
        shown.kind = 0;
        shown.setDefaults(-47, -15);
        shown.south = true;
        shown.zone = 23;
    } else if (shown.kind == 0 && (shown.zone < 1 || shown.zone > 60)) {
        shown.zone = 23;
    }
    return shown;
}

} // namespace

CrsDef crsFromDialog(const Dialog& d) {
    CrsDef c; // the fresh record: UTM 23 south on SIRGAS 2000
    c.kind = has(d, kKind) ? d.choiceAt(kKind) : 0;
    c.datum = d.fields.size() > 1 ? d.choiceAt(kDatum) : 0;
    double zone = 23;
    if (!has(d, kZone) || !parseNum(d.fields[kZone].value, zone)) zone = 23;
    c.zone = clampZone(zone);
    c.south = has(d, kHemisphere) && d.fields[kHemisphere].value == "Sul";
    double* targets[] = {&c.centralMeridian, &c.originLat, &c.scaleFactor, &c.falseEasting,
                         &c.falseNorthing,   &c.parallel1, &c.parallel2,   &c.originHeight};
    for (size_t k = 0; k < 8; ++k) {
        const double fallback = k == 0 ? -45 : k == 2 ? 1 : 0;
        double v = fallback;
        if (!has(d, kCentralMeridian + k) || !parseNum(d.fields[kCentralMeridian + k].value, v)) v = fallback;
        *targets[k] = v;
    }
    c.heightOffset = 0;
    if (c.kind == 0) {
        c.scaleFactor = 0.9996;
        c.falseEasting = 500000;
        c.centralMeridian = 6.0 * c.zone - 183;
        c.originLat = 0;
        c.falseNorthing = c.south ? 10000000 : 0;
    }
    return c;
}

void crsToDialog(Dialog& d, const CrsDef& c) {
    if (has(d, kKind)) valueOf(d, kKind) = crsKindName(c.kind);
    if (has(d, kDatum)) valueOf(d, kDatum) = datumName(c.datum < 0 ? 0 : c.datum > 3 ? 3 : c.datum);
    if (has(d, kZone)) valueOf(d, kZone) = std::to_string(c.zone);
    if (has(d, kHemisphere)) valueOf(d, kHemisphere) = c.south ? "Sul" : "Norte";
    double values[8];
    paramValues(c, values);
    for (size_t k = 0; k < 8; ++k)
        if (has(d, kCentralMeridian + k)) valueOf(d, kCentralMeridian + k) = paramText(values[k], kDecimals[k]);
}

void Editor::openUtmDialog() {
    const CrsDef old = drawingCrs(doc);
    const CrsDef shown = shownSystem(old);

    auto d = std::make_unique<Dialog>();
    d->title = "Sistema de coordenadas (MAPCORD)";
    d->command = "UTM";
    d->width = 600;
    const int32_t oldCode = old.epsgCode();
    d->subtitle = "Atual: " + crsText(old) + (oldCode != 0 ? "  (EPSG " + std::to_string(oldCode) + ")" : "");

    d->fields.push_back(choiceField(kLabels[kKind], crsKindNames(), crsKindName(shown.kind)));
    d->fields.push_back(choiceField(kLabels[kDatum], datumNames(),
                                    datumName(shown.datum < 0       ? 0
                                                  : shown.datum > 3 ? 3
                                                                    : shown.datum)));
    // A zone is 1 to 60; a code typed there (31983) is taken as the EPSG field takes it.
    d->fields.push_back(
        numberField(kLabels[kZone], shown.zone, 0, "Brasil: fusos 18 a 25 (ex.: Para 21/22, SP 23); ou um codigo EPSG")
            .within(1, 60, true));
    d->fields.push_back(choiceField(kLabels[kHemisphere], {"Sul", "Norte"}, shown.south ? "Sul" : "Norte"));
    double values[8];
    paramValues(shown, values);
    for (size_t k = 0; k < 8; ++k) {
        DialogField f = numberField(kLabels[kCentralMeridian + k], values[k], kDecimals[k], "");
        f.value = paramText(values[k], kDecimals[k]);
        d->fields.push_back(std::move(f));
    }
    d->fields.push_back(textField(kLabels[kEpsg], codeText(shown),
                                  "Ex.: 31983 (SIRGAS 2000 / UTM 23S), 29193 (SAD69 23S), 5880 (policonica)"));
    d->fields.push_back(checkField(kLabels[kReproject], false));
    d->fields.push_back(infoField(kLabels[kSummary], crsText(shown)));

    double lat = -15, lon = -47;
    crsReferencePlace(doc, lat, lon);

    d->onChange = [lat, lon](Editor&, Dialog& dlg, int i) {
        if (i == int(kKind)) {
            CrsDef c = crsFromDialog(dlg);
            c.setDefaults(lon, lat);
            crsToDialog(dlg, c);
            setCode(dlg, c);
        } else if (i == int(kDatum) || i == int(kHemisphere)) {
            const CrsDef c = crsFromDialog(dlg);
            setCode(dlg, c);
            if (i == int(kHemisphere)) crsToDialog(dlg, c);
        }
        refreshSummary(dlg);
    };
    d->onEdit = [](Editor&, Dialog& dlg, int i) {
        if (i == int(kEpsg) && has(dlg, kEpsg)) {
            CrsDef c;
            if (crsFromEpsg(leadingInteger(dlg.fields[kEpsg].value), c)) crsToDialog(dlg, c);
        } else if (i == int(kZone)) {
            // A code typed where the zone goes is taken as a code (as the command line's EPSG
            // answer is): the whole system follows it, the code shown in its own field.
            CrsDef coded;
            double zone = 0;
            if (zoneOutOfRange(dlg, zone) && zone == std::floor(zone) && std::fabs(zone) < 1e9 &&
                crsFromEpsg(int32_t(zone), coded)) {
                crsToDialog(dlg, coded);
                setCode(dlg, coded);
                refreshSummary(dlg);
                return;
            }
            const CrsDef c = crsFromDialog(dlg);
            if (c.kind == 0 && has(dlg, kCentralMeridian))
                valueOf(dlg, kCentralMeridian) = formatFixed(6.0 * c.zone - 183, 0);
            setCode(dlg, c);
        }
        refreshSummary(dlg);
    };
    d->onOk = [old](Editor& e, Dialog& dlg) {
        const bool reproject = has(dlg, kReproject) && dlg.fields[kReproject].value == "1";
        applyDrawingCrs(e, old, crsFromDialog(dlg), reproject);
    };
    d->okLabel = "Aplicar";
    pushDialog(std::move(d));
}

} // namespace kz
