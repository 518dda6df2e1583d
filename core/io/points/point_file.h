#pragma once
#include "core/document/model/cogo_point.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Point files (TXT, CSV, XYZ): one point per line, columns in an order given by a format of letters
// read case-insensitively: P number (or name), N northing, E easting, Z elevation, D description
// (that column and all after it), any other character a skipped column. "AUTO" or "" detects it.
namespace kz {

// Columns of one line. `separator` is 0 on the first line of a file, which chooses it (";", tab,
// "," with three or more commas, else blank) and keeps it for the rest of the file. Blank means
// any run of spaces and tabs, with no empty columns. Columns are trimmed of blanks and quotes;
// with another separator a column in double quotes may hold the separator and "" for a quote.
std::vector<std::string> splitPointLine(std::string_view line, char& separator);

// A column is a number when it is a whole finite decimal number; "," counts as the decimal point.
bool pointColumnNumber(std::string_view column, double& value);

// One of PNEZD, PNEZ, PENZD, PENZ, NEZD, NEZ, ENZD, ENZ guessed from the whole file ("PNEZD" when
// the file cannot be opened or holds no point-like line). `explanation`, when given, gets the
// reason in words (left untouched when there is nothing to explain).
std::string detectPointFormat(const std::string& path, std::string* explanation = nullptr);

// One layout detection found the file may be read in.
struct PointLayout {
    std::string format;      // one of detectPointFormat's
    std::string explanation; // as detectPointFormat gives it
    int64_t wholeLines = 0;  // the examined lines it reads whole (with both layouts found)
    int64_t examinedLines = 0;
};
// The layouts the lines of the file tell: none when detectPointFormat has none to explain, one
// when they tell it, or two when lines read whole both with a point number and without one (a
// first column of numbers, then three of numbers: "1;5001.1;3001.2;812.5" is PNEZ as well as NEZD
// with the height for a description) and both readings, or neither, put north and east in the
// UTM ranges: the counts cannot tell a point number from a northing and only the user can. The
// first is then detectPointFormat's, the other the other reading. Where only one reading lies in
// the UTM ranges ("1;7412347.1;312346.2;812.5" read without the number would be N 1, E 7412347)
// that one is the only layout.
std::vector<PointLayout> detectPointLayouts(const std::string& path);

// The first point the file gives read in the format, and its line; false when it gives none.
bool firstPointOf(const std::string& path, const std::string& format, CogoPoint& point, int64_t& line);

// Appends the points of the file, its columns cut at the separator most lines of its first
// megabyte choose (splitPointLine's rule, line by line; one line's ";" in a description does
// not cut the whole file there), (id 0, numbered automatically where the file has no number,
// CogoPoint::record the number the file gave, 0 for none or one below 1) and returns how many. 0 with
// a message when the file cannot be opened, is empty or binary, ends its lines with CR alone (read
// at LF, every point would be one line: "path:1: linhas terminadas só por CR, ..."), or gave no
// point; when some lines did
// not fit the format (a coordinate or height that is no number, or one beyond the Earth's size:
// kz::beyondTheEarth) the message warns, naming the first one, and it warns of a last line the end
// of the file cut, left out.
int32_t readPointFile(const std::string& path, const std::string& format, std::vector<CogoPoint>& points,
                      std::string& message);

// What a caller may ask of a read beyond the points.
struct PointFileOptions {
    // Points that automatic numbers follow (the drawing's, when the file is read into a list of
    // its own); null: those already in the list read into.
    const std::vector<CogoPoint>* numberAfter = nullptr;
    // Receives "linha N: text" for each line past the first that did not fit the format, at most
    // maxSkippedLines of them.
    std::vector<std::string>* skippedLines = nullptr;
    size_t maxSkippedLines = 10;
    // Receives how many lines did not fit the format (a heading first line included).
    int64_t* skippedCount = nullptr;
    // Receives the number of the last line when the end of the file cut it (no line end after
    // it, less than the point lines before it held: kz::WholeLines), left out; 0 when none was.
    int64_t* cutLine = nullptr;
};
int32_t readPointFile(const std::string& path, const std::string& format, std::vector<CogoPoint>& points,
                      std::string& message, const PointFileOptions& options);

// "number;northing;easting;elevation;description" with four decimals, one line per point, the
// whole file written atomically (kz::writeFileAtomically): two exports of one path at once leave
// one of them whole. False with the writer's error when the file cannot be written.
bool writePointFile(const std::string& path, const std::vector<CogoPoint>& points, std::string& error);

} // namespace kz
