// What the block commands need from parts still being built, in their least form: the insert
// dialog opens as the command-line insertion with the last block proposed, and a block tab closes
// without the close dialog (a modified tab is kept, so nothing is lost unasked). Each stand-in goes
// when its part brings the real one.
#include <cstddef>
#include <string>
#include <vector>

#include "core/commands/blocks/block_commands.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"

namespace kz {

void Editor::openInsertDialog() {
    if (!lastBlockName.empty() && findBlock(doc, lastBlockName)) {
        runCommandWith("-INSERIR", {lastBlockName}, false);
        return;
    }
    runCommandWith("-INSERIR", {}, false);
}

void closeBlockTab(Editor& e) {
    if (e.blockEditName.empty() || e.tabs.size() < 2) return;
    if (e.modified) {
        e.print("O bloco tem alteracoes nao salvas: SALVARBLOCO grava; DESFAZER ate o fim para descartar.");
        return;
    }
    int32_t closing = e.currentTab;
    int32_t next = size_t(closing) + 1 < e.tabs.size() ? closing + 1 : closing - 1;
    e.switchTab(next);
    e.tabs.erase(e.tabs.begin() + closing);
    if (e.currentTab > closing) --e.currentTab;
    e.updateTitle();
}

} // namespace kz
