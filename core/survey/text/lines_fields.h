#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Cutting the text of a survey file into lines and fields. Everything works on bytes (UTF-8 or a
// single-byte text passes through unchanged) and keeps no state between calls.
namespace kz {

// The next line of text from pos on, pos moved past it: the text is cut at each line feed and
// one carriage return before it dropped; the piece after the last line feed is a line only when
// it is not empty. False when no line is left. The view points into text.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line);

// Every line of the text as nextLine gives them: no lines for an empty text, one for a text
// without line feed, no empty last line after a final line feed.
std::vector<std::string> splitLines(std::string_view text);

// The fields of a delimited line, each trimmed with trimQuoted, empty fields kept (n separators
// give n + 1 fields, an empty line one empty field); quotes do not protect a separator. A
// separator of 0 is chosen from this line and written back (";" when the line holds one, else
// TAB when it holds one, else ","), so that the caller keeps the first line's choice for the file.
std::vector<std::string> splitAuto(std::string_view line, char& separator);
// The same as views into line, into a vector the caller reuses.
void splitAutoViews(std::string_view line, char& separator, std::vector<std::string_view>& fields);

// The text cut at every separator, pieces kept exactly as they are, empty ones included.
std::vector<std::string> splitFields(std::string_view text, char separator);
// The same as views into text, into a vector the caller reuses.
void splitFieldViews(std::string_view text, char separator, std::vector<std::string_view>& fields);

// The field at index trimmed with trimField; empty for a negative index or one past the end.
std::string fieldAt(const std::vector<std::string>& fields, int index);

// The rest, trimmed with trimField, of the first field whose trimField form begins with the tag
// (the field's first bytes upper-cased ASCII equal it); the tag is upper case and may end in a
// space ("N " does not match "N123"). Empty when no field matches.
std::string taggedField(const std::vector<std::string>& fields, std::string_view tag);
// The same on views, giving a view into the field.
std::string_view taggedFieldView(const std::vector<std::string_view>& fields, std::string_view tag);

// taggedFieldView for many two-byte tags of one record, the fields looked at once: index()
// takes a record's fields, value(tag) then gives what taggedFieldView(fields, tag) would, for
// any tag of two bytes that are capital letters, blanks or "-" ("OP", "N ", "--").
class TwoByteTags {
public:
    void index(const std::vector<std::string_view>& fields);
    std::string_view value(std::string_view tag) const;

private:
    static constexpr int kBytes = 28; // A to Z, blank, "-"
    static int slot(char first, char second);
    std::string_view values_[kBytes * kBytes];
    uint64_t stamp_[kBytes * kBytes] = {};
    uint64_t record_ = 0;
};

// One fixed-width field of an SDR record body (the record after its 4-byte header), trimmed with
// trimField. Field 0 is the first nameWidth bytes. With twoNames (records that carry two point
// names) field 1 is the next nameWidth bytes and field k >= 2 starts at 2 nameWidth + valueWidth
// (k - 2); otherwise field k >= 1 starts at nameWidth + valueWidth (k - 1); value fields are
// valueWidth wide. A field past the end is empty, one running past it is cut there.
std::string sdrField(std::string_view body, int index, int nameWidth, int valueWidth, bool twoNames);
// The same as a view into body.
std::string_view sdrFieldView(std::string_view body, int index, int nameWidth, int valueWidth, bool twoNames);

} // namespace kz
