/*
 * Turns names and small level numbers into norm values: presets into whole profiles, soils into
 * strength parameters, levels into a minimum factor of safety, surface names into kinds. The
 * preset list and the lookup build road names with the same helper, so a name picked from the list
 * is found again by exact comparison. The tables are constant, and the name lists are built once
 * on first use and returned by reference.
 */
#include "core/norms/norm_presets.h"

#include <algorithm>

namespace kz {

namespace {

constexpr const char* kClasses[7] = {"0", "I-A", "I-B", "II", "III", "IV-A", "IV-B"};
constexpr const char* kReliefs[3] = {"plano", "ondulado", "montanhoso"};

// One row per class: plano / ondulado / montanhoso.
struct DnitClass {
    double speed[3];
    double grade[3];
    double lane[3];
};
// Rows follow kClasses and columns follow kReliefs, so reordering either array without this one
// gives wrong limits. Class II ondulado is kDnit[3], column 1: 70 km/h, 5 %, 3.5 m.
constexpr DnitClass kDnit[7] = {
    {{120, 100, 80}, {3, 4, 5}, {3.6, 3.6, 3.6}},   {{100, 80, 60}, {3, 4.5, 6}, {3.6, 3.6, 3.5}},
    {{100, 80, 60}, {3, 4.5, 6}, {3.6, 3.6, 3.5}},  {{100, 70, 50}, {3, 5, 7}, {3.6, 3.5, 3.3}},
    {{80, 60, 40}, {4, 6, 8}, {3.5, 3.3, 3.3}},     {{80, 60, 40}, {4, 6, 8}, {3.0, 3.0, 3.0}},
    {{60, 40, 30}, {6, 8, 8}, {2.5, 2.5, 2.5}},
};

std::string dnitName(int cls, int relief) {
    return std::string("DNIT Classe ") + kClasses[cls] + " - " + kReliefs[relief];
}

struct Soil {
    double cohesion, friction, unitWeight;
};
constexpr Soil kSoils[6] = {{5, 20, 16}, {25, 22, 18}, {15, 30, 18}, {0, 33, 19}, {15, 30, 19}, {40, 35, 21}};

} // namespace

const std::vector<std::string>& normPresetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 3; ++r) v.push_back(dnitName(c, r));
        v.push_back("Loteamento urbano (Lei 6.766/79)");
        v.push_back("Acessibilidade - rampas (NBR 9050)");
        v.push_back("Encostas e APP (Lei 12.651/12)");
        v.push_back("Estabilidade de taludes (NBR 11682)");
        return v;
    }();
    return names;
}

NormProfile normPreset(const std::string& name) {
    NormProfile p;
    p.nome = name;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 3; ++r) {
            if (name != dnitName(c, r)) continue;
            p.rodovia = true;
            p.velocidade = kDnit[c].speed[r];
            p.rampaMax = kDnit[c].grade[r];
            p.larguraFaixa = kDnit[c].lane[r];
            // Index 2 is class I-B: classes 0 to I-B take 10 % on plano and ondulado, and 8 % on
            // montanhoso like the lower classes.
            p.superelevacaoMax = (c <= 2 && r <= 1) ? 10 : 8;
            p.nivelVidas = c <= 2 ? 0 : c <= 4 ? 1 : 2;
            p.nivelMateriais = 1;
            // nivelVidas must be set first; class II has level 1, which with material level 1
            // gives 1.4.
            p.fsMin = fsMinimumFor(p.nivelVidas, 1);
            p.taludes = true;
            p.terrenoNatural = false;
            p.acessibilidade = false;
            return p;
        }
    // No road preset matched, so these four switches go off and the branches below turn on what
    // their law needs.
    p.rodovia = p.taludes = p.terrenoNatural = p.acessibilidade = false;
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    if (has("6.766")) {
        p.taludes = true;
        p.terrenoNatural = true;
        p.nivelVidas = 0;
        p.nivelMateriais = 1;
        p.fsMin = fsMinimumFor(0, 1);
        p.rampaMax = 15;
    } else if (has("9050")) {
        p.acessibilidade = true;
        p.rampaAcessivelMax = 8.33;
    } else if (has("12.651")) {
        p.terrenoNatural = true;
        p.declividadeLoteamento = 0;
    } else if (has("11682")) {
        p.taludes = true;
        p.nivelVidas = 1;
        p.nivelMateriais = 1;
        p.fsMin = fsMinimumFor(1, 1);
    } else {
        // An unknown name gets the plain defaults, which also undoes the name and switches set
        // above.
        p = NormProfile();
    }
    return p;
}

const std::vector<std::string>& soilNames() {
    static const std::vector<std::string> names = {
        "Argila mole",       "Argila rija", "Solo residual (silte argiloso)", "Areia compacta",
        "Aterro compactado", "Rocha alterada / saprolito", "Personalizado (ensaios)"};
    return names;
}

void soilParams(int soil, double& cohesion, double& friction, double& unitWeight) {
    // Callers can preload the outputs, since index 6 leaves them as they are.
    if (soil < 0 || soil > 5) return;
    cohesion = kSoils[soil].cohesion;
    friction = kSoils[soil].friction;
    unitWeight = kSoils[soil].unitWeight;
}

double fsMinimumFor(int lifeLevel, int materialLevel) {
    static constexpr double kTable[3][3] = {{1.5, 1.5, 1.4}, {1.5, 1.4, 1.3}, {1.4, 1.3, 1.2}};
    return kTable[std::clamp(lifeLevel, 0, 2)][std::clamp(materialLevel, 0, 2)];
}

const char* severityName(int severity) {
    static constexpr const char* kNames[4] = {"OK", "Atenção", "Alerta", "Crítico"};
    return kNames[std::clamp(severity, 0, 3)];
}

int surfaceKind(const std::string& name) {
    auto starts = [&](const char* s) { return name.rfind(s, 0) == 0; };
    // Volume comes first, so COR-A+B is 2 although it starts like a design surface.
    if (starts("VOL-") || name.find('+') != std::string::npos) return 2;
    if (starts("COR-") || starts("NIV-") || starts("TALUDE-") || name == "PLATO") return 1;
    return 0;
}

} // namespace kz
