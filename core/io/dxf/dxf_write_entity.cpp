// Entity records of both file versions. R2000 adds a handle on every record, the owner's handle,
// subclass markers, and the entity's lineweight, linetype scale and a fill's transparency; it
// writes 2D polylines as LWPOLYLINE, solid fills as HATCH, and leaves default insert scales and
// rotation out. The rest is shared.
#include <algorithm>
#include <cmath>

#include "core/document/model/dim_explode.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/document/model/hatch/hatch_explode.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/text_place.h"
#include "core/document/text/text_metrics.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/dxf/dxf_write_common.h"
#include "core/io/dxf/dxf_write_explode.h"
#include "core/io/dxf/dxf_write_fill.h"
#include "core/paint/decompose_region.h"

namespace kz {

namespace {

bool isR12(const DxfOut& o) { return o.flavour() == DxfFlavour::R12; }

// Returns the entity's handle; R12 records have none.
// A transparency of 0 to 100 % goes out (R2000 only) as group 440, the opacity byte 0..255 with
// the "by value" flag; 0 % or less writes nothing, as an opaque entity needs.
std::string entityHeader(DxfOut& o, const Entity& e, int32_t colour, const std::string& owner, const char* name,
                         const char* subclass, double transparency = 0) {
    const bool r12 = isR12(o);
    std::string handle = r12 ? std::string() : o.newHandle();
    o.putText(0, name);
    if (!r12) {
        o.putText(5, handle);
        o.putText(330, owner);
        o.putText(100, "AcDbEntity");
    }
    o.putName(8, dxfLayerName(e));
    if (!e.linetype.empty()) o.putName(6, e.linetype);
    if (e.color != 256) o.putInt(62, colour);
    if (r12) return handle;
    if (e.lineweight != -1) o.putInt(370, e.lineweight);
    if (e.linetypeScale > 0 && e.linetypeScale != 1) o.putReal(48, e.linetypeScale);
    if (transparency > 0 && std::isfinite(transparency)) {
        const double opacity = std::round((100.0 - std::min(transparency, 100.0)) * 255.0 / 100.0);
        o.putInt(440, 0x02000000 | int64_t(opacity));
    }
    o.putText(100, subclass);
    return handle;
}

// Four corners as SOLID wants them: the third and fourth swapped against ring order. A piece of a
// solid hatch keeps the hatch's transparency.
void solid(DxfOut& o, const Entity& like, int32_t colour, const std::string& owner, Vec2 a, Vec2 b, Vec2 c, Vec2 d,
           double transparency = 0) {
    entityHeader(o, like, colour, owner, "SOLID", "AcDbTrace", transparency);
    o.putPoint(10, a, 0);
    o.putPoint(11, b, 0);
    o.putPoint(12, d, 0);
    o.putPoint(13, c, 0);
}

// A solid fill as few records as its shape needs. R2000: one solid HATCH per area, its outline
// path first and its holes after it (readers take a HATCH's first path as its outline), the
// paths being the area's own rings. R12, which has no HATCH, and an area whose boundary is no
// outline around holes: one SOLID per triangle of the area's own vertices, the fourth corner
// repeating the third. Loops that cross are split where they cross (dxfFillAreas); what still
// cannot be triangulated exactly is written in both versions as the horizontal pieces of
// decomposeRegion, which fill any rings, and only those loops: the rest of the hatch keeps its
// few records.
void solidHatchRecord(DxfOut& o, const Entity& e, int32_t colour, const std::string& owner,
                      const std::vector<std::vector<Vec2>>& rings) {
    entityHeader(o, e, colour, owner, "HATCH", "AcDbHatch", e.radius);
    o.putPoint(10, Vec3{});
    o.putPoint(210, Vec3{0, 0, 1});
    o.putText(2, "SOLID");
    o.putInt(70, 1); // solid fill
    o.putInt(71, 0); // not associative
    o.putInt(91, int64_t(rings.size()));
    for (size_t k = 0; k < rings.size(); ++k) {
        o.putInt(92, k == 0 ? 3 : 2); // polyline paths, the first the outline
        o.putInt(72, 0);              // no bulges
        o.putInt(73, 1);              // closed
        o.putInt(93, int64_t(rings[k].size()));
        for (Vec2 p : rings[k]) {
            o.putReal(10, p.x);
            o.putReal(20, p.y);
        }
        o.putInt(97, 0);
    }
    o.putInt(75, 0); // odd parity
    o.putInt(76, 1); // predefined pattern
    o.putInt(98, 0);
}

void solidFill(DxfOut& o, const Entity& e, int32_t colour, const std::string& owner) {
    std::vector<DxfFillArea> areas;
    std::vector<std::vector<std::vector<Vec2>>> unfilled;
    dxfFillAreas(e.loops, areas, &unfilled);
    for (const auto& group : unfilled)
        for (const RegionPiece& k : decomposeRegion(group))
            solid(o, e, colour, owner, k[0], k[1], k[2], k[3], e.radius);
    for (const DxfFillArea& area : areas) {
        if (!isR12(o) && !area.rings.empty()) solidHatchRecord(o, e, colour, owner, area.rings);
        else
            for (const DxfFillTriangle& t : area.triangles)
                solid(o, e, colour, owner, t[0], t[1], t[2], t[2], e.radius);
    }
}

// R12 has the one POLYLINE with its VERTEX records for flat and 3D polylines alike.
void polylineR12(DxfOut& o, const Entity& e, int32_t colour) {
    const bool is3d = dxfIs3dPolyline(e);
    entityHeader(o, e, colour, std::string(), "POLYLINE", "");
    o.putInt(66, 1);
    o.putReal(10, 0);
    o.putReal(20, 0);
    o.putReal(30, is3d ? 0 : e.vertices[0].z);
    o.putInt(70, (e.closed ? 1 : 0) + (is3d ? 8 : 0));
    const std::string& layer = dxfLayerName(e);
    for (const Vec3& v : e.vertices) {
        o.putText(0, "VERTEX");
        o.putName(8, layer);
        o.putPoint(10, v.xy(), is3d ? v.z : 0);
        if (is3d) o.putInt(70, 32);
    }
    o.putText(0, "SEQEND");
    o.putName(8, layer);
}

void polylineR2000(DxfOut& o, const Entity& e, int32_t colour, const std::string& owner) {
    if (!dxfIs3dPolyline(e)) {
        entityHeader(o, e, colour, owner, "LWPOLYLINE", "AcDbPolyline");
        o.putInt(90, int64_t(e.vertices.size()));
        o.putInt(70, e.closed ? 1 : 0);
        if (std::fabs(e.vertices[0].z) > 1e-12) o.putReal(38, e.vertices[0].z);
        for (const Vec3& v : e.vertices) {
            o.putReal(10, v.x);
            o.putReal(20, v.y);
        }
        return;
    }
    // The vertices and the end record belong to the polyline, as R2000 readers expect.
    const std::string self = entityHeader(o, e, colour, owner, "POLYLINE", "AcDb3dPolyline");
    o.putInt(66, 1);
    o.putPoint(10, Vec3{});
    o.putInt(70, (e.closed ? 1 : 0) + 8);
    const std::string& layer = dxfLayerName(e);
    for (const Vec3& v : e.vertices) {
        o.putText(0, "VERTEX");
        o.putText(5, o.newHandle());
        o.putText(330, self);
        o.putText(100, "AcDbEntity");
        o.putName(8, layer);
        o.putText(100, "AcDbVertex");
        o.putText(100, "AcDb3dPolylineVertex");
        o.putPoint(10, v);
        o.putInt(70, 32);
    }
    o.putText(0, "SEQEND");
    o.putText(5, o.newHandle());
    o.putText(330, self);
    o.putText(100, "AcDbEntity");
    o.putName(8, layer);
}

void text(DxfOut& o, const Entity& e, int32_t colour, const std::string& owner) {
    entityHeader(o, e, colour, owner, "TEXT", "AcDbText");
    const int h = e.style % 10, v = e.style / 10;
    const Vec3 p = e.vertices[0];
    const Vec2 base = h != 0 || v != 0 ? textBaseline(e, textWidth(e.text, e.height)) : p.xy();
    o.putPoint(10, base, p.z);
    o.putReal(40, e.height);
    o.putText(1, e.text);
    o.putReal(50, dxfDegrees(e.rotation));
    if (isR12(o)) {
        if (h != 0 || v != 0) {
            o.putInt(72, h);
            o.putPoint(11, p);
            o.putInt(73, v);
        }
        return;
    }
    o.putText(7, "Standard");
    if (h != 0) o.putInt(72, h);
    if (h != 0 || v != 0) o.putPoint(11, p);
    o.putText(100, "AcDbText");
    if (v != 0) o.putInt(73, v);
}

} // namespace

void writeDxfEntity(DxfOut& o, const Document* doc, const Entity& e, int32_t colour, const std::string& owner) {
    const bool r12 = isR12(o);
    if (doc && e.type == EntHatch) {
        if (isSolidHatch(e)) solidFill(o, e, colour, owner);
        forEachHatchExportPiece(e, doc, [&](const Entity& piece) { writeDxfEntity(o, doc, piece, colour, owner); });
        return;
    }
    if (doc && e.type == EntDimension) {
        // A closed polyline of the exploded dimension is a filled arrowhead or dot: written filled.
        for (const Entity& piece : explodeDim(e, doc->dimStyleOf(e))) {
            const int32_t c = doc->colorOf(piece);
            if (piece.type == EntPolyline && piece.closed) {
                for (const auto& k : convexFillPieces(piece.vertices))
                    solid(o, piece, c, owner, k[0], k[1], k[2], k[3]);
            } else {
                writeDxfEntity(o, doc, piece, c, owner);
            }
        }
        return;
    }
    if (doc && e.type == EntInsert && !dxfBlockExists(*doc, e.text)) return;
    if (!dxfHasVertices(e)) return;
    if (e.type == EntText && e.text.find('\n') != std::string::npos) {
        for (const Entity& line : splitTextLines(e)) writeDxfEntity(o, doc, line, colour, owner);
        return;
    }
    switch (e.type) {
    case EntLine:
        entityHeader(o, e, colour, owner, "LINE", "AcDbLine");
        o.putPoint(10, e.vertices[0]);
        o.putPoint(11, e.vertices[1]);
        break;
    case EntPolyline:
        if (r12) polylineR12(o, e, colour);
        else polylineR2000(o, e, colour, owner);
        break;
    case EntCircle:
        entityHeader(o, e, colour, owner, "CIRCLE", "AcDbCircle");
        o.putPoint(10, e.vertices[0]);
        o.putReal(40, e.radius);
        break;
    case EntArc:
        entityHeader(o, e, colour, owner, "ARC", "AcDbCircle");
        o.putPoint(10, e.vertices[0]);
        o.putReal(40, e.radius);
        if (!r12) o.putText(100, "AcDbArc");
        o.putReal(50, dxfDegrees(e.angle1));
        o.putReal(51, dxfDegrees(e.angle2));
        break;
    case EntText: text(o, e, colour, owner); break;
    case EntPoint:
        entityHeader(o, e, colour, owner, "POINT", "AcDbPoint");
        o.putPoint(10, e.vertices[0]);
        break;
    case EntInsert: {
        entityHeader(o, e, colour, owner, "INSERT", "AcDbBlockReference");
        o.putName(2, insertBlockName(e));
        o.putPoint(10, e.vertices[0]);
        // R2000 leaves the defaults out; R12 writes every one.
        const double xs = insertScaleX(e), ys = insertScaleY(e), rotation = insertRotation(e);
        if (r12 || xs != 1) o.putReal(41, xs);
        if (r12 || ys != 1) o.putReal(42, ys);
        if (r12 || rotation != 0) o.putReal(50, dxfDegrees(rotation));
        break;
    }
    default: break;
    }
}

} // namespace kz
