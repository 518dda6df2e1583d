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
    // What a side label keeps off, with a gap of a quarter of its height: everything drawn round
    // the lots (their sides, names and areas, a street across them, a turned title, the contours,
    // the points and their labels, the labels placed before it), lines and turned texts in pieces
    // of an eighth of its height, so that a slanted side takes a band along itself.
    Box round;
    for (int32_t id : ids)
        if (const Entity* lot = std::as_const(doc).findEntity(id)) round.add(entityExtents(*lot));
    const double piece = 0.6 * doc.labelTextHeight() / 8;
    DrawnQuery query;
    query.area = grownBox(round, 14 * (0.6 * doc.labelTextHeight())); // 14 labels' heights
    query.piece = piece;
    FreePlaces taken(drawnBoxes(editor, query));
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
                // Centred on its place, the text reaches 0.92 h below its middle (descenders) and
                // 0.76 h above it (drawnBoxes): its own side stays clear of the half that faces it
                // by the gap, measured as the boxes are: pieces of length p of a band and of a line
                // turned by theta clear each other by a gap g when the band's edge keeps
                // p |sin 2 theta| + g (|cos theta| + |sin theta|) off the line.
                const Vec2 up{-std::sin(theta), std::cos(theta)};
                const bool bottomIn = up.x * inward.x + up.y * inward.y > 0;
                const double c = std::fabs(std::cos(theta)), sn = std::fabs(std::sin(theta));
                const double margin = 2 * piece * c * sn + h / 4 * (c + sn) + 0.02 * h;
                const double clearIn = (bottomIn ? 0.92 : 0.76) * h + margin;
                const double clearOut = (bottomIn ? 0.76 : 0.92) * h + margin;
                Vec2 at{(p.x + q.x) / 2 + clearIn * inward.x, (p.y + q.y) / 2 + clearIn * inward.y};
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
                for (double out = clearOut; out < 12 * h; out += h)
                    places.push_back({mid.x - out * inward.x, mid.y - out * inward.y});
                std::vector<std::vector<Box>> boxes(places.size());
                for (size_t k = 0; k < places.size(); ++k)
                    entityDrawnBoxes(centredText(kLotDimLayer, places[k], text, h, theta), 1, piece,
                                     DrawnKinds::Everything, boxes[k]);
                const size_t chosen = taken.place(text, boxes, h / 4);
                if (chosen < places.size()) at = places[chosen];
                doc.addEntity(centredText(kLotDimLayer, at, text, h, theta));
                ++count;
            }
        }
        editor.markChanged();
        editor.print(std::to_string(count) + " cota(s) em " + std::to_string(ids.size()) +
                     " lote(s), camada LOTES-COTAS (dentro de cada lote, alinhadas ao lado).");
        const std::string over = placedOverText(taken.over(), "cotas de lote");
        if (!over.empty()) editor.warn(over);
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
