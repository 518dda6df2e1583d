// The drawing clipboard as the Editor uses it: the host's clipboard and this process's own copy.
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/io/clipboard/clipboard_text.h"

namespace kz {

namespace {

bool tagged(const std::string& text) { return text.compare(0, kClipboardTag.size(), kClipboardTag) == 0; }

} // namespace

bool Editor::readClipboardDrawing(Document& into, Vec2* base) {
    const std::string hostText = host ? host->clipboardText() : std::string();
    // Another program may have replaced the system clipboard since our last copy: our own copy
    // is tried next.
    if (readClipboardText(hostText, into, base)) return true;
    return readClipboardText(processState().internalClipboardText, into, base);
}

bool Editor::clipboardHasObjects() {
    if (tagged(processState().internalClipboardText)) return true;
    return host && tagged(host->clipboardText());
}

void Editor::copySelectionToClipboard(Vec2 base, bool cut) {
    const std::string text = clipboardText(clipboardDocument(doc, selection), base);
    processState().internalClipboardText = text;
    if (host) host->setClipboardText(text);
    const size_t n = selection.size();
    if (cut) {
        pushUndo();
        doc.eraseObjects(std::vector<int32_t>(selection.begin(), selection.end()));
        selection.clear();
        markChanged();
    }
    print(std::to_string(n) + " objeto(s) " + (cut ? "recortado(s)." : "copiado(s) para a area de transferencia."));
}

std::vector<int32_t> Editor::pasteDocument(const Document& clip, Vec2 offset) {
    std::vector<int32_t> ids = pasteClipboardDocument(doc, clip, offset);
    markChanged();
    return ids;
}

} // namespace kz
