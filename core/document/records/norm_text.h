#pragma once
#include <string>

#include "core/document/records/norm_profile.h"

namespace kz {

// The profile as key=value pairs, each followed by `separator`: "nome=" first (its line feeds,
// carriage returns, ";" and "|" turned into blanks), then the criteria in key order, numbers as
// "%.6g", flags "1"/"0". A line-feed separator puts the profile file's header comment in front.
std::string normToText(const NormProfile& profile, char separator);

// Reads pairs cut at line feeds and ";" (comments "#", blank pieces and unknown keys skipped;
// "," taken as the decimal point; a value that is no finite number is skipped) into `profile`, starting from what it holds. True when at
// least one key was recognised.
bool normFromText(const std::string& text, NormProfile& profile);

} // namespace kz
