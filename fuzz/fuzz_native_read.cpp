// Fuzz target of the native drawing reader: any bytes either fail with a message or give a
// drawing whose surfaces index only their own points, whose dimensions, whatever their points and
// styles, have finite geometry (or none) and a text of bounded length, and whose members design the
// same after saving and reading again, and whose points name only files the drawing holds, each
// point's file and name the same after saving and reading again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/dim_explode.h"
#include "core/document/model/dim_geom.h"
#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
#include "core/io/native/kzd_file.h"
#include "core/struct/struct_design.h"

namespace {

bool finite(kz::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void checkDimension(const kz::Document& doc, const kz::Entity& e) {
    const kz::DimStyle& style = doc.dimStyleOf(e);
    kz::DimGeom g;
    kz::buildDimGeom(g, e, style);
    std::vector<kz::Segment> segments;
    g.toSegments(segments);
    for (const kz::Segment& s : segments)
        if (!finite(s.a) || !finite(s.b)) std::abort();
    const size_t longest = e.text.size() + style.prefix.size() + style.suffix.size() + 80;
    for (const kz::DimText& t : g.texts)
        if (!finite(t.position) || t.text.size() > longest) std::abort();
    // One plain entity per piece.
    if (kz::explodeDim(e, style).size() != g.segments.size() + g.arcs.size() + g.polygons.size() + g.texts.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kz::Document doc;
    std::string error;
    std::vector<std::string> warnings;
    kz::KzdReadOptions options;
    options.source = "fuzz.kzd";
    options.warnings = &warnings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!kz::readKZD(doc, text, error, options)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const kz::Surface& s : doc.surfaces) {
        if (s.triangles.size() % 3 != 0) std::abort();
        for (int32_t t : s.triangles)
            if (t < 0 || size_t(t) >= s.vertices.size()) std::abort();
    }
    for (const kz::Entity& e : doc.entities)
        if (e.type == kz::EntDimension) checkDimension(doc, e);
    for (const kz::CogoPoint& p : doc.points)
        if (p.source != kz::kNoSource && p.source != kz::kSourceUnknown && !kz::sourceOf(doc, p)) std::abort();
    // What was read must write and read again, and every member design alike both times.
    std::string again;
    kz::writeKZD(doc, again);
    kz::Document second;
    if (!kz::readKZD(second, again, error)) std::abort();
    if (second.structMembers.size() != doc.structMembers.size()) std::abort();
    if (second.points.size() != doc.points.size()) std::abort();
    for (size_t i = 0; i < doc.points.size(); ++i) {
        const kz::PointSource* a = kz::sourceOf(doc, doc.points[i]);
        const kz::PointSource* b = kz::sourceOf(second, second.points[i]);
        if (!a != !b || (!a && doc.points[i].source != second.points[i].source)) std::abort();
        if (a && (a->file != b->file || a->digest != b->digest)) std::abort();
        if (kz::recordName(doc, doc.points[i]) != kz::recordName(second, second.points[i])) std::abort();
    }
    for (size_t i = 0; i < doc.structMembers.size(); ++i) {
        const kz::StructDesign a = kz::designMember(doc.structMembers[i]);
        const kz::StructDesign b = kz::designMember(second.structMembers[i]);
        if (a.status != b.status || a.lines != b.lines) std::abort();
    }
    return 0;
}
