/*
 * Pairs a writer and a reader for each drawing-wide setting. A writer appends its record to the
 * KzdWriter; the reader takes the split fields in st.f, where f[0] is the tag, and stores them
 * straight into st.doc. The field order of the two must stay the same. Apart from optional
 * trailing fields, the readers index st.f without testing its size, so the caller must hand over a
 * record with enough fields.
 */
#include "core/io/native/kzd_settings.h"

#include <algorithm>

#include "core/document/records/norm_text.h"

namespace kz {

void writeSet(const Document& d, KzdWriter& w) {
    w.tag("SET");
    w.text(d.currentLayer);
    w.fx(d.labelHeight, 6);
    w.i(d.utmZone);
    w.flag(d.utmSouth);
    w.end();
}

bool readSet(KzdReadState& st) {
    st.doc.currentLayer = std::string(st.f[1]);
    st.doc.labelHeight = fieldReal(st.f[2]);
    // A shorter record has no zone, and the document then keeps the zone and south flag it already
    // holds.
    if (st.f.size() >= 5) {
        st.doc.utmZone = fieldInt(st.f[3]);
        st.doc.utmSouth = fieldFlag(st.f[4]);
    }
    return true;
}

void writeActivePointStyle(const Document& d, KzdWriter& w) {
    w.tag("PSACTIVE");
    w.text(d.currentPointStyle);
    w.end();
}

bool readActivePointStyle(KzdReadState& st) {
    st.doc.currentPointStyle = std::string(st.f[1]);
    return true;
}

// The profile text cleans its own name of ";" and "|", and its numbers hold neither, so it is
// written as it is and read from the raw line.
void writeNorm(const Document& d, KzdWriter& w) {
    w.tag("NORM");
    w.raw(normToText(d.norm, ';'));
    w.end();
}

bool readNorm(KzdReadState& st) {
    // "NORM|" is five characters long, so the profile starts at offset 5 and a line no longer than
    // that has none.
    if (st.line.size() <= 5) return false;
    NormProfile p;
    // A profile that cannot be parsed leaves the current norm in place, and the record still
    // counts as read.
    if (normFromText(std::string(st.line.substr(5)), p)) st.doc.norm = std::move(p);
    return true;
}

void writeMeta(const Document& d, KzdWriter& w) {
    for (const auto& [key, value] : d.meta) {
        w.tag("META");
        w.raw(escapeMeta(key));
        w.raw(escapeMeta(value));
        w.end();
    }
}

bool readMeta(KzdReadState& st) {
    std::string value(st.f[2]);
    // The value may itself have been split at "|", so the remaining fields are joined again:
    // "META|k|a|b" gives the value "a|b".
    for (size_t i = 3; i < st.f.size(); ++i) {
        value += '|';
        value.append(st.f[i]);
    }
    std::string key = unescapeMeta(st.f[1]);
    // rfind with position 0 tests whether the key starts with the prefix. The line number must be
    // stored here, before the key is moved into the map below.
    if (key.rfind(kNumberedSigmasPrefix, 0) == 0 || key.rfind(kNumberedStationPrefix, 0) == 0)
        st.metaLines[key] = st.lineNo;
    st.doc.meta[std::move(key)] = unescapeMeta(value);
    return true;
}

void writeLegend(const Document& d, KzdWriter& w) {
    w.tag("LEGEND");
    w.flag(d.legend.shown);
    w.i(d.legend.corner);
    w.text(d.legend.title);
    w.i(d.legend.decimals);
    w.flag(d.legend.alsoIn3d);
    w.end();
}

bool readLegend(KzdReadState& st) {
    LegendSettings& l = st.doc.legend;
    l.shown = fieldFlag(st.f[1]);
    l.corner = fieldInt(st.f[2]);
    l.title = std::string(st.f[3]);
    l.decimals = fieldInt(st.f[4]);
    l.alsoIn3d = fieldFlag(st.f[5]);
    return true;
}

void writeLinetypeScale(const Document& d, KzdWriter& w) {
    w.tag("LTSCALE");
    w.g(d.linetypeScale);
    w.end();
}

bool readLinetypeScale(KzdReadState& st) {
    const double v = fieldReal(st.f[1]);
    // Zero, a negative number or unreadable text (read as 0) keeps the scale the document already
    // has.
    if (v > 0) st.doc.linetypeScale = v;
    return true;
}

void writeCurrentDimStyle(const Document& d, KzdWriter& w) {
    w.tag("DIMCUR");
    w.text(d.currentDimStyleName);
    w.end();
}

bool readCurrentDimStyle(KzdReadState& st) {
    st.doc.currentDimStyleName = std::string(st.f[1]);
    return true;
}

void writePointDisplay(const Document& d, KzdWriter& w) {
    w.tag("PDMODE");
    w.i(d.pointDisplay);
    w.g(d.pointSize);
    w.flag(d.pointSizeAbsolute);
    w.i(d.currentLineweight);
    w.end();
}

bool readPointDisplay(KzdReadState& st) {
    st.doc.pointDisplay = std::clamp(fieldInt(st.f[1]), 0, 7);
    const double size = fieldReal(st.f[2]);
    st.doc.pointSize = size > 0 ? size : 1.0;
    st.doc.pointSizeAbsolute = fieldFlag(st.f[3]);
    st.doc.currentLineweight = fieldInt(st.f[4]);
    return true;
}

void writeAnnotationScales(const Document& d, KzdWriter& w) {
    w.tag("ANNO");
    w.i(d.annotationScale);
    // The list is one field with commas inside, so its separator is added by hand: scales 100 and
    // 200 append "|100,200".
    w.buf += '|';
    for (size_t i = 0; i < d.annotationScales.size(); ++i) {
        if (i) w.buf += ',';
        appendInt(w.buf, d.annotationScales[i]);
    }
    w.end();
}

bool readAnnotationScales(KzdReadState& st) {
    st.doc.annotationScale = std::max(1, fieldInt(st.f[1]));
    std::vector<int32_t> list;
    std::string_view rest = st.f[2];
    for (;;) {
        const size_t comma = rest.find(',');
        // Without a comma left, substr takes the whole rest as the last item. An empty or
        // unreadable item reads as 0 and is dropped, so "100,,200" gives 100 and 200.
        const int32_t v = fieldInt(rest.substr(0, comma));
        if (v > 0) list.push_back(v);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // A list with no usable scale does not replace the one in the document.
    if (!list.empty()) st.doc.annotationScales = std::move(list);
    return true;
}

void writeHatchDefaults(const Document& d, KzdWriter& w) {
    const HatchDefaults& h = d.hatchDefaults;
    w.tag("HDEF");
    w.g(h.scale);
    w.g(h.angle);
    w.g(h.spacing);
    w.i(h.transparency);
    w.i(h.color);
    w.flag(h.crossed);
    w.flag(h.detectIslands);
    w.text(h.pattern);
    w.text(h.layer);
    w.end();
}

// Fields are stored in the order writeHatchDefaults emits them. Text that is no number becomes 0
// here; it does not fall back to the earlier default.
bool readHatchDefaults(KzdReadState& st) {
    HatchDefaults& h = st.doc.hatchDefaults;
    const auto& f = st.f;
    h.scale = fieldReal(f[1]);
    h.angle = fieldReal(f[2]);
    h.spacing = fieldReal(f[3]);
    h.transparency = fieldInt(f[4]);
    h.color = fieldInt(f[5]);
    h.crossed = fieldFlag(f[6]);
    h.detectIslands = fieldFlag(f[7]);
    h.pattern = std::string(f[8]);
    h.layer = std::string(f[9]);
    return true;
}

} // namespace kz
