#pragma once
#include <cstddef>
#include <string>

namespace kz {

struct Document;

// Appends the catch-all group "Todos os pontos" when no group takes all points.
void ensureAllPointsGroup(Document& d);

// Puts the points with indices first .. end-1 into the group named `groupName` (the
// last of that name; made before the first catch-all group when missing), then
// ensures the catch-all group. Returns the command-line report "N ponto(s) no grupo
// NAME.", or an empty text when the group takes all points anyway.
std::string addPointsToGroup(Document& d, const std::string& groupName, size_t first, size_t end);

} // namespace kz
