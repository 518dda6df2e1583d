// The linetype dialog of TIPOLINHA: the linetype and linetype scale of the selection, or with
// nothing selected the linetype of a chosen layer, and the drawing's global linetype scale.
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/commands/layers/layer_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

constexpr const char* kByLayer = "PorCamada";
constexpr const char* kNameEnd = "  -  "; // between a linetype's name and its description

} // namespace

void Editor::openLinetypeDialog() {
    auto d = std::make_unique<Dialog>();
    d->title = "Tipo de linha";
    d->command = "ESPESSURA";
    d->width = 560;
    d->subtitle = selection.empty() ? std::string("Nenhum objeto selecionado: aplica a camada escolhida")
                                    : std::to_string(selection.size()) + " objeto(s) selecionado(s)";
    std::vector<std::string> linetypes = {kByLayer};
    for (const Linetype& t : doc.linetypes) linetypes.push_back(t.name + kNameEnd + t.description);
    d->fields.push_back(choiceField("Tipo de linha", linetypes, kByLayer));
    d->fields.push_back(numberField("Escala do tipo de linha do objeto (CELTSCALE)", 1).above(0));
    d->fields.push_back(numberField("Escala global (LTSCALE)", doc.linetypeScale).above(0));
    std::vector<std::string> layers;
    for (const Layer& l : doc.layers) layers.push_back(l.name);
    d->fields.push_back(choiceField("Camada (quando nada esta selecionado)", layers, doc.currentLayer));
    d->fields.push_back(infoField("Dica", "LTSCALE ~ escala do desenho / 1000 para padroes em mm no papel"));
    d->onOk = [](Editor& e, Dialog& self) {
        const std::string& chosen = self.fields[0].value;
        const std::string linetype = chosen == kByLayer ? std::string() : chosen.substr(0, chosen.find(kNameEnd));
        applyLinetype(e, linetype, self.numberAt(1, 1), self.numberAt(2, e.doc.linetypeScale), self.fields[3].value);
    };
    pushDialog(std::move(d));
}

} // namespace kz
