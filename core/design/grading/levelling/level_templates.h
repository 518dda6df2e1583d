#pragma once
#include <array>
#include <cstdint>

// The ready-made settings the levelling centre's area form offers, and the section directions it
// names. A template sets the method and its variables; the base level, the swell factor and the
// outputs stay as the user typed them.
namespace kz::grading {

struct LevelTemplate {
    const char* name;
    int32_t method; // -1: the template leaves the fields alone
    double fallSlope, fallAzimuth, slopeX, slopeY, heightOverTerrain, gridSpacing, cutSlope, fillSlope;
    bool compensated, slopesToTerrain;
};

inline constexpr std::array<LevelTemplate, 9> levelTemplates = {{
    {"Personalizado", -1, 0, 0, 0, 0, 0, 0, 0, 0, false, false},
    {"Lote residencial (plano compensado)", 0, 0, 0, 0, 0, 0, 5, 1, 1.5, true, true},
    {"Patio / galpao (1% para um lado)", 2, 1, 0, 0, 0, 0, 10, 1, 1.5, true, true},
    {"Estacionamento (2% uma agua)", 2, 2, 0, 0, 0, 0, 5, 1, 1.5, true, true},
    {"Quadra esportiva (0,5% duas aguas)", 3, 0.5, 0, 0, 0, 0, 2, 1, 1.5, true, true},
    {"Plataforma de torre LT (horizontal)", 0, 0, 0, 0, 0, 0, 2, 1, 1.5, true, true},
    {"Bacia de detencao (ponto baixo 2%)", 5, 2, 0, 0, 0, 0, 2, 1, 2, false, true},
    {"Telhado / laje (2% quatro aguas)", 4, 2, 0, 0, 0, 0, 1, 1, 1, false, false},
    {"Regularizacao do terreno (+ 0,20 m)", 7, 0, 0, 0, 0, 0.2, 5, 1, 1.5, false, false},
}};

// Indexed by LevelSettings::sectionDirection.
inline constexpr std::array<const char*, 3> sectionDirectionNames = {
    "Automatica (circulo ou forma arredondada: radiais; demais: perpendiculares ao eixo maior)",
    "Perpendiculares ao eixo maior (estacas)",
    "Radiais pelo centro (formas circulares)",
};

} // namespace kz::grading
