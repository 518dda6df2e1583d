/*
 * Turns a text entity's justification, height and rotation into drawn positions. Offsets are
 * worked out in the text's own axes and then rotated about the first vertex, or the origin when
 * there is none. Extents of several lines come from splitting the text into one-line entities and
 * joining the boxes of their outlines.
 */
#include "core/document/model/text_place.h"
#include "core/document/model/entity.h"
#include "core/document/text/text_metrics.h"

#include <cmath>
#include <string_view>

namespace kz {

Vec2 textBaseline(const Entity& e, double width) {
    Vec2 p = e.vertices.empty() ? Vec2{} : e.vertices[0].xy();
    // Style 21, for example, gives h = 1 (centre) and v = 2 (middle).
    int h = e.style % 10, v = e.style / 10;
    double dx = 0, dy = 0;
    if (h == 1 || h == 4) dx = -width / 2;
    else if (h == 2) dx = -width;
    // The order of the tests matters: bottom is tested before h == 4, which in turn wins over top.
    if (v == 1) dy = 0.25 * e.height;
    else if (h == 4 || v == 2) dy = -0.5 * e.height;
    else if (v == 3) dy = -e.height;
    double c = std::cos(e.rotation), s = std::sin(e.rotation);
    return {p.x + dx * c - dy * s, p.y + dx * s + dy * c};
}

std::vector<Entity> splitTextLines(const Entity& e) {
    std::vector<std::string_view> lines;
    std::string_view all = e.text;
    size_t start = 0;
    for (;;) {
        size_t nl = all.find('\n', start);
        std::string_view line = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Drops the carriage return of a "\r\n" ending, so that a blank line counts as empty
        // below.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    int h = e.style % 10, v = e.style / 10;
    double n = double(lines.size());
    double pitch = 1.5 * e.height;
    // With three lines of height 2 the pitch is 3 and first is -6, so the lines sit at k = -6, -3
    // and 0, the last on the alignment point. Middle gives -3, 0, 3 and top 0, 3, 6.
    double first = -(n - 1) * pitch;
    if (h == 4 || v == 2) first /= 2;
    if (v == 3) first = 0;

    Vec3 p = e.vertices.empty() ? Vec3{} : e.vertices[0];
    double sr = std::sin(e.rotation), cr = std::cos(e.rotation);
    std::vector<Entity> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Skipped only after i has counted it, which keeps the gap.
        if (lines[i].empty()) continue;
        // Line i sits k below the alignment point, across the text direction.
        double k = double(i) * pitch + first;
        Entity line = e;
        line.text = std::string(lines[i]);
        line.vertices.assign(1, Vec3{p.x + k * sr, p.y - k * cr, p.z});
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<Vec2> textOutline(const Entity& e) {
    // The width the text is drawn with (text_metrics.h), so that what keeps off it, picks it and
    // frames the drawing's extents takes the room it really takes.
    const double w = e.text.empty() ? textWidth("x", e.height) : textWidth(e.text, e.height);
    const Vec2 s = textBaseline(e, w);
    const Vec2 along = Vec2{std::cos(e.rotation), std::sin(e.rotation)} * w;
    const Vec2 up = Vec2{-std::sin(e.rotation), std::cos(e.rotation)} * e.height;
    return {s, s + along, s + along + up, s + up};
}

namespace {

Box singleLineBox(const Entity& e) {
    Box b;
    for (Vec2 corner : textOutline(e)) b.add(corner);
    return b;
}

} // namespace

Box textExtents(const Entity& e) {
    if (e.text.find('\n') == std::string::npos) return singleLineBox(e);
    Box b;
    for (const Entity& line : splitTextLines(e)) b.add(singleLineBox(line));
    if (!b.valid() && !e.vertices.empty()) b.add(e.vertices[0].xy());
    return b;
}

} // namespace kz
