#pragma once
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/xml_text.h"
#include "core/geometry/base/vec.h"

// The line writer the LandXML export parts share: numbers with four decimals, points northing
// first, texts escaped for attributes.
namespace kz::landxml {

struct Writer {
    std::string out;

    Writer& raw(std::string_view s) {
        out.append(s);
        return *this;
    }
    Writer& num(double v) {
        appendFixed(out, v, 4);
        return *this;
    }
    Writer& integer(int64_t v) {
        char buf[24];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        return *this;
    }
    // "%.4f %.4f" of (y, x).
    Writer& ne(Vec2 p) { return num(p.y).raw(" ").num(p.x); }
    // "%.6f %.6f" of (y, x): the points of alignment elements, from which a reader rebuilds each
    // PI by meeting tangents many times longer than the spiral or chord they are read from, so
    // that four decimals would move a PI by up to a millimetre.
    Writer& neFine(Vec2 p) {
        appendFixed(out, p.y, 6);
        out += ' ';
        appendFixed(out, p.x, 6);
        return *this;
    }
    // "%.4f %.4f %.4f" of (y, x, z).
    Writer& nez(Vec3 p) { return num(p.y).raw(" ").num(p.x).raw(" ").num(p.z); }
    Writer& text(std::string_view s) { return raw(xmlEscapeText(s, true)); }
};

// The parts written only for the whole drawing.
void writeAlignments(Writer& w, const Document& doc);
void writePlanFeaturesAndParcels(Writer& w, const Document& doc);

} // namespace kz::landxml
