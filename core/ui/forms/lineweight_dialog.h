#pragma once
#include <cstdint>
#include <string>

namespace kz {

// The lineweight a label of the lineweight list stands for: -1 for "PorCamada", -3 for "Padrao",
// the standard weight with exactly that label, else -3.
int32_t lineweightFromText(const std::string& label);

} // namespace kz
