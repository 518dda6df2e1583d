#include "core/lots/lot_dimensions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/extents.h"
#include "core/document/model/group_scope.h"
#include "core/document/view/drawn_boxes.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/free_place.h"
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
    // What a side label keeps off, with a gap of a quarter of its height: every text drawn round
    // the lots (their names and areas, the labels placed before it), the points and their labels.
    Box round;
    for (int32_t id : ids)
        if (const Entity* lot = std::as_const(doc).findEntity(id)) round.add(entityExtents(*lot));
    DrawnQuery query;
    query.area = grownBox(round, 14 * (0.6 * doc.labelTextHeight())); // 14 labels' heights
    query.kinds = DrawnKinds::Labels;
    TakenBoxes taken(drawnBoxes(editor, query));
    // What the labels say and the height they are drawn at are read from here on (the lots'
    // outlines, the drawing's text height); where they are placed is kept off what stands round
    // them, which is no source of what they say.
    const SourceReading reading(doc);
    const double h = 0.6 * doc.labelTextHeight();
    int32_t count = 0;
    const int32_t firstId = doc.nextId;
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
                else if (theta <= -std::numbers::pi / 2 + 1e-9) theta += std::numbers::pi; // upwards, never down
                const Vec2 inward = signedArea > 0 ? Vec2{-u.y, u.x} : Vec2{u.y, -u.x};
                Vec2 at{(p.x + q.x) / 2 + 0.9 * h * inward.x, (p.y + q.y) / 2 + 0.9 * h * inward.y};
                double azimuth = std::fmod(std::atan2(q.x - p.x, q.y - p.y), 2 * std::numbers::pi);
                if (azimuth < 0) azimuth += 2 * std::numbers::pi;
                const std::string distance = commaFixed(length, 2), bearing = dmsText(azimuth, 0);
                const std::string text = mode == kDimDistances ? distance
                    : mode == kDimAzimuths                     ? bearing
                                                               : distance + " - " + bearing;
                // Inside beside its side, at the middle or slid along it off what is there; else
                // outside the side, as far out as it takes; else at the middle after all.
                const Vec2 mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
                const double run = textWidth(text, h);
                std::vector<Vec2> places = {at};
                for (double s = 0.5 * h; s + run / 2 <= length / 2 - 0.5 * h; s += 0.5 * h)
                    for (double sign : {-1.0, 1.0}) places.push_back({at.x + sign * s * u.x, at.y + sign * s * u.y});
                for (double out = 0.9; out < 12; out += 1)
                    places.push_back({mid.x - out * h * inward.x, mid.y - out * h * inward.y});
                std::vector<Box> boxes;
                boxes.reserve(places.size());
                for (Vec2 place : places)
                    boxes.push_back(labelDrawnBox(centredText(kLotDimLayer, place, text, h, theta)));
                const size_t chosen = firstFreePlace(taken, boxes, h / 4);
                if (chosen < places.size()) at = places[chosen];
                Entity label = centredText(kLotDimLayer, at, text, h, theta);
                taken.add(labelDrawnBox(label));
                doc.addEntity(std::move(label));
                ++count;
            }
        }
        editor.markChanged();
        editor.print(std::to_string(count) + " cota(s) em " + std::to_string(ids.size()) +
                     " lote(s), camada LOTES-COTAS (dentro de cada lote, alinhadas ao lado).");
    }
    // Made from the lots' outlines: marked out of date when one of them changes or is erased.
    recordDrawingSince(doc, firstId, "COTASLOTES", "cotas dos lotes", "COTARLOTES", reading);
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
                ed.warn(kNoLots);
                return kFinish;
            }
            labelLotSides(ed, ids, self->mode);
            return kFinish;
        });
    return c;
}

} // namespace kz
