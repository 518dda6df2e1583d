/*
 * Reads a delimited field book line by line into known points, fixed azimuths and observations.
 * readLines splits a line, tells its kind from the first field, passes headers, stops at a line
 * cut by the end of the text, and only then parses values. A record is built in local variables
 * and stored after its checks, so a refused line adds nothing. Known points go through
 * KnownPointSink, which settles repeated names when readLines is left.
 */
#include "core/survey/fieldbook/field_book_csv.h"

#include "core/document/text/text.h"
#include "core/survey/fieldbook/reader_guard.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"
#include "core/survey/text/survey_angles.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kz {

namespace {

constexpr const char* kNoObservation = "nenhuma observacao reconhecida (estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo)";

// Only the field is folded to upper case, so word must be given in capitals: "pc" matches "PC",
// "PC1" does not.
bool isWord(std::string_view field, const char (&word)[3]) {
    return field.size() == 2 && upperAsciiByte(field[0]) == word[0] && upperAsciiByte(field[1]) == word[1];
}

// The known points of "PC" lines. A later line for a name replaces the earlier point, which moves
// to the end: the replaced point is only marked while reading and dropped when the reading ends
// (also when it stops on an error), so that a file of many points stays linear.
class KnownPointSink {
public:
    explicit KnownPointSink(std::vector<KnownPoint>& points) : points_(points) {}
    // Not copyable: a copy would run the clean-up a second time on the same vector, with positions
    // that no longer hold.
    KnownPointSink(const KnownPointSink&) = delete;
    KnownPointSink& operator=(const KnownPointSink&) = delete;
    ~KnownPointSink() { dropReplaced(); }

    void add(KnownPoint p) {
        // The index is built at the first "PC" line, so a file without any pays nothing. It takes
        // in points the book already held, which a new line can therefore replace as well.
        if (!indexed_) {
            for (size_t i = 0; i < points_.size(); ++i) index_.try_emplace(points_[i].name, i);
            indexed_ = true;
        }
        points_.push_back(std::move(p));
        try {
            // The index maps a name to its latest position. For P1, P2, P1 it ends with P1 at 2
            // and P2 at 1, and replaced_ is 1; the old P1 at 0 stays in the vector for now.
            const auto [at, fresh] = index_.try_emplace(points_.back().name, points_.size() - 1);
            if (!fresh) {
                at->second = points_.size() - 1;
                ++replaced_;
            }
        } catch (...) {
            points_.pop_back(); // nothing of a failing line stays
            throw;
        }
    }

private:
    // Keeps a point only where the index still names its position, sliding the kept ones down in
    // order: P1, P2, P1 becomes P2, P1. The name is looked up before its point is moved from, and
    // the index is stale afterwards, so this must be the last use of the object.
    void dropReplaced() noexcept {
        if (replaced_ == 0) return;
        size_t kept = 0;
        for (size_t i = 0; i < points_.size(); ++i) {
            const auto at = index_.find(points_[i].name);
            if (at == index_.end() || at->second != i) continue;
            if (kept != i) points_[kept] = std::move(points_[i]);
            ++kept;
        }
        points_.erase(points_.begin() + std::ptrdiff_t(kept), points_.end());
    }

    std::vector<KnownPoint>& points_;
    std::unordered_map<std::string, size_t> index_;
    bool indexed_ = false;
    size_t replaced_ = 0;
};

constexpr ReadingNames kEast{"coordenada E", "coordenada invalida", " m"};
constexpr ReadingNames kNorth{"coordenada N", "coordenada invalida", " m"};
constexpr ReadingNames kHeight{"cota", "cota invalida", " m"};
constexpr ReadingNames kDistance{"distancia", "distancia invalida", " m"};
constexpr ReadingNames kInstrument{"altura do instrumento", "altura do instrumento invalida", " m"};
constexpr ReadingNames kTarget{"altura do alvo", "altura do alvo invalida", " m"};

// Before the first observation, a line whose Hz, Z and DI hold nothing a number reader would take
// for a number is a header ("estacao;visado;Hz;Z;DI"); one that holds any ("nan", "1e400", 90)
// is an observation, read and refused at its line like any other.
bool isHeader(const std::vector<std::string_view>& f) {
    // A line of one or two fields has none of these columns and so counts as a header, which is
    // passed without adding to skipped.
    for (size_t i = 2; i < f.size() && i <= 4; ++i)
        if (looksLikeNumber(f[i])) return false;
    return true;
}

bool readLines(std::string_view text, FieldBook& book, std::string& error, bool packedDms) {
    // While this object lives, book.knownPoints may hold two points of one name, so a lookup by
    // name here could return the replaced one. Its destructor runs on each way out, error returns
    // included.
    KnownPointSink known(book.knownPoints);
    // Room for one observation a line, sparing the copies of a growing list.
    reserveObservations(book, text, 32);
    std::vector<std::string_view> f;
    f.reserve(16);
    char separator = textSeparator(text);
    int64_t lineNumber = 0;
    size_t added = 0, pos = 0;
    std::string_view raw;
    WholeLines whole(FieldLayout::Delimited, FieldKeys::Positional);
    while (nextLine(text, pos, raw)) {
        ++lineNumber;
        const std::string_view line = trimQuotedView(raw);
        if (line.empty() || line[0] == '#') continue;
        splitAutoViews(line, separator, f);
        const bool comma = separator == ';' || separator == '\t';
        const auto fail = [&](std::string_view what) {
            error = lineError(lineNumber, what);
            return false;
        };
        // The kind is settled before the header test, so that a short "PC" or "AZ" line is counted
        // as skipped instead of passing for a header.
        const bool pc = isWord(f[0], "PC"), az = isWord(f[0], "AZ");
        if (!pc && !az && added == 0 && isHeader(f)) continue;
        // Must come before parsing, because a number that lost its last digits can still read as a
        // valid one. It ends the reading without an error of its own, and the line is not counted
        // in skipped.
        if (whole.cutByTheEnd(text, pos, pc ? "PC" : az ? "AZ" : "", f)) {
            book.cutLine = lineNumber;
            break;
        }

        if (pc) {
            if (f.size() < 4) {
                ++book.skipped;
                continue;
            }
            KnownPoint p;
            std::string why = surveyFieldFault(f[2], p.east, comma, kEast, true);
            // Each check runs only while why is empty, so the message names the first field at
            // fault.
            if (why.empty()) why = surveyFieldFault(f[3], p.north, comma, kNorth, true);
            double height = 0;
            if (why.empty() && f.size() >= 5) {
                why = surveyFieldFault(f[4], height, comma, kHeight);
                p.hasHeight = !f[4].empty();
                p.height = height;
            }
            if (why.empty()) why = impossibleKnownPoint(p);
            if (!why.empty()) return fail(why);
            p.name = f[1];
            known.add(std::move(p));
            continue;
        }
        if (az) {
            if (f.size() < 4) {
                ++book.skipped;
                continue;
            }
            double azimuth = 0;
            if (!parseAngle(f[3], packedDms, azimuth)) return fail("azimute invalido");
            // Stored only after the angle parsed: operator[] creates the entry, and a refused line
            // must not leave one behind.
            book.azimuths[azimuthKey(f[1], f[2])] = azimuth;
            continue;
        }
        if (f.size() < 5) {
            ++book.skipped;
            continue;
        }
        Observation o;
        if (!parseAngle(f[2], packedDms, o.hz)) return fail("angulo horizontal invalido");
        // An empty zenith keeps its default of pi/2, a level sight, and the distance is taken as
        // horizontal.
        if (f[3].empty()) o.distanceIsHorizontal = true;
        else if (!parseAngle(f[3], packedDms, o.zenith)) return fail("angulo zenital invalido");
        std::string why = surveyFieldFault(f[4], o.distance, comma, kDistance, true);
        // An empty height is none: 0.
        if (why.empty() && f.size() >= 6) why = surveyFieldFault(f[5], o.instrumentHeight, comma, kInstrument);
        if (why.empty() && f.size() >= 7) why = surveyFieldFault(f[6], o.targetHeight, comma, kTarget);
        if (!why.empty()) return fail(why);
        o.station = f[0];
        o.target = f[1];
        if (f.size() >= 8) o.description = f[7];
        if (f.size() >= 9 && !f[8].empty()) {
            // Only the first letter counts, in either case: "v" and "Vante" both give 'V'. Another
            // letter leaves the side shot default. A 'V' here matters later, since
            // markClosingSight leaves a last run that has one alone.
            const char kind = upperAsciiByte(f[8][0]);
            if (kind == 'I' || kind == 'R' || kind == 'V') o.kind = kind;
        }
        if (const std::string impossible = impossibleObservation(o); !impossible.empty()) return fail(impossible);
        book.observations.push_back(std::move(o));
        ++added;
    }
    // added counts this call only, so a book that already held observations still fails here.
    // Points and azimuths read from the text stay in it.
    if (added == 0) {
        error = kNoObservation;
        return false;
    }
    return true;
}

} // namespace

bool readFieldBookCsv(std::string_view text, FieldBook& book, std::string& error, bool packedDms) {
    return readWithinMemory(error, [&] { return readLines(text, book, error, packedDms); });
}

} // namespace kz
