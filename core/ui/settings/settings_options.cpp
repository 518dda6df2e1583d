/*
 * Builds the choice lists of the settings form from fixed label tables. Each function passes its
 * table to one helper, which makes a new vector in table order, so a caller can change its list
 * without touching the table. The form's builder and its apply find the same entry at the same
 * position because both ask the same function.
 */
#include "core/ui/settings/settings_options.h"

#include <iterator>

#include "core/commands/api/dialog.h"

namespace kz {

namespace {

constexpr const char* kPapers[] = {"A0", "A1", "A2", "A3", "A4"};
constexpr const char* kFrames[] = {"ABNT com carimbo",
                                   "Topografico (quadricula)",
                                   "Simples",
                                   "ABNT completo (dobras NBR 13142)",
                                   "Levantamento NBR 13133",
                                   "Carimbo lateral",
                                   "Aprovacao (prefeitura)"};
constexpr const char* kDxfVersions[] = {"R12 (AC1009) - maxima compatibilidade",
                                        "R2000 (AC1015) - espessuras de linha (experimental)"};
constexpr const char* kVisuals[] = {"Windows 7 branco (padrao)", "Windows 7 preto", "Escuro (anterior)"};
constexpr const char* kDynFormats[] = {"Distancia + azimute", "Distancia + angulo", "Coordenadas E / N"};
constexpr const char* kBackgrounds[] = {"Grafite", "Preto", "Azul-noite"};
constexpr const char* kAccents[] = {"Azul", "Verde", "Laranja", "Roxo", "Vermelho"};
constexpr const char* kHeavyModes[] = {"Automatico (so desenhos pesados)", "Sempre", "Nunca"};

// Taking the array by reference keeps its length N, which std::end needs and a plain pointer would
// lose. For kPapers N is 5, so a label added to a table changes no count here.
template <size_t N> std::vector<std::string> listOf(const char* const (&names)[N]) {
    return stringList(std::begin(names), std::end(names));
}

} // namespace

std::vector<std::string> paperOptions() { return listOf(kPapers); }
std::vector<std::string> frameOptions() { return listOf(kFrames); }
std::vector<std::string> dxfVersionOptions() { return listOf(kDxfVersions); }
std::vector<std::string> visualOptions() { return listOf(kVisuals); }

std::vector<std::string> dynFormatOptions() { return listOf(kDynFormats); }
std::vector<std::string> backgroundOptions() { return listOf(kBackgrounds); }
std::vector<std::string> accentOptions() { return listOf(kAccents); }
std::vector<std::string> heavyModeOptions() { return listOf(kHeavyModes); }

} // namespace kz
