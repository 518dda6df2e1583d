#include "core/survey/geoid/geoid_reader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/document/text/text.h"
#include "core/host/allocation_guard.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace {

constexpr int64_t kMaxNodes = int64_t(200) << 20; // 800 MB of floats at most

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The next white-space-separated token from pos; empty at the end.
std::string_view nextToken(std::string_view t, size_t& pos) {
    while (pos < t.size() && isSpace(t[pos])) ++pos;
    const size_t start = pos;
    while (pos < t.size() && !isSpace(t[pos])) ++pos;
    return t.substr(start, pos - start);
}

// The line of the text at pos, counted from 1.
size_t lineAt(std::string_view t, size_t pos) {
    return size_t(std::count(t.begin(), t.begin() + std::ptrdiff_t(std::min(pos, t.size())), '\n')) + 1;
}

// The number of the text's last line when the end of the file cut it (no line end after it, less
// than the lines before it held: kz::WholeLines over the whole lines of its last 64 KB); 0 when
// none was.
size_t cutLastLine(std::string_view t) {
    if (!endsWithoutLineFeed(t, t.size())) return 0;
    const size_t from = t.size() > (size_t(64) << 10) ? t.size() - (size_t(64) << 10) : 0;
    size_t pos = from == 0 ? 0 : t.find('\n', from);
    if (pos == std::string_view::npos) return 0;
    if (from > 0) ++pos;
    WholeLines whole(FieldLayout::Delimited, FieldKeys::Positional);
    std::vector<std::string_view> tokens;
    std::string_view line;
    while (nextLine(t, pos, line)) {
        tokens.clear();
        for (size_t at = 0;;) {
            const std::string_view token = nextToken(line, at);
            if (token.empty()) break;
            tokens.push_back(token);
        }
        // A header's "ncols 2" is no line of heights.
        const bool header = !tokens.empty() && ((tokens[0][0] | 0x20) >= 'a' && (tokens[0][0] | 0x20) <= 'z');
        if (!tokens.empty() && !header && whole.cutByTheEnd(t, pos, "", tokens)) return lineAt(t, t.size());
    }
    return 0;
}

// A value of the grid by the one rule of survey numbers (kz::surveyReading), a decimal comma
// read as the point; false for one that is no number, or, for a height (not a header's count or
// coordinate), one beyond the Earth's size.
bool gridValue(std::string_view token, double& value, bool height) {
    const Reading r = surveyReading(token, value, true);
    return r == Reading::Number || (!height && r == Reading::OutOfReach && std::isfinite(value));
}

bool readEsri(std::string_view t, GeoidGrid& g, std::string& error) {
    std::map<std::string, double> head;
    size_t pos = 0;
    for (int k = 0; k < 6; ++k) {
        size_t at = pos;
        const std::string_view key = nextToken(t, at);
        if (key.empty() || !((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) break;
        const std::string_view value = nextToken(t, at);
        double v = 0;
        if (!gridValue(value, v, false)) {
            error = "grade ESRI: valor de " + std::string(key) + " invalido (linha " + std::to_string(lineAt(t, at)) + ")";
            return false;
        }
        head[upperAscii(std::string(key))] = v;
        pos = at;
    }
    if (!head.count("NCOLS") || !head.count("NROWS") || !head.count("CELLSIZE")) {
        error = "grade ESRI sem ncols/nrows/cellsize";
        return false;
    }
    const double nc = head["NCOLS"], nr = head["NROWS"], cell = head["CELLSIZE"];
    if (!(nc >= 1) || !(nr >= 1) || nc * nr > double(kMaxNodes) || !(cell > 0) || !std::isfinite(cell)) {
        error = "grade ESRI grande demais ou sem tamanho";
        return false;
    }
    // Each value takes a character and a separator but the last: a header that asks for more
    // values than the bytes after it can hold lies, and is refused before room is made for them.
    const uint64_t nodes = uint64_t(nc) * uint64_t(nr);
    const uint64_t after = t.size() - std::min(pos, t.size());
    if (after < 2 * nodes - 1) {
        error = "grade ESRI: o cabeçalho (linhas 1 a " + std::to_string(lineAt(t, pos)) + ") pede " +
            std::to_string(uint64_t(nr)) + " x " + std::to_string(uint64_t(nc)) + " = " + std::to_string(nodes) +
            " valores e o arquivo tem " + std::to_string(after) + " bytes depois dele (no mínimo " +
            std::to_string(2 * nodes - 1) + ")";
        return false;
    }
    g.cols = int32_t(nc);
    g.rows = int32_t(nr);
    g.stepLat = g.stepLon = cell;
    g.originLon = head.count("XLLCENTER") ? head["XLLCENTER"] : head["XLLCORNER"] + cell / 2;
    g.originLat = head.count("YLLCENTER") ? head["YLLCENTER"] : head["YLLCORNER"] + cell / 2;
    g.noData = head.count("NODATA_VALUE") ? float(head["NODATA_VALUE"]) : -9999.0f;
    g.values.assign(size_t(g.rows) * size_t(g.cols), g.noData);
    for (int32_t i = 0; i < g.rows; ++i)
        for (int32_t j = 0; j < g.cols; ++j) {
            const std::string_view raw = nextToken(t, pos);
            if (raw.empty()) {
                error = "grade ESRI incompleta";
                return false;
            }
            // A value that is no number was read as 0 m, a height of the geoid there.
            double v = 0;
            if (!gridValue(raw, v, true)) {
                error = "grade ESRI: valor invalido (linha " + std::to_string(lineAt(t, pos)) + ")";
                return false;
            }
            g.values[size_t(g.rows - 1 - i) * size_t(g.cols) + size_t(j)] = float(v);
        }
    return true;
}

double round7(double v) { return std::round(v * 1e7) / 1e7; }

struct Record {
    double a, b, n;
    size_t line;
};

// Which column is the latitude: a heading naming "lat" and "lon" decides; else a column that
// cannot be a latitude (beyond 90 degrees, or outside Brazil's -35..7 where the other fits) is the
// longitude. 1: first column latitude, 2: second, 0: no way to tell.
int latitudeColumn(const std::vector<std::string>& headings, const std::vector<Record>& recs) {
    for (const std::string& h : headings) {
        const std::string l = lowerAscii(h);
        const size_t lat = l.find("lat"), lon = l.find("lon");
        if (lat != std::string::npos && lon != std::string::npos) return lat < lon ? 1 : 2;
    }
    auto range = [&](bool first, double lo, double hi) {
        for (const Record& r : recs) {
            const double v = first ? r.a : r.b;
            if (v < lo || v > hi) return false;
        }
        return true;
    };
    const bool aLat = range(true, -90, 90), bLat = range(false, -90, 90);
    if (aLat != bLat) return aLat ? 1 : 2;
    const bool aBr = range(true, -35, 7), bBr = range(false, -35, 7);
    if (aBr != bBr) return aBr ? 1 : 2;
    return 0;
}

bool readList(std::string_view t, GeoidGrid& g, std::string& error) {
    std::vector<Record> recs;
    std::vector<std::string> headings;
    size_t lineNo = 0;
    std::string line;
    for (size_t pos = 0; pos <= t.size();) {
        size_t end = t.find('\n', pos);
        if (end == std::string_view::npos) end = t.size();
        line.assign(t.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        for (char& c : line)
            if (c == ';' || c == '\t') c = ' ';
        // Latitude, longitude and height, each token all of it a number ("1,5" is none here:
        // a comma may part the columns of another list); more tokens after them are left.
        size_t at = 0;
        double v[3];
        int n = 0;
        std::string_view first;
        for (; n < 3; ++n) {
            const std::string_view token = nextToken(line, at);
            if (n == 0) first = token;
            if (token.empty() || !numberInText(token, v[n], false)) break;
        }
        if (n == 3 && !beyondTheEarth(v[2])) {
            recs.push_back({v[0], v[1], v[2], lineNo});
        } else if (!trim(line).empty()) {
            // A heading is words ("lat lon N"); a line that begins as a point does but does not
            // give its three numbers ("-23.5x -46.5 1", "-23.5 -46.5 nan") is a point that cannot
            // be read, never skipped, on the first line as on any other.
            if (!recs.empty() || looksLikeNumber(first)) {
                error = "linha " + std::to_string(lineNo) + ": ponto do modelo geoidal invalido";
                return false;
            }
            headings.push_back(line);
        }
        if (end == t.size()) break;
    }
    if (recs.size() <= 3) {
        error = "modelo geoidal nao reconhecido (ESRI ASCII grid ou linhas 'lat lon N')";
        return false;
    }
    const int latColumn = latitudeColumn(headings, recs);
    if (latColumn == 0) {
        error = "modelo geoidal ambiguo: as duas colunas podem ser latitude; escreva 'lat lon N' ou 'lon lat N' na "
                "primeira linha";
        return false;
    }
    std::set<double> lats, lons;
    for (Record& r : recs) {
        if (latColumn == 2) std::swap(r.a, r.b);
        lats.insert(round7(r.a));
        lons.insert(round7(r.b));
    }
    if (lats.size() < 2 || lons.size() < 2) {
        error = "a lista precisa formar uma grade (varias latitudes e longitudes)";
        return false;
    }
    if (double(lats.size()) * double(lons.size()) > double(kMaxNodes)) {
        error = "modelo geoidal grande demais";
        return false;
    }
    g.rows = int32_t(lats.size());
    g.cols = int32_t(lons.size());
    g.originLat = *lats.begin();
    g.originLon = *lons.begin();
    g.stepLat = (*lats.rbegin() - *lats.begin()) / (g.rows - 1);
    g.stepLon = (*lons.rbegin() - *lons.begin()) / (g.cols - 1);
    // Every point on the grid before room is made for it: a list of points that lie off any
    // regular grid is refused without the room its extremes would span.
    std::vector<size_t> at(recs.size());
    for (size_t k = 0; k < recs.size(); ++k) {
        const Record& r = recs[k];
        const double fi = std::round((r.a - g.originLat) / g.stepLat), fj = std::round((r.b - g.originLon) / g.stepLon);
        const bool ok = fi >= 0 && fi < g.rows && fj >= 0 && fj < g.cols &&
            std::fabs(r.a - (fi * g.stepLat + g.originLat)) <= 0.01 * g.stepLat &&
            std::fabs(r.b - (fj * g.stepLon + g.originLon)) <= 0.01 * g.stepLon;
        if (!ok) {
            error = "espacamento irregular na lista do modelo geoidal (linha " + std::to_string(r.line) + ")";
            return false;
        }
        at[k] = size_t(fi) * size_t(g.cols) + size_t(fj);
    }
    g.values.assign(size_t(g.rows) * size_t(g.cols), g.noData);
    for (size_t k = 0; k < recs.size(); ++k) g.values[at[k]] = float(recs[k].n);
    return true;
}

} // namespace

bool parseGeoidGrid(std::string_view text, GeoidGrid& grid, std::string& error) {
    // A model whose last line the end of the file cut is damaged: a value cut short is no height.
    if (const size_t cut = cutLastLine(text); cut > 0) {
        error = "linha " + std::to_string(cut) + " cortada pelo fim do arquivo (sem fim de linha): modelo incompleto";
        return false;
    }
    size_t pos = 0;
    const std::string first = upperAscii(std::string(nextToken(text, pos)));
    if (first == "NCOLS" || first == "NROWS") return readEsri(text, grid, error);
    return readList(text, grid, error);
}

bool loadGeoidGrid(const std::string& path, GeoidGrid& grid, std::string& error) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A model of gigabytes may not fit beside the drawing: said like any refusal.
    const bool read = readWithinMemory(error, [&] { return name + ": "; }, [&] {
        std::string text;
        if (!readWholeFile(path, text, error, size_t(2) << 30)) {
            // Too large or out of memory say so; any other failure is the plain one.
            if (error == "nao foi possivel abrir " + path) error = "nao foi possivel ler " + path;
            return false;
        }
        grid.name = name;
        if (parseGeoidGrid(text, grid, error)) return true;
        error = grid.name + ": " + error;
        return false;
    });
    if (!read && error.find(kOutOfMemoryText) != std::string::npos) grid = GeoidGrid{};
    return read;
}

} // namespace kz
