#pragma once
#include <string>

// Cells of the ";"-separated files the program writes for spreadsheets.
namespace kz {

// A field as a CSV cell: quoted when it holds ';', '"', CR or LF, inner quotes doubled (RFC 4180);
// any other text is returned unchanged.
std::string csvField(const std::string& text);

// A text typed by the user made safe for a spreadsheet cell: a leading =, +, - or @ (or a tab or
// CR that hides one) gets a leading apostrophe so that it is never run as a formula.
std::string neutraliseFormula(const std::string& text);

} // namespace kz
