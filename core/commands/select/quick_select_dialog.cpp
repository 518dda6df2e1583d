// The "Selecao rapida" dialog: the quick selection's six answers as a form, confirmed by
// "Selecionar". Without dialogs SELRAPIDA asks the same answers on the command line.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/select/select_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

// The chosen text goes as it is to applyQuickSelect, which compares it letter by letter, so a name
// changed here must change there too.
constexpr const char* kTypeChoices[] = {"Todos",      "Linha",      "Polilinha",   "Circulo",
                                        "Arco",       "Texto",      "Ponto CAD",   "Cota",
                                        "Ponto COGO", "Superficie", "Alinhamento", "Entidades CAD"};
// The second and third texts are compared in applyQuickSelect; whatever is neither of them acts as
// a new selection.
constexpr const char* kModeChoices[] = {"Nova selecao", "Adicionar a selecao", "Filtrar a selecao atual"};

// Builds the form filled with v. The order of the fields is a contract with quickSelectValues,
// which reads them back by position.
std::unique_ptr<Dialog> quickSelectDialog(const Editor& ed, const QuickSelectValues& v) {
    auto d = std::make_unique<Dialog>();
    d->title = "Selecao rapida";
    d->command = "SELRAPIDA";
    d->subtitle = "Filtra por tipo, camada, cor ou descricao (pontos COGO)";
    d->width = 540;
    d->okLabel = "Selecionar";
    // The entry for no restriction comes first and has to be spelled like kAny in the filter, or
    // it would be taken for a layer's name.
    std::vector<std::string> layers = {"(qualquer)"};
    for (const Layer& l : ed.doc.layers) layers.push_back(l.name);
    std::vector<std::string> groups = {"(qualquer)"};
    for (const PointGroup& g : ed.doc.pointGroups) groups.push_back(g.name);
    d->fields.push_back(
        choiceField("Tipo de objeto", stringList(std::begin(kTypeChoices), std::end(kTypeChoices)), v.type));
    d->fields.push_back(choiceField("Camada", std::move(layers), v.layer));
    d->fields.push_back(textField("Cor (ACI; vazio = qualquer)", v.color, "256 = PorCamada"));
    d->fields.push_back(choiceField("Grupo de pontos", std::move(groups), v.pointGroup));
    d->fields.push_back(textField("Descricao do ponto (curingas)", v.description, "Ex.: MARCO*;PV*"));
    d->fields.push_back(choiceField("Aplicar", stringList(std::begin(kModeChoices), std::end(kModeChoices)), v.mode));
    // Captures nothing: the answers are read from the dialog handed in, since v may be gone by the
    // time the form is confirmed.
    d->onOk = [](Editor& e, Dialog& self) {
        const QuickSelectValues answers = quickSelectValues(self);
        if (applyQuickSelect(e, answers)) return;
        // A colour that is no number: the form comes back as it was filled, with the colour (its
        // first text field) taking the keys.
        e.pushDialog(quickSelectDialog(e, answers));
    };
    return d;
}

} // namespace

QuickSelectValues quickSelectValues(const Dialog& d) {
    QuickSelectValues v;
    // The same order as the push_back calls in quickSelectDialog. A field inserted or moved there
    // without a change here would put answers in the wrong members.
    std::string* const order[] = {&v.type, &v.layer, &v.color, &v.pointGroup, &v.description, &v.mode};
    // Stops at the shorter of the two lists, so a dialog with fewer fields leaves the remaining
    // answers at their defaults.
    for (size_t i = 0; i < std::size(order) && i < d.fields.size(); ++i) *order[i] = d.fields[i].value;
    return v;
}

bool applyQuickSelect(Editor& editor, const Dialog& dialog) {
    return applyQuickSelect(editor, quickSelectValues(dialog));
}

// Objects already selected preset the filter mode, just as cQuickSelect does when it asks on the
// command line.
void Editor::openQuickSelect() {
    QuickSelectValues start;
    if (!selection.empty()) start.mode = "Filtrar a selecao atual";
    pushDialog(quickSelectDialog(*this, start));
}

} // namespace kz
