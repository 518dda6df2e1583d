// libFuzzer entry for company sheet templates: any bytes, written as a DXF file and put onto a
// sheet (read in paper-space mode, layout windows as views, then model space when the paper
// space is empty). The import must return without crashing or hanging, and a failure must leave
// the sheet and the drawing's blocks as they were, with a message.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = "fuzz_template.dxf";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    static kz::Editor* ed = new kz::Editor();
    ed->doc.sheets.assign(1, kz::Sheet());
    ed->doc.blocks.clear();
    ed->undoStack.clear();
    const kz::Sheet before = ed->doc.sheets[0];
    std::string error;
    const bool ok = ed->importSheetTemplate(0, path, true, error, "");
    if (!ok) {
        if (error.empty() || !ed->doc.blocks.empty() || ed->doc.sheets[0].paperEntities != before.paperEntities ||
            ed->doc.sheets[0].views.size() != before.views.size())
            __builtin_trap();
    } else if (ed->doc.sheets[0].frameTemplate != 7) {
        __builtin_trap();
    }
    return 0;
}
