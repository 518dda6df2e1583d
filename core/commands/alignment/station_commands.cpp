/*
 * Converts between drawing points and stations along the document's alignments, one command for
 * each direction. cStation takes clicked points and prints the station, offset and heights found
 * there, without changing the document. cGoStation reads a station and then an offset, keeps both
 * in the command object between steps, and draws a point there. Both are stopped at the start by
 * needsAlignment when the document has no alignment.
 */
#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

bool needsAlignment(Editor& e) {
    if (!e.doc.alignments.empty()) return true;
    e.warn("Nenhum eixo.");
    return false;
}

} // namespace

std::unique_ptr<Command> cStation() {
    auto c = std::make_unique<W>();
    c->onStart = needsAlignment;
    c->addP("Ponto para estaca/afastamento (Enter p/ terminar)", [](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        int32_t index = nearestAlignmentIndex(e.doc.alignments, in.point);
        double station = 0, offset = 0;
        // A negative index means that no alignment was found, so it is tested before it is used as
        // a subscript.
        if (index < 0 || !e.doc.alignments[size_t(index)].stationOffsetOf(in.point, station, offset)) {
            e.warn("Fora do eixo.");
            return kStay;
        }
        const Alignment& al = e.doc.alignments[size_t(index)];
        std::string text = al.name + ": estaca " + stationText(station, al.stationInterval) + " (" +
            kmStationText(station) + ")  afastamento " + formatComma(offset, 3) + (offset >= 0 ? " (dir.)" : " (esq.)");
        double z = 0;
        // Outside the first surface the Z part is left out. The variable is reused for the grade
        // below, after this value is already in the text.
        if (!e.doc.surfaces.empty() && e.doc.surfaces.front().elevationAt(in.point, z))
            text += "  Z " + formatComma(z, 3);
        if (al.gradeElevationAt(station, z)) text += "  greide " + formatComma(z, 3);
        e.print(text);
        return kStay;
    });
    return c;
}

std::unique_ptr<Command> cGoStation() {
    struct C : W {
        double station = 0, offset = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = needsAlignment;
    c->addStep(
        kStepNumber, [] { return std::string("Estaca (m ou n+resto, ex.: 12+5.30)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind != kInputText || e.doc.alignments.empty()) return kFinish;
            if (!parseStationValue(in.text, e.doc.alignments.front().stationInterval, self->station)) {
                e.warn("Estaca invalida.");
                return kStay;
            }
            return kNext;
        });
    c->addNum("Afastamento (+ direita / - esquerda)", &self->offset, false, [self](Editor& e) -> int32_t {
        Vec2 p;
        // The point is computed before pushUndo, so a station beyond the alignment ends the
        // command without leaving an empty undo step.
        if (e.doc.alignments.empty() || !e.doc.alignments.front().pointAtStation(self->station, self->offset, p)) {
            e.warn("Estaca fora do eixo.");
            return kFinish;
        }
        e.pushUndo();
        Entity point = makeEntity(EntPoint, e.doc.currentLayer);
        point.vertices = {toVec3(p)};
        e.doc.addEntity(std::move(point));
        e.print("E = " + formatComma(p.x, 3) + "   N = " + formatComma(p.y, 3));
        return 0;
    });
    return c;
}

} // namespace kz
