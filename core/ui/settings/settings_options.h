#pragma once
#include <string>
#include <vector>

#include "core/sheets/style/plot_style.h"

namespace kz {

// Option lists of the settings form, shared by its builder and its apply (the plot styles are
// the sheets' plotStyleNames).
std::vector<std::string> paperOptions();
std::vector<std::string> frameOptions();
std::vector<std::string> dxfVersionOptions();
std::vector<std::string> visualOptions();
std::vector<std::string> dynFormatOptions();
std::vector<std::string> backgroundOptions();
std::vector<std::string> accentOptions();
std::vector<std::string> heavyModeOptions();

// The 14 object-snap bits in the order of their checks.
inline constexpr int kSnapModeBits[14] = {1, 2, 4, 256, 64, 128, 8, 512, 1024, 16, 2048, 32, 4096, 8192};

} // namespace kz
