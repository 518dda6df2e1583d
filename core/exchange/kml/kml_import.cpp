// KML/KMZ import: the text is loaded (a KMZ's .kml entries joined), its namespace prefixes and
// CDATA markers taken away, its styles gathered, and its placemarks walked one by one, each
// searched only within its own text.
#include "core/exchange/kml/kml_import.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "core/coords/crs_def.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/io/files/content_digest.h"
#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/exchange/text/color_index.h"
#include "core/exchange/text/file_name.h"
#include "core/exchange/text/layer_name.h"
#include "core/exchange/text/xml_scan.h"
#include "core/exchange/zip/zip_archive.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace {


// One part of the working text: where it starts and the name its messages carry.
struct TextPart {
    size_t start = 0;
    std::string name;
};

bool startsWith(std::string_view s, size_t at, std::string_view prefix) {
    return s.size() - at >= prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "gx:Track" becomes "gx_Track", any other prefix goes ("kml:Placemark" is "Placemark"), and
// CDATA sections are unwrapped to be scanned like any other text. Done in place, text only ever
// getting shorter, so that a large document is never held twice. Bytes is a std::string or a
// byte vector: whichever holds the document already.
template <class Bytes> void normalise(Bytes& bytes) {
    char* d = reinterpret_cast<char*>(bytes.data());
    const std::string_view s(d, bytes.size());
    const size_t n = s.size();
    size_t r = 0, w = 0;                    // read and write positions, w <= r
    size_t noCdataEnd = std::string::npos;  // no "]]>" at or after this position
    auto keep = [&](size_t from, size_t length) {
        if (w != from) std::memmove(d + w, d + from, length);
        w += length;
    };
    while (r < n) {
        const size_t lt = s.find('<', r);
        if (lt == std::string::npos) {
            keep(r, n - r);
            break;
        }
        keep(r, lt - r);
        r = lt;
        if (startsWith(s, r, "<![CDATA[") && r + 9 < noCdataEnd) {
            const size_t end = s.find("]]>", r + 9);
            if (end != std::string::npos) {
                keep(r + 9, end - r - 9);
                r = end + 3;
                continue;
            }
            noCdataEnd = r + 9;
        }
        size_t j = r + 1;
        if (j < n && s[j] == '/') ++j;
        size_t k = j;
        while (k < n && isNameByte(s[k])) ++k;
        if (k > j && k < n && s[k] == ':') {
            const bool gx = s.compare(j, k - j, "gx") == 0;
            keep(r, j - r);
            if (gx) { // "gx:" becomes "gx_": as long, and ahead of the next byte read
                d[w++] = 'g';
                d[w++] = 'x';
                d[w++] = '_';
            }
            r = k + 1;
            continue;
        }
        keep(r, j - r);
        r = j;
    }
    bytes.resize(w);
}

// The bytes from `from` on as UTF-8 in place: text that is not well-formed UTF-8 is taken for
// Latin-1 and every byte from 0x80 becomes two (what kz::ensureUtf8 gives), widened from the
// end without a copy.
template <class Bytes> void utf8InPlace(Bytes& bytes, size_t from) {
    const std::string_view part(reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from);
    if (isWellFormedUtf8(part)) return;
    size_t high = 0;
    for (char c : part) high += static_cast<unsigned char>(c) >= 0x80;
    size_t r = bytes.size();
    bytes.resize(bytes.size() + high);
    char* d = reinterpret_cast<char*>(bytes.data());
    size_t w = bytes.size();
    while (r > from) {
        const auto b = static_cast<unsigned char>(d[--r]);
        if (b < 0x80) {
            d[--w] = char(b);
        } else {
            d[--w] = char(0x80 | (b & 0x3F));
            d[--w] = char(0xC0 | (b >> 6));
        }
    }
}

// One document's bytes from `from` on made UTF-8 and normalised, in place.
template <class Bytes> void settleDocument(Bytes& bytes, size_t from) {
    utf8InPlace(bytes, from);
    if (from == 0) {
        normalise(bytes);
        return;
    }
    // Normalised apart: a prefix written across the join must not be read as one.
    std::string part(reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from);
    normalise(part);
    bytes.resize(from);
    const auto* p = reinterpret_cast<const typename Bytes::value_type*>(part.data());
    bytes.insert(bytes.end(), p, p + part.size());
}

// Colour text aabbggrr: the nearest drawing colour of its red, green and blue; -1 when the text
// is not eight hexadecimal digits.
int32_t colorFromKml(std::string_view text) {
    if (text.size() != 8) return -1;
    uint32_t v = 0;
    for (const char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return -1;
        v = v << 4 | uint32_t(d);
    }
    return nearestColorIndex(int32_t(v & 0xff), int32_t((v >> 8) & 0xff), int32_t((v >> 16) & 0xff));
}

// The trimmed, decoded content of the first element called name in text; "" when absent.
std::string firstText(std::string_view text, std::string_view name) {
    size_t pos = 0;
    std::string_view tag, content;
    if (!nextElement(text, name, pos, text.size(), tag, content)) return {};
    return trim(xmlText(content));
}

bool firstContent(std::string_view text, std::string_view name, std::string_view& content) {
    size_t pos = 0;
    std::string_view tag;
    return nextElement(text, name, pos, text.size(), tag, content);
}

// The colour of a style's sub-element (LineStyle, PolyStyle, IconStyle): its "color" text.
std::string subStyleColor(std::string_view style, std::string_view sub) {
    std::string_view content;
    if (!firstContent(style, sub, content)) return {};
    return firstText(content, "color");
}

bool isIdAttribute(std::string_view tag, std::string& id) {
    const size_t at = tag.find("id=\"");
    if (at == std::string_view::npos) return false;
    const size_t end = tag.find('"', at + 4);
    if (end == std::string_view::npos) return false;
    id.assign(tag.substr(at + 4, end - at - 4));
    return true;
}

using StyleTable = std::unordered_map<std::string, int32_t>;

StyleTable readStyles(std::string_view text) {
    StyleTable table;
    const ElementScanner styles("Style");
    std::string_view tag, content;
    std::string id;
    for (size_t pos = 0; styles.next(text, pos, text.size(), tag, content);) {
        if (!isIdAttribute(tag, id)) continue;
        std::string color = subStyleColor(content, "LineStyle");
        if (color.empty()) color = subStyleColor(content, "IconStyle");
        const int32_t index = colorFromKml(color);
        if (index >= 0) table["#" + id] = index;
    }
    const ElementScanner maps("StyleMap");
    for (size_t pos = 0; maps.next(text, pos, text.size(), tag, content);) {
        if (!isIdAttribute(tag, id)) continue;
        const auto found = table.find(firstText(content, "styleUrl"));
        if (found != table.end()) table["#" + id] = found->second;
    }
    return table;
}

bool isElevationKey(const std::string& k) {
    for (const char* key : {"z", "cota", "elev", "elevation", "elevacao", "altitude", "alt", "h", "ortometrica"})
        if (k == key) return true;
    return false;
}

bool isDescriptionKey(const std::string& k) {
    for (const char* key : {"desc", "descricao", "description", "codigo", "code"})
        if (k == key) return true;
    return false;
}

class KmlReader {
public:
    KmlReader(const Document& doc, std::string_view text, const std::string& path, std::vector<TextPart> parts,
              KmlImport& out)
        : doc_(doc), text_(text), path_(path), parts_(std::move(parts)), out_(out) {}

    bool run(std::string& error) {
        styles_ = readStyles(text_);
        if (!chooseConversion(error)) return false;
        std::string stem = "KML-" + fileStem(path_);
        defaultLayer_ = sanitizeLayerName(stem);
        out_.layer = defaultLayer_;
        numbers_ = PointNumbers(doc_.points);
        if (!walk(error)) return false;
        numberTheRest();
        out_.renumbered = numbers_.renumbered();
        if (out_.pointCount + out_.lineCount + out_.polygonCount == 0) {
            error = path_ + ": nenhuma geometria encontrada";
            return false;
        }
        return true;
    }

private:
    const Document& doc_;
    std::string_view text_;
    const std::string& path_;
    std::vector<TextPart> parts_;
    KmlImport& out_;
    StyleTable styles_;
    KmlConversion conv_;
    std::string defaultLayer_;
    std::vector<std::string> folders_;
    PointNumbers numbers_;
    std::vector<size_t> unnumbered_; // points whose name kept no number, by their place in out_.points
    std::unordered_map<std::string, size_t> layerIndex_;

    // The points whose name kept no number take free ones, in the file's order; one left without
    // (no number left) is counted as left out, never a second point of one number.
    void numberTheRest() {
        std::vector<bool> dropped(out_.points.size(), false);
        for (size_t at : unnumbered_) {
            out_.points[at].number = numbers_.take();
            if (out_.points[at].number != 0) continue;
            dropped[at] = true;
            ++out_.dropped;
            --out_.pointCount;
        }
        size_t kept = 0;
        for (size_t i = 0; i < out_.points.size(); ++i)
            if (!dropped[i]) {
                if (kept != i) out_.points[kept] = std::move(out_.points[i]);
                ++kept;
            }
        out_.points.resize(kept);
    }

    const ElementScanner name_{"name"}, point_{"Point"}, coordinates_{"coordinates"}, inner_{"innerBoundaryIs"},
        lineString_{"LineString"}, linearRing_{"LinearRing"}, track_{"gx_Track"}, coord_{"gx_coord"},
        data_{"Data"}, simpleData_{"SimpleData"};

    std::string where(size_t offset) const {
        size_t part = 0;
        while (part + 1 < parts_.size() && parts_[part + 1].start <= offset) ++part;
        const size_t start = parts_.empty() ? 0 : parts_[part].start;
        size_t line = 1;
        for (size_t i = start; i < offset && i < text_.size(); ++i)
            if (text_[i] == '\n') ++line;
        return (parts_.empty() ? path_ : parts_[part].name) + ":" + std::to_string(line) + ": ";
    }

    bool chooseConversion(std::string& error) {
        conv_.doc = &doc_;
        conv_.useDrawingCrs = isGeoreferenced(doc_) && !isUtmSirgas(doc_);
        conv_.zone = doc_.utmZone;
        conv_.south = doc_.utmSouth;
        if (doc_.utmZone <= 0) {
            // The zone is the first tuple's that reads whole: a damaged first tuple ("nan,-15.2")
            // chooses no zone for the whole file.
            double v[2] = {0, 0};
            const bool coordinates = text_.find("<coordinates") != std::string_view::npos;
            if (!coordinates && text_.find("<gx_coord") == std::string_view::npos) {
                error = path_ + ": KML sem coordenadas";
                return false;
            }
            const ElementScanner& scanner = coordinates ? coordinates_ : coord_;
            std::string_view tag, content;
            for (size_t pos = 0; scanner.next(text_, pos, text_.size(), tag, content);) {
                double w[3] = {0, 0, 0};
                const bool read = coordinates
                    ? firstKmlLonLat(content, w[0], w[1])
                    : kmlTupleNumbers(content, ' ', w) >= 2 && std::fabs(w[0]) <= 180 && std::fabs(w[1]) <= 90;
                if (read) {
                    v[0] = w[0];
                    v[1] = w[1];
                    break;
                }
            }
            conv_.zone = utmZoneOf(v[0]);
            conv_.south = v[1] < 0;
            out_.setsZone = true;
        }
        out_.zone = conv_.zone;
        out_.south = conv_.south;
        conv_.utm = !conv_.useDrawingCrs || drawingCrs(doc_).kind == 0;
        return true;
    }

    void ensureLayer(const std::string& name, int32_t color) {
        if (layerIndex_.count(name)) return;
        layerIndex_[name] = out_.layers.size();
        out_.layers.push_back({name, color});
    }

    bool walk(std::string& error) {
        const std::string_view t = text_;
        for (size_t pos = t.find('<'); pos != std::string_view::npos; pos = t.find('<', pos)) {
            if (startsWith(t, pos, "<Folder") || startsWith(t, pos, "<Document")) {
                const bool folder = t[pos + 1] == 'F';
                const size_t gt = t.find('>', pos);
                if (gt == std::string_view::npos) break;
                std::string name;
                const size_t next = t.find('<', gt + 1);
                if (next != std::string_view::npos && startsWith(t, next, "<name>")) {
                    const size_t close = t.find("</name>", next + 6);
                    if (close != std::string_view::npos) name = trim(xmlText(t.substr(next + 6, close - next - 6)));
                }
                if (folder) folders_.push_back(std::move(name));
                pos = gt + 1;
            } else if (startsWith(t, pos, "</Folder>")) {
                if (!folders_.empty()) folders_.pop_back();
                pos += 9;
            } else if (startsWith(t, pos, "<Placemark")) {
                const size_t end = t.find("</Placemark>", pos);
                if (end == std::string_view::npos) {
                    error = where(pos) + "Placemark sem </Placemark>";
                    return false;
                }
                placemark(t.substr(pos, end - pos));
                pos = end + 12;
            } else {
                ++pos;
            }
        }
        return true;
    }

    void addText(const std::string& layer, int32_t color, const std::string& text, Vec3 at, double rotation) {
        Entity e = makeEntity(EntText, layer);
        e.color = color;
        e.text = text;
        e.height = doc_.labelHeight;
        e.rotation = rotation;
        e.vertices = {at};
        out_.entities.push_back(std::move(e));
    }

    void placemark(std::string_view pm) {
        const std::string name = firstText(pm, "name");
        const std::string layer =
            !folders_.empty() && !folders_.back().empty() ? [&] {
                std::string n = folders_.back();
                return sanitizeLayerName(n);
            }()
                                                         : defaultLayer_;
        ensureLayer(layer, 4);
        const std::string styleUrl = firstText(pm, "styleUrl");
        int32_t color = 256;
        if (const auto found = styles_.find(styleUrl); found != styles_.end()) color = found->second;
        std::string_view own;
        if (firstContent(pm, "Style", own))
            for (const char* sub : {"LineStyle", "PolyStyle", "IconStyle"}) {
                const int32_t c = colorFromKml(subStyleColor(own, sub));
                if (c >= 0) {
                    color = c;
                    break;
                }
            }
        std::string description = firstText(pm, "description");
        bool hasElevation = false;
        double elevation = 0;
        std::string_view extended;
        if (firstContent(pm, "ExtendedData", extended)) {
            std::string extDescription;
            auto take = [&](std::string_view tag, const std::string& value) {
                if (value.empty()) return;
                const std::string key = lowerAscii(tagAttribute(tag, "name"));
                double v = 0;
                if (isElevationKey(key) && scanNumbers(value, &v, 1) == 1 && std::isfinite(v)) {
                    elevation = v;
                    hasElevation = true;
                } else if (isDescriptionKey(key)) {
                    extDescription = value;
                }
            };
            std::string_view tag, content;
            for (size_t pos = 0; data_.next(extended, pos, extended.size(), tag, content);)
                take(tag, firstText(content, "value"));
            for (size_t pos = 0; simpleData_.next(extended, pos, extended.size(), tag, content);)
                take(tag, trim(xmlText(content)));
            if (description.empty()) description = extDescription;
        }
        std::string_view tag, content;
        for (size_t pos = 0; point_.next(pm, pos, pm.size(), tag, content);) {
            std::string_view coords;
            if (!firstContent(content, "coordinates", coords)) continue;
            const KmlTuples tuples = parseKmlCoordinates(coords, conv_);
            out_.dropped += tuples.unplaced;
            out_.outOfZone += tuples.beyond;
            for (const Vec3& p : tuples.points) {
                if (styleUrl.rfind("#txt", 0) == 0 && !name.empty()) {
                    addText(layer, color, name, p, 0);
                    continue;
                }
                CogoPoint c;
                c.easting = p.x;
                c.northing = p.y;
                c.elevation = hasElevation ? elevation : p.z;
                const int32_t number = numberOfName(name);
                // A name that keeps no number takes a free one at the end (PointNumbers::keepName).
                c.number = numbers_.keepName(name);
                if (c.number == 0) unnumbered_.push_back(out_.points.size());
                // A point whose number another point holds keeps its name ahead of its description.
                if (number != 0 && c.number == number) c.description = cutUtf8(description, 40);
                else if (number != 0) c.description = describedWithName(name, cutUtf8(description, 40));
                else c.description = name;
                out_.points.push_back(std::move(c));
                out_.from.names.push_back(name);
                ++out_.pointCount;
            }
        }
        // The lines, rings and tracks of a placemark go whole or not at all: one coordinate without
        // a place in the drawing leaves them all out, counted once, since a polygon drawn without
        // that vertex, or without that hole, would be another shape.
        const size_t entitiesBefore = out_.entities.size(), layersBefore = out_.layers.size();
        const int32_t linesBefore = out_.lineCount, polygonsBefore = out_.polygonCount;
        int32_t unplaced = 0, beyond = 0;
        std::vector<std::pair<size_t, size_t>> holes;
        for (size_t pos = 0; inner_.next(pm, pos, pm.size(), tag, content);)
            holes.emplace_back(size_t(content.data() - pm.data()), pos);
        auto isHole = [&](size_t end) {
            for (const auto& [a, b] : holes)
                if (end > a && end <= b) return true;
            return false;
        };
        for (const bool ring : {false, true}) {
            const ElementScanner& scanner = ring ? linearRing_ : lineString_;
            for (size_t pos = 0; scanner.next(pm, pos, pm.size(), tag, content);) {
                const bool hole = isHole(pos);
                std::string_view coords;
                if (!firstContent(content, "coordinates", coords)) continue;
                KmlTuples tuples = parseKmlCoordinates(coords, conv_);
                unplaced += tuples.unplaced;
                beyond += tuples.beyond;
                if (unplaced > 0) continue;
                std::vector<Vec3> pts = std::move(tuples.points);
                if (pts.size() < 2) continue;
                const size_t parsed = pts.size();
                if (ring && pts.size() > 2 &&
                    std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y) <= 1e-6)
                    pts.pop_back();
                if (ring && pts.size() < 3) {
                    ++out_.dropped; // a ring needs three corners
                    continue;
                }
                std::string target = layer;
                if (hole) {
                    target += "-FURO";
                    ensureLayer(target, 1);
                }
                Entity e = makeEntity(EntPolyline, target);
                e.color = color;
                e.closed = ring;
                e.vertices = pts;
                out_.entities.push_back(std::move(e));
                ++(ring ? out_.polygonCount : out_.lineCount);
                if (!hole && !name.empty() && name.size() <= 40) {
                    const size_t m = parsed / 2 < pts.size() ? parsed / 2 : pts.size() - 1;
                    const Vec3 a = pts[m - 1], b = pts[m];
                    double rot = std::atan2(b.y - a.y, b.x - a.x);
                    if (rot > std::numbers::pi / 2) rot -= std::numbers::pi;
                    else if (rot < -std::numbers::pi / 2) rot += std::numbers::pi;
                    ensureLayer(layer + "-TXT", 7);
                    addText(layer + "-TXT", color, name, {(a.x + b.x) / 2, (a.y + b.y) / 2, 0}, rot);
                }
            }
        }
        for (size_t pos = 0; track_.next(pm, pos, pm.size(), tag, content);) {
            std::vector<Vec3> pts;
            std::string_view ctag, c;
            for (size_t cp = 0; coord_.next(content, cp, content.size(), ctag, c);) {
                double v[3] = {0, 0, 0};
                if (kmlTupleNumbers(c, ' ', v) < 2) { // no tuple: the track goes, counted, as for a place
                    ++unplaced;
                    continue;
                }
                double e = 0, n = 0;
                const KmlConversion::Place place = conv_.toDrawing(v[0], v[1], e, n);
                if (place != KmlConversion::Placed || !inCoordinateRange(v[2])) {
                    ++unplaced;
                    beyond += place == KmlConversion::BeyondRange;
                    continue;
                }
                pts.push_back({e, n, v[2]});
            }
            if (unplaced > 0 || pts.size() < 2) continue;
            Entity e = makeEntity(EntPolyline, layer);
            e.color = color;
            e.vertices = std::move(pts);
            out_.entities.push_back(std::move(e));
            ++out_.lineCount;
        }
        if (unplaced > 0) {
            out_.entities.erase(out_.entities.begin() + std::ptrdiff_t(entitiesBefore), out_.entities.end());
            for (size_t i = layersBefore; i < out_.layers.size(); ++i) layerIndex_.erase(out_.layers[i].name);
            out_.layers.erase(out_.layers.begin() + std::ptrdiff_t(layersBefore), out_.layers.end());
            out_.lineCount = linesBefore;
            out_.polygonCount = polygonsBefore;
            ++out_.dropped;
            if (beyond > 0) ++out_.outOfZone;
        }
    }
};

// The text a reading scans: a KML's own bytes, or a KMZ's .kml entries joined in the first
// one's unpacked bytes, each made UTF-8 and normalised where it stands, so that a large
// document is held once (a 1 GB entry never beside a 1 GB copy of it).
struct WorkingText {
    std::string own;
    std::vector<uint8_t> joined;
    bool packed = false;

    std::string_view view() const {
        return packed ? std::string_view(reinterpret_cast<const char*>(joined.data()), joined.size())
                      : std::string_view(own);
    }
};

// owned, when given, holds the bytes and gives them up to the text.
bool loadText(std::string_view bytes, std::string* owned, const std::string& path, WorkingText& text,
              std::vector<TextPart>& parts, std::vector<std::string>& notes, std::string& error,
              uint64_t maxEntryBytes) {
    const bool kmz = fileExtLower(path) == "kmz" || (bytes.size() > 4 && bytes[0] == 'P' && bytes[1] == 'K');
    if (!kmz) {
        if (owned) text.own = std::move(*owned);
        else text.own.assign(bytes);
        settleDocument(text.own, 0);
        parts.push_back({0, path});
        return true;
    }
    // Only the .kml entries are unpacked (images and models stay packed), each within the limit.
    ZipReadLimits limits;
    limits.maxTotal = maxEntryBytes;
    limits.entryLimit = [maxEntryBytes](std::string_view) { return maxEntryBytes; };
    limits.wanted = [](std::string_view name) { return fileExtLower(std::string(name)) == "kml"; };
    std::vector<ZipEntry> entries;
    std::string zipError, zipNote;
    if (!readZip(bytes, entries, zipError, limits, &zipNote)) {
        error = path + ": " + zipError;
        return false;
    }
    if (!zipNote.empty()) notes.push_back(path + ": " + zipNote);
    std::vector<ZipEntry*> chosen;
    for (ZipEntry& e : entries) {
        if (lowerAscii(e.name) == "doc.kml") chosen.insert(chosen.begin(), &e);
        else chosen.push_back(&e);
    }
    if (chosen.empty()) {
        error = path + ": KMZ sem arquivo .kml";
        return false;
    }
    text.packed = true;
    for (ZipEntry* e : chosen) {
        const size_t from = text.joined.size();
        parts.push_back({from, path + "/" + e->name});
        if (from == 0) text.joined.swap(e->data); // the first entry's bytes become the text
        else text.joined.insert(text.joined.end(), e->data.begin(), e->data.end());
        std::vector<uint8_t>().swap(e->data); // each entry's bytes go as soon as they joined the text
        settleDocument(text.joined, from);
        text.joined.push_back('\n');
    }
    return true;
}

bool parseKmlBytes(const Document& doc, std::string_view bytes, std::string* owned, const std::string& path,
                   KmlImport& out, std::string& error, uint64_t maxEntryBytes) {
    return readWithinMemory(
        error, [&] { return path + ": "; },
        [&] {
            // Taken before the bytes become the text: what the points' records keep of the file.
            PointsFrom from{path, contentDigest(bytes), {}};
            WorkingText text;
            std::vector<TextPart> parts;
            std::vector<std::string> notes;
            if (!loadText(bytes, owned, path, text, parts, notes, error, maxEntryBytes)) return false;
            KmlImport read;
            read.notes = std::move(notes);
            read.from = std::move(from);
            KmlReader reader(doc, text.view(), path, std::move(parts), read);
            if (!reader.run(error)) return false;
            out = std::move(read);
            return true;
        });
}

} // namespace

bool parseKml(const Document& doc, std::string_view bytes, const std::string& path, KmlImport& out, std::string& error,
              uint64_t maxEntryBytes) {
    return parseKmlBytes(doc, bytes, nullptr, path, out, error, maxEntryBytes);
}

bool parseKmlFile(const Document& doc, const std::string& path, KmlImport& out, std::string& error) {
    std::string bytes;
    if (!readWholeFile(path, bytes, error, size_t(kMaxKmlBytes))) return false;
    // A KML's bytes become its text; a KMZ's stay packed beside what is unpacked of them.
    return parseKmlBytes(doc, std::string_view(bytes), &bytes, path, out, error, kMaxKmlBytes);
}

void applyKml(Document& doc, KmlImport&& in) {
    if (in.setsZone) {
        CrsDef crs;
        crs.kind = 0;
        crs.datum = 0;
        crs.zone = in.zone;
        crs.south = in.south;
        crs.setDefaults(6.0 * in.zone - 183, in.south ? -1 : 1);
        crs.zone = in.zone;
        crs.south = in.south;
        setDrawingCrs(doc, crs);
    }
    for (const KmlImport::NewLayer& l : in.layers) doc.ensureLayer(l.name, l.color);
    for (Entity& e : in.entities) doc.addEntity(std::move(e));
    recordPointsFrom(doc, in.from, in.points);
    for (CogoPoint& p : in.points) {
        p.id = doc.nextId++;
        doc.points.push_back(std::move(p));
    }
}

} // namespace kz
