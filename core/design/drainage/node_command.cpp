// DRENCAIXA: the type, inner size and name of the box at a meeting point of reaches.
#include <cmath>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_network.h"
#include "core/design/drainage/drn_dialogs.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// The position of a word is the type code it stands for, so the type step stores the index it
// finds as choice.type: "LOBO" gives 3. Reordering the words would change what typed answers mean,
// and the step's loop counts on there being eight of them.
constexpr const char* kNodeWords[] = {"AUTO",       "PASSAGEM",   "VISITA", "LOBO", "COLETORA",
                                      "DISSIPADOR", "LANCAMENTO", "JUNCAO"};

// State of one run, filled from the clicked node and then overwritten answer by answer. The steps
// reach it through the raw pointer self, which holds good while the command object lives, even
// when its unique_ptr is moved.
class NodeCommand : public W {
public:
    DrnNodeChoice choice;
    bool typed = false; // started as "-DRENCAIXA": the pick never opens the dialog
};

// The node strictly nearest to p (the first of equal distances), -1 without nodes or when none is
// nearer than limit.
int32_t nearestNode(const DrnNetwork& net, Vec2 p, double limit) {
    int32_t best = -1;
    // Starting from limit makes one comparison serve both tests: a node must beat the limit first
    // and the best node so far afterwards. A node exactly at the limit is refused.
    double bestDistance = limit;
    for (size_t k = 0; k < net.nodes.size(); ++k) {
        const double d = distance(p, Vec2{net.nodes[k].x, net.nodes[k].y});
        if (d < bestDistance) {
            best = int32_t(k);
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

// Turns a reach of 12 screen pixels into drawing units, but never less than 1 unit or four times
// snap. With viewScale 4 and snap 0.1 it gives max(3, 1, 0.4) = 3; with viewScale 100 the 0.12 is
// raised to 1. A scale near zero takes a huge fixed value instead of a division by zero.
double drnNodePickTolerance(double viewScale, double snap) {
    const double pixels = viewScale > 1e-9 ? 12.0 / viewScale : 1.2e10;
    return std::max(std::max(pixels, 1.0), 4 * snap);
}

// Steps are numbered in the order they are added: 0 point, 1 type, 2 size, 3 name. The handlers
// return the number of the next step, so inserting a step means renumbering those returns. Nothing
// is written to the drawing until the name step calls applyDrainageNode.
std::unique_ptr<Command> cDrnNode() {
    auto c = std::make_unique<NodeCommand>();
    NodeCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        self->typed = ed.commandLineOnly;
        return true;
    };
    c->addP("Clique no encontro dos trechos (ponta da linha)", [self](Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        // Looking is not changing: the network is computed on a copy, the drawing stays untouched.
        DrnNetwork net;
        computeDrainageNetwork(ed.doc, net);
        const int32_t k = nearestNode(net, in.point, drnNodePickTolerance(ed.viewScale, net.config.snap));
        if (k < 0) {
            ed.warn("Nenhuma ponta de trecho aqui.");
            return kStay;
        }
        const DrnNode& n = net.nodes[size_t(k)];
        self->choice.point = {n.x, n.y};
        // The message below prints n.kind, but the choice starts from n.t, the field
        // applyDrainageNode writes back. The clamp keeps the value within the eight type codes.
        self->choice.type = std::clamp(n.t, 0, 7);
        self->choice.size = n.s;
        self->choice.name = n.nm;
        ed.print("No " + n.label + " (" + drnNodeTypeName(n.kind) + "): CT " + fmtComma(n.top, 2) + ", CF " +
                 fmtComma(n.bottom, 2) + ", profundidade " + fmtComma(n.height, 2) + " m.");
        // When the dialog takes over, the command ends here. If it is refused, not allowed or the
        // command was started for typing, the same choice goes on to the typed questions.
        if (!self->typed && ed.dialogsAllowed() && offerNodeDialog(ed, self->choice)) return kFinish;
        return 1;
    });
    c->addStep(
        kStepText,
        [self] {
            return "Tipo [Auto/Passagem/Visita/Lobo/Coletora/Dissipador/Lancamento/Juncao] <" +
                drnNodeTypeName(self->choice.type) + ">";
        },
        [self](Editor& ed, const Input& in) -> int32_t {
            // An answer that is not typed text leaves choice.type at the node's present value,
            // which the prompt shows between angle brackets.
            if (typedText(in)) {
                const std::string word = upperAscii(in.text);
                int32_t found = -1;
                for (int32_t k = 0; k < 8; ++k)
                    if (word == kNodeWords[k]) found = k;
                if (found < 0) {
                    ed.warn("Opcao invalida.");
                    return kStay;
                }
                self->choice.type = found;
            }
            return 2;
        });
    // The number is written straight into the command's choice. Zero is a valid answer, kept as
    // the mark of an automatic size.
    c->addNum("Dimensao interna (m; 0 = automatica)", &c->choice.size, false, [](Editor&) { return int32_t(3); });
    c->addStep(
        kStepText,
        [self] {
            return "Nome (Enter = " + (self->choice.name.empty() ? std::string("automatico") : self->choice.name) +
                ")";
        },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (typedText(in)) self->choice.name = in.text;
            applyDrainageNode(ed, self->choice, false);
            return kFinish;
        });
    return c;
}

// The choice carries a point and not a node index, so the network is computed afresh and the node
// found again by position. The whole computed network is then saved, not just the one node.
void applyDrainageNode(Editor& ed, const DrnNodeChoice& choice, bool fromDialog) {
    DrnNetwork net;
    computeDrainageNetwork(ed.doc, net);
    // With an infinite limit the nearest node is taken however far it is, so -1 here means that no
    // node could be found at all. The pick step has already applied the click tolerance.
    const int32_t k = nearestNode(net, choice.point, std::numeric_limits<double>::infinity());
    if (k < 0) {
        if (!fromDialog) ed.warn("Nenhum no de drenagem.");
        return;
    }
    DrnNode& n = net.nodes[size_t(k)];
    n.t = std::clamp(choice.type, 0, 7);
    // Negative, infinite and not-a-number sizes all become 0, the automatic size: -0.5 is stored
    // as 0, while 0.8 stays 0.8.
    n.s = std::isfinite(choice.size) && choice.size > 0 ? choice.size : 0;
    n.nm = choice.name;
    // One undo step restores the drawing as it was before the command, recalculated records
    // included.
    ed.pushUndo();
    saveDrainageNetwork(ed.doc, net);
    if (fromDialog) {
        ed.print("Caixa: " + drnNodeTypeName(n.t) + ". DRENCALC atualiza os rotulos.");
        return;
    }
    ed.print("No " + (n.nm.empty() ? n.label : n.nm) + ": " + drnNodeTypeName(n.t) +
             (n.s > 0 ? ", interno " + fmtComma(n.s, 2) + " m" : std::string(", tamanho automatico")) +
             ". DRENCALC atualiza os rotulos.");
}

} // namespace kz
