/*
 * Checks the ready-made norm profiles and the small lookups beside them: preset names to profiles,
 * soils to strength numbers, risk levels to a least safety factor, severities to words and surface
 * names to kinds. Whole profiles are compared through normToText, so a single string comparison
 * covers the fields which that text carries. The tests share no state and can run in any order.
 */
#include "core/norms/norm_presets.h"

#include <gtest/gtest.h>

#include "core/document/records/norm_text.h"

namespace {

using kz::NormProfile;

TEST(NormPresets, TheDefaultPresetIsTheDefaultProfile) {
    EXPECT_EQ(kz::normToText(kz::normPreset("DNIT Classe II - ondulado"), ';'), kz::normToText(NormProfile(), ';'));
}

TEST(NormPresets, DnitValuesByClassAndRelief) {
    struct Case {
        const char* name;
        double speed, grade, lane, emax;
        int life;
        double fs;
    };
    const Case cases[] = {
        {"DNIT Classe IV-B - montanhoso", 30, 8, 2.5, 8, 2, 1.3}, {"DNIT Classe I-A - ondulado", 80, 4.5, 3.6, 10, 0, 1.5},
        {"DNIT Classe I-A - montanhoso", 60, 6, 3.5, 8, 0, 1.5},  {"DNIT Classe 0 - plano", 120, 3, 3.6, 10, 0, 1.5},
        {"DNIT Classe III - plano", 80, 4, 3.5, 8, 1, 1.4},
    };
    // The expected fs follows from the life level while the material level stays 1: life 0 gives
    // 1.5, life 1 gives 1.4 and life 2 gives 1.3.
    for (const Case& c : cases) {
        const NormProfile p = kz::normPreset(c.name);
        EXPECT_EQ(p.nome, c.name);
        EXPECT_TRUE(p.rodovia && p.taludes && !p.terrenoNatural && !p.acessibilidade) << c.name;
        EXPECT_EQ(p.velocidade, c.speed) << c.name;
        EXPECT_EQ(p.rampaMax, c.grade) << c.name;
        EXPECT_EQ(p.larguraFaixa, c.lane) << c.name;
        EXPECT_EQ(p.superelevacaoMax, c.emax) << c.name;
        EXPECT_EQ(p.nivelVidas, c.life) << c.name;
        EXPECT_EQ(p.nivelMateriais, 1) << c.name;
        EXPECT_EQ(p.fsMin, c.fs) << c.name;
    }
}

TEST(NormPresets, LawPresetsAndUnknownNames) {
    const NormProfile access = kz::normPreset("Acessibilidade - rampas (NBR 9050)");
    EXPECT_TRUE(access.acessibilidade);
    EXPECT_FALSE(access.rodovia || access.taludes || access.terrenoNatural);
    EXPECT_EQ(access.rampaAcessivelMax, 8.33);
    // A law preset changes only what its law concerns; the speed keeps the 70 km/h of the default
    // profile.
    EXPECT_EQ(access.velocidade, 70);

    // The law is found by its number anywhere in the name, and the first match wins: with both
    // 9050 and 11682 present, the slope switch stays off.
    const NormProfile both = kz::normPreset("x 9050 11682");
    EXPECT_TRUE(both.acessibilidade);
    EXPECT_FALSE(both.taludes);

    const NormProfile lots = kz::normPreset("Loteamento urbano (Lei 6.766/79)");
    EXPECT_TRUE(lots.taludes && lots.terrenoNatural && !lots.rodovia);
    EXPECT_EQ(lots.fsMin, 1.5);
    EXPECT_EQ(lots.rampaMax, 15);
    EXPECT_EQ(lots.nivelVidas, 0);

    const NormProfile app = kz::normPreset("Encostas e APP (Lei 12.651/12)");
    EXPECT_TRUE(app.terrenoNatural && !app.taludes);
    // Zero turns the subdivision limit off, which leaves the 45 degree limit alone to judge the
    // terrain.
    EXPECT_EQ(app.declividadeLoteamento, 0);
    EXPECT_EQ(app.appGraus, 45);

    const NormProfile slopes = kz::normPreset("Estabilidade de taludes (NBR 11682)");
    EXPECT_TRUE(slopes.taludes && !slopes.rodovia);
    EXPECT_EQ(slopes.fsMin, 1.4);

    // Letter case matters: no DNIT name, no law, so the whole default profile.
    EXPECT_EQ(kz::normToText(kz::normPreset("dnit classe ii - ondulado"), ';'), kz::normToText(NormProfile(), ';'));
}

TEST(NormPresets, NamesInOrder) {
    const auto& names = kz::normPresetNames();
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names[0], "DNIT Classe 0 - plano");
    EXPECT_EQ(names[2], "DNIT Classe 0 - montanhoso");
    EXPECT_EQ(names[3], "DNIT Classe I-A - plano");
    EXPECT_EQ(names[20], "DNIT Classe IV-B - montanhoso");
    EXPECT_EQ(names[24], "Estabilidade de taludes (NBR 11682)");
    // A law name that matched nothing would fall back to the default profile, whose nome is the
    // one excluded here.
    for (size_t i = 21; i < 25; ++i) EXPECT_NE(kz::normPreset(names[i]).nome, "DNIT Classe II - ondulado");
}

TEST(NormPresets, SoilsLevelsSeveritiesAndSurfaces) {
    ASSERT_EQ(kz::soilNames().size(), 7u);
    EXPECT_EQ(kz::soilNames()[6], "Personalizado (ensaios)");
    double c = -1, phi = -1, g = -1;
    // The custom soil and indices outside the list must leave the three outputs untouched, which
    // the starting values of -1 make visible.
    for (int soil : {6, -1, 99}) {
        kz::soilParams(soil, c, phi, g);
        EXPECT_EQ(c, -1);
        EXPECT_EQ(phi, -1);
        EXPECT_EQ(g, -1);
    }
    kz::soilParams(5, c, phi, g);
    EXPECT_EQ(c, 40);
    EXPECT_EQ(phi, 35);
    EXPECT_EQ(g, 21);

    // Levels out of range are clamped to the nearest valid one, so (5, -3) is read as (2, 0).
    EXPECT_EQ(kz::fsMinimumFor(5, -3), 1.4);
    EXPECT_EQ(kz::fsMinimumFor(0, 0), 1.5);
    EXPECT_EQ(kz::fsMinimumFor(2, 2), 1.2);
    EXPECT_EQ(kz::fsMinimumFor(1, 2), 1.3);

    // Severities outside the scale take the name at its nearer end.
    EXPECT_STREQ(kz::severityName(-1), "OK");
    EXPECT_STREQ(kz::severityName(2), "Alerta");
    EXPECT_STREQ(kz::severityName(9), "Cr\xC3\xADtico");
    EXPECT_STREQ(kz::severityName(1), "Aten\xC3\xA7\xC3\xA3o");

    // Kinds go by prefix and letter case, but PLATO counts only as the whole name: PLATOx is 0.
    const std::pair<const char*, int> surfaces[] = {{"VOL-A", 2}, {"TN+PLATO", 2}, {"TALUDE-1", 1}, {"PLATO", 1},
                                                    {"COR-X", 1}, {"NIV-2", 1},     {"PLATOx", 0},   {"cor-x", 0},
                                                    {"TN", 0}};
    for (const auto& [name, kind] : surfaces) EXPECT_EQ(kz::surfaceKind(name), kind) << name;
}

} // namespace
