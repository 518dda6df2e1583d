#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace kz {

struct Document;

// Properties that name a group by its id: "DRN:GRP" holds the id of the drainage labels' group
// and "TABELA:" + id the definition of the drawn table in that group. Both outlive their group
// (EXPLODIR frees a group and its id), so these ids are never handed out again: a new group that
// took one would be erased by the next drainage labelling or adopted by the stale table.
inline constexpr std::string_view kDrainageLabelGroupKey = "DRN:GRP";
inline constexpr std::string_view kTableKeyPrefix = "TABELA:";

// An id as those properties hold it, read as C's atoi reads it (blanks, a sign, the leading
// digits); 0 when there are no digits or the number is beyond the int32 range.
int32_t groupIdOfText(std::string_view text);

// The ids the properties name, ascending, without repeats.
std::vector<int32_t> reservedGroupIds(const Document& doc);

// The first id from `id` up that the reserved list (ascending) does not hold.
int32_t skipReservedGroupIds(int32_t id, const std::vector<int32_t>& reserved);

} // namespace kz
