#pragma once
#include <cstdint>
#include <string>

namespace kz {

// Exploded template entities measured at most; a template of nested inserts past this is refused
// with "o arquivo tem objetos demais" (8 levels of 10 inserts would make 10^8 copies).
inline constexpr size_t kMaxTemplateEntities = 1000000;

// The standard format a w x h mm rectangle is (within 5 % on both sides), landscape or portrait:
// its paper index 0 (A0) to 4 (A4), or -1 for none.
int32_t recognisedFormat(double w, double h, bool& landscape);

} // namespace kz
