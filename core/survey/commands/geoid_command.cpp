// ALTGEOIDE: the COGO elevations turned between ellipsoidal heights h (GNSS) and orthometric
// heights H with a geoid model's undulation N: H = h - N, h = H + N. The drawing keeps which kind
// its heights now are and the mean N of the area.
#include <algorithm>
#include <cmath>

#include "core/commands/api/step_machine.h"
#include "core/coords/geoid_grid.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/geoid/geoid_reader.h"
#include "core/survey/sigef/height_kind.h"

namespace kz::survey {

namespace {


// Adds or subtracts a geoid model's undulation on the elevation of the drawing's points, in place.
// The file step fills the grid and checks the zone, then the direction step runs the conversion,
// so the grid is loaded before it is sampled. The height kind recorded in the drawing is read as a
// guard before the conversion and written after it, which stops the same direction from being
// applied twice in a row.
struct GeoidCommand : W {
    std::string path;
    GeoidGrid grid;
    int direction = 0; // 0 the points become orthometric, 1 ellipsoidal
};

int load(Editor& ed, GeoidCommand& c) {
    std::string error;
    if (!loadGeoidGrid(c.path, c.grid, error)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    // Checked right after loading, so the user is not asked for a direction that could not be
    // carried out.
    if (ed.doc.utmZone < 1 || ed.doc.utmZone > 60) {
        ed.warn(kNoUtmZone);
        return kFinish;
    }
    return kNext;
}

int convert(Editor& ed, GeoidCommand& c) {
    const bool toEllipsoidal = c.direction == 1;
    const HeightKind target = toEllipsoidal ? HeightKind::Ellipsoidal : HeightKind::Orthometric;
    // N applied twice would be off by 2N without anything to show it.
    if (drawingHeightKind(ed.doc) == target) {
        ed.print(std::string("As cotas do desenho ja sao altitudes ") +
                 (toEllipsoidal ? "elipsoidais" : "ortometricas") +
                 " (ALTGEOIDE ja foi aplicado nesse sentido). Nada foi alterado.");
        return kFinish;
    }
    // Opened after the refusal above and before the first elevation changes, so one undo restores
    // the heights, the mean and the recorded kind.
    ed.pushUndo();
    size_t converted = 0, outside = 0;
    // The extreme starting values are replaced by the first converted point, and they are printed
    // only if there is one.
    double sum = 0, low = 1e9, high = -1e9;
    for (CogoPoint& p : ed.doc.points) {
        double lat = 0, lon = 0, n = 0;
        if (!drawingToGeo(ed.doc, p.easting, p.northing, lat, lon) || !c.grid.valueAt(lat, lon, n) ||
            !std::isfinite(n)) {
            ++outside;
            continue;
        }
        // With N = -5, an ellipsoidal 100 becomes 100 - (-5) = 105 orthometric, and the other
        // direction gives 105 + (-5) = 100 again.
        p.elevation += toEllipsoidal ? n : -n;
        ++converted;
        sum += n;
        low = std::min(low, n);
        high = std::max(high, n);
    }
    // With no point converted the mean would divide by zero and the recorded kind would no longer
    // match the heights, so both stay as they were.
    if (converted > 0) {
        ed.setNumSetting("GEOIDE:NMEDIO", sum / double(converted));
        setDrawingHeightKind(ed.doc, target);
    }
    std::string line = std::to_string(converted) + " ponto(s) convertidos para altitude " +
        (toEllipsoidal ? "elipsoidal (h = H + N)" : "ortometrica (H = h - N)");
    if (converted > 0) line += ", N de " + formatComma(low, 3) + " a " + formatComma(high, 3) + " m";
    if (outside > 0) line += "; " + std::to_string(outside) + " fora da grade (sem alteracao)";
    ed.print(line + ". Modelo: " + c.grid.name + ".");
    // Surfaces built from points hold the old elevations until rebuilt, so this has to follow the
    // loop. Those without autoRebuild are left alone.
    for (Surface& s : ed.doc.surfaces)
        if (s.fromPoints && s.autoRebuild) ed.rebuildSurface(s);
    ed.markChanged();
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cGeoid() {
    auto c = std::make_unique<GeoidCommand>();
    GeoidCommand* self = c.get();
    c->grid.noData = -9999;
    fileFirst(c.get(), "Abrir modelo geoidal (grade ESRI ASCII ou lista lat lon N)",
              "Modelo geoidal (*.asc;*.txt;*.csv;*.grd)|*.asc;*.txt;*.csv;*.grd;*.xyz", &c->path,
              [self](Editor& ed) { return load(ed, *self); });
    addOpt(c.get(), "Cotas dos pontos sao altitudes elipsoidais (GNSS) e viram ortometricas, ou o contrario",
           {"Ortometrica", "Elipsoidal"}, &c->direction, [self](Editor& ed) { return convert(ed, *self); });
    return c;
}

} // namespace kz::survey
