/*
 * Turns a dimension entity into the text it shows. The entity's vertices, radius and rotation give
 * a raw value by kind; lengths are then scaled and rounded, while angles leave early in radians.
 * dimText picks the angle or the number formatter for that value, adds marker, prefix and suffix,
 * and puts the result into the user's text. Numbers keep "." until the last formatting step,
 * because the earlier steps search for it.
 */
#include "core/document/model/dim_text.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/dim_style.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/document/model/entity_segments.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// A missing vertex reads as the origin, so an entity with too few points gives a value instead of
// an out-of-range read.
Vec2 vertexOr0(const Entity& e, size_t i) { return i < e.vertices.size() ? e.vertices[i].xy() : Vec2{}; }

// (a - b) brought into [0, 2 pi).
double turn(double a, double b) { return normAngle(a - b); }

// Kind 5: the measured arc's sweep; an empty one is the full circle.
double arcLengthSweep(const Entity& e) { return arcSweep(e); }

// Ordinates show the northing when the leader runs horizontally, ties included.
bool showsNorthing(const Entity& e) {
    const Vec2 d = vertexOr0(e, 1) - vertexOr0(e, 0);
    return std::fabs(d.y) <= std::fabs(d.x);
}

void commaFor(std::string& s, const DimStyle& style) {
    if (style.decimalComma) std::replace(s.begin(), s.end(), '.', ',');
}

} // namespace

DimAngleSpan Entity::angularSpan() const {
    if (vertices.size() < 4) return {};
    // Both arms and the picked point are taken relative to the vertex, so only their directions
    // count.
    const Vec2 v = vertexOr0(*this, 0), a = vertexOr0(*this, 1) - v, b = vertexOr0(*this, 2) - v,
               t = vertexOr0(*this, 3) - v;
    const double c = std::atan2(a.y, a.x), d = std::atan2(b.y, b.x), dir = std::atan2(t.y, t.x);
    const double e = turn(dir, c), r = turn(d, c);
    // The picked point chooses the side: with arms at 0 and 90 degrees, a point at 45 gives start
    // 0, sweep 90, and one at 180 gives start 90, sweep 270. A second arm less than 1e-12 past the
    // first keeps that tiny sweep instead of becoming almost a full turn.
    if (r < 1e-12 || e <= r + 1e-9) return {c, r};
    return {d, turn(c, d)};
}

// The parameter is not named `style`: that member is the dimension's kind.
double Entity::dimValue(const DimStyle& st) const {
    const Vec2 p0 = vertexOr0(*this, 0), p1 = vertexOr0(*this, 1);
    const double scale = st.measureFactor;
    double v = 0;
    switch (style) {
    // Only the part along `rotation` counts: from (0,0) to (3,4) at rotation 0 this gives 3, where
    // kind 1 gives 5.
    case 0: v = std::fabs(dot(p1 - p0, Vec2{std::cos(rotation), std::sin(rotation)})) * scale; break;
    case 1: v = distance(p0, p1) * scale; break;
    case 2: return vertices.size() < 4 ? 0.0 : angularSpan().sweep;
    case 3: v = radius * scale; break;
    case 4: v = 2 * radius * scale; break;
    case 5: v = scale * arcLengthSweep(*this) * radius; break;
    // A coordinate, not a length, so measureFactor is left out; roundingStep still applies.
    case 6: v = showsNorthing(*this) ? p0.y : p0.x; break;
    default: return 0;
    }
    // With step 0.05, 1.23 becomes 25 steps, 1.25.
    if (st.roundingStep > 0) v = std::round(v / st.roundingStep) * st.roundingStep;
    return v;
}

std::string formatDimNumber(double value, int decimals, const DimStyle& style) {
    std::string s = formatFixed(value, std::clamp(decimals, 0, 8));
    // "-0.00" loses its sign, but "-0.04" has a nonzero digit and keeps it.
    if ((s == "-0" || s.rfind("-0.", 0) == 0) && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    // Without a point the zeros are significant: "100" stays, while "12.50" becomes "12.5" and
    // "3.00" becomes "3".
    if (style.suppressTrailingZeros && s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    commaFor(s, style);
    return s;
}

std::string dimAngleText(double radians, const DimStyle& style) {
    if (style.angleFormat != 1)
        return formatDimNumber(std::fabs(radians) * 180.0 / kPi, std::max(style.angleDecimals, 0), style) + "\xC2\xB0";
    // Rounded once to whole units of the last seconds digit, so that no 60 can appear.
    std::string s = dmsText(std::fabs(radians), std::clamp(style.angleDecimals, 0, 3));
    commaFor(s, style);
    return s;
}

std::string dimText(const Entity& e, const DimStyle& style) {
    const int32_t kind = e.style;
    const double v = e.dimValue(style);
    std::string value;
    if (kind == 2) {
        value = dimAngleText(v, style);
    } else {
        const char* marker = kind == 3 ? "R" : kind == 4 ? "\xC3\x98" : kind == 5 ? "L=" : "";
        // The same test chose the coordinate in dimValue, so letter and number agree.
        if (kind == 6) marker = showsNorthing(e) ? "N=" : "E=";
        value = style.prefix + marker + formatDimNumber(v, style.decimals, style) + style.suffix;
    }
    if (e.text.empty()) return value;
    std::string shown = e.text;
    const size_t at = shown.find("<>");
    if (at != std::string::npos) shown.replace(at, 2, value);
    return shown;
}

std::string dimKindName(int32_t kind) {
    static constexpr const char* kNames[] = {"Cota linear",      "Cota alinhada", "Cota angular", "Cota de raio",
                                             "Cota de diametro", "Cota de arco",  "Cota ordenada"};
    return kind >= 0 && kind < 7 ? kNames[kind] : "Cota";
}

const std::vector<std::string>& arrowheadNames() {
    // The position is the arrowKind value, so reordering would rename existing styles' arrowheads.
    static const std::vector<std::string> names = {"Seta cheia", "Traco obliquo",        "Ponto",       "Seta aberta",
                                                   "Nenhuma",    "Seta aberta 90 graus", "Ponto vazado"};
    return names;
}

} // namespace kz
