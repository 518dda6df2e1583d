/*
 * Builds the table of stock dash patterns afresh on each call, so the caller owns the vector it
 * gets. DASHDOT's {0.5, -0.25, 0, -0.25}, for one, repeats every 1.0 unit: dash, gap, dot, gap.
 */
#include "core/document/model/linetype.h"

namespace kz {

std::vector<Linetype> builtinLinetypes() {
    return {
        {"CONTINUOUS", "Continua", {}},
        {"DASHED", "Tracejada __ __ __", {0.5, -0.25}},
        {"HIDDEN", "Oculta _ _ _ _", {0.25, -0.125}},
        {"CENTER", "Eixo ____ _ ____ _", {1.25, -0.25, 0.25, -0.25}},
        {"DASHDOT", "Traco-ponto __ . __ .", {0.5, -0.25, 0, -0.25}},
        {"DOT", "Pontilhada . . . .", {0, -0.25}},
        {"PHANTOM", "Fantasma ____ _ _ ____", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"DIVIDE", "Divisa ____ . . ____", {0.5, -0.25, 0, -0.25, 0, -0.25}},
        {"BORDER", "Limite __ __ . __ __", {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
    };
}

} // namespace kz
