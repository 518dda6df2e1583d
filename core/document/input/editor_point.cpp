/*
 * Turns typed text into a point, trying polar, then coordinate pair, then a bare distance toward
 * the cursor. The first form whose mark is found decides: if its numbers do not parse, the call
 * fails without trying the next.
 */
#include "core/document/editor/editor.h"

#include <cmath>
#include <optional>

#include "core/commands/api/command.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

bool Editor::parsePoint(const std::string& text, Vec2& out, const Command* command) const {
    std::string t = trim(text);
    if (t.empty()) return false;
    // Every point handed out is finite, also one reached from a far base point.
    auto give = [&out](Vec2 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        // The only write to out, so a failed parse leaves the caller's value as it was.
        out = p;
        return true;
    };
    bool hasBase = command && command->hasBase;
    bool relative = t[0] == '@';
    Vec2 origin;
    if (relative) {
        t.erase(0, 1);
        // Without a command base, '@' counts from the cursor, and '@' alone gives that origin
        // itself.
        origin = hasBase ? command->base : cursorPoint;
        if (t.empty()) return give(origin);
    }

    size_t lt = t.find('<');
    if (lt != std::string::npos) {
        bool azimuth = lt + 1 < t.size() && t[lt + 1] == '<';
        double d = 0, angle = 0;
        if (!parseNum(t.substr(0, lt), d) || !parseTypedAngle(t.substr(lt + (azimuth ? 2 : 1)), angle)) return false;
        // Azimuths run clockwise from north, angles counter-clockwise from east.
        double theta = azimuth ? kPi / 2 - angle : angle;
        return give(Vec2{std::cos(theta) * d, std::sin(theta) * d} + origin);
    }

    // A semicolon anywhere wins, so "1,5;2,5" splits into "1,5" and "2,5", not at the first comma.
    char sep = t.find(';') != std::string::npos ? ';' : ',';
    size_t i = t.find(sep);
    if (i != std::string::npos) {
        std::string rest = t.substr(i + 1);
        size_t next = rest.find(sep);
        if (next != std::string::npos) rest.erase(next); // a third value (an elevation) is ignored
        double x = 0, y = 0;
        if (!parseNum(t.substr(0, i), x) || !parseNum(rest, y)) return false;
        return give(Vec2{x, y} + origin);
    }

    // A distance typed toward the cursor.
    double d = 0;
    if (!parseNum(t, d)) return false;
    auto along = [&](Vec2 from) {
        Vec2 v = cursorPoint - from;
        // With the cursor on the start point there is no direction, so the command's base below is
        // tried instead.
        return length(v) > 1e-12 ? std::optional<Vec2>(from + unitVector(v.x, v.y) * d) : std::nullopt;
    };
    if (snapEngine.kind == 512) {
        if (auto p = along(snapEngine.reference)) return give(*p);
    } else if (snapEngine.trackingKind == 1 && snapEngine.kind == 0) {
        if (auto p = along(snapEngine.trackingBase)) return give(*p);
    }
    if (!hasBase) return false;
    Vec2 b = command->base;
    Vec2 v = cursorPoint - b;
    // Here a cursor on the base falls back to +x rather than failing.
    Vec2 dir = length(v) < 1e-12 ? Vec2{1, 0} : unitVector(v.x, v.y);
    return give(b + dir * d);
}

} // namespace kz
