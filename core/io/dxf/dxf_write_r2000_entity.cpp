// R2000 entity records: a handle on every record, the owner's handle, subclass markers, and the
// entity's lineweight and linetype scale.
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/model/dim_explode.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/text_place.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/dxf/dxf_write_common.h"
#include "core/io/dxf/dxf_write_explode.h"
#include "core/paint/decompose_region.h"

namespace kz {

namespace {

// Returns the entity's handle.
std::string entityHeader(DxfOut& o, const Entity& e, int32_t colour, const std::string& owner, const char* name,
                         const char* subclass) {
    // Optional groups are left out when they hold their default: no linetype name, colour 256,
    // lineweight -1, linetype scale 1 or not positive. The colour test looks at the entity, but
    // the value written is the caller's. The subclass marker goes last, so that the caller's
    // geometry falls under it.
    std::string handle = o.newHandle();
    o.putText(0, name);
    o.putText(5, handle);
    o.putText(330, owner);
    o.putText(100, "AcDbEntity");
    o.putName(8, dxfLayerName(e));
    if (!e.linetype.empty()) o.putName(6, e.linetype);
    if (e.color != 256) o.putInt(62, colour);
    if (e.lineweight != -1) o.putInt(370, e.lineweight);
    if (e.linetypeScale > 0 && e.linetypeScale != 1) o.putReal(48, e.linetypeScale);
    o.putText(100, subclass);
    return handle;
}

// The corners arrive in order around the outline, but SOLID stores the last two crosswise, so d
// goes to group 12 and c to 13. The square (0,0), (1,0), (1,1), (0,1) is written as (0,0), (1,0),
// (0,1), (1,1); unswapped it would draw as a bow tie.
void solid(DxfOut& o, const Entity& like, int32_t colour, const std::string& owner, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    entityHeader(o, like, colour, owner, "SOLID", "AcDbTrace");
    o.putPoint(10, a, 0);
    o.putPoint(11, b, 0);
    o.putPoint(12, d, 0);
    o.putPoint(13, c, 0);
}

void polyline(DxfOut& o, const Entity& e, int32_t colour, const std::string& owner) {
    if (!dxfIs3dPolyline(e)) {
        entityHeader(o, e, colour, owner, "LWPOLYLINE", "AcDbPolyline");
        o.putInt(90, int64_t(e.vertices.size()));
        o.putInt(70, e.closed ? 1 : 0);
        // A flat polyline stores one elevation for all its vertices, taken from the first, and
        // omits it when it is practically zero. vertices[0] relies on the check at the start of
        // writeDXF2000Entity.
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
    // 8 marks a 3D polyline and 1 a closed one, so a closed one gets 9.
    o.putInt(70, (e.closed ? 1 : 0) + 8);
    const std::string& layer = dxfLayerName(e);
    for (const Vec3& v : e.vertices) {
        o.putText(0, "VERTEX");
        // Each vertex and the SEQEND take a handle of their own, so a 3D polyline of n vertices
        // uses n + 2, in the dry run as well.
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
    // One number packs both alignments: style 21 gives h = 1 and v = 2, and style 0 is plain left
    // baseline text.
    const int h = e.style % 10, v = e.style / 10;
    const Vec3 p = e.vertices[0];
    // Aligned text needs two points: group 10 gets the computed baseline start and group 11 the
    // anchor p. For style 0 they coincide and group 11 is omitted.
    const Vec2 base = h != 0 || v != 0 ? textBaseline(e, textWidth(e.text, e.height)) : p.xy();
    o.putPoint(10, base, p.z);
    o.putReal(40, e.height);
    o.putText(1, e.text);
    o.putReal(50, dxfDegrees(e.rotation));
    o.putText(7, "Standard");
    if (h != 0) o.putInt(72, h);
    if (h != 0 || v != 0) o.putPoint(11, p);
    // The marker is repeated because the vertical alignment belongs to a second AcDbText part;
    // group 73 has to follow it.
    o.putText(100, "AcDbText");
    if (v != 0) o.putInt(73, v);
}

} // namespace

void writeDXF2000Entity(DxfOut& o, const Document& doc, const Entity& e, int32_t colour, const std::string& owner) {
    // The cases below index vertices without checks of their own. An entity turned away here takes
    // no handle.
    if (!dxfHasVertices(e)) return;
    if (e.type == EntText && e.text.find('\n') != std::string::npos) {
        // Every line becomes a separate TEXT with its own handle. The recursion relies on the
        // pieces holding no newline.
        for (const Entity& line : splitTextLines(e)) writeDXF2000Entity(o, doc, line, colour, owner);
        return;
    }
    switch (e.type) {
    case EntLine:
        entityHeader(o, e, colour, owner, "LINE", "AcDbLine");
        o.putPoint(10, e.vertices[0]);
        o.putPoint(11, e.vertices[1]);
        break;
    case EntPolyline: polyline(o, e, colour, owner); break;
    case EntCircle:
        entityHeader(o, e, colour, owner, "CIRCLE", "AcDbCircle");
        o.putPoint(10, e.vertices[0]);
        o.putReal(40, e.radius);
        break;
    case EntArc:
        entityHeader(o, e, colour, owner, "ARC", "AcDbCircle");
        o.putPoint(10, e.vertices[0]);
        o.putReal(40, e.radius);
        // Centre and radius belong to the AcDbCircle part, the angles to AcDbArc, so this marker
        // has to stand between them.
        o.putText(100, "AcDbArc");
        o.putReal(50, dxfDegrees(e.angle1));
        o.putReal(51, dxfDegrees(e.angle2));
        break;
    case EntText: text(o, e, colour, owner); break;
    case EntPoint:
        entityHeader(o, e, colour, owner, "POINT", "AcDbPoint");
        o.putPoint(10, e.vertices[0]);
        break;
    case EntDimension:
        // A closed polyline of the exploded dimension is a filled arrowhead or dot: written filled.
        for (const Entity& piece : explodeDim(e, doc.dimStyleOf(e))) {
            // Each piece is coloured by the document; the colour passed in for the dimension is
            // not used.
            const int32_t c = doc.colorOf(piece);
            if (piece.type == EntPolyline && piece.closed) {
                for (const auto& k : convexFillPieces(piece.vertices))
                    solid(o, piece, c, owner, k[0], k[1], k[2], k[3]);
            } else {
                writeDXF2000Entity(o, doc, piece, c, owner);
            }
        }
        break;
    case EntHatch:
        if (isSolidHatch(e))
            for (const RegionPiece& k : decomposeRegion(e.loops)) solid(o, e, colour, owner, k[0], k[1], k[2], k[3]);
        // Runs for solid hatches too, after their fill, since it stands outside the if.
        forEachHatchExportPiece(e, [&](const Entity& piece) { writeDXF2000Entity(o, doc, piece, colour, owner); });
        break;
    case EntInsert: {
        // A reference to a block that does not exist is dropped before any handle is taken.
        if (!dxfBlockExists(doc, e.text)) break;
        entityHeader(o, e, colour, owner, "INSERT", "AcDbBlockReference");
        o.putName(2, e.text);
        o.putPoint(10, e.vertices[0]);
        // For an insert, height is the x scale and angle1 the y scale, with 0 meaning "same as x".
        // Height 2 with angle1 0 writes 2 in both groups; with angle1 1 only group 41 is written.
        const double ys = e.angle1 == 0 ? e.height : e.angle1;
        if (e.height != 1) o.putReal(41, e.height);
        if (ys != 1) o.putReal(42, ys);
        if (e.rotation != 0) o.putReal(50, dxfDegrees(e.rotation));
        break;
    }
    default: break;
    }
}

} // namespace kz
