// Stands in for the final actions of the survey commands whose computations are not built yet
// (area and point tables, sheet series and situation plan). Each command asks its steps as
// it will, then says that its result is not available yet; nothing is changed or written.
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"

namespace kz::survey {

namespace {

std::function<int(Editor&)> pending(const char* name) {
    return [name](Editor& ed) {
        ed.print(std::string(name) + ": este comando ainda nao esta disponivel nesta versao.");
        return kFinish;
    };
}

// A pick-object step of the command's own: a picked object's id, Enter (0) or a point go on.
void addPick(W* c, const std::string& prompt, int* id, std::function<int(Editor&)> then = {}) {
    c->addStep(
        kStepPick, [prompt] { return prompt; },
        [id, then = std::move(then)](Editor& ed, const Input& in) -> int32_t {
            if (in.kind == kInputPicked) *id = in.objectId;
            return then ? then(ed) : kNext;
        });
}

struct Answers : W {
    std::string path, text1, text2, out;
    int option1 = 0, option2 = 0, picked = 0;
    double number1 = 0, number2 = 0, number3 = 0, number4 = 0, number5 = 0;
};

} // namespace

std::unique_ptr<Command> cAreaTable() {
    auto c = std::make_unique<W>();
    c->addP("Ponto de insercao do quadro de areas", [](Editor& ed, const Input&) { return pending("QUADROAREAS")(ed); });
    return c;
}

std::unique_ptr<Command> cPointTable() {
    auto c = std::make_unique<Answers>();
    addTxt(c.get(), "Grupo de pontos (Enter = todos os pontos)", &c->text1, {});
    c->addP("Canto superior esquerdo da tabela", [](Editor& ed, const Input&) { return pending("TABPONTOS")(ed); });
    return c;
}

std::unique_ptr<Command> cSheetSeries() {
    auto c = std::make_unique<Answers>();
    c->number1 = 1000;
    c->number2 = 20;
    c->addP("Clique perto do eixo", [](Editor&, const Input&) { return kNext; });
    c->addNum("Escala da planta e do perfil (1:N)", &c->number1);
    addOpt(c.get(), "Formato", {"A1", "A3", "A2", "A0"}, &c->option1, {});
    c->addNum("Sobreposicao entre folhas (m)", &c->number2, false, pending("FOLHASERIE"));
    return c;
}

std::unique_ptr<Command> cSituationPlan() {
    auto c = std::make_unique<Answers>();
    addPick(c.get(), "Selecione a polilinha do imovel (Enter = desenho inteiro)", &c->picked);
    addOpt(c.get(), "Fonte do mapa", {"Osm", "Satelite", "Topografico"}, &c->option1, {});
    c->addNum("Largura da area mostrada (m)", &c->number1, false, pending("PLANTASITUACAO"));
    return c;
}

} // namespace kz::survey
