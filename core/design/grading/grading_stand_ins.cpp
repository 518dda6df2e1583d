// Stands in for the levelling centre's area form (methods, variables, slopes, outputs and
// templates over the remembered levelling settings) until the levelling of areas is built: NIVELAR
// with areas selected says so and changes nothing.
#include "core/design/grading/axis_levels.h"
#include "core/document/editor/editor.h"

namespace kz {

void openAreaLevelForm(Editor& editor, const std::vector<int32_t>&) {
    editor.print("NIVELAR: o nivelamento de areas ainda nao esta disponivel; selecione um eixo ou use NIVELAMENTO.");
}

} // namespace kz
