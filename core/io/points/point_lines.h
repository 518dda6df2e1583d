#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/model/cogo_point.h"
#include "core/io/files/plain_decimal.h"

// What reading a point file does to each line, shared by the line-by-line read and the read of
// whole blocks side by side, so that both give the same points and name the same lines.
namespace kz::pointlines {

// A longer "line" is no point record (a binary or damaged file); it is rejected, not buffered.
inline constexpr size_t kMaxLine = size_t(1) << 20;
// Characters of a rejected line shown in the warning.
inline constexpr size_t kSampleChars = 60;

bool fullColumnNumber(std::string_view c, double& value);

// pointColumnNumber, its common case ([-]digits[,digits]) here where it can be inlined.
[[gnu::always_inline]] inline bool columnNumber(std::string_view c, double& value) {
    if (!c.empty() && c.front() != '+') {
        const char* const end = c.data() + c.size();
        double plain;
        if (plainDecimalPrefix(c.data(), end, true, plain) == end) {
            value = plain;
            return true;
        }
    }
    return fullColumnNumber(c, value);
}

// Columns of one line as views of the line or of `scratch` (quoted columns with "" escapes);
// scratch is reserved to the line's length first, so the views stay valid. separator 0 chooses
// it from this line (splitPointLine).
void splitColumns(std::string_view line, char& separator, std::vector<std::string_view>& columns,
                  std::string& scratch);

// The separator of a whole file, from the lines of its first block (`head`, whole lines only):
// the one most lines choose (splitPointLine's rule, line by line), a tie going to the earliest
// line's choice, so that one line (a description holding a ";", a first line missing its last
// columns) does not cut the whole file at another; 0 when no line holds anything.
char fileSeparator(std::string_view head);

// Texts read from files become valid UTF-8 (old exports are Latin-1).
std::string textOf(std::string_view s);

// Scratch of one reading thread, reused from line to line.
struct LineScratch {
    std::vector<std::string_view> columns;
    std::string split, joined;
};

enum class LineKind {
    Blank,    // fewer than two columns: skipped without a word
    Point,    // p holds the point; number 0 asks for the next automatic number
    Rejected, // does not fit the format (dataLine: it fits but for its point number, or a column
              // the format reads as a coordinate or a height holds a number-like text: no heading)
};

// One line shorter than kMaxLine read with the format into p, which starts as a default point.
LineKind readLine(std::string_view line, std::string_view format, char& separator, LineScratch& scratch, CogoPoint& p,
                  bool& dataLine);

// The start of a rejected line as a warning shows it: its first kSampleChars characters, without
// the "\r" of a CR LF file.
std::string shownStart(std::string_view line);

// The lines that did not fit the format: how many, and the first few worth naming (a first line
// that does not fit is taken for a header and not named) as (line number, shownStart).
struct Rejections {
    int64_t count = 0;
    size_t keep = 1; // how many to name
    std::vector<std::pair<int64_t, std::string>> named;

    void add(int64_t lineNo, std::string_view line, bool worthNaming) {
        ++count;
        if (worthNaming && named.size() < keep) named.emplace_back(lineNo, shownStart(line));
    }
};

// The points of the file read in blocks of whole lines, each block cut into pieces read side by
// side, appended to points with numbers given as the line-by-line read gives them (after
// `highest`, the highest number the automatic ones follow), the columns cut at `separator` (the
// file's, fileSeparator; 0 lets the first line choose). The same points and rejections as the
// line-by-line read; false, with points and rejections as they were, when the file holds what
// only that read answers exactly: a line of kMaxLine bytes or more, a point number to give past
// 32 bits, or a list that would pass 32-bit numbers of points. lineNo follows the block read.
bool readBlocks(const std::string& path, std::string_view format, char separator, int32_t highest,
                std::vector<CogoPoint>& points, Rejections& rejections, int64_t& lineNo);

} // namespace kz::pointlines
