// The block editor's save in its least form until the block editor is built: no tab edits a
// block yet, so nothing can be saved and the caller keeps the tab as it is.
#include "core/document/editor/editor.h"
#include "core/tools/block_editor.h"

namespace kz {

bool saveBlockEditor(Editor& editor) {
    editor.print("; o editor de blocos ainda nao esta disponivel nesta versao");
    return false;
}

} // namespace kz
