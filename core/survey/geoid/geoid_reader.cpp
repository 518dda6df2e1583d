#include "core/survey/geoid/geoid_reader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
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

double prefixValue(std::string_view s) {
    const size_t n = decimalPrefix(s);
    return n ? decimalValue(s.substr(0, n)) : 0;
}

bool readEsri(std::string_view t, GeoidGrid& g, std::string& error) {
    std::map<std::string, double> head;
    size_t pos = 0;
    for (int k = 0; k < 6; ++k) {
        size_t at = pos;
        const std::string_view key = nextToken(t, at);
        if (key.empty() || !((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) break;
        const std::string_view value = nextToken(t, at);
        head[upperAscii(std::string(key))] = prefixValue(value);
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
    g.cols = int32_t(nc);
    g.rows = int32_t(nr);
    g.stepLat = g.stepLon = cell;
    g.originLon = head.count("XLLCENTER") ? head["XLLCENTER"] : head["XLLCORNER"] + cell / 2;
    g.originLat = head.count("YLLCENTER") ? head["YLLCENTER"] : head["YLLCORNER"] + cell / 2;
    g.noData = head.count("NODATA_VALUE") ? float(head["NODATA_VALUE"]) : -9999.0f;
    g.values.assign(size_t(g.rows) * size_t(g.cols), g.noData);
    std::string token;
    for (int32_t i = 0; i < g.rows; ++i)
        for (int32_t j = 0; j < g.cols; ++j) {
            const std::string_view raw = nextToken(t, pos);
            if (raw.empty()) {
                error = "grade ESRI incompleta";
                return false;
            }
            token.assign(raw);
            std::replace(token.begin(), token.end(), ',', '.');
            g.values[size_t(g.rows - 1 - i) * size_t(g.cols) + size_t(j)] = float(prefixValue(token));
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
        size_t at = 0;
        double v[3];
        int n = 0;
        for (; n < 3; ++n) {
            while (at < line.size() && isSpace(line[at])) ++at;
            const size_t len = decimalPrefix(std::string_view(line).substr(at));
            if (len == 0) break;
            v[n] = decimalValue(std::string_view(line).substr(at, len));
            at += len;
            if (n < 2 && at < line.size() && !isSpace(line[at])) break; // "1,5" is no number here
        }
        if (n == 3 && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2])) recs.push_back({v[0], v[1], v[2], lineNo});
        else if (recs.empty() && !trim(line).empty()) headings.push_back(line);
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
    g.values.assign(size_t(g.rows) * size_t(g.cols), g.noData);
    for (const Record& r : recs) {
        const double fi = std::round((r.a - g.originLat) / g.stepLat), fj = std::round((r.b - g.originLon) / g.stepLon);
        const bool ok = fi >= 0 && fi < g.rows && fj >= 0 && fj < g.cols &&
            std::fabs(r.a - (fi * g.stepLat + g.originLat)) <= 0.01 * g.stepLat &&
            std::fabs(r.b - (fj * g.stepLon + g.originLon)) <= 0.01 * g.stepLon;
        if (!ok) {
            error = "espacamento irregular na lista do modelo geoidal (linha " + std::to_string(r.line) + ")";
            return false;
        }
        g.values[size_t(fi) * size_t(g.cols) + size_t(fj)] = float(r.n);
    }
    return true;
}

} // namespace

bool parseGeoidGrid(std::string_view text, GeoidGrid& grid, std::string& error) {
    size_t pos = 0;
    const std::string first = upperAscii(std::string(nextToken(text, pos)));
    if (first == "NCOLS" || first == "NROWS") return readEsri(text, grid, error);
    return readList(text, grid, error);
}

bool loadGeoidGrid(const std::string& path, GeoidGrid& grid, std::string& error) {
    std::string text;
    if (!readWholeFile(path, text, error, size_t(2) << 30)) {
        error = "nao foi possivel ler " + path;
        return false;
    }
    const size_t slash = path.find_last_of("/\\");
    grid.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (parseGeoidGrid(text, grid, error)) return true;
    error = grid.name + ": " + error;
    return false;
}

} // namespace kz
