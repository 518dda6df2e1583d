/*
 * Answers from the editor's state and the given area alone; a negative currentSheet counts as
 * model space.
 */
#include "core/ui/shell/view_aids_shown.h"

#include "core/document/editor/editor.h"

namespace kz {

bool viewAidsShown(const Editor& editor, const Box& area) {
    return editor.paperSpace.currentSheet < 0 && area.xmax > area.xmin && area.ymax > area.ymin &&
        !editor.startScreenVisible();
}

} // namespace kz
