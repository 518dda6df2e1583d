#include "core/survey/commands/survey_points.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/tin/surface.h"
#include "core/host/progress_meter.h"
#include "core/io/files/file_name.h"
#include "core/survey/fieldbook/closing_sight.h"
#include "core/survey/fieldbook/field_book.h"
#include "core/survey/traverse/traverse.h"

namespace kz {

namespace survey {

std::vector<int32_t> addNamedPoints(Document& doc, const std::vector<NamedPoint>& points, PointNumbers& numbers,
                                    const SourceFile* from) {
    // Each point's own number when it keeps it, 0 when it takes a free one.
    std::vector<int32_t> own(points.size(), 0);
    for (size_t i = 0; i < points.size(); ++i) {
        const int32_t wanted = numberOfName(points[i].name, kLargestSurveyName);
        if (wanted <= 0) continue;
        if (numbers.taken(wanted)) {
            numbers.countRenumbered();
            continue;
        }
        numbers.add(wanted);
        own[i] = wanted;
    }
    std::vector<int32_t> given(points.size(), 0);
    std::optional<PointRecords> records;
    if (from) records.emplace(doc, addPointSource(doc, from->path, from->digest));
    for (size_t i = 0; i < points.size(); ++i) {
        const NamedPoint& in = points[i];
        CogoPoint p;
        p.number = own[i] != 0 ? own[i] : numbers.take();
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

namespace {

// Where the book alone puts each of its points when, alone, it is an open traverse: a point
// of a drawing saved before points kept their source standing there (within 2 mm, a drawing
// saved to the millimetre included) is what this book drew before. Empty when the book alone
// closes, is tied, or cannot be adjusted.
std::unordered_map<std::string, Vec2> openBookPlaces(const FieldBook& book, const TraverseOptions& options) {
    std::unordered_map<std::string, Vec2> places;
    const TraverseResult alone = adjustTraverse(book, options);
    if (!alone.ok || alone.kind != 0) return places;
    for (const TraversePoint& s : alone.points) places.try_emplace(s.name, Vec2{s.east, s.north});
    for (const RadiatedPoint& p : alone.radiated) places.try_emplace(p.name, Vec2{p.east, p.north});
    return places;
}

KnownPoint knownPointOf(const CogoPoint& p, const std::string& name) {
    KnownPoint k;
    k.name = name;
    k.east = p.easting;
    k.north = p.northing;
    // A point nobody levelled gives the traverse its position, not a height of 0.
    k.hasHeight = isGivenHeight(p.elevation);
    k.height = k.hasHeight ? p.elevation : 0;
    k.fromDrawing = true;
    return k;
}

// The names of the points left out that would have closed the traverse on itself: the last
// station and the point of the closing sight the book would have had with them ("B, C"), or
// empty when they would not have closed it.
std::string wouldHaveClosed(const FieldBook& book, const std::vector<KnownPoint>& leftOut) {
    if (leftOut.empty() || book.observations.empty()) return {};
    FieldBook with = book;
    with.knownPoints.insert(with.knownPoints.end(), leftOut.begin(), leftOut.end());
    markClosingSight(with);
    const std::string& last = book.observations.back().station;
    const auto isLeftOut = [&leftOut](const std::string& name) {
        for (const KnownPoint& k : leftOut)
            if (k.name == name) return true;
        return false;
    };
    std::string closing;
    for (size_t i = 0; i < with.observations.size(); ++i) {
        const Observation& o = with.observations[i];
        if (o.station != last || o.kind != 'V' || book.observations[i].kind == 'V') continue;
        if (isLeftOut(last)) closing = last + ", ";
        if (isLeftOut(o.target)) closing += o.target;
        break;
    }
    if (closing.size() > 2 && closing.compare(closing.size() - 2, 2, ", ") == 0) closing.resize(closing.size() - 2);
    return closing;
}

// The drawing points the traverse is fixed and checked on, and where each came from: of its
// first station and that station's backsight, its last station and that one's foresight, those
// control (the drawing's point of a name, or null) gives ("R (ponto 1001), B (ponto 26, de
// obra.gsi)"); empty for none.
std::string controlText(const Document& doc, const FieldBook& book,
                        const std::function<const CogoPoint*(const std::string&)>& control) {
    if (book.observations.empty()) return {};
    const std::string& first = book.observations.front().station;
    const std::string& last = book.observations.back().station;
    std::vector<const std::string*> served{&first};
    for (const Observation& o : book.observations)
        if (o.station == first && o.kind == 'R') served.push_back(&o.target);
    served.push_back(&last);
    for (const Observation& o : book.observations)
        if (o.station == last && o.kind == 'V') served.push_back(&o.target);
    std::string text;
    std::unordered_set<std::string_view> said;
    for (const std::string* name : served) {
        const CogoPoint* point = control(*name);
        if (!point || !said.insert(*name).second) continue;
        const CogoPoint& p = *point;
        const PointSource* source = sourceOf(doc, p);
        text += (text.empty() ? "" : ", ") + *name + " (ponto " + std::to_string(p.number) +
            (source                         ? ", de " + fileNameOf(source->file)
             : p.source == kSourceUnknown ? ", origem não registrada"
                                            : std::string()) +
            ")";
    }
    return text;
}

} // namespace

std::vector<std::string> Editor::addDrawingPointsToFieldBook(FieldBook& book, const std::string& path,
                                                            const std::string& digest,
                                                            std::vector<LineKind>* kinds) const {
    std::unordered_set<std::string> given;
    for (const KnownPoint& k : book.knownPoints) given.insert(k.name);
    // The points this book drew, known by their records, are never its control.
    const survey::FileSources ofBook(doc, {path, digest});
    std::vector<bool> drawnByBook(doc.points.size(), false);
    std::vector<KnownPoint> ownPoints;
    size_t changedSince = 0; // of those, drawn from the same path when it held other bytes
    bool olderPoints = false;
    for (size_t i = 0; i < doc.points.size(); ++i) {
        const CogoPoint& p = doc.points[i];
        olderPoints = olderPoints || p.source == kSourceUnknown;
        if (!ofBook.drew(p)) continue;
        drawnByBook[i] = true;
        const std::string& drawnFrom = sourceOf(doc, p)->digest;
        if (!digest.empty() && !drawnFrom.empty() && drawnFrom != digest) ++changedSince;
        std::string name = recordName(doc, p);
        if (!name.empty() && !given.count(name)) ownPoints.push_back(knownPointOf(p, name));
    }
    // A drawing saved before points kept their source does not say which points the book drew:
    // there a point standing where the book alone puts it is taken for its drawing, as before.
    const std::unordered_map<std::string, Vec2> placed =
        olderPoints ? openBookPlaces(book, traverseParams(0)) : std::unordered_map<std::string, Vec2>{};
    std::vector<KnownPoint> standingThere;
    const survey::DrawingNames drawing(doc, survey::DescriptionName::FirstWord, &drawnByBook);
    book.knownPoints.reserve(book.knownPoints.size() + drawing.names().size());
    for (const std::string* named : drawing.names()) {
        const std::string& name = *named;
        if (given.count(name)) continue;
        const CogoPoint& p = *drawing.first(name);
        const auto at = p.source == kSourceUnknown ? placed.find(name) : placed.end();
        const bool drawnThere =
            at != placed.end() && std::hypot(at->second.x - p.easting, at->second.y - p.northing) <= 0.002;
        (drawnThere ? standingThere : book.knownPoints).push_back(knownPointOf(p, name));
    }
    // A sight of control the drawing holds closes the traverse as one the book gives would.
    markClosingSight(book);
    std::vector<std::string> said;
    // The drawing's control is the first point of each name the book lacks, unless it stands
    // where the book alone puts it in a drawing saved before points kept their source.
    const auto control = [&](const std::string& name) -> const CogoPoint* {
        if (given.count(name)) return nullptr;
        for (const KnownPoint& k : standingThere)
            if (k.name == name) return nullptr;
        return drawing.first(name);
    };
    if (kinds) kinds->clear();
    const auto say = [&](std::string line, LineKind kind) {
        said.push_back(std::move(line));
        if (kinds) kinds->push_back(kind);
    };
    if (const std::string taken = controlText(doc, book, control); !taken.empty())
        say("Controle tomado do desenho (partida, ré, chegada e vante de fechamento): " + taken + ".", LineKind::Plain);
    // Say so only where the points left out would have closed the traverse on itself.
    if (const std::string closing = wouldHaveClosed(book, ownPoints); !closing.empty())
        say("Aviso: pontos que esta caderneta desenhou (registrados no desenho), não usados como controle: " + closing +
                ".",
            LineKind::Warning);
    if (const std::string closing = wouldHaveClosed(book, standingThere); !closing.empty())
        say("Aviso: pontos do desenho onde esta caderneta os põe sem fechamento (desenhados por ela antes), "
            "não usados como controle: " +
                closing + ".",
            LineKind::Warning);
    if (changedSince > 0)
        say("Aviso: " + std::to_string(changedSince) +
                " ponto(s) do desenho foram desenhados por este arquivo quando ele tinha outro conteúdo; "
                "continuam sendo dele (não são controle nem são desenhados de novo).",
            LineKind::Warning);
    return said;
}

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
    std::optional<survey::PointNumbers> own;
    if (!numbers) numbers = &own.emplace(doc);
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

bool Editor::buildPointSurface(const std::string& name, std::vector<Vec3> points, Surface& out) {
    Surface s;
    s.name = name;
    for (int n = 2; doc.findSurfaceByName(s.name); ++n) s.name = name + " (" + std::to_string(n) + ")";
    s.vertices = std::move(points);
    doc.applySurfaceStyle(s);
    ProgressMeter progress(host, kSurfaceProgressText);
    if (!s.build({}, 0, [&](double done) { return progress.updateAndPoll(done); })) {
        print(kSurfaceCancelledText);
        return false;
    }
    out = std::move(s);
    return true;
}

void Editor::addPointSurface(Surface surface) {
    doc.surfaces.push_back(std::move(surface));
    doc.assignIds();
}

} // namespace kz
