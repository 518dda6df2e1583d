// The drawing clipboard as the Editor uses it: the host's clipboard and this process's own copy.
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/io/clipboard/clipboard_text.h"

namespace kz {

namespace {

bool tagged(const std::string& text) { return text.compare(0, kClipboardTag.size(), kClipboardTag) == 0; }

} // namespace

bool Editor::readClipboardDrawing(Document& into, Vec2* base, std::string* error) {
    const std::string hostText = host ? host->clipboardText() : std::string();
    // Another program may have replaced the system clipboard since our last copy: our own copy
    // is tried next.
    std::string refused;
    if (readClipboardText(hostText, into, base, &refused)) return true;
    std::string own;
    if (readClipboardText(processState().internalClipboardText, into, base, &own)) return true;
    if (error) *error = refused.empty() ? own : refused;
    return false;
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
    std::vector<std::string> left;
    if (cut) {
        pushUndo();
        const std::vector<int32_t> ids(selection.begin(), selection.end());
        left = drawingsLeftByAlignments(doc, ids);
        forgetAlignmentRecords(doc, ids); // a pasted copy is a new alignment with ids of its own
        doc.eraseObjects(ids);
        selection.clear();
        markChanged();
    }
    print(std::to_string(n) + " objeto(s) " + (cut ? "recortado(s)." : "copiado(s) para a area de transferencia."));
    for (const std::string& line : left) print(line);
}

std::vector<int32_t> Editor::pasteDocument(const Document& clip, Vec2 offset) {
    std::vector<int32_t> ids;
    try {
        ids = pasteClipboardDocument(doc, clip, offset);
    } catch (const std::bad_alloc&) {
        warn("Erro: memoria insuficiente para colar; o desenho ficou como estava.");
        return {};
    } catch (const std::length_error&) {
        warn("Erro: memoria insuficiente para colar; o desenho ficou como estava.");
        return {};
    }
    markChanged();
    return ids;
}

} // namespace kz
