#include "core/document/model/dim_geom.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/document/model/dim_style.h"
#include "core/document/model/entity.h"
#include "core/document/model/entity_segments.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

void DimGeom::toSegments(std::vector<Segment>& out) const {
    out.insert(out.end(), segments.begin(), segments.end());
    for (const DimArc& a : arcs) {
        int n = std::max(6, int(std::fabs(a.sweep) / kTwoPi * 72));
        Vec2 prev = polarPoint(a.centre, a.start, a.radius);
        for (int i = 1; i <= n; ++i) {
            Vec2 next = polarPoint(a.centre, a.start + a.sweep * double(i) / double(n), a.radius);
            out.push_back({prev, next});
            prev = next;
        }
    }
    for (const auto& poly : polygons)
        for (size_t i = 0; i < poly.size(); ++i) out.push_back({poly[i], poly[(i + 1) % poly.size()]});
}

double textWidth(std::string_view text, double height) {
    size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return 0.62 * height * double(chars);
}

namespace {

std::string fixedText(double v, int decimals) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return "0";
    std::string s(buf, r.ptr);
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1); // no "-0.00"
    return s;
}

std::string dmsText(double degrees, int secDecimals) {
    bool neg = degrees < 0;
    double scale = std::pow(10.0, secDecimals);
    // Whole units of the last printed seconds digit, so that 59.95" carries into the minute.
    double units = std::round(std::fabs(degrees) * 3600.0 * scale);
    double perMinute = 60.0 * scale, perDegree = 3600.0 * scale;
    double d = std::floor(units / perDegree);
    double rest = units - d * perDegree;
    double m = std::floor(rest / perMinute);
    double s = (rest - m * perMinute) / scale;
    std::string out = neg && units > 0 ? "-" : "";
    out += fixedText(d, 0);
    out += 'd';
    if (m < 10) out += '0';
    out += fixedText(m, 0);
    out += '\'';
    if (s < 10) out += '0';
    out += fixedText(s, secDecimals);
    out += '"';
    return out;
}

double readableAngle(double t) {
    t = normAngle(t);
    if (t > kTwoPi / 4 + 1e-9 && t <= 3 * kTwoPi / 4 + 1e-9) t -= kTwoPi / 2;
    return normAngle(t);
}

struct Builder {
    const Entity& e;
    const DimStyle& st;
    DimGeom& g;

    Vec2 v(size_t i) const { return e.vertices[i].xy(); }

    void arrow(Vec2 tip, Vec2 outward) {
        double s = st.arrowSize;
        Vec2 back = -outward, side{-outward.y, outward.x};
        switch (st.arrowKind) {
        case 4: break;
        case 1: { // oblique tick through the tip
            Vec2 t = unitVector(back.x + side.x, back.y + side.y) * (0.5 * s);
            g.segments.push_back({tip - t, tip + t});
            break;
        }
        case 2:
        case 6: {
            double r = 0.25 * s;
            g.polygons.push_back({tip + Vec2{r, 0}, tip + Vec2{0, r}, tip + Vec2{-r, 0}, tip + Vec2{0, -r}});
            break;
        }
        default: g.polygons.push_back({tip, tip + back * s + side * (s / 6), tip + back * s - side * (s / 6)}); break;
        }
    }

    std::string label(double value, bool angle) const {
        std::string m = dimValueText(value, st, angle);
        if (e.text.empty()) return m;
        std::string t = e.text;
        size_t at = t.find("<>");
        if (at != std::string::npos) t.replace(at, 2, m);
        return t;
    }

    // Text centred beside `mid`, running along `dir`, on the side given by the style.
    void text(Vec2 mid, double dirAngle, const std::string& s) {
        double t = st.textHorizontal ? 0.0 : readableAngle(dirAngle);
        Vec2 up{-std::sin(t), std::cos(t)};
        double off = st.textGap + st.textHeight / 2;
        if (st.textPosition == 1) off = 0;
        else if (st.textPosition == 2) off = -off;
        g.texts.push_back({mid + up * off, t, st.textHeight, s, st.textColor == 256 ? 0 : st.textColor});
    }

    void extension(Vec2 from, Vec2 to, bool hidden) {
        if (hidden) return;
        Vec2 d = to - from;
        Vec2 u = unitVector(d.x, d.y);
        Vec2 a = st.fixedExtensionLength > 0 ? to - u * st.fixedExtensionLength : from + u * st.extensionOffset;
        g.segments.push_back({a, to + u * st.extensionBeyond});
    }

    void linear() {
        Vec2 p1 = v(0), p2 = v(1), p3 = v(2);
        Vec2 u = e.style == 0 ? Vec2{std::cos(e.rotation), std::sin(e.rotation)} : unitVector(p2.x - p1.x, p2.y - p1.y);
        Vec2 n{-u.y, u.x};
        Vec2 d1 = p1 + n * dot(p3 - p1, n), d2 = p2 + n * dot(p3 - p2, n);
        extension(p1, d1, st.hideExtension1);
        extension(p2, d2, st.hideExtension2);
        Vec2 w = unitVector(d2.x - d1.x, d2.y - d1.y);
        g.segments.push_back({d1 - w * st.dimLineExtension, d2 + w * st.dimLineExtension});
        arrow(d1, -w);
        arrow(d2, w);
        text((d1 + d2) * 0.5, std::atan2(u.y, u.x), label(std::fabs(dot(p2 - p1, u)), false));
    }

    void angular() {
        Vec2 c = v(0), a = v(1), b = v(2), q = v(3);
        double r = distance(q, c);
        if (r < 1e-9) return;
        double alpha = std::atan2(a.y - c.y, a.x - c.x), beta = std::atan2(b.y - c.y, b.x - c.x);
        double sweep = normAngle(beta - alpha);
        double start = alpha;
        if (normAngle(std::atan2(q.y - c.y, q.x - c.x) - alpha) > sweep) { // the other side of the legs
            start = beta;
            sweep = kTwoPi - sweep;
        }
        g.arcs.push_back({c, r, start, sweep});
        Vec2 s0 = polarPoint(c, start, r), s1 = polarPoint(c, start + sweep, r);
        Vec2 leg0 = start == alpha ? a : b, leg1 = start == alpha ? b : a;
        if (distance(leg0, c) < r) extension(leg0, s0, st.hideExtension1);
        if (distance(leg1, c) < r) extension(leg1, s1, st.hideExtension2);
        arrow(s0, {std::sin(start), -std::cos(start)});
        arrow(s1, {-std::sin(start + sweep), std::cos(start + sweep)});
        double mid = start + sweep / 2;
        text(polarPoint(c, mid, r), mid + kTwoPi / 4, label(sweep * 360.0 / kTwoPi, true));
    }

    void radial(bool diameter) {
        Vec2 c = v(0), q = v(1);
        double R = e.radius;
        Vec2 u = unitVector(q.x - c.x, q.y - c.y);
        Vec2 rim = c + u * R;
        Vec2 far = distance(q, c) > R ? q : rim;
        Vec2 start = diameter ? c - u * R : c;
        g.segments.push_back({start, far});
        arrow(rim, u);
        if (diameter) arrow(c - u * R, -u);
        std::string prefix = diameter ? "\xC3\x98" : "R";
        text(far, std::atan2(u.y, u.x), prefix + label(diameter ? 2 * R : R, false));
    }

    void arcLength() {
        Vec2 c = v(0), q = v(1);
        double r = distance(q, c);
        double sweep = arcSweep(e);
        g.arcs.push_back({c, r, e.angle1, sweep});
        extension(polarPoint(c, e.angle1, e.radius), polarPoint(c, e.angle1, r), st.hideExtension1);
        extension(polarPoint(c, e.angle1 + sweep, e.radius), polarPoint(c, e.angle1 + sweep, r), st.hideExtension2);
        double mid = e.angle1 + sweep / 2;
        text(polarPoint(c, mid, r), mid + kTwoPi / 4, label(e.radius * sweep, false));
    }

    void ordinate() {
        Vec2 p = v(0), q = v(1);
        g.segments.push_back({p, q});
        Vec2 d = q - p;
        bool horizontal = std::fabs(d.x) >= std::fabs(d.y);
        std::string s = horizontal ? "N=" : "E=";
        s += label(horizontal ? p.y : p.x, false);
        double w = textWidth(s, st.textHeight);
        Vec2 u = horizontal ? Vec2{d.x < 0 ? -1.0 : 1.0, 0} : Vec2{0, d.y < 0 ? -1.0 : 1.0};
        DimText t{q + u * (st.textGap + w / 2), horizontal ? 0.0 : kTwoPi / 4, st.textHeight, s,
                  st.textColor == 256 ? 0 : st.textColor};
        g.texts.push_back(t);
    }
};

} // namespace

std::string dimValueText(double value, const DimStyle& st, bool angle) {
    double v = value * (angle ? 1.0 : st.measureFactor);
    if (st.roundingStep > 0) v = std::round(v / st.roundingStep) * st.roundingStep;
    std::string s;
    if (angle && st.angleFormat == 1) {
        s = dmsText(v, std::clamp(st.angleDecimals, 0, 4));
    } else {
        int dec = angle ? std::clamp(st.angleDecimals, 0, 4) : std::clamp(st.decimals, 0, 8);
        s = fixedText(v, dec);
        if (st.suppressTrailingZeros && s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        if (st.decimalComma) std::replace(s.begin(), s.end(), '.', ',');
        if (angle) s += "\xC2\xB0";
    }
    return st.prefix + s + st.suffix;
}

void buildDimGeom(DimGeom& out, const Entity& e, const DimStyle& st) {
    Builder b{e, st, out};
    size_t n = e.vertices.size();
    switch (e.style) {
    case 0:
    case 1:
        if (n >= 3) b.linear();
        break;
    case 2:
        if (n >= 4) b.angular();
        break;
    case 3:
    case 4:
        if (n >= 2 && e.radius > 0) b.radial(e.style == 4);
        break;
    case 5:
        if (n >= 2 && e.radius > 0) b.arcLength();
        break;
    case 6:
        if (n >= 2) b.ordinate();
        break;
    default: break;
    }
}

} // namespace kz
