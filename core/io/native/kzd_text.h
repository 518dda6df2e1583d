#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text escapes and record splitting of the native drawing file: one record per line, fields
// separated by "|", so no written text may hold "|" or a line break.
namespace kz {

// Every "|", LF and CR becomes "/" (not reversed on reading).
std::string sanitizeField(std::string_view s);
// A backslash becomes "\\" and LF "\P", CR is dropped, then sanitizeField. For texts that may
// hold several lines; doubling the backslash keeps a typed "C:\Pasta" from reading as two lines.
std::string escapeTextField(std::string_view s);
// Read left to right: "\\" becomes one backslash and "\P" LF; any other backslash stays, as
// files written before backslashes were doubled hold them.
std::string unescapeTextField(std::string_view s);
// ESC becomes ESC "e", "|" ESC "p", LF ESC "n", CR ESC "r"; the rest is copied.
std::string escapeMeta(std::string_view s);
// Reverses escapeMeta; ESC before another character gives that character, a final ESC stays.
std::string unescapeMeta(std::string_view s);

// The fields of a line cut at every "|", every CR dropped; the text after the last "|" is always
// a field, so an empty line gives one empty field.
std::vector<std::string> splitRecord(std::string_view line);

// The same into views of `line` (which must hold no CR), reusing `fields`.
void splitFields(std::string_view line, std::vector<std::string_view>& fields);

// Appenders used by the record writers, sparing a temporary string per field.
void appendSanitized(std::string& out, std::string_view s);
void appendEscapedText(std::string& out, std::string_view s);

} // namespace kz
