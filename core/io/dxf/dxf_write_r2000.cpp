// The R2000 file: handles on every table, record, entity and object; block records, the two
// layout blocks, the named-object dictionary and two layouts.
#include <algorithm>
#include <cmath>
#include <map>

#include "core/document/model/document.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/dxf/dxf_write_common.h"
#include "core/io/files/atomic_write.h"
#include "core/io/dxf/dxf_write_flatten.h"
#include "core/io/dxf/dxf_write_tables.h"

namespace kz {

namespace {

// Fixed handles of the main unit, allocated from 0x20 in this order.
enum : uint64_t {
    // Values count up from 0x20, so hLayout1 is 0x3C and hFirstFree 0x3D. Inserting or moving a
    // name shifts every later handle. hFirstFree has to stay last, because writeDXF2000Stream
    // numbers the document's own linetypes, layers and blocks from there.
    hVportTable = 0x20,
    hLtypeTable,
    hLayerTable,
    hStyleTable,
    hViewTable,
    hUcsTable,
    hAppidTable,
    hDimstyleTable,
    hBlockRecordTable,
    hVportActive,
    hLtByBlock,
    hLtByLayer,
    hLtContinuous,
    hStyleStandard,
    hAppidAcad,
    hDimstyleStandard,
    hModelRecord,
    hPaperRecord,
    hModelBlock,
    hModelEnd,
    hPaperBlock,
    hPaperEnd,
    hRootDict,
    hGroupDict,
    hLayoutDict,
    hPlotStyleDict,
    hPlotStyleNormal,
    hLayoutModel,
    hLayout1,
    hFirstFree
};

std::string hx(uint64_t h) { return dxfHandleText(h); }

// Handles that depend on the document, assigned by writeDXF2000Stream before any output. Table
// records, blocks and entities refer to one another across sections, so both ends of a reference
// must take the number from here or from the fixed list.
struct Handles {
    // Parallel to DxfTables::linetypes by index. A linetype called CONTINUOUS also gets an entry,
    // although no record uses it, so that the indices stay aligned.
    std::vector<uint64_t> linetypes;                             // one per export linetype
    std::vector<uint64_t> layers;                                // one per export layer
    std::map<std::string, std::pair<uint64_t, uint64_t>> blocks; // name -> record, BLOCK
    std::vector<std::pair<uint64_t, uint64_t>> blockOrder;
    // The ranges ascend as modelStart, blockStart, seed, although the blocks are written to the
    // file before the model entities.
    uint64_t modelStart = 0, blockStart = 0, seed = 0;
};

// Leaves the table open: the caller adds the records and the ENDTAB, and count has to equal the
// number of records it goes on to write.
void tableHead(DxfOut& o, const char* name, uint64_t handle, int64_t count) {
    o.putText(0, "TABLE");
    o.putText(2, name);
    o.putText(5, hx(handle));
    o.putText(330, "0");
    o.putText(100, "AcDbSymbolTable");
    o.putInt(70, count);
}

// Ends on the specific subclass marker, so the groups the caller writes next belong to that
// subclass.
void tableRecord(DxfOut& o, const char* type, uint64_t handle, uint64_t owner, const char* subclass) {
    o.putText(0, type);
    o.putText(5, hx(handle));
    o.putText(330, hx(owner));
    o.putText(100, "AcDbSymbolTableRecord");
    o.putText(100, subclass);
}

// Writes a block with no content, since model-space entities go to the ENTITIES section and name
// the same block record as owner. BLOCK and ENDBLK are both owned by that record, not by each
// other. The names start with '*', a character dxfSymbolName would turn into '_'.
void spaceBlock(DxfOut& o, uint64_t block, uint64_t end, uint64_t owner, const char* name) {
    o.putText(0, "BLOCK");
    o.putText(5, hx(block));
    o.putText(330, hx(owner));
    o.putText(100, "AcDbEntity");
    o.putText(8, "0");
    o.putText(100, "AcDbBlockBegin");
    o.putText(2, name);
    o.putInt(70, 0);
    o.putPoint(10, Vec3{});
    o.putText(3, name);
    o.putText(1, "");
    o.putText(0, "ENDBLK");
    o.putText(5, hx(end));
    o.putText(330, hx(owner));
    o.putText(100, "AcDbEntity");
    o.putText(8, "0");
    o.putText(100, "AcDbBlockEnd");
}

// Codes 1, 70 and 330 each occur twice here with different meanings, and the subclass marker
// before them tells which is meant. Groups therefore cannot be moved across the AcDbLayout marker:
// the first 330 is the owning dictionary, the last one the block record.
void layout(DxfOut& o, uint64_t handle, uint64_t record, const char* name, int tab, const Box& ext) {
    o.putText(0, "LAYOUT");
    o.putText(5, hx(handle));
    o.putText(330, hx(hLayoutDict));
    o.putText(100, "AcDbPlotSettings");
    o.putText(1, "");
    o.putText(2, "none_device");
    o.putText(4, "");
    o.putText(6, "");
    for (int c = 40; c <= 49; ++c) o.putReal(c, 0);
    o.putReal(140, 0);
    o.putReal(141, 0);
    o.putReal(142, 1);
    o.putReal(143, 1);
    o.putInt(70, 688);
    o.putInt(72, 0);
    o.putInt(73, 0);
    o.putInt(74, 5);
    o.putText(7, "");
    o.putInt(75, 16);
    o.putReal(147, 1);
    o.putReal(148, 0);
    o.putReal(149, 0);
    o.putText(100, "AcDbLayout");
    o.putText(1, name);
    o.putInt(70, 1);
    o.putInt(71, tab);
    o.putReal(10, 0);
    o.putReal(20, 0);
    o.putReal(11, 420);
    o.putReal(21, 297);
    o.putPoint(12, Vec3{});
    o.putPoint(14, Vec2{ext.xmin, ext.ymin}, 0);
    o.putPoint(15, Vec2{ext.xmax, ext.ymax}, 0);
    o.putReal(146, 0);
    o.putPoint(13, Vec3{});
    o.putPoint(16, Vec3{1, 0, 0});
    o.putPoint(17, Vec3{0, 1, 0});
    o.putInt(76, 0);
    // Counterpart of group 340 in the BLOCK_RECORD table: record and layout point at each other,
    // so a change to one pairing needs the same change in the other.
    o.putText(330, hx(record));
}

// Model-space entities (document, then flattened) and user blocks into o, from its handle on.
void modelEntities(DxfOut& o, const Document& doc, std::vector<std::string>* notes) {
    // Runs twice per export, once dry and once for real. Both runs must take the same handles in
    // the same order; a real run that took many more than the dry one would climb into the range
    // that starts at blockStart.
    const std::string owner = hx(hModelRecord);
    for (const Entity& e : doc.entities.items()) writeDxfEntity(o, &doc, e, doc.colorOf(e), owner);
    forEachFlattenedEntity(
        doc, [&](const Entity& e) { writeDxfEntity(o, &doc, e, 7, owner); }, notes);
}

void userBlocks(DxfOut& o, const Document& doc, const Handles& h) {
    for (size_t i = 0; i < doc.blocks.size(); ++i) {
        const BlockDef& b = doc.blocks[i];
        // at() throws for an unknown name, so h.blocks must already hold every name in doc.blocks,
        // in the dry run too.
        const auto [record, block] = h.blocks.at(b.name);
        const std::string owner = hx(record);
        o.putText(0, "BLOCK");
        o.putText(5, hx(block));
        o.putText(330, owner);
        o.putText(100, "AcDbEntity");
        o.putText(8, "0");
        o.putText(100, "AcDbBlockBegin");
        o.putName(2, b.name);
        o.putInt(70, 0);
        o.putPoint(10, b.base, 0);
        o.putName(3, b.name);
        o.putText(1, "");
        for (const Entity& e : b.entities) writeDxfEntity(o, &doc, e, doc.colorOf(e), owner);
        o.putText(0, "ENDBLK");
        // The BLOCK handle was reserved beforehand, but this one comes from the running counter
        // after the contents. A block of three lines thus takes four handles from the counter:
        // three for the lines and one for ENDBLK.
        o.putText(5, o.newHandle());
        o.putText(330, owner);
        o.putText(100, "AcDbEntity");
        o.putText(8, "0");
        o.putText(100, "AcDbBlockEnd");
    }
}

void header(DxfOut& o, const Box& ext, double ltscale, uint64_t seed) {
    o.putText(0, "SECTION");
    o.putText(2, "HEADER");
    o.putText(9, "$ACADVER");
    o.putText(1, "AC1015");
    o.putText(9, "$ACADMAINTVER");
    o.putInt(70, 6);
    o.putText(9, "$DWGCODEPAGE");
    o.putText(3, "ANSI_1252");
    o.putText(9, "$INSBASE");
    o.putPoint(10, Vec3{});
    o.putText(9, "$EXTMIN");
    o.putPoint(10, Vec2{ext.xmin, ext.ymin}, 0);
    o.putText(9, "$EXTMAX");
    o.putPoint(10, Vec2{ext.xmax, ext.ymax}, 0);
    o.putText(9, "$LIMMIN");
    // The limits are two-dimensional, so they are written as bare 10 and 20 groups, whereas the
    // extents above go through putPoint with a z of 0.
    o.putReal(10, ext.xmin);
    o.putReal(20, ext.ymin);
    o.putText(9, "$LIMMAX");
    o.putReal(10, ext.xmax);
    o.putReal(20, ext.ymax);
    o.putText(9, "$LTSCALE");
    o.putReal(40, ltscale);
    o.putText(9, "$CELTSCALE");
    o.putReal(40, 1);
    o.putText(9, "$LWDISPLAY");
    o.putInt(290, 1);
    o.putText(9, "$INSUNITS");
    o.putInt(70, 6);
    o.putText(9, "$MEASUREMENT");
    o.putInt(70, 1);
    o.putText(9, "$CLAYER");
    o.putText(8, "0");
    o.putText(9, "$CELWEIGHT");
    o.putInt(370, -1);
    o.putText(9, "$HANDSEED");
    o.putText(5, hx(seed));
    o.putText(0, "ENDSEC");
    o.putText(0, "SECTION");
    o.putText(2, "CLASSES");
    o.putText(0, "ENDSEC");
}

void vport(DxfOut& o, const Box& ext) {
    tableHead(o, "VPORT", hVportTable, 1);
    tableRecord(o, "VPORT", hVportActive, hVportTable, "AcDbViewportTableRecord");
    const double w = ext.xmax - ext.xmin, h = ext.ymax - ext.ymin;
    o.putText(2, "*Active");
    o.putInt(70, 0);
    o.putReal(10, 0);
    o.putReal(20, 0);
    o.putReal(11, 1);
    o.putReal(21, 1);
    o.putReal(12, (ext.xmin + ext.xmax) / 2);
    o.putReal(22, (ext.ymin + ext.ymax) / 2);
    o.putReal(13, 0);
    o.putReal(23, 0);
    o.putReal(14, 1);
    o.putReal(24, 1);
    o.putReal(15, 0);
    o.putReal(25, 0);
    o.putPoint(16, Vec3{0, 0, 1});
    o.putPoint(17, Vec3{});
    // View height that fits the whole drawing at the aspect ratio 1.6 given in group 41, with a
    // tenth to spare. For extents 320 wide and 100 high, 320 / 1.6 = 200 exceeds 100, so the
    // height is 220 and the visible width 352.
    o.putReal(40, 1.1 * std::max(w / 1.6, h));
    o.putReal(41, 1.6);
    o.putReal(42, 50);
    o.putReal(43, 0);
    o.putReal(44, 0);
    o.putReal(50, 0);
    o.putReal(51, 0);
    o.putInt(71, 0);
    o.putInt(72, 1000);
    o.putInt(73, 1);
    o.putInt(74, 3);
    o.putInt(75, 0);
    o.putInt(76, 0);
    o.putInt(77, 0);
    o.putInt(78, 0);
    o.putInt(281, 0);
    o.putInt(65, 1);
    o.putPoint(110, Vec3{});
    o.putPoint(111, Vec3{1, 0, 0});
    o.putPoint(112, Vec3{0, 1, 0});
    o.putInt(79, 0);
    o.putReal(146, 0);
    o.putText(0, "ENDTAB");
}

void tables(DxfOut& o, const Document& doc, const DxfTables& t, const Handles& h, const Box& ext) {
    o.putText(0, "SECTION");
    o.putText(2, "TABLES");
    vport(o, ext);

    // Starts at 3 for ByBlock, ByLayer and Continuous, which are written unconditionally below.
    // The test must match the one in the writing loop, or the count in the table head would be
    // wrong: a document with DASHED and Continuous gives 4.
    int64_t ltCount = 3;
    for (const Linetype& lt : t.linetypes) ltCount += dxfSameName(lt.name, "CONTINUOUS") ? 0 : 1;
    tableHead(o, "LTYPE", hLtypeTable, ltCount);
    auto ltype = [&](uint64_t handle, const std::string& name, const std::string& description,
                     const std::vector<double>& dashes) {
        tableRecord(o, "LTYPE", handle, hLtypeTable, "AcDbLinetypeTableRecord");
        o.putName(2, name);
        o.putInt(70, 0);
        o.putText(3, description);
        o.putInt(72, 65);
        o.putInt(73, int64_t(dashes.size()));
        // Dashes are signed, so the pattern length adds up absolute values: 0.5 and -0.25 give
        // 0.75. With no dashes, count and length are both 0, which makes a solid line.
        double total = 0;
        for (double d : dashes) total += std::fabs(d);
        o.putReal(40, total);
        for (double d : dashes) {
            o.putReal(49, d);
            o.putInt(74, 0);
        }
    };
    ltype(hLtByBlock, "ByBlock", "", {});
    ltype(hLtByLayer, "ByLayer", "", {});
    ltype(hLtContinuous, "Continuous", "Solid line", {});
    for (size_t i = 0; i < t.linetypes.size(); ++i)
        if (!dxfSameName(t.linetypes[i].name, "CONTINUOUS"))
            ltype(h.linetypes[i], t.linetypes[i].name, t.linetypes[i].description, t.linetypes[i].dashes);
    o.putText(0, "ENDTAB");

    tableHead(o, "LAYER", hLayerTable, int64_t(t.layers.size()));
    for (size_t i = 0; i < t.layers.size(); ++i) {
        const Layer& l = t.layers[i];
        tableRecord(o, "LAYER", h.layers[i], hLayerTable, "AcDbLayerTableRecord");
        o.putName(2, l.name);
        // Only the locked state reaches the flags; in this record the remaining layer properties
        // travel in the colour, linetype and lineweight groups.
        o.putInt(70, l.locked ? 4 : 0);
        o.putInt(62, dxfLayerColour(l));
        // An empty name and any spelling of CONTINUOUS become "Continuous", the name of the fixed
        // record above. Other names find their record because dxfExportTables adds one for each
        // linetype a layer uses.
        o.putName(6,
                  l.linetype.empty() || dxfSameName(l.linetype, "CONTINUOUS") ? std::string("Continuous") : l.linetype);
        // Every negative weight is written as the same value, -3; zero and above pass unchanged,
        // so 25 stays 25.
        o.putInt(370, l.lineweight < 0 ? -3 : l.lineweight);
        // Points forward to the placeholder object that objects() writes under this same handle.
        o.putText(390, hx(hPlotStyleNormal));
    }
    o.putText(0, "ENDTAB");

    tableHead(o, "STYLE", hStyleTable, 1);
    tableRecord(o, "STYLE", hStyleStandard, hStyleTable, "AcDbTextStyleTableRecord");
    o.putText(2, "Standard");
    o.putInt(70, 0);
    o.putReal(40, 0);
    o.putReal(41, 1);
    o.putReal(50, 0);
    o.putInt(71, 0);
    o.putReal(42, 2.5);
    o.putText(3, "txt");
    o.putText(4, "");
    o.putText(0, "ENDTAB");

    tableHead(o, "VIEW", hViewTable, 0);
    o.putText(0, "ENDTAB");
    tableHead(o, "UCS", hUcsTable, 0);
    o.putText(0, "ENDTAB");

    tableHead(o, "APPID", hAppidTable, 1);
    tableRecord(o, "APPID", hAppidAcad, hAppidTable, "AcDbRegAppTableRecord");
    o.putText(2, "ACAD");
    o.putInt(70, 0);
    o.putText(0, "ENDTAB");

    tableHead(o, "DIMSTYLE", hDimstyleTable, 1);
    o.putText(100, "AcDbDimStyleTable");
    o.putInt(71, 0);
    // Written out by hand because a DIMSTYLE record carries its handle in group 105, where
    // tableRecord would use group 5.
    o.putText(0, "DIMSTYLE");
    o.putText(105, hx(hDimstyleStandard));
    o.putText(330, hx(hDimstyleTable));
    o.putText(100, "AcDbSymbolTableRecord");
    o.putText(100, "AcDbDimStyleTableRecord");
    o.putText(2, "Standard");
    o.putInt(70, 0);
    o.putText(0, "ENDTAB");

    // The 2 stands for model space and paper space, which are not in doc.blocks.
    tableHead(o, "BLOCK_RECORD", hBlockRecordTable, int64_t(doc.blocks.size()) + 2);
    tableRecord(o, "BLOCK_RECORD", hModelRecord, hBlockRecordTable, "AcDbBlockTableRecord");
    o.putText(2, "*Model_Space");
    o.putText(340, hx(hLayoutModel));
    tableRecord(o, "BLOCK_RECORD", hPaperRecord, hBlockRecordTable, "AcDbBlockTableRecord");
    o.putText(2, "*Paper_Space");
    o.putText(340, hx(hLayout1));
    for (const BlockDef& b : doc.blocks) {
        tableRecord(o, "BLOCK_RECORD", h.blocks.at(b.name).first, hBlockRecordTable, "AcDbBlockTableRecord");
        o.putName(2, b.name);
        // A user block has no layout, hence the null handle where the two spaces name theirs.
        o.putText(340, "0");
    }
    o.putText(0, "ENDTAB");
    o.putText(0, "ENDSEC");
}

// Uses fixed handles only, so it does not depend on the handle counter. Each 350 entry in a
// dictionary names an object written further down, and that object names the dictionary as its
// owner in 330; a new entry needs both halves.
void objects(DxfOut& o, const Box& ext) {
    o.putText(0, "SECTION");
    o.putText(2, "OBJECTS");
    // Readers take the first dictionary of the section as the root, so this one has to precede the
    // others.
    o.putText(0, "DICTIONARY");
    o.putText(5, hx(hRootDict));
    o.putText(330, "0");
    o.putText(100, "AcDbDictionary");
    o.putInt(281, 1);
    o.putText(3, "ACAD_GROUP");
    o.putText(350, hx(hGroupDict));
    o.putText(3, "ACAD_LAYOUT");
    o.putText(350, hx(hLayoutDict));
    o.putText(3, "ACAD_PLOTSTYLENAME");
    o.putText(350, hx(hPlotStyleDict));

    o.putText(0, "DICTIONARY");
    o.putText(5, hx(hGroupDict));
    o.putText(330, hx(hRootDict));
    o.putText(100, "AcDbDictionary");
    o.putInt(281, 1);

    o.putText(0, "DICTIONARY");
    o.putText(5, hx(hLayoutDict));
    o.putText(330, hx(hRootDict));
    o.putText(100, "AcDbDictionary");
    o.putInt(281, 1);
    o.putText(3, "Model");
    o.putText(350, hx(hLayoutModel));
    o.putText(3, "Layout1");
    o.putText(350, hx(hLayout1));

    o.putText(0, "ACDBDICTIONARYWDFLT");
    o.putText(5, hx(hPlotStyleDict));
    o.putText(330, hx(hRootDict));
    o.putText(100, "AcDbDictionary");
    o.putInt(281, 1);
    o.putText(3, "Normal");
    o.putText(350, hx(hPlotStyleNormal));
    o.putText(100, "AcDbDictionaryWithDefault");
    // The default is the same placeholder as the "Normal" entry, so a lookup of an unlisted name
    // also ends there.
    o.putText(340, hx(hPlotStyleNormal));

    o.putText(0, "ACDBPLACEHOLDER");
    o.putText(5, hx(hPlotStyleNormal));
    o.putText(330, hx(hPlotStyleDict));

    layout(o, hLayoutModel, hModelRecord, "Model", 0, ext);
    layout(o, hLayout1, hPaperRecord, "Layout1", 1, ext);
    o.putText(0, "ENDSEC");
}

} // namespace

// Works in three stages: assign table and block handles, run entities and blocks dry to learn
// their handle ranges, then write the file in section order. The document must not change in
// between, since the real run repeats the numbering of the dry one.
void writeDXF2000Stream(const Document& doc, std::ostream& stream, std::vector<std::string>* notes) {
    const DxfTables t = dxfExportTables(doc);

    Handles h;
    // Two linetypes, three layers and one block move next from 0x3D to 0x44. modelStart is then
    // still 0x1000, and it rises above that only once next + 16 does.
    uint64_t next = hFirstFree;
    for (size_t i = 0; i < t.linetypes.size(); ++i) h.linetypes.push_back(next++);
    for (size_t i = 0; i < t.layers.size(); ++i) h.layers.push_back(next++);
    for (const BlockDef& b : doc.blocks) {
        // The record takes the lower of two adjacent handles and BLOCK the other; tables() uses
        // the first, userBlocks() both.
        const uint64_t record = next++, block = next++;
        h.blocks.emplace(b.name, std::make_pair(record, block));
    }
    // Entities and blocks are counted in a dry run first, so that the header can give the seed
    // and the blocks can come before the entities without holding either in memory.
    h.modelStart = std::max<uint64_t>(next + 16, 0x1000);
    {
        DxfOut dry(DxfFlavour::R2000, nullptr, h.modelStart);
        // Passing no notes here keeps the dry run from collecting messages that the real run
        // reports.
        modelEntities(dry, doc, nullptr);
        // The blocks start above the model entities, with a gap of 16 handles between the ranges.
        h.blockStart = dry.nextHandle() + 16;
    }
    {
        DxfOut dry(DxfFlavour::R2000, nullptr, h.blockStart);
        // Needs h.blocks complete, but not the seed, which is what this run is there to find.
        userBlocks(dry, doc, h);
        h.seed = dry.nextHandle() + 1;
    }

    const Box ext = dxfExtents(doc);
    // No starting handle is given: header, tables and the two space blocks use only handles
    // assigned beforehand. The counter matters from the first setNextHandle on.
    DxfOut o(DxfFlavour::R2000, &stream);
    header(o, ext, doc.linetypeScale, h.seed);
    tables(o, doc, t, h, ext);

    o.putText(0, "SECTION");
    o.putText(2, "BLOCKS");
    spaceBlock(o, hModelBlock, hModelEnd, hModelRecord, "*Model_Space");
    spaceBlock(o, hPaperBlock, hPaperEnd, hPaperRecord, "*Paper_Space");
    // Must be the start used in the dry run, so that the blocks end below the seed already written
    // in the header.
    o.setNextHandle(h.blockStart);
    userBlocks(o, doc, h);
    o.putText(0, "ENDSEC");

    o.putText(0, "SECTION");
    o.putText(2, "ENTITIES");
    // Moves the counter back down, as the entities own the lower range though they come later in
    // the file.
    o.setNextHandle(h.modelStart);
    modelEntities(o, doc, notes);
    o.putText(0, "ENDSEC");

    objects(o, ext);
    o.putText(0, "EOF");
    o.flush();
    o.reportNonFinite(notes);
}

// The path and error string go to writeFileAtomically, and the whole export runs inside the
// callback on the stream it supplies. The result is that function's own.
bool writeDXF2000(const Document& doc, const std::string& path, std::string& error, std::vector<std::string>* notes) {
    return writeFileAtomically(
        path, [&](std::ostream& out) { writeDXF2000Stream(doc, out, notes); }, error);
}

} // namespace kz
