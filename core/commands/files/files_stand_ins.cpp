// Drawing files, tabs and recovery copies as the window shell calls them, in their least form
// until the persistence part is built: no file format can be read or written yet, so opening and
// saving report that and change nothing, and there are no recovery copies to write or offer.
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/editor/doc_tab.h"

namespace kz {

bool Editor::openDrawing(const std::string& path) {
    print("Erro: abrir desenhos ainda nao esta disponivel nesta versao (" + path + ")");
    return false;
}

bool Editor::saveDrawing(const std::string& path) {
    print("Erro: gravar desenhos ainda nao esta disponivel nesta versao (" + path + ")");
    return false;
}

bool Editor::tabModified(int32_t tab) const {
    if (tab < 0 || size_t(tab) >= tabs.size()) return false;
    return tab == currentTab ? modified : tabs[size_t(tab)].modified;
}

std::string Editor::tabTitle(int32_t tab) const {
    if (tab < 0 || size_t(tab) >= tabs.size()) return {};
    const bool live = tab == currentTab;
    const std::string& block = live ? blockEditName : tabs[size_t(tab)].blockName;
    if (!block.empty()) return "[Bloco] " + block;
    const std::string& path = live ? doc.filePath : tabs[size_t(tab)].document.filePath;
    if (!path.empty()) {
        const size_t slash = path.find_last_of("/\\");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return "Desenho" + std::to_string(tab + 1);
}

void Editor::offerRecovery() {}
void Editor::writeAllRecoveryCopies() {}
void Editor::deleteSessionRecoveryCopies() {}

} // namespace kz
