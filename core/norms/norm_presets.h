#pragma once
#include <string>
#include <vector>

#include "core/document/records/norm_profile.h"

namespace kz {

// The profile of a preset name: the 21 DNIT class and relief presets, the four law presets
// (matched by "6.766", "9050", "12.651", "11682" in that order), else the default profile.
NormProfile normPreset(const std::string& name);
// The 25 preset names: DNIT class by class (0, I-A, I-B, II, III, IV-A, IV-B), each plano,
// ondulado, montanhoso; then the four law presets.
const std::vector<std::string>& normPresetNames();

// The seven soils of the cut; index 6 stands for values from tests.
const std::vector<std::string>& soilNames();
// Cohesion (kPa), friction angle (degrees) and unit weight (kN/m3) of soils 0..5; any other
// index writes nothing.
void soilParams(int soil, double& cohesion, double& friction, double& unitWeight);

// NBR 11682 minimum factor of safety; each level (0 high, 1 medium, 2 low) clamped to 0..2.
double fsMinimumFor(int lifeLevel, int materialLevel);
// "OK", "Atencao", "Alerta", "Critico" of a severity clamped to 0..3.
const char* severityName(int severity);
// 2 volume surface (VOL-..., any "+"), 1 design surface (COR-, NIV-, TALUDE-, exactly PLATO),
// 0 terrain or other; case-sensitive.
int surfaceKind(const std::string& name);

} // namespace kz
