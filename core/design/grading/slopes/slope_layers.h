#pragma once
#include <cstdint>

// The layers every slope design draws on, with the one colour each gets when a command creates
// it: whichever slope command runs first in a drawing, the layer looks the same.
namespace kz {

struct Document;

inline constexpr const char* kSlopeTickLayer = "C-TALUDE"; // slope hachures (ticks)
inline constexpr int32_t kSlopeTickLayerColour = 30;
inline constexpr const char* kSlopeToeLayer = "C-OFFSET"; // daylight (toe) lines
inline constexpr int32_t kSlopeToeLayerColour = 1;
inline constexpr const char* kSlopeCrestLayer = "C-PLATO"; // crest and platform lines
inline constexpr int32_t kSlopeCrestLayerColour = 4;

// Creates the three layers that are missing, with the colours above.
void ensureSlopeLayers(Document& doc);

} // namespace kz
