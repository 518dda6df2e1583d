// DRENSECAO: the typical section of every section in use and the detail of every box kind, in
// one row at full size.
#include <map>

#include "core/commands/api/step_machine.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_reach_pick.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_scope.h"

namespace kz {

namespace {

// Carries the reach picked in the first step to the insertion step, which hands it to
// drawDrainageDetails as the filter.
class SectionCommand : public W {
public:
    int32_t reachId = 0; // 0: the whole network
};

} // namespace

// Draws one detail at the current point, measures what was added and moves it so that its lower
// left corner falls on the point. The drawing functions can therefore extend to either side of
// their origin without knowing their final size.
void DrnDetailRow::place(const std::function<void(Vec2)>& draw) {
    const size_t n = doc->entities.size();
    draw(point);
    const Box box = drnExtentsFrom(*doc, n);
    // A detail that drew nothing measurable takes no room and no number, so the next one uses the
    // same place.
    if (!box.valid()) return;
    const Vec2 by = point - Vec2{box.xmin, box.ymin};
    for (size_t i = n; i < doc->entities.size(); ++i) doc->entities[i].move(by);
    // The gap grows with the height but is at least 0.6. A detail 2 wide and 4 high moves the
    // point by 2 + 1 = 3; one 2 wide and 2 high moves it by 2 + 0.6 = 2.6.
    point.x += (box.xmax - box.xmin) + std::max(0.6, 0.25 * (box.ymax - box.ymin));
    ++count;
}

// Recalculates the network, picks one reach per section label and one node per box kind, and draws
// them in a row from corner. A filter of 0 takes the whole network; another value is the entity id
// of a reach and limits the row to it and its end boxes.
void drawDrainageDetails(Editor& ed, int32_t filter, Vec2 corner) {
    Document& doc = ed.doc;
    const SourceReading reading(doc); // the network, its lines and terrain: what the details are made from
    ed.pushUndo();
    DrnNetwork net;
    recalcDrainageNetwork(doc, net);
    // Noted before the group and the details are added, so that recordDrawingSince can tell the
    // new entities from those already there.
    const int32_t firstId = doc.nextId;
    const int32_t group = doc.addGroup("Detalhes de drenagem", true);
    GroupScope scope(doc, group);
    DrnDetailRow row{&doc, corner, 0};

    // Keyed by the section label, so reaches that read the same share one drawing, and the row
    // follows the order of the labels.
    std::map<std::string, size_t> sections;
    for (size_t k = 0; k < net.reaches.size(); ++k) {
        const DrnReach& r = net.reaches[k];
        if (filter != 0 && r.entityId != filter) continue;
        const auto [it, fresh] = sections.emplace(drnSectionLabel(r), k);
        // The reach with the largest flow stands for its label, as its water level and results are
        // printed: of flows 0.02 and 0.05 the second is drawn. On equal flows the earlier reach
        // stays.
        if (!fresh && r.flow > net.reaches[it->second].flow) it->second = k;
    }
    for (const auto& entry : sections) {
        const size_t k = entry.second;
        // count goes up after the drawing is placed, so the first detail is number 1. The boxes
        // use the same row and carry the numbering on.
        row.place([&](Vec2 p) { drawTypicalSection(doc, net.reaches[k], net.config, p, row.count + 1); });
    }

    // Tells whether a reach index of a node leads to the filtered reach. Indexes that are negative
    // or past the end, such as an absent outReach, answer no.
    const auto reachIs = [&](int32_t i) {
        return i >= 0 && size_t(i) < net.reaches.size() && net.reaches[size_t(i)].entityId == filter;
    };
    std::map<int32_t, size_t> boxes;
    for (size_t k = 0; k < net.nodes.size(); ++k) {
        const DrnNode& n = net.nodes[k];
        if (n.kind == 6 || n.kind == 7) continue;
        bool counts = false;
        // A node without incoming reaches counts only if one leaves it, so isolated nodes get no
        // detail. Under a filter, a node counts when the chosen reach enters or leaves it.
        if (n.inReaches.empty()) {
            counts = n.outReach >= 0 && (filter == 0 || reachIs(n.outReach));
        } else {
            counts = filter == 0 || reachIs(n.outReach);
            for (int32_t i : n.inReaches) counts = counts || reachIs(i);
        }
        if (!counts) continue;
        const auto [it, fresh] = boxes.emplace(n.kind, k);
        // The deepest box of a kind stands for that kind: of heights 1.20 and 1.80 the second is
        // drawn.
        if (!fresh && n.height > net.nodes[it->second].height) it->second = k;
    }
    for (const auto& entry : boxes) {
        const size_t k = entry.second;
        row.place([&](Vec2 p) { drawBoxDetail(doc, net, net.nodes[k], p, row.count + 1); });
    }

    // Made from the network: marked out of date when it changes.
    recordDrawingSince(doc, firstId, "DRNSECAO", "detalhes de drenagem", "DRENSECAO", reading);
    ed.print(std::to_string(sections.size()) + " secao(oes)-tipo e " + std::to_string(boxes.size()) +
             " detalhe(s) de caixa desenhados em escala real (metros). Numa folha use vista 1:20 ou 1:25.");
}

std::unique_ptr<Command> cDrnSection() {
    auto c = std::make_unique<SectionCommand>();
    SectionCommand* self = c.get();
    c->onStart = [](Editor& ed) { return drnRequireReaches(ed); };
    c->addStep(
        kStepPick, [] { return std::string("Selecione um trecho (Enter = todas as secoes e caixas usadas na rede)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind == kInputPoint || in.kind == kInputPicked) {
                // An id of 0 means that no reach was hit, so the question stays open. It could not
                // be stored anyway, because 0 in reachId asks for the whole network.
                const int32_t id = drnReachAtClick(ed, in);
                if (id == 0) {
                    ed.warn("Isto nao é um trecho de drenagem.");
                    return kStay;
                }
                self->reachId = id;
                return 1;
            }
            // Enter or an empty text leaves reachId at 0 and moves to the insertion point; other
            // text or input ends the command.
            if (in.kind == kInputEnter || (in.kind == kInputText && in.text.empty())) return 1;
            return kFinish;
        });
    c->addP("Ponto de insercao (canto inferior esquerdo; desenho em escala real, metros)",
            [self](Editor& ed, const Input& in) -> int32_t {
                if (in.kind == kInputPoint) drawDrainageDetails(ed, self->reachId, in.point);
                return kFinish;
            });
    return c;
}

} // namespace kz
