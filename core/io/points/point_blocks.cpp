#include "core/io/points/point_lines.h"

#include "core/geometry/base/split_ranges.h"
#include "core/io/files/utf8_path.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

namespace kz::pointlines {

namespace {

// Bytes read at a time: the blocks bound what the read holds beside the points. A block is cut
// into pieces of at least kPieceBytes, read side by side.
constexpr size_t kBlockBytes = size_t(8) << 20;
constexpr size_t kPieceBytes = size_t(256) << 10;

// The line feeds in from..to. Counted in runs of 4096 bytes into a 32-bit sum, which the
// compiler turns into wide compares: std::count's 64-bit sum per byte reads a block a third as
// fast, on the thread that also grows the point list while the others read the lines.
size_t lineFeeds(const char* from, const char* to) {
    constexpr size_t kRun = 4096;
    size_t n = 0;
    for (; size_t(to - from) >= kRun; from += kRun) {
        uint32_t run = 0;
        for (size_t i = 0; i < kRun; ++i) run += from[i] == '\n';
        n += run;
    }
    for (; from < to; ++from) n += *from == '\n';
    return n;
}

// One piece of a block: whole lines, read by one thread into a list of its own.
struct Piece {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool startsFile = false; // its first line is the file's first
    std::vector<CogoPoint> points;
    int64_t lines = 0;
    Rejections rejections; // line numbers counted from 1 within the piece
    bool longLine = false; // a line of kMaxLine bytes or more: left to the line-by-line read
    // The piece's effect on the highest number h before it, h -> max(h + automatic, reach): each
    // point without a number takes h + 1, each other one raises h to its number.
    static constexpr int64_t kNoReach = std::numeric_limits<int64_t>::min() / 4;
    int64_t automatic = 0;
    int64_t reach = kNoReach;

    void read(std::string_view format, char separator, size_t keep) {
        points.clear();
        lines = 0;
        rejections = Rejections{};
        rejections.keep = keep;
        longLine = false;
        automatic = 0;
        reach = kNoReach;
        LineScratch scratch;
        for (const char* at = begin; at < end; ++lines) {
            const char* nl = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            const char* lineEnd = nl ? nl : end;
            const std::string_view line(at, size_t(lineEnd - at));
            at = nl ? nl + 1 : end;
            if (line.size() >= kMaxLine) {
                longLine = true;
                return;
            }
            CogoPoint& p = points.emplace_back();
            bool dataLine = false;
            const LineKind kind = readLine(line, format, separator, scratch, p, dataLine);
            if (kind == LineKind::Point) {
                if (p.number == 0) {
                    ++automatic;
                    ++reach;
                } else {
                    reach = std::max<int64_t>(reach, p.number);
                }
                continue;
            }
            points.pop_back();
            if (kind == LineKind::Rejected) rejections.add(lines + 1, line, !(startsFile && lines == 0) || dataLine);
        }
    }
};

// Cuts text[from, to) into `count` pieces at line ends (some possibly empty).
void cutPieces(const char* from, const char* to, std::vector<Piece>& pieces, size_t count) {
    pieces.resize(count);
    const char* at = from;
    for (size_t k = 0; k < count; ++k) {
        const char* cut = to;
        if (k + 1 < count) {
            cut = std::max(at, from + size_t(to - from) * (k + 1) / count);
            const void* nl = cut < to ? std::memchr(cut, '\n', size_t(to - cut)) : nullptr;
            cut = nl ? static_cast<const char*>(nl) + 1 : to;
        }
        pieces[k].begin = at;
        pieces[k].end = cut;
        pieces[k].startsFile = false;
        at = cut;
    }
}

} // namespace

bool readBlocks(const std::string& path, std::string_view format, char separator, int32_t highest,
                std::vector<CogoPoint>& points, Rejections& rejections, int64_t& lineNo) {
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    const size_t before = points.size();
    const Rejections rejectionsBefore = rejections;
    const auto giveUp = [&] {
        points.resize(before);
        rejections = rejectionsBefore;
        return false;
    };
    constexpr size_t kMaxPoints = size_t(std::numeric_limits<int32_t>::max());

    std::string buf;
    std::vector<Piece> pieces;
    size_t carried = 0; // bytes of an unfinished line kept from the block before
    bool first = true, eof = false;
    lineNo = 1;
    while (!eof) {
        buf.resize(carried + kBlockBytes);
        in.read(buf.data() + carried, std::streamsize(kBlockBytes));
        const auto got = in.gcount();
        const size_t end = carried + size_t(got > 0 ? got : 0);
        if (!in) eof = true; // end of file or a read error: either ends the file
        const char* const text = buf.data();
        size_t start = 0;
        if (first) {
            first = false;
            if (end >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) start = 3; // UTF-8 mark
            // Without the file's separator the first line chooses it for the whole file.
            const void* nl = std::memchr(text + start, '\n', end - start);
            const size_t firstEnd = nl ? size_t(static_cast<const char*>(nl) - text) : end;
            if (firstEnd - start >= kMaxLine) return giveUp();
            if (separator == 0 && (firstEnd > start || nl)) {
                LineScratch scratch;
                splitColumns(std::string_view(text + start, firstEnd - start), separator, scratch.columns,
                             scratch.split);
            }
        }
        // Whole lines only; the unfinished last one waits for the next block.
        size_t cut = end;
        if (!eof) {
            const char* last = nullptr;
            for (size_t i = end; i > start; --i)
                if (text[i - 1] == '\n') {
                    last = text + i;
                    break;
                }
            if (!last) return giveUp(); // a line longer than a block
            cut = size_t(last - text);
        }
        if (cut > start) {
            const size_t count = std::max<size_t>(1, rangeCount(cut - start, kPieceBytes));
            cutPieces(text + start, text + cut, pieces, count);
            pieces[0].startsFile = lineNo == 1; // no line read yet
            // Room for every line of the block, counted and made by the calling thread while the
            // others read pieces: growing the list touches its memory a first time, which costs
            // about as much as reading the lines, and counting them a block at a time a fifth.
            const size_t at = points.size();
            bool tooMany = false;
            std::atomic<size_t> nextPiece{0};
            const size_t threads = count > 1 ? std::max<size_t>(1, rangeCount(count + 1, 1)) : 1;
            splitRanges(threads, 1, [&](size_t from, size_t) {
                if (from == 0) {
                    const size_t lines = lineFeeds(text + start, text + cut) + (text[cut - 1] != '\n');
                    tooMany = at + lines >= kMaxPoints;
                    if (!tooMany) points.resize(at + lines);
                }
                for (size_t k; (k = nextPiece.fetch_add(1)) < count;) pieces[k].read(format, separator, rejections.keep);
            });
            if (tooMany) return giveUp();
            // Where each piece's points go, and the highest number before each: automatic
            // numbers are given in file order as the pieces' points are put in place.
            std::vector<size_t> place(count + 1, at);
            std::vector<int64_t> highestBefore(count);
            int64_t h = highest;
            for (size_t k = 0; k < count; ++k) {
                const Piece& piece = pieces[k];
                if (piece.longLine) return giveUp();
                for (const auto& [line, shown] : piece.rejections.named)
                    if (rejections.named.size() < rejections.keep) rejections.named.emplace_back(lineNo + line - 1, shown);
                rejections.count += piece.rejections.count;
                lineNo += piece.lines;
                place[k + 1] = place[k] + piece.points.size();
                highestBefore[k] = h;
                h = std::max(h + piece.automatic, piece.reach);
            }
            // A number past 32 bits to give: the line-by-line read looks for a free one.
            if (h > std::numeric_limits<int32_t>::max()) return giveUp();
            highest = static_cast<int32_t>(h);
            splitRanges(count, 1, [&](size_t from, size_t to) {
                for (size_t k = from; k < to; ++k) {
                    int64_t hk = highestBefore[k];
                    auto out = points.begin() + std::ptrdiff_t(place[k]);
                    for (CogoPoint& p : pieces[k].points) {
                        if (p.number == 0) p.number = static_cast<int32_t>(hk + 1);
                        hk = std::max<int64_t>(hk, p.number);
                        *out++ = std::move(p);
                    }
                }
            });
            points.resize(place[count]); // the lines that gave no point
        }
        carried = end - cut;
        if (carried >= kMaxLine) return giveUp();
        if (carried > 0) std::memmove(buf.data(), buf.data() + cut, carried);
    }
    return true;
}

} // namespace kz::pointlines
