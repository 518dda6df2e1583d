#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// The 24 lineweights offered anywhere, in hundredths of a millimetre, ascending.
const std::vector<int32_t>& standardLineweights();

// "PorCamada" for -1, "Padrão" for any other negative value, else value / 100 with two decimals
// after a decimal comma and " mm" ("0,25 mm").
std::string lineweightText(int32_t value);

// The lineweight a typed or chosen text stands for: "Padrão" (or "Padrao") is -3, the text of a
// standard value (with its comma or a point) is that value; false (value untouched) for any other.
bool lineweightFromText(std::string_view text, int32_t& value);

} // namespace kz
