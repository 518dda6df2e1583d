/*
 * Keeps the built-in typical sections in one read-only table that callers share by reference. Each
 * row fills a SectionPreset by position, so the numbers must follow the field order of the struct:
 * a field inserted among them would shift the later values without a compile error as long as the
 * types still fit. Lane, shoulder and strip widths are for one side of the axis: lane 3 plus
 * shoulder 1 in the railway row give its 8,00 m platform.
 */
#include "core/design/corridor/section_presets.h"

namespace kz {

const std::vector<SectionPreset>& sectionPresets() {
    // Constant data, the same for every drawing: a function-local constant, not program state.
    static const std::vector<SectionPreset> presets = {
        {"Rodovia pista simples", 3.6, -2, 2.5, -5, 0.5, 0.5, 1, 1.5, 0, 0, 0,
         "2 faixas de 3,60 m, acostamento 2,50 m, valeta em corte"},
        {"Via urbana com calcada", 3.5, -2, 0, 0, 0, 0, 1, 1.5, 2, 2, 0.15,
         "Pista 7,00 m, meio-fio de 15 cm e calcada de 2,00 m dos dois lados"},
        {"Estrada vicinal (rural)", 3, -3, 0.5, -5, 0.4, 0.4, 1, 1.5, 0, 0, 0,
         "Pista 6,00 m, abaulamento 3%, valeta pequena"},
        {"Acesso de obra / torre de LT", 2, -3, 0, 0, 0.3, 0.3, 1, 1.5, 0, 0, 0, "Acesso de 4,00 m com sarjeta"},
        {"Plataforma nivelada (patio linear)", 5, 0, 0, 0, 0, 0, 1, 1.5, 0, 0, 0, "Faixa plana de 10,00 m com taludes"},
        {"Pista com berma lateral nivelada", 3.5, -2, 1, -5, 0, 0, 1, 1.5, 3, -1, 0,
         "Berma / faixa lateral de 3,00 m ao lado do acostamento"},
        {"Ciclovia / passeio", 1.5, -2, 0.3, -5, 0, 0, 1, 1.5, 0, 0, 0, "Faixa de 3,00 m"},
        {"Ferrovia (plataforma)", 3, -3, 1, -3, 0.5, 0.5, 1, 1.5, 0, 0, 0, "Plataforma de 8,00 m com valetas"},
        {"Vala / canal trapezoidal", 0.5, 0, 0, 0, 0, 0, 1.5, 1.5, 0, 0, 0,
         "Fundo de 1,00 m, taludes 1,5:1 (greide = fundo da vala)"},
        {"Dique / aterro com crista", 2, -2, 0, 0, 0, 0, 2, 2, 0, 0, 0, "Crista de 4,00 m, taludes 2:1"},
    };
    return presets;
}

} // namespace kz
