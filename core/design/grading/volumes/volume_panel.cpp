/*
 * Proposes new volume definitions and carries out the panel's add, calc, del and map actions on
 * doc.volumeRows. Add and del take an undo snapshot before changing the list, while map runs under
 * a checkpoint that is kept or dropped according to what the redraw achieved. A del or map whose
 * row is out of range does nothing.
 */
#include <algorithm>
#include <cmath>

#include "core/design/grading/cutfill/cut_fill.h"
#include "core/design/grading/volumes/volumes.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"

namespace kz {

VolumeRow proposedVolumeRow(const Document& doc) {
    VolumeRow r;
    r.name = "Volume " + std::to_string(doc.volumeRows.size() + 1);
    if (doc.surfaces.empty()) return r;
    const Surface& first = doc.surfaces.front();
    r.base = first.name;
    if (doc.surfaces.size() >= 2) r.comparison = doc.surfaces[1].name;
    // The range starts inverted, so lo <= hi fails when no vertex has a finite z and the level
    // keeps its default.
    double lo = INFINITY, hi = -INFINITY;
    for (const Vec3& v : first.vertices)
        if (std::isfinite(v.z)) {
            lo = std::min(lo, v.z);
            hi = std::max(hi, v.z);
        }
    if (lo <= hi) r.level = std::round((lo + hi) / 2);
    const Box b = pointsBounds(first);
    if (!b.valid()) return r;
    const double area = (b.xmax - b.xmin) * (b.ymax - b.ymin);
    // A 500 by 500 box gives 500 / 250 = 2; a 50 by 50 one gives 0.2, which is raised to 0.25.
    const double spacing = area > 1 ? std::sqrt(area) / 250 : 0;
    r.gridSpacing = spacing > 0.25 ? spacing : 0.25;
    return r;
}

void Editor::volumePanelAction(const std::string& action, int32_t row) {
    std::vector<VolumeRow>& rows = doc.volumeRows;
    const bool selected = row >= 0 && size_t(row) < rows.size();
    if (action == "add") {
        VolumeRow r = proposedVolumeRow(doc);
        pushUndo();
        rows.push_back(std::move(r));
    } else if (action == "calc") {
        int32_t computed = 0;
        // Each failure overwrites this text, so the reason printed is the last one; a failure does
        // not stop the remaining rows.
        std::string error;
        bool failed = false;
        for (VolumeRow& r : rows) {
            if (computeVolume(r, &error)) ++computed;
            else failed = true;
        }
        print(std::to_string(computed) + " volume(s) calculado(s)" + (failed ? " - " + error : std::string(".")),
              failed ? LineKind::Warning : LineKind::Plain);
        markChanged();
    } else if (action == "del" && selected) {
        pushUndo();
        rows.erase(rows.begin() + row);
    } else if (action == "map" && selected) {
        RunCheckpoint checkpoint(*this);
        // A map of this definition already drawn is made again where the user put it.
        std::string name, why;
        const VolumeRow definition = rows[size_t(row)];
        const std::string key = cutFillMapKey(definition.name);
        const bool stale = isOutOfDate(doc, key);
        // A stale map is not redrawn at all. Otherwise the first call passes false, and only a
        // Forgotten result leads to a second call with true, which must return Drawn to count as
        // success.
        const FollowResult made =
            stale ? FollowResult::NotCarried : redrawCutFillMap(*this, definition, false, name, why);
        if (made == FollowResult::Drawn ||
            (made == FollowResult::Forgotten &&
             redrawCutFillMap(*this, definition, true, name, why) == FollowResult::Drawn)) {
            checkpoint.keep();
            print("Superficie de corte x aterro " + name +
                  " criada (vermelho = aterro, azul = corte; curva 0 = linha de passagem).");
        } else if (stale) {
            checkpoint.drop();
            warn("Mapa VOL-" + definition.name +
                  " desatualizado, ficou como estava. Para desenhá-lo de novo: MAPACORTE.");
        } else if (why != kMapSurfacesApart && doc.findSurfaceByName("VOL-" + definition.name)) {
            // Nothing was redrawn, but a surface VOL-name exists, so the user gets the reason
            // instead of the plain failure below.
            checkpoint.keep();
            sayOutOfDate(*this, key, "mapa de corte e aterro VOL-" + definition.name, why, "MAPACORTE");
        } else {
            checkpoint.drop();
            warn("Nao foi possivel criar a superficie de volume.");
        }
    }
}

} // namespace kz
