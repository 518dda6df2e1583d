/*
 * Keeps survey marks in a list of the document that points refer to by an index counted from 1, 0
 * meaning none. Setting a mark appends an entry and moves the point to it, so entries already
 * there stay as they are for whoever else refers to them. The carrier translates those indices
 * between two documents. The last function moves older values stored under numbered meta keys into
 * such marks: it collects the keys, finds which points each number names, then parses and assigns
 * the values.
 */
#include "core/document/model/point_mark.h"

#include <locale>
#include <sstream>
#include <utility>

#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/document/model/point_origin_text.h"

namespace kz {

namespace {

// The number a key names after its prefix ("SIG:27" gives 27); false for none.
bool keyNumber(const std::string& key, const char* prefix, int32_t& number) {
    const std::string p(prefix);
    // A key that is the prefix alone names no number and is refused here, which also makes reading
    // key[i] below valid.
    if (key.compare(0, p.size(), p) != 0 || key.size() == p.size()) return false;
    size_t i = p.size();
    const bool negative = key[i] == '-';
    if (negative) ++i;
    if (i == key.size()) return false;
    int64_t v = 0;
    for (; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        v = v * 10 + (key[i] - '0');
        // Checked after each digit so that v cannot overflow however long the key is. 2147483648
        // passes here because its negative is a 32-bit number: "SIG:-2147483648" is accepted,
        // while "SIG:2147483648" is refused once the sign is applied.
        if (v > 2147483648LL) return false;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL) return false;
    number = int32_t(v);
    return true;
}

// The old "SIG:" value: up to three numbers read in order as a text stream reads them, ";" a
// blank: a malformed one reads 0 and ends the reading, the end of the text ends it.
void readSigmas(std::string text, PointMark& mark) {
    for (char& c : text)
        if (c == ';') c = ' ';
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // The count goes up before the number is parsed, so a malformed one still counts as given.
    // "1.5;x;3" leaves sigmaE 1.5, sigmaN 0 and a count of 2, and the 3 is not read.
    for (double* v : {&mark.sigmaE, &mark.sigmaN, &mark.sigmaH}) {
        in >> std::ws;
        if (in.peek() == std::char_traits<char>::eof()) return;
        ++mark.sigmaCount;
        if (!(in >> *v)) {
            *v = 0;
            return;
        }
    }
}

// The old "RINEX:" value: receiver|antenna|antenna height|first|last.
void readStation(const std::string& text, PointMark& mark) {
    std::vector<std::string> parts;
    size_t from = 0;
    // Splits at the first four bars only; any further bar stays inside the fifth part.
    while (parts.size() < 4) {
        const size_t bar = text.find('|', from);
        if (bar == std::string::npos) break;
        parts.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    parts.push_back(text.substr(from));
    // A value with fewer bars gets empty parts here, so the fixed indices below are valid.
    parts.resize(5);
    mark.hasStation = true;
    mark.receiver = parts[0];
    mark.antenna = parts[1];
    std::istringstream height(parts[2]);
    height.imbue(std::locale::classic());
    if (!(height >> mark.antennaHeight)) mark.antennaHeight = 0;
    mark.firstObs = parts[3];
    mark.lastObs = parts[4];
}

} // namespace

const PointMark* markOf(const Document& doc, const CogoPoint& point) {
    if (point.mark < 1 || size_t(point.mark) > doc.pointMarks.size()) return nullptr;
    return doc.pointMarks[size_t(point.mark) - 1].get();
}

void setPointMark(Document& doc, CogoPoint& point, PointMark mark) {
    doc.pointMarks.push_back(std::make_shared<const PointMark>(std::move(mark)));
    point.mark = int32_t(doc.pointMarks.size());
}

bool markSigmas(const Document& doc, const CogoPoint& point, double& sigmaE, double& sigmaN, double& sigmaH) {
    const PointMark* m = markOf(doc, point);
    if (!m || m->sigmaCount < 1) return false;
    sigmaE = m->sigmaE;
    if (m->sigmaCount >= 2) sigmaN = m->sigmaN;
    if (m->sigmaCount >= 3) sigmaH = m->sigmaH;
    return true;
}

void PointMarkCarrier::carry(CogoPoint& point) {
    if (point.mark == 0) return;
    // An index that means nothing in from_ is cleared, since kept as it is it could name an
    // unrelated mark of into_.
    if (point.mark < 1 || size_t(point.mark) > from_.pointMarks.size() || !from_.pointMarks[size_t(point.mark) - 1]) {
        point.mark = 0;
        return;
    }
    auto in = markIn_.find(point.mark);
    if (in == markIn_.end()) {
        // Copies the shared pointer, not the mark. Points that shared a mark in from_ share one
        // entry in into_ too, through markIn_.
        into_.pointMarks.push_back(from_.pointMarks[size_t(point.mark) - 1]);
        in = markIn_.emplace(point.mark, int32_t(into_.pointMarks.size())).first;
    }
    point.mark = in->second;
}

std::vector<NumberedMarkLeft> takeNumberedMarks(Document& doc) {
    std::vector<NumberedMarkLeft> left;
    struct Found {
        std::string key;
        int32_t number;
        bool sigmas;
    };
    std::vector<Found> keys;
    // The keys are copied out first because the loop further down erases from doc.meta, which must
    // not happen while it is being iterated.
    for (const auto& [key, value] : doc.meta) {
        int32_t n = 0;
        if (keyNumber(key, kNumberedSigmasPrefix, n)) keys.push_back({key, n, true});
        else if (keyNumber(key, kNumberedStationPrefix, n)) keys.push_back({key, n, false});
    }
    if (keys.empty()) return left;
    // The points each number names: by their number, and by the number their file's name for
    // them spells when they now hold another.
    std::unordered_map<int32_t, std::vector<size_t>> named;
    for (size_t i = 0; i < doc.points.size(); ++i) {
        const CogoPoint& p = doc.points[i];
        named[p.number].push_back(i);
        // A point now numbered 12 that its file named "5" is listed under both 12 and 5. The
        // comparison with p.number keeps a point from being listed twice under one number, which
        // would read as two candidates.
        const int32_t spelled = numberOfName(recordName(doc, p));
        if (spelled != 0 && spelled != p.number) named[spelled].push_back(i);
    }
    for (const Found& k : keys) {
        const auto at = named.find(k.number);
        if (at == named.end()) continue;
        const std::vector<size_t>& points = at->second;
        if (points.size() > 1) {
            std::string listed;
            for (size_t j = 0; j < points.size(); ++j)
                listed += (j == 0 ? "" : "; ") + pointAndOriginText(doc, doc.points[points[j]]);
            left.push_back({k.key,
                            std::string(k.sigmas ? "precisões GNSS guardadas" : "dados RINEX guardados") +
                                " sob o número " + std::to_string(k.number) +
                                (k.sigmas ? " não atribuídas" : " não atribuídos") + ": o número responde por " +
                                std::to_string(points.size()) + " pontos (" + listed + "); ficam no desenho sob " +
                                k.key + "."});
            continue;
        }
        CogoPoint& p = doc.points[points.front()];
        PointMark mark;
        // Starting from the mark already held lets "SIG:27" and "RINEX:27" end up together:
        // whichever comes second copies the first one's mark and adds its own fields.
        if (const PointMark* held = markOf(doc, p)) mark = *held;
        const std::string& value = doc.meta[k.key];
        if (k.sigmas) {
            // Reset because readSigmas counts up from the value it finds, and the copied mark may
            // already hold precisions.
            mark.sigmaCount = 0;
            readSigmas(value, mark);
        } else {
            readStation(value, mark);
        }
        if (k.sigmas && mark.sigmaCount == 0 && !mark.hasStation) {
            doc.meta.erase(k.key); // an empty value gave the point nothing
            continue;
        }
        setPointMark(doc, p, std::move(mark));
        doc.meta.erase(k.key);
    }
    return left;
}

} // namespace kz
