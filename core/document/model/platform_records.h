#pragma once
#include <cstdint>
#include <string>

namespace kz {

struct Document;
struct Entity;

// The id of the first platform one of whose alignments is named `name`, 0 when none; style,
// when given, receives that platform's drawing style.
int platformUsingAlignment(const Document& doc, const std::string& name, int* style = nullptr);
// The alignment a platform stake mark stands for; 0 for any other entity.
int32_t platformAxisOfStake(const Document& doc, const Entity& e);

} // namespace kz
