// Stands in for the final actions of the survey commands whose computations are not built yet
// (datum, geoid and local-plane conversions, SIGEF spreadsheet,
// mass-haul diagram, service note, GNSS import,
// the monument and volume reports). Each command asks its steps as
// it will, then says that its result is not available yet; nothing is changed or written.
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"

namespace kz::survey {

namespace {

// The lambda keeps the bare `const char*`, not a copy of the text, so the name must outlive the
// command; the string literals passed below do. Its kFinish ends the command from whichever step
// it is the follow-up of.
std::function<int(Editor&)> pending(const char* name) {
    return [name](Editor& ed) {
        ed.print(std::string(name) + ": este comando ainda nao esta disponivel nesta versao.");
        return kFinish;
    };
}

// Adapts pending to the void action addSaveStep takes. The kFinish is dropped here without effect,
// because the save step returns kFinish itself once its action has run.
std::function<void(Editor&)> pendingSave(const char* name) {
    return [name](Editor& ed) { pending(name)(ed); };
}

// A pick-object step of the command's own: a picked object's id, Enter (0) or a point go on.
void addPick(W* c, const std::string& prompt, int* id, std::function<int(Editor&)> then = {}) {
    // The step stores `id`, so it must point into the command that owns the step.
    c->addStep(
        kStepPick, [prompt] { return prompt; },
        [id, then = std::move(then)](Editor& ed, const Input& in) -> int32_t {
            // Any input other than a pick leaves *id alone, so "nothing picked" reads as 0 only
            // because the field starts at 0.
            if (in.kind == kInputPicked) *id = in.objectId;
            return then ? then(ed) : kNext;
        });
}

// fileFirst calls its follow-up without testing it for empty, unlike addOpt and addTxt, so a
// command with nothing to do after the path passes this instead of `{}`.
int goOn(Editor&) { return kNext; }

// Answer fields shared by the commands that need no defaults of their own. The steps hold raw
// pointers to these members; they stay valid when the unique_ptr is moved, since the object itself
// stays where it is on the heap.
struct Answers : W {
    std::string path, text1, text2, out;
    int option1 = 0, option2 = 0, picked = 0;
    double number1 = 0, number2 = 0, number3 = 0, number4 = 0, number5 = 0;
};

} // namespace

// The first step's empty follow-up moves on to the second, whose follow-up ends the command. Both
// texts start empty, so their prompts show no default.
std::unique_ptr<Command> cDatum() {
    auto c = std::make_unique<Answers>();
    addTxt(c.get(), "Sistema atual do desenho (SIRGAS, SAD69, CORREGO ou WGS84 + fuso, ex.: SAD69 23S)", &c->text1, {});
    addTxt(c.get(), "Converter para (ex.: SIRGAS 23S, ou SIRGAS 22S para trocar de fuso)", &c->text2,
           pending("CONVERTERDATUM"));
    return c;
}

std::unique_ptr<Command> cGeoid() {
    auto c = std::make_unique<Answers>();
    fileFirst(c.get(), "Abrir modelo geoidal (grade ESRI ASCII ou lista lat lon N)",
              "Modelo geoidal (*.asc;*.txt;*.gtx)|*.asc;*.txt;*.gtx", &c->path, goOn);
    // option1 starts at 0, so Enter takes "Ortometrica". When the file dialog has given the path,
    // goOn's kNext makes the command start at this step.
    addOpt(c.get(), "Cotas dos pontos sao altitudes elipsoidais (GNSS) e viram ortometricas, ou o contrario",
           {"Ortometrica", "Elipsoidal"}, &c->option1, pending("ALTGEOIDE"));
    return c;
}

// The origin is asked twice, as a click and as typed text. The click is discarded by its handler,
// and only the last step carries the closing message.
std::unique_ptr<Command> cPTL() {
    auto c = std::make_unique<Answers>();
    addOpt(c.get(), "Conversao", {"UTM-PTL", "PTL-UTM"}, &c->option1, {});
    c->addP("Origem do PTL: clique (Enter = centro do desenho)", [](Editor&, const Input&) { return kNext; });
    c->addNum("Altitude ortometrica media da area Ht (m)", &c->number1);
    addTxt(c.get(), "Origem do PTL (lat;lon;Ht em graus decimais)", &c->text1, pending("PTL"));
    return c;
}

// Has its own struct because its fields start with values that the prompts show, such as "<XXXX>"
// and "<PG1>", and that Enter keeps. `first` is a double because addNum writes through a double
// pointer.
std::unique_ptr<Command> cSigef() {
    struct C : W {
        int picked = 0;
        std::string code{"XXXX"}, vertexType{"M"}, method{"PG1"}, limit{"LA1"}, out;
        double first = 1;
    };
    auto c = std::make_unique<C>();
    addPick(c.get(), "Selecione a polilinha fechada do perimetro do imovel", &c->picked);
    addTxt(c.get(), "Codigo do credenciado INCRA (4 caracteres)", &c->code, {});
    addTxt(c.get(), "Tipo dos vertices (M marco, P ponto, V virtual)", &c->vertexType, {});
    c->addNum("Numero do primeiro vertice", &c->first);
    addTxt(c.get(), "Metodo de posicionamento (codigo do Manual Tecnico do INCRA)", &c->method, {});
    addTxt(c.get(), "Tipo de limite (codigo do Manual Tecnico do INCRA)", &c->limit, {});
    // A plain text step, not a save step: Enter also reaches the follow-up, with `out` left empty.
    addTxt(c.get(), "Arquivo .ods de saida", &c->out, pending("PLANILHASIGEF"));
    return c;
}

std::unique_ptr<Command> cBruckner() {
    auto c = std::make_unique<Answers>();
    Answers* self = c.get();
    // Runs before the first step, so the prompt already shows the stored factor as its default.
    // Returning true lets the command start; false would end it. The raw `self` is enough, as the
    // lambda lives inside the object it points to.
    c->onStart = [self](Editor& ed) {
        self->number1 = ed.numSetting("LEV:FH", 1);
        return true;
    };
    c->addNum("Fator de homogeneizacao do aterro (volume de corte por m3 de aterro compactado)", &c->number1);
    // A point handler also receives the input, so pending's function cannot be passed directly and
    // is built and called here.
    c->addP("Ponto de insercao do diagrama (canto inferior esquerdo)",
            [](Editor& ed, const Input&) { return pending("BRUCKNER")(ed); });
    return c;
}

std::unique_ptr<Command> cServiceNote() {
    auto c = std::make_unique<Answers>();
    c->addP("Clique perto do eixo (Enter = primeiro eixo)", [](Editor&, const Input&) { return kNext; });
    c->addNum("Meia largura da plataforma (m)", &c->number1);
    c->addNum("Caimento transversal (m/m, negativo = cai para fora)", &c->number2);
    c->addNum("Talude de corte H:V", &c->number3);
    c->addNum("Talude de aterro H:V", &c->number4);
    c->addNum("Intervalo entre estacas (m)", &c->number5);
    c->addP("Ponto de insercao da nota de servico", [](Editor&, const Input&) { return kNext; });
    addTxt(c.get(), "Gravar tambem em CSV (caminho, Enter = nao)", &c->out, pending("NOTASERVICO"));
    return c;
}

// The message comes from the path's follow-up. With a dialog, its kFinish makes onStart return
// false and no step is shown; with a typed path, step 0 ends the command.
std::unique_ptr<Command> cImportGnss() {
    auto c = std::make_unique<Answers>();
    fileFirst(c.get(), "Importar pontos GNSS (CSV da coletora ou RINEX)",
              "GNSS (*.csv;*.txt;*.obs;*.rnx;*.??o)|*.csv;*.txt;*.obs;*.rnx;*.??o", &c->path, pending("IMPGNSS"));
    return c;
}

std::unique_ptr<Command> cMonograph() {
    struct C : W {
        std::string numbers, kind{"Marco de concreto"}, access, photo, out;
    };
    auto c = std::make_unique<C>();
    addTxt(c.get(), "Numeros dos pontos dos marcos (ex.: 1,5,10-12)", &c->numbers, {});
    addTxt(c.get(), "Tipo de marco", &c->kind, {});
    addTxt(c.get(), "Descricao do local e itinerario de acesso", &c->access, {});
    addTxt(c.get(), "Foto (arquivo JPG/PNG ou pasta com fotos nomeadas pelo numero do ponto; Enter = sem foto)",
           &c->photo, {});
    // `&c->photo` is read when this step is answered, after the photo step has filled it, so a PDF
    // path equal to the photo's own path is refused.
    addSaveStep(c.get(), "Arquivo PDF da monografia", &c->out, pendingSave("MONOGRAFIA"), &c->photo);
    return c;
}

std::unique_ptr<Command> cVolumeReport() {
    auto c = std::make_unique<Answers>();
    addSaveStep(c.get(), "Arquivo PDF do relatorio de volumes", &c->out, pendingSave("RELVOLUMES"));
    return c;
}

} // namespace kz::survey
