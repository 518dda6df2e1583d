#include "core/io/points/point_lines.h"

#include "core/document/text/text.h"
#include "core/survey/text/field_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace kz::pointlines {

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isColumnTrim(char c) { return c == ' ' || c == '\t' || c == '"'; }

std::string_view trimColumn(std::string_view c) {
    while (!c.empty() && isColumnTrim(c.front())) c.remove_prefix(1);
    while (!c.empty() && isColumnTrim(c.back())) c.remove_suffix(1);
    return c;
}


// How many of the first five columns are numbers when the line is cut at `sep` (' ': blank runs).
int leadingNumbers(std::string_view line, char sep) {
    int numbers = 0, columns = 0;
    size_t i = 0;
    const size_t n = line.size();
    while (i <= n && columns < 5) {
        if (sep == ' ') {
            while (i < n && isBlank(line[i])) ++i;
            if (i >= n) break;
        }
        size_t e = i;
        while (e < n && (sep == ' ' ? !isBlank(line[e]) : line[e] != sep)) ++e;
        double v;
        if (columnNumber(trimColumn(line.substr(i, e - i)), v)) ++numbers;
        ++columns;
        i = e + 1;
    }
    return numbers;
}

char chooseSeparator(std::string_view line) {
    if (line.find(';') != std::string_view::npos) return ';';
    if (line.find('\t') != std::string_view::npos) return '\t';
    const auto commas = std::count(line.begin(), line.end(), ',');
    if (commas >= 3) {
        // "1 7412345,678 312456,789 812,345" has three commas too: they are decimal commas when
        // blank columns read more numbers than comma columns do.
        if (line.find(' ') != std::string_view::npos && leadingNumbers(line, ' ') > leadingNumbers(line, ','))
            return ' ';
        return ',';
    }
    // "x,y,z" (two commas, no blank): split at blanks it would be one column and never a point.
    if (commas == 2 && line.find_first_of(" \t") == std::string_view::npos) return ',';
    return ' ';
}

} // namespace

char fileSeparator(std::string_view head) {
    constexpr char kSeparators[] = {';', '\t', ',', ' '};
    size_t votes[4] = {0, 0, 0, 0};
    int first[4] = {-1, -1, -1, -1}; // the earliest line that chose each
    int line = 0;
    for (size_t pos = 0; pos < head.size(); ++line) {
        size_t end = head.find('\n', pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view text = head.substr(pos, end - pos);
        pos = end + 1;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.find_first_not_of(" \t") == std::string_view::npos) continue;
        const char chosen = chooseSeparator(text);
        for (int k = 0; k < 4; ++k)
            if (kSeparators[k] == chosen) {
                ++votes[k];
                if (first[k] < 0) first[k] = line;
            }
    }
    int best = -1;
    for (int k = 0; k < 4; ++k)
        if (votes[k] > 0 && (best < 0 || votes[k] > votes[best] || (votes[k] == votes[best] && first[k] < first[best])))
            best = k;
    return best < 0 ? 0 : kSeparators[best];
}

namespace {

// The same into a text kept, reusing its storage: a well-formed text is copied once.
void assignText(std::string& to, std::string_view s) {
    if (isWellFormedUtf8(s)) to.assign(s);
    else to = ensureUtf8(s);
}

// The first `count` characters of a UTF-8 text.
std::string firstChars(const std::string& s, size_t count) {
    size_t i = 0, chars = 0;
    while (i < s.size() && chars < count) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return s.substr(0, i);
}

// Walks the format letters and the columns together; false when the line does not fit.
// badNumber is set when the columns fit but the point number does not fit 32 bits: such a
// line is a data line, never a header.
// `joined` is scratch for a description of several columns.
bool parsePointLine(std::string_view format, const std::vector<std::string_view>& cols, CogoPoint& p, bool& numbered,
                    bool& badNumber, std::string& joined) {
    numbered = false;
    badNumber = false;
    for (size_t k = 0; k < format.size(); ++k) {
        const char letter = format[k];
        if (k >= cols.size()) return letter == 'D';
        const std::string_view c = cols[k];
        double v = 0;
        switch (letter) {
        case 'P':
            if (columnNumber(c, v)) {
                const double t = std::trunc(v);
                // A number beyond 32 bits is an error of this line, never a wrapped value.
                if (t < double(std::numeric_limits<int32_t>::min()) ||
                    t > double(std::numeric_limits<int32_t>::max())) {
                    badNumber = true; // the other columns are still read, to tell data from a header
                    p.number = 0;
                } else {
                    p.number = static_cast<int32_t>(t);
                }
                numbered = p.number != 0;
            } else {
                p.number = 0;
                numbered = false;
                assignText(p.description, c);
            }
            // The number the file gave the point is the name its record keeps (point_source.h).
            p.record = p.number > 0 ? p.number : 0;
            break;
        case 'E':
        case 'N':
        case 'Z':
            // A coordinate or height beyond the Earth's size is no survey's (the one limit of every
            // reader of survey text, kz::beyondTheEarth): damage, not a point.
            if (!columnNumber(c, v) || beyondTheEarth(v)) return false;
            (letter == 'E' ? p.easting : letter == 'N' ? p.northing : p.elevation) = v;
            break;
        case 'D': {
            // The last columns joined by blanks; one column (the common case) is taken as it is.
            std::string_view kept = c;
            if (k + 1 < cols.size()) {
                joined.clear();
                for (size_t j = k; j < cols.size(); ++j) {
                    if (j > k) joined += ' ';
                    joined += cols[j];
                }
                kept = joined;
            }
            // Empty trailing columns ("desc;;;" from spreadsheets) leave no trailing spaces.
            while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
            while (!kept.empty() && kept.front() == ' ') kept.remove_prefix(1);
            assignText(p.description, kept);
            return k + 1 == format.size() || format[k + 1] == 'D';
        }
        default: break;
        }
    }
    return true;
}

} // namespace

std::string textOf(std::string_view s) { return ensureUtf8(s); }


void splitColumns(std::string_view line, char& separator, std::vector<std::string_view>& columns,
                  std::string& scratch) {
    columns.clear();
    scratch.clear();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (separator == 0) separator = chooseSeparator(line);
    const size_t n = line.size();
    if (separator == ' ') {
        size_t i = 0;
        while (true) {
            while (i < n && isBlank(line[i])) ++i;
            if (i >= n) break;
            size_t e = i;
            while (e < n && !isBlank(line[e])) ++e;
            const std::string_view c = trimColumn(line.substr(i, e - i));
            // A column of quotes alone trims to nothing; blank separation makes no empty column.
            if (!c.empty()) columns.push_back(c);
            i = e;
        }
        return;
    }
    const char sep = separator;
    {
        // One pass while the line holds no quote: every separator ends a column, as below.
        size_t start = 0, k = 0;
        for (; k < n; ++k) {
            const char ch = line[k];
            if (ch == sep) {
                columns.push_back(trimColumn(line.substr(start, k - start)));
                start = k + 1;
            } else if (ch == '"') {
                break;
            }
        }
        if (k == n) {
            columns.push_back(trimColumn(line.substr(start)));
            return;
        }
        columns.clear(); // a quote: the columns are made again below
    }
    scratch.reserve(n);
    const auto blank = [sep](char c) { return c != sep && isBlank(c); };
    size_t i = 0;
    while (true) {
        // A quoted column ("Poste; luz", "Muro ""novo""") keeps its separators and quotes.
        size_t q = i;
        while (q < n && blank(line[q])) ++q;
        if (q < n && line[q] == '"') {
            size_t k = q + 1;
            bool escaped = false, closed = false;
            while (k < n) {
                if (line[k] == '"') {
                    if (k + 1 < n && line[k + 1] == '"') {
                        escaped = true;
                        k += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++k;
            }
            size_t after = k + 1;
            while (closed && after < n && blank(line[after])) ++after;
            if (closed && (after == n || line[after] == sep)) {
                std::string_view inner = line.substr(q + 1, k - q - 1);
                if (escaped) {
                    const size_t at = scratch.size();
                    for (size_t j = 0; j < inner.size(); ++j) {
                        scratch += inner[j];
                        if (inner[j] == '"') ++j; // "" stands for one quote
                    }
                    inner = std::string_view(scratch).substr(at);
                }
                while (!inner.empty() && isBlank(inner.front())) inner.remove_prefix(1);
                while (!inner.empty() && isBlank(inner.back())) inner.remove_suffix(1);
                columns.push_back(inner);
                if (after == n) break;
                i = after + 1;
                continue;
            }
        }
        // Otherwise every separator ends a column (an unclosed quote is trimmed like a blank).
        const size_t e = line.find(sep, i);
        if (e == std::string_view::npos) {
            columns.push_back(trimColumn(line.substr(i)));
            break;
        }
        columns.push_back(trimColumn(line.substr(i, e - i)));
        i = e + 1;
    }
}

// pointColumnNumber of any column: a leading "+", an exponent, a long mantissa, an empty column.
[[gnu::noinline]] bool fullColumnNumber(std::string_view c, double& value) {
    if (c.empty()) return false;
    // The C conversion accepts a leading "+"; from_chars does not.
    if (c.front() == '+') {
        c.remove_prefix(1);
        if (c.empty() || c.front() == '+' || c.front() == '-') return false;
    }
    const char* const end = c.data() + c.size();
    double plain = 0;
    if (plainDecimalPrefix(c.data(), end, true, plain) == end) {
        value = plain;
        return true;
    }
    char small[64];
    std::string big;
    char* text = small;
    if (c.size() > sizeof small) {
        big.assign(c);
        text = big.data();
    } else {
        std::memcpy(small, c.data(), c.size());
    }
    for (size_t i = 0; i < c.size(); ++i)
        if (text[i] == ',') text[i] = '.'; // decimal comma, only where a number is read
    double v = 0;
    const auto r = std::from_chars(text, text + c.size(), v, std::chars_format::general);
    // Infinity, NaN and out-of-range texts are no coordinates.
    if (r.ec != std::errc() || r.ptr != text + c.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

LineKind readLine(std::string_view line, std::string_view format, char& separator, LineScratch& scratch, CogoPoint& p,
                  bool& dataLine) {
    dataLine = false;
    splitColumns(line, separator, scratch.columns, scratch.split);
    if (scratch.columns.size() < 2) return LineKind::Blank;
    bool numbered = false, badNumber = false;
    dataLine = parsePointLine(format, scratch.columns, p, numbered, badNumber, scratch.joined);
    if (dataLine && !badNumber) return LineKind::Point;
    // A line that does not fit is still data, never a heading, when a column the format reads as
    // a coordinate or a height holds what a number reader would take for a number: the first
    // line "1;7412346;312345;;P1" is a point whose height is missing, named as any other.
    for (size_t k = 0; !dataLine && k < format.size() && k < scratch.columns.size(); ++k)
        dataLine = (format[k] == 'N' || format[k] == 'E' || format[k] == 'Z') && looksLikeNumber(scratch.columns[k]);
    return LineKind::Rejected;
}

std::string shownStart(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return firstChars(textOf(line), kSampleChars);
}

} // namespace kz::pointlines
