/*
 * Adds surveyed points, polylines, texts and point surfaces to the drawing, and finds traverse
 * results whose coordinates cannot be drawn. Single points and whole lists take the same path:
 * addSurveyPoint hands a list of one to addNamedPoints, and the PointNumbers object carries the
 * numbering from call to call. A surface takes two calls: buildPointSurface triangulates into the
 * caller's object, and addPointSurface then stores it in the document.
 */
#include "core/survey/commands/survey_points.h"

#include <optional>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/tin/surface.h"
#include "core/host/allocation_guard.h"
#include "core/host/progress_meter.h"
#include "core/io/files/file_name.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/fieldbook/closing_sight.h"
#include "core/survey/fieldbook/field_book.h"
#include "core/survey/traverse/traverse.h"

namespace kz {

namespace survey {

std::vector<int32_t> addNamedPoints(Document& doc, const std::vector<NamedPoint>& points, PointNumbers& numbers,
                                    const SourceFile* from) {
    // Each point's own number when it keeps it, 0 when it takes a free one.
    std::vector<int32_t> own(points.size(), 0);
    // All names claim their numbers before any free one is taken; in a single pass, a point named
    // "A" could take the number that a later point named "7" spells.
    for (size_t i = 0; i < points.size(); ++i) own[i] = numbers.keepName(points[i].name);
    std::vector<int32_t> given(points.size(), 0);
    std::optional<PointRecords> records;
    if (from) records.emplace(doc, addPointSource(doc, from->path, from->digest, from->observed, from->sights));
    for (size_t i = 0; i < points.size(); ++i) {
        const NamedPoint& in = points[i];
        CogoPoint p;
        p.number = own[i] != 0 ? own[i] : numbers.take();
        // Skips instead of stopping, because later points that kept their own number can still be
        // added. The skipped one leaves its 0 in the result, which stays aligned with the input.
        if (p.number == 0) continue;
        if (records) records->mark(p, in.name);
        p.easting = in.easting;
        p.northing = in.northing;
        p.elevation = in.elevation;
        p.description = own[i] != 0 ? in.description : describedWithName(in.name, in.description);
        p.id = doc.nextId++;
        given[i] = p.number;
        doc.points.push_back(std::move(p));
    }
    return given;
}

} // namespace survey

namespace survey {

std::string firstPointOutOfRange(const TraverseResult& result) {
    const auto drawable = [](double e, double n, double h) {
        return inCoordinateRange(e) && inCoordinateRange(n) && inCoordinateRange(h);
    };
    for (const TraversePoint& p : result.points)
        if (!drawable(p.east, p.north, p.height)) return p.name;
    for (const RadiatedPoint& p : result.radiated)
        if (!drawable(p.east, p.north, p.height)) return p.name;
    return {};
}

} // namespace survey

int32_t Editor::addSurveyPoint(const std::string& name, double easting, double northing, double elevation,
                               const std::string& description, survey::PointNumbers* numbers,
                               const survey::SourceFile* from) {
    // Without the caller's numbering, one is read from the drawing's points for this call alone. A
    // caller adding many points should pass its own, which avoids reading them all again each
    // time.
    std::optional<survey::PointNumbers> own;
    if (!numbers) numbers = &own.emplace(doc);
    // One point in gives one number out, so front() always has an element; it is 0 when no number
    // was free.
    return survey::addNamedPoints(doc, {{name, easting, northing, elevation, description}}, *numbers, from).front();
}

void Editor::addPolyline(const std::string& layer, const std::vector<Vec2>& vertices, bool closed, int32_t color) {
    Entity e = makeEntity(EntPolyline, layer);
    e.color = color;
    e.closed = closed;
    e.vertices.reserve(vertices.size());
    for (Vec2 v : vertices) e.vertices.push_back({v.x, v.y, 0});
    doc.addEntity(std::move(e));
}

void Editor::addText(const std::string& layer, Vec2 at, const std::string& text, double height, int32_t justification) {
    Entity e = makeEntity(EntText, layer);
    e.vertices = {{at.x, at.y, 0}};
    e.text = text;
    e.height = height;
    e.rotation = 0;
    e.color = 256;
    e.style = justification;
    doc.addEntity(std::move(e));
}

bool Editor::buildPointSurface(const std::string& path, std::vector<Vec3> points, Surface& out) {
    const std::string name = fileStem(path);
    Surface s;
    s.name = name;
    // Numbers the name until no surface holds it: "cloud", then "cloud (2)", "cloud (3)".
    for (int n = 2; doc.findSurfaceByName(s.name); ++n) s.name = name + " (" + std::to_string(n) + ")";
    s.vertices = std::move(points);
    doc.applySurfaceStyle(s);
    ProgressMeter progress(host, kSurfaceProgressText);
    // The surface is as large as what the file gave (3,000,000 points of a cloud): memory running
    // out while it is triangulated is said, the drawing untouched.
    bool built = false;
    std::string memory;
    if (!withinMemory(
            memory, [&] { return path + ": "; },
            "memória insuficiente para triangular os pontos lidos: o desenho ficou como estava",
            [&] {
                // The outcome goes into built while the lambda returns true, so that running out
                // of memory and a cancelled triangulation reach separate messages below.
                built = s.build({}, 0, [&](double done) { return progress.updateAndPoll(done); });
                return true;
            })) {
        warn("Erro: " + memory);
        return false;
    }
    if (!built) {
        print(kSurfaceCancelledText);
        return false;
    }
    // The caller's surface is assigned only here; on either failure it is left as it was.
    out = std::move(s);
    return true;
}

void Editor::addPointSurface(Surface surface) {
    doc.surfaces.push_back(std::move(surface));
    doc.assignIds();
}

} // namespace kz
