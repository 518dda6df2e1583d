#include "core/io/points/point_file.h"

#include "core/host/allocation_guard.h"
#include "core/document/model/point_numbers.h"
#include "core/document/text/text.h"
#include "core/document/text/number_text.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/utf8_path.h"
#include "core/io/points/point_lines.h"
#include "core/survey/text/lines_fields.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

namespace kz {

namespace {

using pointlines::columnNumber;
using pointlines::kMaxLine;
using pointlines::kSampleChars;
using pointlines::splitColumns;

constexpr size_t kChunk = size_t(1) << 20;
constexpr size_t kDetectSamples = 5000;
// Detection reads a file of up to kDetectWhole bytes whole; of a larger one its first kDetectHead
// bytes and kDetectWindows windows of kDetectWindow bytes spread evenly over the rest, which tell
// the columns apart as well as the whole file does while costing a fixed time.
constexpr size_t kDetectWhole = size_t(4) << 20;
constexpr size_t kDetectHead = size_t(2) << 20;
constexpr size_t kDetectWindows = 16;
constexpr size_t kDetectWindow = size_t(64) << 10;

// Reads a file line by line in large blocks; lines are views valid until the next call.
class LineSource {
public:
    explicit LineSource(const std::string& path) { openForReading(path, in_); }

    bool isOpen() const { return in_.is_open(); }

    // Fills the first block; false when the file is empty.
    bool start() {
        fill();
        if (end_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3; // UTF-8 mark
        return end_ > 0;
    }

    // A NUL byte in the first block: no text file of points.
    bool looksBinary() const { return std::memchr(buf_.data(), 0, end_) != nullptr; }

    // A CR that ends no CR LF in the first block: lines ended by CR alone (an old Mac's), which
    // this reader, cutting lines at LF, would take for one line of every point.
    bool crLineEnds() const {
        const char* base = buf_.data();
        for (const char* at = base + pos_;
             (at = static_cast<const char*>(std::memchr(at, '\r', size_t(base + end_ - at)))); ++at)
            if (at + 1 < base + end_ && at[1] != '\n') return true;
        return false;
    }

    // The whole lines of the first block, after start(): what the file's separator is chosen from
    // (pointlines::fileSeparator).
    std::string_view headLines() const {
        const std::string_view block(buf_.data() + pos_, end_ - pos_);
        if (eof_) return block;
        const size_t last = block.rfind('\n');
        return last == std::string_view::npos ? std::string_view() : block.substr(0, last + 1);
    }

    // Lines the file holds, judged after start() from those of the first block and the size
    // the system gives the file (never from anything the file says): exact when the block is
    // the whole file, else the block's lines scaled to the file, at most one per two bytes.
    size_t lineEstimate(const std::string& path) const {
        const size_t have = end_ - pos_;
        const size_t lines = size_t(std::count(buf_.data() + pos_, buf_.data() + end_, '\n')) + 1;
        if (eof_ || have == 0) return lines;
        std::filesystem::path p;
        std::error_code ec;
        if (!pathFromUtf8(path, p)) return lines;
        const auto size = std::filesystem::file_size(p, ec);
        if (ec || size <= have) return lines;
        const double scaled = double(size) * double(lines) / double(have);
        return size_t(std::min(scaled, double(size) / 2));
    }

    // Whether the line next gave last ended the file with no line end after it.
    bool unterminated() const { return unterminated_; }

    // Next line without its "\n"; `overlong` when it was cut at kMaxLine (its rest is dropped).
    bool next(std::string_view& line, bool& overlong) {
        overlong = false;
        while (true) {
            const char* base = buf_.data();
            const void* nl = std::memchr(base + pos_, '\n', end_ - pos_);
            if (nl) {
                const size_t at = size_t(static_cast<const char*>(nl) - base);
                line = std::string_view(base + pos_, at - pos_);
                pos_ = at + 1;
                return true;
            }
            if (end_ - pos_ >= kMaxLine) {
                overlong = true;
                sample_.assign(base + pos_, kSampleChars * 4);
                skipRestOfLine();
                line = sample_;
                return true;
            }
            if (eof_) {
                if (pos_ < end_) {
                    line = std::string_view(base + pos_, end_ - pos_);
                    pos_ = end_;
                    unterminated_ = true;
                    return true;
                }
                return false;
            }
            fill();
        }
    }

private:
    void fill() {
        const size_t rest = end_ - pos_;
        if (pos_ > 0 && rest > 0) std::memmove(buf_.data(), buf_.data() + pos_, rest);
        pos_ = 0;
        end_ = rest;
        if (buf_.size() < end_ + kChunk) buf_.resize(end_ + kChunk);
        in_.read(buf_.data() + end_, std::streamsize(buf_.size() - end_));
        const auto got = in_.gcount();
        end_ += size_t(got > 0 ? got : 0);
        if (!in_) eof_ = true; // end of file or a read error: either ends the file
    }

    // Drops the rest of an overlong line, up to and with its "\n".
    void skipRestOfLine() {
        pos_ = end_;
        while (!eof_) {
            fill();
            if (const void* nl = std::memchr(buf_.data(), '\n', end_)) {
                pos_ = size_t(static_cast<const char*>(nl) - buf_.data()) + 1;
                return;
            }
            pos_ = end_;
        }
    }

    std::ifstream in_;
    std::string buf_;
    std::string sample_; // the start of an overlong line
    size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
    bool unterminated_ = false;
};

// The lines detection looks at: the whole of a small file, else the head of the file followed by
// whole lines of windows spread over the rest (a window's first, partial, line is dropped, and so
// is its last unless the window ends the file). Same interface as LineSource.
class SampledLines {
public:
    explicit SampledLines(const std::string& path) : head_(path) {
        std::filesystem::path p;
        std::error_code ec;
        if (!pathFromUtf8(path, p)) return;
        const auto size = std::filesystem::file_size(p, ec);
        if (!ec && size > kDetectWhole && openForReading(path, in_)) size_ = uint64_t(size);
    }

    bool isOpen() const { return head_.isOpen(); }
    bool start() { return head_.start(); }
    bool looksBinary() const { return head_.looksBinary(); }
    bool crLineEnds() const { return head_.crLineEnds(); }
    std::string_view headLines() const { return head_.headLines(); }

    // Whether the line next gave last ended the file with no line end after it.
    bool unterminated() const { return size_ == 0 ? head_.unterminated() : unterminated_; }

    bool next(std::string_view& line, bool& overlong) {
        overlong = false;
        if (size_ == 0) return head_.next(line, overlong); // a small file: all of it
        if (headBytes_ < kDetectHead) {
            if (!head_.next(line, overlong)) return false;
            headBytes_ += overlong ? kMaxLine : line.size() + 1; // an overlong line was longer still
            return true;
        }
        while (true) {
            if (pos_ < lines_.size()) {
                const size_t nl = lines_.find('\n', pos_);
                const size_t end = nl == std::string::npos ? lines_.size() : nl;
                line = std::string_view(lines_).substr(pos_, end - pos_);
                pos_ = end + 1;
                unterminated_ = nl == std::string::npos && lastWindowOpen_;
                return true;
            }
            if (!loadWindow()) return false;
        }
    }

private:
    // The whole lines of the next window into lines_; false when no window is left.
    bool loadWindow() {
        while (window_ < kDetectWindows) {
            const uint64_t rest = size_ - kDetectHead;
            const uint64_t at = kDetectHead + rest * window_ / kDetectWindows;
            ++window_;
            const uint64_t want = std::min<uint64_t>(kDetectWindow, size_ - at);
            lines_.resize(size_t(want));
            in_.clear();
            in_.seekg(std::streamoff(at));
            in_.read(lines_.data(), std::streamsize(want));
            lines_.resize(size_t(in_.gcount() > 0 ? in_.gcount() : 0));
            const bool endsFile = at + lines_.size() >= size_;
            const size_t first = lines_.find('\n');
            if (first == std::string::npos) continue; // one overlong line: nothing to look at
            const size_t last = endsFile ? lines_.size() : lines_.rfind('\n');
            lastWindowOpen_ = endsFile && !lines_.empty() && lines_.back() != '\n';
            lines_ = lines_.substr(first + 1, last > first ? last - first - 1 : 0);
            if (endsFile && !lines_.empty() && lines_.back() == '\n') lines_.pop_back();
            pos_ = 0;
            if (!lines_.empty()) return true;
        }
        return false;
    }

    LineSource head_;
    std::ifstream in_;
    uint64_t size_ = 0; // 0: the file is read whole
    size_t headBytes_ = 0;
    size_t window_ = 0;
    std::string lines_;
    size_t pos_ = 0;
    bool lastWindowOpen_ = false; // the window ends the file with no line end
    bool unterminated_ = false;
};


struct Detection {
    std::string format = "PNEZD";
    std::string explanation;
    bool explained = false;
    // Both readings, the one above first, when each reads lines whole (PointLayouts).
    std::vector<PointLayout> candidates;
};

double upperMedianAbs(std::vector<double>& v) {
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return std::fabs(*mid);
}

// What the detection reads of a line: which of its first five columns are numbers, and what its
// vote for a layout rests on.
enum ShapeBit : unsigned {
    kNumber0 = 1u << 0, // bits 0 to 4: column j is a number
    kNamed = 1u << 5,   // the first column is not empty
    kFourth = 1u << 6,  // a fourth column that is not empty
    kFifth = 1u << 7,   // a fifth column that is not empty
    kWhole = 1u << 8,   // the first column is a whole number below 1e8 written without a point
    kShapes = 1u << 9,
    kNumbers = 0x1Fu, // any of the first five columns a number
};

struct Sample {
    unsigned shape;
    double x[3];
};

template <class Lines> Detection detectFrom(Lines& src, char separator) {
    // Every line's shape counted, and the first lines' numbers of each shape kept for the medians.
    std::vector<int64_t> shapes(kShapes, 0);
    std::vector<Sample> samples;
    int64_t numbers[5] = {0, 0, 0, 0, 0}, lines = 0;

    char sep = separator;
    std::vector<std::string_view> cols;
    std::string scratch;
    std::string_view line;
    bool overlong;
    bool seen = false;
    while (src.next(line, overlong)) {
        if (overlong) continue;
        // A last line with no line end after it may be one the end of the file cut: its columns
        // would vote for another layout ("3 7412360.000 3" of a PNEZD line).
        if (seen && src.unterminated()) continue;
        splitColumns(line, sep, cols, scratch);
        if (cols.size() < 3) continue;
        seen = true;
        unsigned shape = 0;
        double x[5] = {0, 0, 0, 0, 0};
        for (size_t j = 0; j < 5 && j < cols.size(); ++j)
            if (columnNumber(cols[j], x[j])) {
                shape |= kNumber0 << j;
                ++numbers[j];
            }
        if (!cols[0].empty()) shape |= kNamed;
        if (cols.size() >= 4 && !cols[3].empty()) shape |= kFourth;
        if (cols.size() >= 5 && !cols[4].empty()) shape |= kFifth;
        // A decimal comma counts like a decimal point: "12,0" is no point number.
        const bool hasPoint = cols[0].find_first_of(".,") != std::string_view::npos;
        if ((shape & kNumber0) && std::fabs(x[0] - std::round(x[0])) < 1e-9 && !hasPoint && std::fabs(x[0]) < 1e8)
            shape |= kWhole;
        // The first lines of each shape, so that every kind the choice may take has its own.
        if (shapes[shape] < int64_t(kDetectSamples) && samples.size() < 8 * kDetectSamples)
            samples.push_back({shape, {x[0], x[1], x[2]}});
        ++shapes[shape];
        if (shape & kNumbers) ++lines; // a line of words (a heading) holds no column of numbers
    }

    // The columns most lines hold a number in; a line without a number in one of them (an
    // elevation left empty, "nan", "-", "#N/D") does not read whole and takes no part in the
    // choice, so that the layout is the whole lines' and the others are named by the reading
    // as with a layout typed.
    unsigned held = 0;
    for (int j = 0; j < 5; ++j)
        if (numbers[j] * 2 > lines) held |= kNumber0 << j;
    const auto whole = [held](unsigned shape) { return (shape & held) == held; };

    struct Kind {
        int64_t count = 0, described = 0;
        std::vector<double> first, second;
    };
    const auto tally = [&](bool onlyWhole, Kind& plain, Kind& numbered, int64_t& numericC1, int64_t& integerC1) {
        for (unsigned shape = 0; shape < kShapes; ++shape) {
            const int64_t n = shapes[shape];
            if (n == 0 || (onlyWhole && !whole(shape))) continue;
            const bool n1 = shape & kNumber0, n2 = shape & (kNumber0 << 1), n3 = shape & (kNumber0 << 2);
            const bool n4 = shape & (kNumber0 << 3);
            if (n1 && n2 && n3) {
                plain.count += n;
                if (shape & kFourth) plain.described += n;
            }
            if ((shape & kNamed) && n2 && n3 && n4) {
                numbered.count += n;
                if (shape & kFifth) numbered.described += n;
            }
            if (n1) numericC1 += n;
            if (shape & kWhole) integerC1 += n;
        }
        for (const Sample& sample : samples) {
            if (onlyWhole && !whole(sample.shape)) continue;
            const unsigned sh = sample.shape;
            if ((sh & kNumber0) && (sh & (kNumber0 << 1)) && (sh & (kNumber0 << 2)) &&
                plain.first.size() < kDetectSamples) {
                plain.first.push_back(sample.x[0]);
                plain.second.push_back(sample.x[1]);
            }
            if ((sh & kNamed) && (sh & (kNumber0 << 1)) && (sh & (kNumber0 << 2)) && (sh & (kNumber0 << 3)) &&
                numbered.first.size() < kDetectSamples) {
                numbered.first.push_back(sample.x[1]);
                numbered.second.push_back(sample.x[2]);
            }
        }
    };
    Kind plain, numbered;
    int64_t numericC1 = 0, integerC1 = 0;
    tally(true, plain, numbered, numericC1, integerC1);
    int64_t left = 0;
    for (unsigned shape = 0; shape < kShapes; ++shape)
        if (!whole(shape) && (shape & kNumbers)) left += shapes[shape];
    if (plain.count == 0 && numbered.count == 0) {
        // No whole line votes: every line as it stands does.
        plain = Kind{};
        numbered = Kind{};
        numericC1 = integerC1 = 0;
        left = 0;
        tally(false, plain, numbered, numericC1, integerC1);
    }

    Detection d;
    if (plain.count == 0 && numbered.count == 0) return d;

    // Each reading's layout: north or east first by the range its coordinates lie in, with a
    // description when half its lines or more hold one.
    const auto layoutOf = [&](bool useNumbered, bool* utmPair = nullptr) {
        Kind& k = useNumbered ? numbered : plain;
        PointLayout layout;
        layout.wholeLines = k.count;
        layout.examinedLines = lines;
        // A kind whose lines all came after the samples' room was spent has no numbers to tell
        // north from east by: read as local coordinates.
        if (k.first.empty()) {
            k.first.push_back(0);
            k.second.push_back(0);
        }
        const double a = upperMedianAbs(k.first);
        const double b = upperMedianAbs(k.second);
        const auto isUtmNorth = [](double v) { return v >= 1000000.0 && v <= 10001000.0; };
        const auto isUtmEast = [](double v) { return v >= 100000.0 && v < 1000000.0; };
        bool eastFirst = false;
        if (utmPair) *utmPair = (isUtmNorth(a) && isUtmEast(b)) || (isUtmEast(a) && isUtmNorth(b));
        if (isUtmNorth(a) && isUtmEast(b)) {
            layout.explanation = "coordenadas UTM: 1a coluna = Norte";
        } else if (isUtmEast(a) && isUtmNorth(b)) {
            eastFirst = true;
            layout.explanation = "coordenadas UTM: 1a coluna = Este";
        } else {
            layout.explanation = "coordenadas locais: usando N E (convencao topografica: Norte antes de Este)";
        }
        layout.explanation += useNumbered ? ", com numero/nome do ponto" : ", sem numero do ponto";
        if (left > 0)
            layout.explanation +=
                "; " + std::to_string(left) + " linha(s) sem número onde as demais têm ficaram fora da escolha";
        const bool described = k.described * 2 >= k.count;
        static constexpr const char* kLayouts[2][2][2] = {{{"NEZ", "NEZD"}, {"ENZ", "ENZD"}},
                                                          {{"PNEZ", "PNEZD"}, {"PENZ", "PENZD"}}};
        layout.format = kLayouts[useNumbered][eastFirst][described];
        return layout;
    };

    bool useNumbered;
    if (numbered.count != plain.count) useNumbered = numbered.count > plain.count;
    else useNumbered = numericC1 > 0 && integerC1 * 10 >= numericC1 * 9;
    bool chosenUtm = false, otherUtm = false;
    PointLayout chosen = layoutOf(useNumbered, &chosenUtm);
    if (plain.count > 0 && numbered.count > 0) {
        PointLayout other = layoutOf(!useNumbered, &otherUtm);
        // Lines that read whole both with a point number and without one leave the number and the
        // northing apart only by what each reading makes of the coordinates: where just one reading
        // puts a north and an east in the UTM ranges (the other an easting of millions next to a
        // northing of a few units) that one is the file's, and the other is said; where both or
        // neither do, only the user can tell them, and both readings are kept for the question.
        // The explanation of the one taken says so ("coordenadas UTM: ...").
        if (otherUtm && !chosenUtm) std::swap(chosen, other);
        if (chosenUtm == otherUtm) d.candidates = {chosen, other};
    }
    d.format = chosen.format;
    d.explanation = chosen.explanation;
    d.explained = true;
    return d;
}

} // namespace

std::vector<std::string> splitPointLine(std::string_view line, char& separator) {
    std::vector<std::string_view> views;
    std::string scratch;
    splitColumns(line, separator, views, scratch);
    return std::vector<std::string>(views.begin(), views.end());
}


bool pointColumnNumber(std::string_view c, double& value) { return columnNumber(c, value); }

std::string detectPointFormat(const std::string& path, std::string* explanation) {
    SampledLines src(path);
    if (!src.isOpen() || !src.start() || src.looksBinary() || src.crLineEnds()) return "PNEZD";
    Detection d = detectFrom(src, pointlines::fileSeparator(src.headLines()));
    if (explanation && d.explained) *explanation = d.explanation;
    return d.format;
}

std::vector<PointLayout> detectPointLayouts(const std::string& path) {
    SampledLines src(path);
    if (!src.isOpen() || !src.start() || src.looksBinary() || src.crLineEnds()) return {};
    Detection d = detectFrom(src, pointlines::fileSeparator(src.headLines()));
    if (!d.candidates.empty()) return d.candidates;
    if (!d.explained) return {};
    PointLayout only;
    only.format = d.format;
    only.explanation = d.explanation;
    return {only};
}

bool firstPointOf(const std::string& path, const std::string& format, CogoPoint& point, int64_t& line) {
    LineSource src(path);
    if (!src.isOpen() || !src.start() || src.looksBinary()) return false;
    char separator = pointlines::fileSeparator(src.headLines());
    pointlines::LineScratch scratch;
    std::string_view text;
    bool overlong = false;
    for (int64_t at = 1; src.next(text, overlong); ++at) {
        if (overlong) continue;
        CogoPoint p;
        bool dataLine = false;
        if (pointlines::readLine(text, format, separator, scratch, p, dataLine) != pointlines::LineKind::Point)
            continue;
        point = std::move(p);
        line = at;
        return true;
    }
    return false;
}

int32_t readPointFile(const std::string& path, const std::string& format, std::vector<CogoPoint>& points,
                      std::string& message) {
    return readPointFile(path, format, points, message, PointFileOptions{});
}

namespace {

// The read a line at a time, for files the side-by-side read leaves to it; lineNo follows the
// line read.
void readLineByLine(LineSource& src, std::string_view format, char separator, const std::vector<CogoPoint>& numberAfter,
                    std::vector<CogoPoint>& points, pointlines::Rejections& rejections, int64_t& lineNo) {
    constexpr int64_t kMaxNumber = std::numeric_limits<int32_t>::max();
    PointNumbers numbers(numberAfter);
    lineNo = 1;
    char sep = separator;
    pointlines::LineScratch scratch;
    std::string_view line;
    bool overlong;
    CogoPoint spare; // read into when the list is full
    for (; src.next(line, overlong); ++lineNo) {
        bool ok = false;
        bool dataLine = false; // fits the format, refused only for its point number
        // Read in place at the end of the list, dropped again when the line is no point.
        const bool room = points.size() < size_t(kMaxNumber);
        if (!room) spare = CogoPoint{};
        CogoPoint& p = room ? points.emplace_back() : spare;
        if (!overlong) {
            const pointlines::LineKind kind = pointlines::readLine(line, format, sep, scratch, p, dataLine);
            if (kind == pointlines::LineKind::Blank) {
                if (room) points.pop_back();
                continue;
            }
            ok = kind == pointlines::LineKind::Point;
            if (ok && p.number == 0) {
                p.number = numbers.next();
                if (p.number == 0) ok = false; // no 32-bit number left to give
            }
        }
        if (!ok) {
            if (room) points.pop_back();
            // A first line that does not fit the format is taken for a header and shown
            // only with other rejections; one that fits is data and reported like any.
            rejections.add(lineNo, line, lineNo != 1 || dataLine);
            continue;
        }
        if (!room) break;
        numbers.add(p.number);
    }
}

// The bytes of the file's end that the check of its last line reads: the whole lines before it
// there are what it is measured against.
constexpr size_t kTailBytes = size_t(64) << 10;

// Whether the file's last line, with no line end after it, was cut by the end of the file
// (kz::WholeLines, measured against the point lines of the file's last kTailBytes before it),
// when it gave a point; a file ending in its line end has no such line.
bool lastLineCut(const std::string& path, std::string_view format, char separator) {
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    const std::streamoff from = std::max<std::streamoff>(0, size - std::streamoff(kTailBytes));
    std::string tail(size_t(size - from), '\0');
    in.seekg(from);
    in.read(tail.data(), std::streamsize(tail.size()));
    tail.resize(size_t(std::max<std::streamsize>(0, in.gcount())));
    if (tail.empty() || tail.back() == '\n') return false;
    if (separator == 0) {
        // No line of the file's first block chose one: its first line's.
        LineSource head(path);
        std::string_view first;
        bool overlong = false;
        if (!head.start() || !head.next(first, overlong) || overlong) return false;
        std::vector<std::string_view> columns;
        std::string scratch;
        splitColumns(first, separator, columns, scratch);
    }
    size_t pos = 0;
    if (from > 0) {
        pos = tail.find('\n'); // a line the window began inside
        if (pos == std::string::npos) return false;
        ++pos;
    }
    WholeLines whole(FieldLayout::Delimited, FieldKeys::Positional);
    pointlines::LineScratch scratch;
    std::string_view line;
    const std::string_view text(tail);
    bool cut = false;
    while (nextLine(text, pos, line)) {
        CogoPoint p;
        bool dataLine = false;
        if (pointlines::readLine(line, format, separator, scratch, p, dataLine) != pointlines::LineKind::Point) continue;
        cut = whole.cutByTheEnd(text, pos, "", scratch.columns);
    }
    return cut;
}

// readPointFile without its guard against running out of memory; lineNo follows the line read.
int32_t readPoints(const std::string& path, const std::string& formatIn, std::vector<CogoPoint>& points,
                   std::string& message, const PointFileOptions& options, int64_t& lineNo) {
    LineSource src(path);
    if (!src.isOpen()) {
        message = "nao foi possivel abrir " + path;
        return 0;
    }
    if (!src.start()) {
        message = "arquivo vazio: " + path;
        return 0;
    }
    if (src.looksBinary()) {
        message = "arquivo binario, nao e um arquivo de pontos em texto: " + path;
        return 0;
    }
    if (src.crLineEnds()) {
        message = path +
            ":1: linhas terminadas só por CR, sem LF: o arquivo seria lido como uma linha só; grave-o "
            "com fim de linha LF ou CR LF";
        return 0;
    }

    // The separator most lines of the file's first block choose, for every pass over the file.
    const char separator = pointlines::fileSeparator(src.headLines());
    std::string format = upperAscii(formatIn);
    if (format.empty() || format == "AUTO") {
        SampledLines detectSrc(path);
        if (detectSrc.isOpen() && detectSrc.start()) format = detectFrom(detectSrc, separator).format;
        else format = "PNEZD";
    }

    const std::vector<CogoPoint>& numberAfter = options.numberAfter ? *options.numberAfter : points;
    const size_t before = points.size();
    // Room for the points the file seems to hold, so the list is not copied as it grows; an
    // estimate the memory cannot hold is left to the growth.
    try {
        points.reserve(before + src.lineEstimate(path));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // The lines named in the warning and in the caller's list: as many as the list has room for.
    pointlines::Rejections rejections;
    const size_t listRoom = options.skippedLines && options.skippedLines->size() < options.maxSkippedLines
        ? options.maxSkippedLines - options.skippedLines->size()
        : 0;
    rejections.keep = std::max<size_t>(1, listRoom);
    lineNo = 1;
    int64_t cutLine = 0;
    try {
        // Automatic numbers follow the highest number in use (numbers below 1 never lower it).
        int32_t highest = 0;
        for (const CogoPoint& p : numberAfter) highest = std::max(highest, p.number);
        if (!pointlines::readBlocks(path, format, separator, highest, points, rejections, lineNo))
            readLineByLine(src, format, separator, numberAfter, points, rejections, lineNo);
        // The last point came from the last line: one the end of the file cut is left out.
        if (points.size() > before && lastLineCut(path, format, separator)) {
            points.pop_back();
            cutLine = lineNo - 1;
        }
        // An estimate far above what the file held gives its room back.
        if (points.capacity() - points.size() > points.size() / 2 + 4096) points.shrink_to_fit();
    } catch (...) {
        points.resize(before); // all or nothing: no half-read file stays in the drawing
        throw;
    }

    std::string sample;
    for (size_t i = 0; i < rejections.named.size(); ++i) {
        const auto& [number, shown] = rejections.named[i];
        std::string text = "linha " + std::to_string(number) + ": " + shown;
        if (i < listRoom) options.skippedLines->push_back(text);
        if (i == 0) sample = std::move(text);
    }
    const int64_t rejected = rejections.count;
    const size_t added = points.size() - before;
    if (options.skippedCount) *options.skippedCount = rejected;
    if (options.cutLine) *options.cutLine = cutLine;
    if (added == 0) {
        message = "nenhum ponto valido (formato " + format + ")";
        return 0;
    }
    if (rejected > 1 || (rejected == 1 && !sample.empty())) {
        message =
            "AVISO: " + std::to_string(rejected) + " linha(s) ignorada(s) por nao combinarem com o formato " + format;
        if (!sample.empty()) message += " (primeira: " + sample + ")";
        message += ". Confira o formato.";
    }
    if (cutLine > 0) message += (message.empty() ? "AVISO: " : " AVISO: ") + cutLineText(cutLine) + ".";
    return static_cast<int32_t>(added);
}

} // namespace

int32_t readPointFile(const std::string& path, const std::string& format, std::vector<CogoPoint>& points,
                      std::string& message, const PointFileOptions& options) {
    int64_t lineNo = 1;
    int32_t read = 0;
    const bool done = readWithinMemory(
        message, [&] { return path + ":" + std::to_string(lineNo) + ": "; },
        [&] {
            read = readPoints(path, format, points, message, options, lineNo);
            return true;
        });
    return done ? read : 0;
}

bool writePointFile(const std::string& path, const std::vector<CogoPoint>& points, std::string& error) {
#ifdef _WIN32
    constexpr const char* kLineEnd = "\r\n"; // the system's own line end, as a text file there has
#else
    constexpr const char* kLineEnd = "\n";
#endif
    return writeFileAtomically(
        path,
        [&points](std::ostream& out) {
            std::string block;
            block.reserve(kChunk + 512);
            for (const CogoPoint& p : points) {
                block += std::to_string(p.number);
                block += ';';
                block += formatFixed(p.northing, 4);
                block += ';';
                block += formatFixed(p.easting, 4);
                block += ';';
                block += formatFixed(p.elevation, 4);
                block += ';';
                // A line break inside a description would split the record in two.
                for (char c : p.description) block += (c == '\n' || c == '\r') ? ' ' : c;
                block += kLineEnd;
                if (block.size() >= kChunk) {
                    out.write(block.data(), std::streamsize(block.size()));
                    block.clear();
                }
            }
            out.write(block.data(), std::streamsize(block.size()));
        },
        error);
}

} // namespace kz
