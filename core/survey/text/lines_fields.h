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
// it is not empty; a UTF-8 byte order mark at the start of the text is skipped. False when no
// line is left. The view points into text.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line);

// Whether the line nextLine gave last (pos where it left off) ends the text with no line feed
// after it: the one line of a text that the end of its file can have cut.
bool endsWithoutLineFeed(std::string_view text, size_t pos);

// What a reader says of the line the end of its file cut, left out: "linha N cortada pelo fim do
// arquivo (sem fim de linha) deixada de fora".
std::string cutLineText(int64_t line);

// How the fields of a line are laid out, for WholeLines: cut at separators (numbers as long as
// they come, a column keeping its decimals), or at fixed widths (each field as wide as the layout
// makes it); known by their place in the line, or by the two bytes they begin with (RW5 "SD",
// GSI "31").
enum class FieldLayout { Delimited, FixedWidth };
enum class FieldKeys { Positional, Tagged };

// What the whole lines of a file have held, kind by kind, so that its last line, when no line
// feed ends it, is told cut by the end of the file from a whole one by what it measurably lacks,
// never by a guess: a writer ends every line it writes, but a file typed by hand may end without.
class WholeLines {
public:
    WholeLines(FieldLayout layout, FieldKeys keys) : layout_(layout), keys_(keys) {}

    // Called for every line of the text in turn, after nextLine gave it, with its kind (a record
    // type; empty in a file of one kind of line) and its fields (untrimmed slices for
    // FixedWidth). A line with a line feed after it is whole: it is learned, and the answer is
    // false. The last line, with none after it, is cut when it holds less than the whole lines
    // of its kind held: fewer fields than the fewest of any of them; or a last field of fewer
    // bytes than that field had on every one of them (FixedWidth); or (Delimited), where two or
    // more of them (one, for Tagged fields) held a plain number in that field and nothing else, a
    // last field that is no
    // plain number or ends in its decimal point ("812."), with fewer decimals than they all had
    // where they all had one number of them ("812,3" of "812,345"), or else of fewer bytes than
    // any of theirs ("81" of "812.5" beside "811.25" and "812"). A kind no whole line had tells
    // nothing; a cut that leaves a number as long as the shortest of a column of numbers as
    // short as they go ("812" of "812.5" beside an "811") cannot be told.
    bool cutByTheEnd(std::string_view text, size_t pos, std::string_view kind,
                     const std::vector<std::string_view>& fields);
    // A header's fields: they count toward the fields of a whole line of the kind.
    void countFields(std::string_view kind, size_t fields);

private:
    struct Column {
        uint32_t key = 0;
        size_t lines = 0;     // whole lines that held it (Delimited: not empty)
        size_t bytes = 0;     // the fewest bytes it had
        int decimals = -1;    // the one number of decimals it had (Delimited); -3 when they differed
        bool numbers = true;  // every value it had was a plain number (Delimited)
    };
    struct Kind {
        std::string name;
        size_t fewest = SIZE_MAX;
        std::vector<Column> columns;
    };
    Kind& kindOf(std::string_view name);
    const Kind* findKind(std::string_view name) const;
    uint32_t keyOf(std::string_view field, size_t index) const;
    bool fieldCut(const Kind& kind, std::string_view field, size_t index) const;

    FieldLayout layout_;
    FieldKeys keys_;
    std::vector<Kind> kinds_;
};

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

// The separator of a whole delimited text: each line of its first megabyte that holds anything
// and is no "#" comment chooses as splitAuto does, and the one most lines choose is the text's, a
// tie going to the earliest line's choice; 0 for a text of no such line. A ";" in one line's
// description does not cut a comma book at ";" (every line then gave too few fields).
char textSeparator(std::string_view text);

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
