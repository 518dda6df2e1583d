// The R12 file: no handles or subclass markers; header, three tables, blocks when there are
// any, entities.
#include <cmath>
#include <cstdlib>

#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/geometry/base/geom2d.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/dxf/dxf_write_common.h"
#include "core/io/files/atomic_write.h"
#include "core/io/dxf/dxf_write_flatten.h"
#include "core/io/dxf/dxf_write_tables.h"

namespace kz {

void writeDXF12Stream(const Document& doc, std::ostream& stream, std::vector<std::string>* notes) {
    const DxfTables tables = dxfExportTables(doc);
    const Box ext = dxfExtents(doc);
    DxfOut o(DxfFlavour::R12, &stream);

    o.putText(0, "SECTION");
    o.putText(2, "HEADER");
    o.putText(9, "$ACADVER");
    o.putText(1, "AC1009");
    o.putText(9, "$DWGCODEPAGE");
    o.putText(3, "ANSI_1252");
    o.putText(9, "$EXTMIN");
    o.putPoint(10, Vec2{ext.xmin, ext.ymin}, 0);
    o.putText(9, "$EXTMAX");
    o.putPoint(10, Vec2{ext.xmax, ext.ymax}, 0);
    o.putText(9, "$INSBASE");
    o.putPoint(10, Vec3{});
    o.putText(9, "$LTSCALE");
    o.putReal(40, doc.linetypeScale);
    o.putText(0, "ENDSEC");

    o.putText(0, "SECTION");
    o.putText(2, "TABLES");
    bool haveContinuous = false;
    for (const Linetype& lt : tables.linetypes) haveContinuous = haveContinuous || dxfSameName(lt.name, "CONTINUOUS");
    o.putText(0, "TABLE");
    o.putText(2, "LTYPE");
    o.putInt(70, int64_t(tables.linetypes.size()) + (haveContinuous ? 0 : 1));
    auto ltype = [&](const std::string& name, const std::string& description, const std::vector<double>& dashes) {
        o.putText(0, "LTYPE");
        o.putName(2, name);
        o.putInt(70, 0);
        o.putText(3, description);
        o.putInt(72, 65);
        o.putInt(73, int64_t(dashes.size()));
        double total = 0;
        for (double d : dashes) total += std::fabs(d);
        o.putReal(40, total);
        for (double d : dashes) o.putReal(49, d);
    };
    if (!haveContinuous) ltype("CONTINUOUS", "Solid line", {});
    for (const Linetype& lt : tables.linetypes) ltype(lt.name, lt.description, lt.dashes);
    o.putText(0, "ENDTAB");

    o.putText(0, "TABLE");
    o.putText(2, "LAYER");
    o.putInt(70, int64_t(tables.layers.size()));
    for (const Layer& l : tables.layers) {
        o.putText(0, "LAYER");
        o.putName(2, l.name);
        o.putInt(70, l.locked ? 4 : 0);
        o.putInt(62, dxfLayerColour(l));
        o.putName(6, l.linetype.empty() ? std::string("CONTINUOUS") : l.linetype);
    }
    o.putText(0, "ENDTAB");

    o.putText(0, "TABLE");
    o.putText(2, "STYLE");
    o.putInt(70, 1);
    o.putText(0, "STYLE");
    o.putText(2, "STANDARD");
    o.putInt(70, 0);
    o.putReal(40, 0);
    o.putReal(41, 1);
    o.putReal(50, 0);
    o.putInt(71, 0);
    o.putReal(42, 2.5);
    o.putText(3, "txt");
    o.putText(4, "");
    o.putText(0, "ENDTAB");
    o.putText(0, "ENDSEC");

    if (!doc.blocks.empty()) {
        o.putText(0, "SECTION");
        o.putText(2, "BLOCKS");
        for (const BlockDef& b : doc.blocks) {
            o.putText(0, "BLOCK");
            o.putText(8, "0");
            o.putName(2, b.name);
            o.putInt(70, 0);
            o.putPoint(10, b.base, 0);
            o.putName(3, b.name);
            for (const Entity& e : b.entities) writeDxfEntity(o, &doc, e, doc.colorOf(e), std::string());
            o.putText(0, "ENDBLK");
            o.putText(8, "0");
        }
        o.putText(0, "ENDSEC");
    }

    o.putText(0, "SECTION");
    o.putText(2, "ENTITIES");
    for (const Entity& e : doc.entities.items()) writeDxfEntity(o, &doc, e, doc.colorOf(e), std::string());
    forEachFlattenedEntity(
        doc, [&](const Entity& e) { writeDxfEntity(o, nullptr, e, 7, std::string()); }, notes);
    o.putText(0, "ENDSEC");
    o.putText(0, "EOF");
    o.flush();
    o.reportNonFinite(notes);
}

bool writeDXF(const Document& doc, const std::string& path, std::string& error, int version,
              std::vector<std::string>* notes) {
    if (version == 1) return writeDXF2000(doc, path, error, notes);
    return writeFileAtomically(
        path, [&](std::ostream& out) { writeDXF12Stream(doc, out, notes); }, error);
}

} // namespace kz
