// The "Corresponder propriedades" dialog: one check per property CORRESPONDER can copy, in the
// bit order of Editor::matchFlags. The choice lasts for the program run.
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/commands/match/match_commands.h"
#include "core/document/editor/editor.h"

namespace kz {

namespace {

constexpr const char* kPropertyLabels[kMatchPropertyCount] = {
    "Camada",
    "Cor",
    "Espessura de linha",
    "Altura do texto",
    "Hachura (padrao, escala, angulo, transparencia)",
    "Escala do bloco",
    "Estilo da superficie",
};

} // namespace

int32_t matchFlagsFrom(const Dialog& d) {
    int32_t flags = 0;
    for (size_t i = 0; i < size_t(kMatchPropertyCount) && i < d.fields.size(); ++i)
        if (d.fields[i].value == "1") flags |= 1 << i;
    return flags;
}

void Editor::openMatchSettings() {
    auto d = std::make_unique<Dialog>();
    d->title = "Corresponder propriedades";
    d->command = "CORRESPONDER";
    d->subtitle = "O que copiar da origem para os destinos";
    d->width = 460;
    for (int32_t i = 0; i < kMatchPropertyCount; ++i)
        d->fields.push_back(checkField(kPropertyLabels[i], (matchFlags >> i) & 1));
    d->onOk = [](Editor& e, Dialog& self) { e.matchFlags = matchFlagsFrom(self); };
    pushDialog(std::move(d));
}

} // namespace kz
