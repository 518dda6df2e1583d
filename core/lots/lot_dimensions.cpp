#include "core/lots/lot_dimensions.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/lots/lot_geometry.h"
#include "core/lots/lot_records.h"
#include "core/lots/lot_text.h"

namespace kz {

int32_t lotDimMode(const std::string& answer) {
    const std::string up = upperCopy(answer);
    if (up.empty() || up[0] == 'D') return kDimDistances;
    if (up[0] == 'A') return up.rfind("AM", 0) == 0 ? kDimBoth : kDimAzimuths;
    return kDimBoth;
}

int32_t labelLotSides(Editor& editor, const std::vector<int32_t>& ids, int32_t mode) {
    Document& doc = editor.doc;
    editor.pushUndo();
    doc.ensureLayer(kLotDimLayer, 2);
    const double h = 0.6 * doc.labelHeight;
    // The lots' names and areas: a side label that would cover one goes outside its side.
    std::vector<Box> lotTexts;
    for (const Entity& e : doc.entities.items())
        if (e.type == EntText && e.layer == kLotTextLayer) lotTexts.push_back(entityExtents(e));
    auto covers = [&lotTexts](const Entity& label) {
        const Box b = entityExtents(label);
        for (const Box& t : lotTexts)
            if (t.valid() && b.intersects(t)) return true;
        return false;
    };
    int32_t count = 0;
    {
        GroupScope scope(doc, doc.addGroup("Cotas dos lotes", true));
        for (int32_t id : ids) {
            const Entity* lot = doc.findEntity(id);
            if (!lot) continue;
            const std::vector<Vec2> ring = polylineRing(*lot);
            const double signedArea = ringSignedArea(ring);
            for (size_t i = 0, n = ring.size(); i < n; ++i) {
                const Vec2 p = ring[i], q = ring[(i + 1) % n];
                const double length = std::hypot(q.x - p.x, q.y - p.y);
                if (3 * h > length) continue;
                const Vec2 u = unitDirection(p, q);
                double theta = std::atan2(u.y, u.x);
                if (theta > std::numbers::pi / 2 + 1e-9) theta -= std::numbers::pi;
                else if (theta < -std::numbers::pi / 2) theta += std::numbers::pi;
                const Vec2 inward = signedArea > 0 ? Vec2{-u.y, u.x} : Vec2{u.y, -u.x};
                Vec2 at{(p.x + q.x) / 2 + 0.9 * h * inward.x, (p.y + q.y) / 2 + 0.9 * h * inward.y};
                double azimuth = std::fmod(std::atan2(q.x - p.x, q.y - p.y), 2 * std::numbers::pi);
                if (azimuth < 0) azimuth += 2 * std::numbers::pi;
                const std::string distance = commaFixed(length, 2), bearing = dmsText(azimuth, 0);
                const std::string text = mode == kDimDistances ? distance
                    : mode == kDimAzimuths                     ? bearing
                                                               : distance + " - " + bearing;
                // Outside the side, as far out as it takes to clear a text wider than the lot.
                for (double out = 0.9; out < 12 && covers(centredText(kLotDimLayer, at, text, h, theta)); out += 1)
                    at = {(p.x + q.x) / 2 - out * h * inward.x, (p.y + q.y) / 2 - out * h * inward.y};
                addCentredText(editor, kLotDimLayer, at, text, h, theta);
                ++count;
            }
        }
        editor.markChanged();
        editor.print(std::to_string(count) + " cota(s) em " + std::to_string(ids.size()) +
                     " lote(s), camada LOTES-COTAS (dentro de cada lote, alinhadas ao lado).");
    }
    return count;
}

std::unique_ptr<Command> cCotarLotes() {
    struct C : W {
        int32_t mode = kDimDistances;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addStep(
        kStepNumber,
        [] { return std::string("Cotar [Distancias/Azimutes/Ambos] <Distancias> (usa a selecao ou todos os lotes)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            self->mode = lotDimMode(in.kind == kInputText ? in.text : std::string());
            const std::vector<int32_t> ids = targetLots(ed);
            if (ids.empty()) {
                ed.print(kNoLots);
                return kFinish;
            }
            labelLotSides(ed, ids, self->mode);
            return kFinish;
        });
    return c;
}

} // namespace kz
