// SECAOPLATAFORMA: new cross sections of a platform by clicking along its axis, and a section
// moved to another station, with the section line previewed under the cursor. Object snap is off
// while the command lives and comes back as it was however it ends.
#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/tables/commands/platform_services.h"
#include "core/tables/commands/table_commands.h"

namespace kz {

namespace {

// What the steps, the prompt and the preview share; the command and its callables hold it.
struct SectionState {
    Editor* editor = nullptr; // whose object snap comes back; null until the start succeeds
    bool savedOsnap = true;
    int32_t platformId = 0;  // of the section being moved
    std::string sectionName; // being moved; empty when no move is under way
};

class SectionCommand : public W {
public:
    SectionCommand() : state(std::make_shared<SectionState>()) {}
    ~SectionCommand() override {
        if (state->editor) state->editor->osnap = state->savedOsnap;
    }
    std::shared_ptr<SectionState> state;
};

// The platform under the cursor as the cursor stands, before any snap.
struct AxisAt {
    bool found = false;
    int32_t platform = 0;
    double station = 0;
    Vec2 left, right;
};

AxisAt axisAt(Editor& e) {
    AxisAt a;
    a.found = platformSectionLineAt(e, e.screenToWorld(e.cursorScreen), a.platform, a.station, a.left, a.right);
    return a;
}

bool hasPlatforms(const Editor& e) {
    const auto it = e.doc.meta.lower_bound("VOLEIXO:");
    return it != e.doc.meta.end() && it->first.rfind("VOLEIXO:", 0) == 0;
}

bool isPoint(const Input& in) { return in.kind == kInputPoint; }

} // namespace

std::unique_ptr<Command> cPlatformSection() {
    auto c = std::make_unique<SectionCommand>();
    const std::shared_ptr<SectionState> st = c->state;
    c->onStart = [st](Editor& e) {
        if (!hasPlatforms(e)) {
            e.warn("Nenhum plato (PLATAFORMA) neste desenho.");
            return false;
        }
        st->editor = &e;
        st->savedOsnap = e.osnap;
        e.osnap = false;
        return true;
    };
    W::Step& add = c->addStep(
        kStepPoint,
        [] { return std::string("Clique em qualquer ponto ao longo do eixo do plato para a nova secao  [Mover]"); },
        {});
    add.machineHandler = [](W&, Editor& e, const Input& in) -> int32_t {
        if (typedText(in) && (in.text[0] == 'M' || in.text[0] == 'm')) return 1;
        if (!isPoint(in)) return kFinish;
        const AxisAt a = axisAt(e);
        if (!a.found) {
            e.warn("Nenhum eixo de plato aqui.");
            return kStay;
        }
        std::string name;
        if (addPlatformSection(e, a.platform, a.station, name))
            e.print("Secao " + name + " criada na estaca " + stationTextShort(a.station) +
                    ". Clique para outra ou Enter para sair (M = mover uma secao).");
        return kStay;
    };
    W::Step& choose = c->addStep(
        kStepPoint, [] { return std::string("Clique perto da secao a mover (no corte da planta ou no eixo)"); }, {});
    choose.machineHandler = [st](W&, Editor& e, const Input& in) -> int32_t {
        if (!isPoint(in)) return kFinish;
        const AxisAt a = axisAt(e);
        if (!a.found) {
            e.warn("Nenhum eixo de plato aqui.");
            return kStay;
        }
        SectionState& s = *st;
        s.sectionName = nearestPlatformSectionName(e, a.platform, a.station);
        s.platformId = a.platform;
        if (s.sectionName.empty()) {
            e.warn("Esse plato nao tem secoes.");
            return kStay;
        }
        return 2;
    };
    W::Step& move = c->addStep(kStepPoint, {}, {});
    move.machineHandler = [st](W&, Editor& e, const Input& in) -> int32_t {
        if (!isPoint(in)) return kFinish;
        SectionState& s = *st;
        const AxisAt a = axisAt(e);
        if (!a.found || a.platform != s.platformId) {
            e.print("Clique ao longo do eixo do mesmo plato.");
            return kStay;
        }
        const std::vector<PSRow> rows = listProfileSectionRows(e);
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].type == 1 && rows[r].platformId == s.platformId && rows[r].name == s.sectionName &&
                setPlatformSectionStation(e, int32_t(r), a.station))
                e.print("Secao " + rows[r].name + " movida para a estaca " + stationTextShort(a.station) + ".");
        s.sectionName.clear();
        return 0;
    };
    move.prompt = [st] { return "Nova posicao da secao " + st->sectionName + " (qualquer ponto ao longo do eixo)"; };
    c->previewFn = [st](Editor& e, Painter& p, Vec2) {
        const AxisAt a = axisAt(e);
        if (!a.found) return;
        const Vec2 l = e.worldToScreen(a.left), r = e.worldToScreen(a.right);
        p.setPen(rgba(255, 120, 220), 2, true);
        p.line(l.x, l.y, r.x, r.y);
        const std::string label = st->sectionName.empty()
            ? "nova secao  " + stationTextShort(a.station)
            : "mover " + st->sectionName + "  " + stationTextShort(a.station);
        p.text(l.x + 8, l.y - 8, label, 13, 0, rgba(255, 160, 230));
    };
    return c;
}

} // namespace kz
