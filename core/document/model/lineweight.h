#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// The 24 lineweights offered anywhere, in hundredths of a millimetre, ascending.
const std::vector<int32_t>& standardLineweights();

// "PorCamada" for -1, "Padrao" for any other negative value, else "%.2f mm" of value / 100.
std::string lineweightText(int32_t value);

// The lineweight a typed or chosen text stands for: "Padrao" is -3, the text of a
// standard value is that value; false (value untouched) for any other text.
bool lineweightFromText(std::string_view text, int32_t& value);

} // namespace kz
