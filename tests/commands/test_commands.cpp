/*
 * Builds small commands that write down what reaches them, so that the command shell can be tested
 * through the shared log instead of through real drawing commands. makeTestCommand picks a builder
 * by name, and the builder fills a kz::W with steps whose handlers append to the log and return a
 * code to stay, go on or finish. Names from the catalog that have no builder get a one-shot
 * command that logs the name.
 */
#include "tests/commands/shell_fixture.h"

#include "core/document/model/document.h"
#include "core/commands/api/command_catalog.h"
#include "core/document/model/entity.h"
#include "core/document/text/text.h"
#include "core/document/text/number_text.h"

namespace kztest {

// Shared by all the commands below, which append and do not clear it. Entries of commands run one
// after another therefore pile up in the order of the calls.
std::vector<std::string> log;

namespace {

using kz::Editor;
using kz::Input;

std::string pointText(kz::Vec2 p) { return kz::formatFixed(p.x, 3) + "," + kz::formatFixed(p.y, 3); }

// One step of every kind: point, number, number taken from a click, ratio, selection, text and
// object pick.
std::unique_ptr<kz::Command> allSteps() {
    // The values live in the command itself, because the steps keep pointers to them and write
    // there long after the builder has returned.
    struct C : kz::W {
        double distance = 1, length = 2, slope = 1.5;
        std::string name;
    };
    auto c = std::make_unique<C>();
    // Handlers need a plain pointer, as the unique_ptr is handed to the caller. The pointer stays
    // good because the move changes the owner and not the object's address.
    C* self = c.get();
    c->onStart = [](Editor&) {
        log.push_back("start");
        return true;
    };
    c->addP("Primeiro ponto", [self](Editor&, const Input& in) -> int32_t {
        // Typed text is logged and the step asks again, so the command gets past it only with a
        // point.
        if (in.kind != kz::kInputPoint) {
            log.push_back("texto " + in.text);
            return kz::kStay;
        }
        log.push_back("ponto " + pointText(in.point));
        self->hasBase = true;
        self->base = in.point;
        return kz::kNext;
    });
    c->addNum("Distancia", &c->distance, false, [self](Editor&) {
        log.push_back("distancia " + kz::formatFixed(self->distance, 3));
        return kz::kNext;
    });
    c->addNum("Comprimento", &c->length, true, [self](Editor&) {
        log.push_back("comprimento " + kz::formatFixed(self->length, 3));
        return kz::kNext;
    });
    // This step has no handler of its own; its value is logged as "talude" by the selection step
    // that follows.
    c->addHV("Talude H:V", &c->slope);
    c->addSel([self](Editor& e) {
        log.push_back("talude " + kz::formatFixed(self->slope, 3));
        log.push_back("selecao " + std::to_string(e.selection.size()));
        return kz::kNext;
    });
    c->addTextLine("Nome", &c->name, [self](Editor&) {
        log.push_back("nome [" + self->name + "]");
        return kz::kNext;
    });
    c->addStep(
        kz::kStepPick, [] { return std::string("Selecione o objeto"); },
        [](Editor&, const Input& in) -> int32_t {
            // Input other than a picked object leaves the step waiting and writes no entry.
            if (in.kind != kz::kInputPicked) return kz::kStay;
            log.push_back("objeto " + std::to_string(in.objectId) + (in.shift ? " shift" : ""));
            return kz::kNext;
        });
    return c;
}

// A point step with option keywords, compared after upper-casing.
std::unique_ptr<kz::Command> options() {
    auto c = std::make_unique<kz::W>();
    // A point keeps the step open, so any number of points can be given. Enter, F and FECHAR end
    // it; D and DESFAZER are logged and go on.
    c->addP("Proximo ponto [Fechar/Desfazer]", [](Editor& e, const Input& in) -> int32_t {
        if (in.kind == kz::kInputPoint) {
            log.push_back("ponto");
            return kz::kStay;
        }
        if (in.kind == kz::kInputEnter) return kz::kFinish;
        // Brings "f", "Fechar" and "FECHAR" to one spelling, so that each option needs just its
        // short and its long form below.
        std::string word = kz::upperAscii(in.text);
        if (word == "F" || word == "FECHAR") {
            log.push_back("fechar");
            return kz::kFinish;
        }
        if (word == "D" || word == "DESFAZER") {
            log.push_back("desfazer");
            return kz::kStay;
        }
        // Goes to the editor's output and not to the log, so a test sees an unknown word by the
        // missing entry.
        e.print("Opcao invalida.");
        return kz::kStay;
    });
    return c;
}

// Texts are taken until Enter.
std::unique_ptr<kz::Command> texts() {
    auto c = std::make_unique<kz::W>();
    c->addStep(
        kz::kStepText, [] { return std::string("Texto"); },
        [](Editor&, const Input& in) -> int32_t {
            // Typing a, b and then Enter gives two entries and ends the command.
            if (in.kind != kz::kInputText) return kz::kFinish;
            log.push_back("texto [" + in.text + "]");
            return kz::kStay;
        });
    return c;
}

// Handler results: the typed number is returned as it is.
std::unique_ptr<kz::Command> jumps() {
    auto c = std::make_unique<kz::W>();
    for (int i = 0; i < 3; ++i) {
        // The handlers capture i by value because they run after the loop has ended. The entry is
        // written before the jump, so the log shows the path taken through steps 0, 1 and 2.
        c->addStep(
            kz::kStepNumber, [i] { return "Passo " + std::to_string(i); },
            [i](Editor&, const Input& in) -> int32_t {
                log.push_back("passo " + std::to_string(i));
                // Typed text has to be a whole number, as std::stoi throws on a word. Without
                // typed text the command moves to the next step.
                return in.kind == kz::kInputText ? std::stoi(in.text) : kz::kNext;
            });
    }
    return c;
}

// Two selection steps in a row, then a point step.
std::unique_ptr<kz::Command> twoSelections() {
    auto c = std::make_unique<kz::W>();
    // Each selection step has an entry of its own, so the log tells whether one Enter was used up
    // by one step or ran through both.
    c->addSel([](Editor&) {
        log.push_back("sel1");
        return kz::kNext;
    });
    c->addSel([](Editor&) {
        log.push_back("sel2");
        return kz::kNext;
    });
    c->addP("Ponto", [](Editor&, const Input&) { return kz::kFinish; });
    return c;
}

// A point step whose Esc finisher may add an entity.
std::unique_ptr<kz::Command> withFinisher(bool adds) {
    auto c = std::make_unique<kz::W>();
    // The step stays on any input, so it does not finish by itself and Esc is left as the way out.
    c->addP("Ponto", [](Editor&, const Input&) { return kz::kStay; });
    // Runs with and without a change to the document, so that a test can tell how Esc is handled
    // in either case.
    c->onEsc = [adds](Editor& e) {
        log.push_back("esc");
        if (adds) e.doc.addEntity(kz::makeEntity(0, "0"));
    };
    return c;
}

} // namespace

int32_t Shell::addLine(const std::string& layer) {
    kz::Entity e = kz::makeEntity(0, layer);
    e.vertices = {{0, 0, 0}, {1, 1, 0}};
    // The id is read from the entity addEntity returns, since the local one was made before it
    // joined the document.
    return ed->doc.addEntity(e).id;
}

std::unique_ptr<kz::Command> makeTestCommand(const std::string& name) {
    // Names with a command of their own come before the catalog lookup, so they win if the catalog
    // lists them too. TESTEESC and TESTEESC0 differ only in whether Esc adds an entity.
    if (name == "TESTEPASSOS") return allSteps();
    if (name == "TESTEOPCAO") return options();
    if (name == "TESTETEXTO") return texts();
    if (name == "TESTEPULO") return jumps();
    if (name == "TESTESEL") return twoSelections();
    if (name == "TESTEESC") return withFinisher(true);
    if (name == "TESTEESC0") return withFinisher(false);
    if (name == "TESTEVAZIO") return std::make_unique<kz::W>();
    if (name == "TESTEUM") return kz::cOneShot([](Editor&) { log.push_back("um"); });
    if (name == "TESTEDLG")
        return kz::cOneShot([](Editor& e) {
            log.push_back(std::string("linha ") + (e.commandLineOnly ? "1" : "0") + " dialogo " +
                          (e.dialogsAllowed() ? "1" : "0"));
        });
    if (name == "APAGAR")
        return kz::cOneShot([](Editor& e) {
            // The count is logged before the selection is cleared; the other way round it would
            // read 0.
            log.push_back("apagar " + std::to_string(e.selection.size()));
            e.selection.clear();
        });
    // Every other catalog command stands for itself, so that the tests do not depend on which
    // real commands exist.
    if (kz::findCatalogRow(name)) return kz::cOneShot([name](Editor&) { log.push_back("cmd " + name); });
    // Null tells the caller that the name is not a command.
    return nullptr;
}

} // namespace kztest
