#include "core/io/points/point_lines.h"

#include "core/geometry/base/split_ranges.h"
#include "core/io/files/utf8_path.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

namespace kz::pointlines {

namespace {

// Bytes read at a time: the blocks bound what the read holds beside the points. A block is cut
// into pieces of at least kPieceBytes, read side by side.
constexpr size_t kBlockBytes = size_t(8) << 20;
constexpr size_t kPieceBytes = size_t(256) << 10;

// One piece of a block: whole lines, read by one thread into a list of its own.
struct Piece {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool startsFile = false; // its first line is the file's first
    std::vector<CogoPoint> points;
    int64_t lines = 0;
    Rejections rejections; // line numbers counted from 1 within the piece
    bool longLine = false; // a line of kMaxLine bytes or more: left to the line-by-line read

    void read(std::string_view format, char separator, size_t keep) {
        points.clear();
        lines = 0;
        rejections = Rejections{};
        rejections.keep = keep;
        longLine = false;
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
            if (kind == LineKind::Point) continue;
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

bool readBlocks(const std::string& path, std::string_view format, int32_t highest, std::vector<CogoPoint>& points,
                Rejections& rejections, int64_t& lineNo) {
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
    char separator = 0;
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
            // The first line chooses the separator of the whole file.
            const void* nl = std::memchr(text + start, '\n', end - start);
            const size_t firstEnd = nl ? size_t(static_cast<const char*>(nl) - text) : end;
            if (firstEnd - start >= kMaxLine) return giveUp();
            if (firstEnd > start || nl) {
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
            splitRanges(count, 1, [&](size_t from, size_t to) {
                for (size_t k = from; k < to; ++k) pieces[k].read(format, separator, rejections.keep);
            });
            // Numbers in file order, then the pieces' points at their places in the list.
            size_t total = 0;
            for (size_t k = 0; k < count; ++k) {
                Piece& piece = pieces[k];
                if (piece.longLine) return giveUp();
                for (CogoPoint& p : piece.points) {
                    if (p.number == 0) {
                        if (highest == std::numeric_limits<int32_t>::max()) return giveUp();
                        p.number = highest + 1;
                    }
                    highest = std::max(highest, p.number);
                }
                for (const auto& [line, shown] : piece.rejections.named)
                    if (rejections.named.size() < rejections.keep) rejections.named.emplace_back(lineNo + line - 1, shown);
                rejections.count += piece.rejections.count;
                lineNo += piece.lines;
                total += piece.points.size();
            }
            const size_t at = points.size();
            if (at + total >= kMaxPoints) return giveUp();
            points.resize(at + total);
            std::vector<size_t> place(count + 1, at);
            for (size_t k = 0; k < count; ++k) place[k + 1] = place[k] + pieces[k].points.size();
            splitRanges(count, 1, [&](size_t from, size_t to) {
                for (size_t k = from; k < to; ++k)
                    std::move(pieces[k].points.begin(), pieces[k].points.end(),
                              points.begin() + std::ptrdiff_t(place[k]));
            });
        }
        carried = end - cut;
        if (carried >= kMaxLine) return giveUp();
        if (carried > 0) std::memmove(buf.data(), buf.data() + cut, carried);
    }
    return true;
}

} // namespace kz::pointlines
