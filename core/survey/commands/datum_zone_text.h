#pragma once
#include <cstdint>
#include <string>

namespace kz {

// A UTM system as typed: a datum word (SIR..., SAD..., COR... or CA, WGS...) and optionally a zone
// word, its leading digits 1..60 and a last letter N or S ("SAD69 23S", "sirgas2000 22s").
// Upper-cased ASCII, words after the second ignored; what the text does not give keeps the
// caller's value. False for no datum word, an unknown one, or a zone word outside 1..60.
bool parseDatumZone(const std::string& text, int32_t& datum, int32_t& zone, bool& south);

// "SIRGAS 23S", "SAD69 22N", "CORREGO 24S", "WGS84 23S" (SIRGAS for any other datum number).
std::string datumZoneText(int32_t datum, int32_t zone, bool south);

} // namespace kz
