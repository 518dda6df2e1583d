// DRENREDE: the rain curve (IDF) and the design criteria of the drawing's drainage network.
#include <algorithm>
#include <cmath>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_dialogs.h"
#include "core/design/drainage/drn_network.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

class NetCommand : public W {
public:
    // Filled from the stored network at the start and changed by the answers; the drawing gets it
    // only after the last step passes the check.
    DrnConfig config;
    int32_t answer = 0; // 0 "Sim", 1 "Nao"
};

// Index of the b question, counting from 0 in the order they are added below; a question put
// before it must move this number.
constexpr int32_t kStepB = 2;

} // namespace

// Changes the criteria in place and leaves them clamped even when the curve is then refused. The
// finite test comes first because a NaN passes through clamp and max unchanged.
bool checkDrainageCriteria(DrnConfig& c, std::string* why) {
    for (double v : {c.K, c.a, c.b, c.c, c.T, c.tc0, c.C, c.Smin, c.cov, c.Dmin, c.yD, c.yO, c.vmin, c.esp, c.snap,
                     c.ex})
        if (!std::isfinite(v)) {
            if (why) *why = "Valor invalido.";
            return false;
        }
    c.yD = std::clamp(c.yD, 0.1, 1.0);
    c.yO = std::clamp(c.yO, 0.1, 1.0);
    c.snap = std::max(c.snap, 0.001);
    c.ex = std::max(c.ex, 1.0);
    // Below a positive t + b the curve's power has no real value and every flow would be NaN.
    if (!(std::max(c.tc0, 0.0) + c.b > 0) || !std::isfinite(c.intensity(c.tc0))) {
        if (why) *why = "Curva IDF invalida: t + b deve ser positivo (b = " + fmtComma(c.b, 3) + ").";
        return false;
    }
    return true;
}

// Does no checking itself, so checkDrainageCriteria has to accept the values first. The undo step
// precedes the write so that undoing brings back the earlier criteria.
void storeDrainageCriteria(Editor& ed, const DrnConfig& config) {
    ed.pushUndo();
    ed.doc.meta["DRN:CFG"] = drainageConfigToText(config);
}

std::unique_ptr<Command> cDrnNet() {
    auto c = std::make_unique<NetCommand>();
    // A plain pointer is enough, as the lambdas live in the command they point to and the object
    // stays put when c is returned.
    NetCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        if (ed.dialogsAllowed() && offerNetworkDialog(ed)) return false;
        DrnNetwork net;
        loadDrainageNetwork(ed.doc, net);
        self->config = net.config;
        self->answer = self->config.autoSize ? 0 : 1;
        return true;
    };
    // Answers go straight into config. yO, esp, snap and ex are not asked and keep the network's
    // values, within the limits of the check.
    DrnConfig& k = c->config;
    c->addNum("IDF i = K.T^a/(t+b)^c - K", &k.K);
    c->addNum("a", &k.a);
    c->addNum("b", &k.b);
    c->addNum("c", &k.c);
    c->addWholeNum("Periodo de retorno T (anos)", &k.T);
    c->addNum("Tempo de concentracao inicial (min)", &k.tc0);
    c->addNum("Coeficiente de escoamento C padrao", &k.C);
    c->addNum("Declividade minima (%)", &k.Smin);
    c->addNum("Recobrimento minimo (m)", &k.cov);
    c->addNum("Diametro minimo de tubo (m)", &k.Dmin);
    c->addNum("Lamina maxima em conduto fechado (y/D)", &k.yD);
    c->addNum("Velocidade minima (m/s)", &k.vmin);
    c->addStep(
        kStepText,
        [self] { return std::string("Dimensionar automaticamente [Sim/Nao] <") + (self->answer == 0 ? "Sim" : "Nao") + ">"; },
        [self](Editor& ed, const Input& in) -> int32_t {
            // Only the first letter counts, in either case; without typed text the choice shown in
            // the prompt stands.
            if (typedText(in)) {
                const char first = char(std::toupper(static_cast<unsigned char>(in.text[0])));
                if (first != 'S' && first != 'N') {
                    ed.warn("Opcao invalida.");
                    return kStay;
                }
                self->answer = first == 'S' ? 0 : 1;
            }
            self->config.autoSize = self->answer == 0;
            std::string why;
            if (!checkDrainageCriteria(self->config, &why)) {
                ed.warn(why);
                // The other answers stay in config, so the user resumes at b without losing them.
                return kStepB;
            }
            storeDrainageCriteria(ed, self->config);
            ed.print("Parametros da rede gravados (i = " + fmtComma(self->config.intensity(self->config.tc0), 1) +
                     " mm/h no tempo inicial). DRENCALC recalcula.");
            return kFinish;
        });
    return c;
}

} // namespace kz
