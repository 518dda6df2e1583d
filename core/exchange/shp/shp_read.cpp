#include "core/exchange/shp/shp_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/coords/prj_text.h"
#include "core/coords/transverse_mercator.h"
#include "core/coords/utm_range.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/document/text/code_page.h"
#include "core/document/text/text.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/exchange/text/file_name.h"
#include "core/exchange/text/layer_name.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/content_digest.h"
#include "core/survey/text/field_numbers.h"

namespace kz {

namespace {

constexpr size_t kMaxShpBytes = size_t(1) << 32;

uint32_t u16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t u32Little(std::string_view b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
int32_t i32Little(std::string_view b, size_t at) { return int32_t(u32Little(b, at)); }
int32_t i32Big(std::string_view b, size_t at) {
    return int32_t(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                   uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
}
double f64(std::string_view b, size_t at) {
    double v = 0;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// Windows-1252's letters of 0x80..0x9F (0 where it has none, read then as Latin-1).
constexpr uint16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isAscii(std::string_view s) {
    for (const char c : s)
        if (uint8_t(c) >= 0x80) return false;
    return true;
}

// One to `most` decimal digits and nothing else.
bool allDigits(std::string_view s, size_t most) {
    if (s.empty() || s.size() > most) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

std::string basePath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\"), dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// A companion beside the .shp in lower or upper case into bytes; empty when there is neither.
// False with the reader's error for one that is there but cannot be held (too large, memory).
bool companion(const std::string& base, const char* lower, const char* upper, std::string& bytes, std::string& error) {
    for (const char* ending : {lower, upper}) {
        const std::string path = base + ending;
        if (readWholeFile(path, bytes, error, kMaxShpBytes)) return true;
        if (error != "nao foi possivel abrir " + path) return false;
    }
    bytes.clear();
    error.clear();
    return true;
}

// The columns that give a point's description and every shape's elevation.
void chooseColumns(const DbfTable& t, int32_t& nameColumn, int32_t& elevationColumn) {
    nameColumn = elevationColumn = -1;
    for (size_t i = 0; i < t.names.size(); ++i) {
        const std::string n = lowerAscii(t.names[i]);
        if (nameColumn < 0 && (n == "name" || n == "nome" || n == "desc" || n == "descricao" || n == "id" || n == "ponto"))
            nameColumn = int32_t(i);
        if (elevationColumn < 0 && (n == "z" || n == "cota" || n == "elev" || n == "alt" || n == "altitude" ||
                                    n == "elevation"))
            elevationColumn = int32_t(i);
    }
    if (nameColumn < 0)
        for (size_t i = 0; i < t.types.size(); ++i)
            if (t.types[i] == 'C') {
                nameColumn = int32_t(i);
                break;
            }
}

// How the file's coordinates become the drawing's.
struct Conversion {
    enum Mode { AsIs, GeoToDrawing, GeoToUtm, Reproject } mode = AsIs;
    const Document* doc = nullptr;
    CrsDef from;
    int32_t zone = 0;
    bool south = true;

    // The points land in a UTM zone (south its hemisphere): the zone's usable range holds.
    bool utm = false;

    bool apply(double x, double y, double& e, double& n) const {
        e = x;
        n = y;
        switch (mode) {
        case AsIs: break;
        case GeoToDrawing:
            if (!geoToDrawing(*doc, y, x, e, n)) return false;
            break;
        case GeoToUtm: utmForwardOnDatum(0, zone, south, y, x, e, n); break;
        case Reproject: {
            double lat = 0, lon = 0;
            if (!from.gridToGeo(x, y, lat, lon) || !geoToDrawing(*doc, lat, lon, e, n)) return false;
            break;
        }
        }
        return inCoordinateRange(e) && inCoordinateRange(n);
    }
};

// What is wrong with the part starts of a shape of `count` points (empty when they are sound):
// the first part starts at point 0 and every other one after the one before it, before the end.
// A first start past 0 would leave the points before it in no ring, and starts out of order
// would give rings of points that are not theirs: such a shape is damaged, not read in part.
std::string partStartsFault(std::string_view c, int64_t parts, int64_t count) {
    if (parts == 0) return "indice de parte invalido: " + std::to_string(count) + " pontos em nenhuma parte";
    int64_t previous = -1;
    for (int64_t part = 0; part < parts; ++part) {
        const int64_t first = i32Little(c, 44 + 4 * size_t(part));
        const std::string which = "a parte " + std::to_string(part + 1) + " comeca no ponto " + std::to_string(first);
        if (part == 0 && first != 0) return "indice de parte invalido: " + which + ", nao no 0";
        if (first <= previous)
            return "indice de parte invalido: " + which + ", nao depois da parte " + std::to_string(part) + " (ponto " +
                std::to_string(previous) + ")";
        if (first >= count)
            return "indice de parte invalido: " + which + ", alem dos " + std::to_string(count) + " pontos";
        previous = first;
    }
    return {};
}

} // namespace

DbfEncoding dbfEncodingOf(std::string_view cpg) {
    const std::string c = upperCopy(trim(cpg));
    if (c == "UTF-8" || c == "UTF8" || c == "65001") return DbfEncoding::Utf8;
    if (c == "1252" || c == "CP1252" || c == "WINDOWS-1252" || c == "ANSI 1252") return DbfEncoding::Windows1252;
    if (c == "ISO-8859-1" || c == "ISO8859-1" || c == "8859-1" || c == "ISO88591" || c == "LATIN1" || c == "28591")
        return DbfEncoding::Latin1;
    return DbfEncoding::Guess;
}

std::string dbfText(std::string_view bytes, DbfEncoding encoding) {
    if (encoding == DbfEncoding::Utf8 || encoding == DbfEncoding::Guess) return ensureUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        uint32_t code = c;
        if (encoding == DbfEncoding::Windows1252 && c >= 0x80 && c < 0xA0 && kCp1252[c - 0x80]) code = kCp1252[c - 0x80];
        appendUtf8(out, code);
    }
    return out;
}

uint32_t dbfCpgCodePage(std::string_view cpg) {
    std::string c = upperCopy(trim(cpg));
    // The ISO 8859 parts as GIS programs write them ("88591", "ISO 8859-2", "8859-15"), by their
    // Windows numbers 28591 and on.
    std::string iso = c;
    for (const char* prefix : {"ISO-", "ISO ", "ISO"})
        if (iso.rfind(prefix, 0) == 0) {
            iso.erase(0, std::strlen(prefix));
            break;
        }
    if (iso.rfind("8859", 0) == 0) {
        std::string part = iso.substr(4);
        if (!part.empty() && (part[0] == '-' || part[0] == '_' || part[0] == ' ')) part.erase(0, 1);
        if (allDigits(part, 2)) {
            const int n = std::stoi(part);
            if (n >= 1 && n <= 15) return uint32_t(28590 + n);
        }
        return 0;
    }
    // A few pages known by name rather than number.
    static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
        {"GBK", 936},       {"GB2312", 936},    {"BIG5", 950},   {"SJIS", 932},
        {"SHIFT_JIS", 932}, {"SHIFT-JIS", 932}, {"EUC-KR", 949}, {"KOI8-R", 20866}};
    for (const auto& [name, page] : kNamed)
        if (c == name) return page;
    // A number, bare or after the page's kind: "936", "CP936", "ANSI 1251", "OEM 850", "IBM850".
    for (const char* prefix : {"WINDOWS-", "ANSI ", "OEM ", "CP", "IBM", "MS"})
        if (c.rfind(prefix, 0) == 0) {
            c.erase(0, std::strlen(prefix));
            break;
        }
    return allDigits(c, 5) ? uint32_t(std::stoul(c)) : 0;
}

uint32_t dbfLanguageCodePage(uint8_t languageByte) {
    // Language driver and code page, in the drivers' order.
    static constexpr uint16_t kDrivers[][2] = {
        {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},   {0x0A, 850},   {0x0B, 437},
        {0x0D, 437},  {0x0E, 850},  {0x0F, 437},  {0x10, 850},   {0x11, 437},   {0x12, 850},   {0x13, 932},
        {0x14, 850},  {0x15, 437},  {0x16, 850},  {0x17, 865},   {0x18, 437},   {0x19, 437},   {0x1A, 850},
        {0x1B, 437},  {0x1C, 863},  {0x1D, 850},  {0x1F, 852},   {0x22, 852},   {0x23, 852},   {0x24, 860},
        {0x25, 850},  {0x26, 866},  {0x37, 850},  {0x40, 852},   {0x4D, 936},   {0x4E, 949},   {0x4F, 950},
        {0x50, 874},  {0x58, 1252}, {0x59, 1252}, {0x64, 852},   {0x65, 866},   {0x66, 865},   {0x67, 861},
        {0x6A, 737},  {0x6B, 857},  {0x6C, 863},  {0x78, 950},   {0x79, 949},   {0x7A, 936},   {0x7B, 932},
        {0x7C, 874},  {0x86, 737},  {0x87, 852},  {0x88, 857},   {0x96, 10007}, {0x97, 10029}, {0xC8, 1250},
        {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
    };
    for (const auto& d : kDrivers)
        if (d[0] == languageByte) return d[1];
    return 0;
}

bool parseDbf(std::string_view b, const std::string& name, DbfEncoding encoding, DbfTable& out, std::string& error,
              uint32_t cpgCodePage) {
    out = {};
    auto fail = [&](const std::string& what) {
        error = name + ": " + what;
        return false;
    };
    if (b.size() < 33) return fail("cabecalho incompleto");
    const int64_t count = u32Little(b, 4); // unsigned: 2^31 and above are counts too
    const size_t headerLength = u16(b, 8), recordLength = u16(b, 10);
    if (headerLength < 33 || headerLength > b.size()) return fail("tamanho do cabecalho fora do arquivo");
    // Without a .cpg that names an encoding, the page it names, else the table's own language
    // byte, may say how its texts are written.
    const uint32_t named = encoding != DbfEncoding::Guess ? 0
        : cpgCodePage != 0                                ? cpgCodePage
                                                          : dbfLanguageCodePage(uint8_t(b[29]));
    DbfEncoding rule = encoding;
    if (named == 1252) rule = DbfEncoding::Windows1252;
    CodePageText page(named == 1252 ? 0 : named);
    if (named != 0 && named != 1252 && !page.known()) out.unknownCodePage = named;
    else out.codePage = named;
    std::string decoded;
    const auto text = [&](std::string_view raw) {
        if (!page.known() || isAscii(raw)) return dbfText(raw, rule);
        if (page.toUtf8(raw, decoded)) return decoded;
        ++out.undecodedTexts;
        return dbfText(raw, DbfEncoding::Guess);
    };
    size_t widths = 1;
    for (size_t at = 32; at + 32 <= headerLength && uint8_t(b[at]) != 0x0D; at += 32) {
        std::string field(b.substr(at, 11));
        field.resize(std::strlen(field.c_str()));
        out.names.push_back(text(field));
        out.types.push_back(b[at + 11]);
        out.widths.push_back(int32_t(uint8_t(b[at + 16])));
        widths += uint8_t(b[at + 16]);
    }
    const bool fits = recordLength >= 1 && widths <= recordLength;
    if (count > 0 && !fits) return fail("registro menor que os seus campos");
    const uint64_t whole = fits ? (b.size() - headerLength) / recordLength : 0;
    // The whole records the file holds of those counted (a table cut short keeps those before the
    // cut, as a cut .shp does); whole records past the count, each opening with its deletion flag
    // (blank or "*"), are records a writer left uncounted: read like the others. Either way the
    // count is said to disagree.
    uint64_t total = std::min<uint64_t>(uint64_t(count), whole);
    while (total < whole) {
        const char flag = b[headerLength + size_t(total) * recordLength];
        if (flag != ' ' && flag != '*') break;
        ++total;
    }
    out.declaredRecords = count;
    out.records.reserve(size_t(total));
    for (uint64_t r = 0; r < total; ++r) {
        size_t at = headerLength + size_t(r) * recordLength + 1;
        std::vector<std::string> values;
        values.reserve(out.widths.size());
        for (int32_t w : out.widths) {
            values.push_back(text(trim(b.substr(at, size_t(w)))));
            at += size_t(w);
        }
        out.records.push_back(std::move(values));
    }
    return true;
}

namespace {

// What the set's files say of each other: a .dbf or .shx whose mark of its write (stampSetMark)
// is not the .shp's is of another write (one of a set mixed by a save cut short, or by another
// program), and an index whose entries are not the .shp's records points elsewhere.
void noteSetDisagreements(const std::string& name, std::string_view shp, std::string_view shx, std::string_view dbf,
                          const std::vector<std::pair<uint64_t, int64_t>>& records, bool lastCut,
                          std::vector<std::string>& notes) {
    const std::string base = basePath(name);
    uint64_t shpWrite = 0;
    const bool shpMarked = setMarkOf(shp, kShpSetMarkAt, shpWrite);
    const auto sameWrite = [&](std::string_view other, size_t at, const char* ending) {
        uint64_t write = 0;
        const bool marked = setMarkOf(other, at, write);
        if (!marked && !shpMarked) return; // another program's set tells nothing of its writes
        if (marked && shpMarked && write == shpWrite) return;
        notes.push_back(base + ending + " não é da mesma gravação que " + name +
                        " (marca do conjunto " + (marked ? "diferente" : "ausente em um deles") +
                        "): o conjunto mistura arquivos de gravações diferentes");
    };
    if (!dbf.empty()) sameWrite(dbf, kDbfSetMarkAt, ".dbf");
    // The mark is the files' CRC-32s: files of one write whose bytes changed since (a record
    // rewritten in place by another program, a damaged copy) no longer give it.
    uint64_t dbfWrite = 0, shxWrite = 0;
    if (shpMarked && !shx.empty() && !dbf.empty() && setMarkOf(shx, kShpSetMarkAt, shxWrite) &&
        setMarkOf(dbf, kDbfSetMarkAt, dbfWrite) && shxWrite == shpWrite && dbfWrite == shpWrite) {
        const uint64_t now = setWriteOf(shp, shx, dbf);
        if (now >> 32 != shpWrite >> 32)
            notes.push_back(name + " mudou depois de gravado (o CRC-32 da marca do conjunto não confere)");
        if ((now & 0xFFFFFFFFu) != (shpWrite & 0xFFFFFFFFu))
            notes.push_back(base + ".shx ou " + base +
                            ".dbf mudou depois de gravado (o CRC-32 da marca do conjunto não confere)");
    }
    if (shx.empty()) return;
    sameWrite(shx, kShpSetMarkAt, ".shx");
    // Each entry of the index is a record's offset and length in 16-bit words.
    const uint64_t entries = shx.size() >= 100 ? (shx.size() - 100) / 8 : 0;
    int64_t wrong = 0, first = 0;
    for (uint64_t k = 0; k < entries && k < records.size(); ++k) {
        const size_t at = 100 + 8 * size_t(k);
        if (uint64_t(uint32_t(i32Big(shx, at))) * 2 == records[k].first && i32Big(shx, at + 4) == records[k].second)
            continue;
        if (wrong++ == 0) first = int64_t(k) + 1;
    }
    // A record the end of the .shp cut (said apart) still has its entry.
    const uint64_t indexed = records.size() + (lastCut ? 1 : 0);
    if (entries != indexed)
        notes.push_back(base + ".shx indexa " + std::to_string(entries) + " registro(s) e " + name + " tem " +
                        std::to_string(indexed));
    if (wrong > 0)
        notes.push_back(base + ".shx: " + std::to_string(wrong) + " entrada(s) que não apontam para os registros de " +
                        name + " (a primeira do registro " + std::to_string(first) + ")");
}

} // namespace

bool parseShp(const Document& doc, const std::string& path, std::string_view shp, std::string_view dbf,
              std::string_view prj, std::string_view cpg, ShpImport& out, std::string& error, std::string_view shx) {
    out = {};
    // What the points' records keep of the set: the .shp's path, and the .shp's and .dbf's bytes
    // (where their places and their names come from). Its points give no name of their own: each
    // answers to the label it is described by.
    out.from.file = path;
    out.from.digest = contentDigest(contentDigest(shp) + contentDigest(dbf));
    const std::string name = fileName(path);
    if (shp.size() < 100 || i32Big(shp, 0) != 9994) {
        error = name + ": arquivo .shp invalido";
        return false;
    }
    DbfTable table;
    const DbfEncoding encoding = dbfEncodingOf(cpg);
    const std::string dbfName = basePath(name) + ".dbf";
    // A .cpg that names a code page the system converts is as sure as one that names UTF-8.
    uint32_t cpgPage = encoding == DbfEncoding::Guess ? dbfCpgCodePage(cpg) : 0;
    if (cpgPage != 0 && !CodePageText(cpgPage).known()) cpgPage = 0;
    if (!dbf.empty() && !parseDbf(dbf, dbfName, encoding, table, error, cpgPage)) return false;
    if (!dbf.empty() && encoding == DbfEncoding::Guess && cpgPage != 0) {
        if (table.undecodedTexts > 0)
            out.notes.push_back(dbfName + ": " + std::to_string(table.undecodedTexts) +
                                " texto(s) fora da pagina de codigo " + std::to_string(cpgPage) +
                                " do .cpg lidos como UTF-8, ou Latin-1 onde nao forem UTF-8");
    } else if (!dbf.empty() && encoding == DbfEncoding::Guess) {
        const std::string which = cpg.empty() ? "sem .cpg: " : ".cpg desconhecido: ";
        const std::string guess = "textos lidos como UTF-8, ou Latin-1 onde nao forem UTF-8";
        if (table.unknownCodePage != 0)
            out.encodingNote = which + "o .dbf indica a pagina de codigo " + std::to_string(table.unknownCodePage) +
                ", que o sistema nao converte: " + guess;
        else if (table.codePage == 0) out.encodingNote = which + guess;
        else if (!cpg.empty())
            out.encodingNote =
                which + "textos lidos na pagina de codigo " + std::to_string(table.codePage) + " que o .dbf indica";
        if (table.undecodedTexts > 0)
            out.notes.push_back(dbfName + ": " + std::to_string(table.undecodedTexts) +
                                " texto(s) fora da pagina de codigo " + std::to_string(table.codePage) +
                                " lidos como UTF-8, ou Latin-1 onde nao forem UTF-8");
    }
    if (int64_t(table.records.size()) > table.declaredRecords)
        out.notes.push_back(dbfName + ": o cabecalho conta " + std::to_string(table.declaredRecords) +
                            " registro(s) e o arquivo tem " + std::to_string(table.records.size()) +
                            ": todos foram lidos");
    else if (int64_t(table.records.size()) < table.declaredRecords)
        out.notes.push_back(dbfName + ": o cabecalho conta " + std::to_string(table.declaredRecords) +
                            " registro(s) e o arquivo tem so " + std::to_string(table.records.size()) +
                            " inteiro(s): lidos esses");
    int32_t nameColumn = -1, elevationColumn = -1;
    chooseColumns(table, nameColumn, elevationColumn);

    Conversion conversion;
    conversion.doc = &doc;
    const std::string wkt = upperCopy(std::string(prj));
    const bool geographic = wkt.find("GEOGCS") != std::string::npos && wkt.find("PROJCS") == std::string::npos;
    std::string prjRefusal; // what crsFromWkt found in a .prj it could not read
    const double bx0 = f64(shp, 36), by0 = f64(shp, 44), bx1 = f64(shp, 52), by1 = f64(shp, 60);
    if (geographic) {
        const double lon = (bx0 + bx1) / 2, lat = (by0 + by1) / 2;
        const bool boxOk = std::isfinite(lon) && std::isfinite(lat);
        if (isGeoreferenced(doc) && !isUtmSirgas(doc)) {
            conversion.mode = Conversion::GeoToDrawing;
            out.zone = doc.utmZone > 0 ? doc.utmZone : (boxOk ? utmZoneOf(lon) : 0);
            out.south = doc.utmZone > 0 ? doc.utmSouth : lat < 0;
        } else {
            if (doc.utmZone > 0) {
                out.zone = doc.utmZone;
                out.south = doc.utmSouth;
            } else {
                if (!boxOk) {
                    error = name + ": caixa envolvente invalida";
                    return false;
                }
                out.zone = utmZoneOf(lon);
                out.south = lat < 0;
                out.setsZone = true;
            }
            conversion.mode = Conversion::GeoToUtm;
            conversion.zone = out.zone;
            conversion.south = out.south;
        }
        conversion.utm = conversion.mode == Conversion::GeoToUtm || drawingCrs(doc).kind == 0;
        conversion.south = out.south;
    } else if (CrsDef file; !prj.empty() && crsFromWkt(std::string(prj), file, &prjRefusal)) {
        if (isGeoreferenced(doc)) {
            if (!drawingCrs(doc).sameAs(file)) {
                conversion.mode = Conversion::Reproject;
                conversion.from = file;
                conversion.utm = drawingCrs(doc).kind == 0;
                conversion.south = doc.utmSouth;
                out.reprojected = true;
            }
        } else {
            out.setsCrs = true;
            out.crs = file;
        }
        out.zone = out.setsCrs && file.kind == 0 ? file.zone : doc.utmZone;
        out.south = out.setsCrs && file.kind == 0 ? file.south : doc.utmSouth;
    } else {
        out.zone = doc.utmZone;
        out.south = doc.utmSouth;
        // Taken as they are is a reading of the drawing's system, never of the .prj's: said whether
        // the .prj is not there (or empty) or does not read.
        if (!prj.empty())
            out.notes.push_back(basePath(name) + ".prj não pôde ser lido (" + prjRefusal +
                                "): as coordenadas ficam como estão, no sistema do desenho (" + drawingCrsText(doc) +
                                ")");
        else
            out.systemNote = basePath(name) +
                ".prj não existe ou está vazio: as coordenadas ficam como estão, "
                "no sistema do desenho (" +
                drawingCrsText(doc) + ")";
    }

    std::string layer = "SHP-" + fileStem(path);
    out.layer = sanitizeLayerName(layer);
    PointNumbers numbers(doc.points);

    // The records run while a whole one remains in the file, whatever length the header
    // declares: a writer that did not update it leaves records past it. Those are taken while
    // each holds a shape of the file's type (or none), whatever its number, so that padding or
    // other bytes after the last record end the walk and no whole record is dropped. A record cut
    // by the end of the file (a copy cut short) ends the walk, and is said. Numbers out of their
    // sequence are counted and said.
    size_t at = 100;
    const uint64_t declaredEnd = uint64_t(std::max<int64_t>(int64_t(i32Big(shp, 24)) * 2, 0));
    const int32_t fileType = i32Little(shp, 32);
    int64_t pastDeclared = 0, shapes = 0, outOfSequence = 0;
    std::string cut; // the record the end of the file cut short
    std::vector<std::pair<uint64_t, int64_t>> recordPlaces; // each record's offset and length in words
    for (int64_t record = 1; at + 8 <= shp.size(); ++record) {
        auto fail = [&](const std::string& what) {
            error = name + ": registro " + std::to_string(record) + ": " + what;
            return false;
        };
        const int64_t words = i32Big(shp, at + 4);
        const bool pastHeader = at + 8 > declaredEnd;
        if (words < 2) {
            if (pastHeader) break;
            return fail("comprimento fora do arquivo");
        }
        if (pastHeader && at + 12 <= shp.size()) {
            const int32_t type = i32Little(shp, at + 8);
            if (type != fileType && type != kShapeNull) break;
        }
        if (i32Big(shp, at) != record) ++outOfSequence;
        const uint64_t recordEnd = at + 8 + uint64_t(words) * 2;
        if (recordEnd > shp.size()) {
            // A length that fits neither the file nor the header's length is damage, not a cut.
            if (!pastHeader && recordEnd > declaredEnd) return fail("comprimento fora do arquivo");
            cut = name + ": registro " + std::to_string(record) + ": comprimento fora do arquivo (" +
                std::to_string(shp.size() - at - 8) + " de " + std::to_string(uint64_t(words) * 2) +
                " bytes no arquivo)";
            break;
        }
        const std::string_view c = shp.substr(at + 8, size_t(words) * 2);
        if (!shx.empty()) recordPlaces.emplace_back(uint64_t(at), words);
        at += 8 + size_t(words) * 2;
        shapes = record;
        if (pastHeader) ++pastDeclared;
        const std::vector<std::string>* attributes =
            size_t(record - 1) < table.records.size() ? &table.records[size_t(record - 1)] : nullptr;
        std::string label;
        double attributeZ = 0;
        if (attributes) {
            if (nameColumn >= 0) label = (*attributes)[size_t(nameColumn)];
            if (elevationColumn >= 0) {
                double z = 0;
                if (leadingFieldNumber((*attributes)[size_t(elevationColumn)], z, false) && inCoordinateRange(z))
                    attributeZ = z;
            }
        }
        // 0: converted; 1: no coordinate (the file is damaged); 2: beyond the zone's usable range:
        // the point or the whole shape is left out and counted.
        auto convert = [&](double x, double y, double& e, double& n) {
            if (!std::isfinite(x) || !std::isfinite(y) || !conversion.apply(x, y, e, n)) return 1;
            if (conversion.utm && !withinUtmRange(e, n, conversion.south)) return 2;
            return 0;
        };
        const int32_t type = i32Little(c, 0);
        switch (type) {
        case kShapePoint:
        case kShapePointZ:
        case kShapePointM: {
            const size_t need = type == kShapePointZ ? 28 : 20;
            if (c.size() < need) return fail("ponto incompleto");
            if (std::isnan(f64(c, 4)) || std::isnan(f64(c, 12))) {
                ++out.emptyCount; // an empty point
                break;
            }
            CogoPoint p;
            const int converted = convert(f64(c, 4), f64(c, 12), p.easting, p.northing);
            if (converted == 1) return fail("coordenada invalida");
            if (converted == 2) {
                ++out.outOfZone;
                break;
            }
            p.elevation = type == kShapePointZ ? f64(c, 20) : attributeZ;
            if (!inCoordinateRange(p.elevation)) return fail("cota invalida");
            p.number = numbers.take();
            if (p.number == 0) return fail("sem numero de ponto livre no desenho");
            p.description = label;
            out.points.push_back(std::move(p));
            ++out.pointCount;
            break;
        }
        case kShapeMultiPoint:
        case kShapeMultiPointZ:
        case kShapeMultiPointM: {
            if (c.size() < 40) return fail("multiponto incompleto");
            const int64_t count = i32Little(c, 36);
            if (count < 0 || (c.size() - 40) / 16 < uint64_t(count)) return fail("pontos fora do registro");
            if (count == 0) ++out.emptyCount;
            const size_t zAt = 40 + 16 * size_t(count) + 16;
            const bool hasZ = type == kShapeMultiPointZ && zAt + 8 * size_t(count) <= c.size();
            for (int64_t k = 0; k < count; ++k) {
                CogoPoint p;
                const int converted = convert(f64(c, 40 + 16 * size_t(k)), f64(c, 48 + 16 * size_t(k)), p.easting, p.northing);
                if (converted == 1) return fail("coordenada invalida");
                if (converted == 2) { // each point of a multipoint is a point of its own
                    ++out.outOfZone;
                    continue;
                }
                p.elevation = hasZ ? f64(c, zAt + 8 * size_t(k)) : attributeZ;
                if (!inCoordinateRange(p.elevation)) return fail("cota invalida");
                p.number = numbers.take();
                if (p.number == 0) return fail("sem numero de ponto livre no desenho");
                p.description = label;
                out.points.push_back(std::move(p));
                ++out.pointCount;
            }
            break;
        }
        case kShapePolyline:
        case kShapePolylineZ:
        case kShapePolylineM:
        case kShapePolygon:
        case kShapePolygonZ:
        case kShapePolygonM: {
            if (c.size() < 44) return fail("forma incompleta");
            const int64_t parts = i32Little(c, 36), count = i32Little(c, 40);
            if (parts < 0 || count < 0) return fail("contagem negativa");
            if ((c.size() - 44) / 4 < uint64_t(parts) || (c.size() - 44 - 4 * size_t(parts)) / 16 < uint64_t(count))
                return fail("partes ou pontos fora do registro");
            if (count == 0) ++out.emptyCount;
            const size_t xyAt = 44 + 4 * size_t(parts), zAt = xyAt + 16 * size_t(count) + 16;
            const bool z = (type == kShapePolylineZ || type == kShapePolygonZ) && zAt + 8 * size_t(count) <= c.size();
            const bool closed = type == kShapePolygon || type == kShapePolygonZ || type == kShapePolygonM;
            if (count > 0)
                if (const std::string wrong = partStartsFault(c, parts, count); !wrong.empty()) return fail(wrong);
            // The shape's parts are kept only when every vertex has its place: a vertex beyond the
            // zone's range leaves the whole shape out, counted once.
            std::vector<Entity> shape;
            bool beyond = false;
            for (int64_t part = 0; part < parts && count > 0; ++part) {
                const int64_t first = i32Little(c, 44 + 4 * size_t(part));
                const int64_t last = part + 1 < parts ? i32Little(c, 44 + 4 * size_t(part + 1)) : count;
                Entity e = makeEntity(EntPolyline, out.layer);
                e.closed = closed;
                e.vertices.reserve(size_t(last - first));
                for (int64_t k = first; k < last; ++k) {
                    Vec3 v;
                    const int converted = convert(f64(c, xyAt + 16 * size_t(k)), f64(c, xyAt + 16 * size_t(k) + 8), v.x, v.y);
                    if (converted == 1) return fail("coordenada invalida");
                    if (converted == 2) beyond = true;
                    v.z = z ? f64(c, zAt + 8 * size_t(k)) : attributeZ;
                    if (!inCoordinateRange(v.z)) return fail("cota invalida");
                    e.vertices.push_back(v);
                }
                if (closed && e.vertices.size() >= 3 &&
                    std::hypot(e.vertices.back().x - e.vertices[0].x, e.vertices.back().y - e.vertices[0].y) < 1e-9)
                    e.vertices.pop_back();
                if (e.vertices.size() < 2) continue;
                shape.push_back(std::move(e));
            }
            if (beyond) {
                ++out.outOfZone;
                break;
            }
            for (Entity& e : shape) {
                out.polylines.push_back(std::move(e));
                ++(closed ? out.polygonCount : out.lineCount);
            }
            break;
        }
        case kShapeNull: ++out.emptyCount; break; // its .dbf record used
        default: break; // multipatches: skipped, their .dbf record used
        }
    }
    if (declaredEnd != shp.size())
        out.notes.push_back(name + ": o cabecalho declara " + std::to_string(declaredEnd) + " bytes e o arquivo tem " +
                            std::to_string(shp.size()) +
                            (pastDeclared > 0 ? ": " + std::to_string(pastDeclared) +
                                     " registro(s) lido(s) alem do comprimento declarado"
                                              : std::string()));
    if (!cut.empty()) out.notes.push_back(cut + ": deixado de fora");
    if (outOfSequence > 0)
        out.notes.push_back(name + ": " + std::to_string(outOfSequence) +
                            " registro(s) com numero fora da sequencia (lidos na ordem do arquivo)");
    noteSetDisagreements(name, shp, shx, dbf, recordPlaces, !cut.empty(), out.notes);
    if (!dbf.empty() && shapes > int64_t(table.records.size()))
        out.notes.push_back(std::to_string(shapes - int64_t(table.records.size())) + " forma(s) alem dos " +
                            std::to_string(table.records.size()) + " registro(s) de " + dbfName +
                            ": sem nome nem cota do .dbf");
    if (out.pointCount + out.lineCount + out.polygonCount == 0) {
        if (!cut.empty() && shapes == 0) {
            error = cut;
            return false;
        }
        error = out.outOfZone > 0 ? name + ": todas as coordenadas fora da faixa util do fuso " + std::to_string(out.zone) +
                (out.south ? "S" : "N") + " (" + utmRangeText(out.south) + ")"
                                  : name + ": nenhuma geometria suportada no shapefile";
        return false;
    }
    return true;
}

bool parseShpFile(const Document& doc, const std::string& path, ShpImport& out, std::string& error) {
    // A set of gigabytes may not fit beside the drawing: the read fails with a message, its bytes
    // and what it made freed before the message is made.
    const bool read = readWithinMemory(error, [&] { return fileName(path) + ": "; }, [&] {
        std::string shp;
        if (!readWholeFile(path, shp, error, kMaxShpBytes)) return false;
        const std::string base = basePath(path);
        std::string dbf, prj, cpg, shx;
        if (!companion(base, ".dbf", ".DBF", dbf, error) || !companion(base, ".prj", ".PRJ", prj, error) ||
            !companion(base, ".cpg", ".CPG", cpg, error) || !companion(base, ".shx", ".SHX", shx, error))
            return false;
        return parseShp(doc, path, shp, dbf, prj, cpg, out, error, shx);
    });
    if (!read) out = ShpImport{};
    return read;
}

void applyShp(Document& doc, ShpImport&& in) {
    doc.ensureLayer(in.layer, 5);
    if (in.setsCrs) setDrawingCrs(doc, in.crs);
    if (in.setsZone) {
        CrsDef utm;
        utm.kind = 0;
        utm.zone = in.zone;
        utm.south = in.south;
        setDrawingCrs(doc, utm);
    }
    for (Entity& e : in.polylines) doc.addEntity(std::move(e));
    recordPointsFrom(doc, in.from, in.points);
    for (CogoPoint& p : in.points) doc.points.push_back(std::move(p));
    doc.assignIds();
}

} // namespace kz
