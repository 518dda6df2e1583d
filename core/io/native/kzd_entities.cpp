/*
 * Converts entities, block definitions and group names between the document and their text
 * records. Writers and readers agree by field position alone, so a field added or moved on one
 * side must change on the other. A block's record announces how many entities follow it: readBlock
 * leaves that count in the shared read state, and readEntity uses it up while choosing between a
 * sheet, a block and the model. readEntity also notes where the object went, and readHatchLoops
 * asks the state for that entity to fill.
 */
#include "core/io/native/kzd_entities.h"

#include <algorithm>

#include "core/geometry/base/coordinate_range.h"

namespace kz {

void writeEntityRecord(const Entity& e, KzdWriter& w) {
    w.tag("ENT");
    w.i(e.type);
    w.text(e.layer);
    w.i(e.color);
    w.flag(e.closed);
    w.g(e.radius, 10);
    w.g(e.angle1, 10);
    w.g(e.angle2, 10);
    w.g(e.height, 10);
    w.g(e.rotation, 10);
    w.i(int64_t(e.vertices.size()));
    // Escaping is tied to the type on both sides: readEntity unescapes this field for EntText
    // alone, so a change here needs the same test there.
    if (e.type == EntText) w.multiline(e.text);
    else w.text(e.text);
    w.i(e.style);
    w.i(e.lineweight);
    w.i(e.group);
    w.text(e.linetype);
    w.g(e.linetypeScale);
    w.i(e.id);
    w.text(e.dimStyle);
    w.end();
    for (const Vec3& v : e.vertices) w.data(v.x, v.y, v.z);
    // The loops go straight after their hatch, because the reader gives them to the last entity it
    // placed and no field names the owner.
    if (e.type != EntHatch) return;
    w.tag("HLOOPS");
    w.i(int64_t(e.loops.size()));
    w.fx(e.origin.x, 6);
    w.fx(e.origin.y, 6);
    w.end();
    for (const std::vector<Vec2>& loop : e.loops) {
        w.count(loop.size());
        for (const Vec2& p : loop) w.data(p.x, p.y);
    }
}

void writeBlock(const BlockDef& b, KzdWriter& w) {
    w.tag("BLOCK");
    w.fx(b.base.x, 6);
    w.fx(b.base.y, 6);
    w.i(int64_t(b.entities.size()));
    w.text(b.name);
    w.end();
    for (const Entity& e : b.entities) writeEntityRecord(e, w);
}

void writeGroups(const Document& d, KzdWriter& w) {
    for (const auto& [id, name] : d.groups) {
        w.tag("GROUP");
        w.i(id);
        w.text(name);
        w.end();
    }
}

bool readEntity(KzdReadState& st) {
    const auto& f = st.f;
    const int64_t recordLine = st.lineNo;
    Entity e;
    e.type = fieldInt(f[1]);
    e.layer = std::string(f[2]);
    e.color = fieldInt(f[3]);
    e.closed = fieldFlag(f[4]);
    e.radius = fieldReal(f[5]);
    e.angle1 = fieldReal(f[6]);
    e.angle2 = fieldReal(f[7]);
    e.height = fieldReal(f[8]);
    e.rotation = fieldReal(f[9]);
    const uint64_t count = fieldCount(f[10]);
    e.text = e.type == EntText ? unescapeTextField(f[11]) : std::string(f[11]);
    // The record table asks for 12 fields, up to the text; those after it are optional and tested
    // by size, so a shorter record keeps the entity's defaults for the rest.
    if (f.size() >= 14) {
        e.style = fieldInt(f[12]);
        e.lineweight = fieldInt(f[13]);
    }
    if (f.size() >= 15) e.group = fieldInt(f[14]);
    if (f.size() >= 17) {
        e.linetype = std::string(f[15]);
        const double scale = fieldReal(f[16]);
        e.linetypeScale = scale > 0 ? scale : 1.0;
    }
    const bool hasId = f.size() >= 18;
    const int32_t fileId = hasId ? fieldInt(f[17]) : 0;
    if (e.type == EntDimension && f.size() >= 19) e.dimStyle = std::string(f[18]);

    // The fields are views into the text, so they are all taken before the vertex lines move on.
    bool clean = true;
    st.dataLines(count, "vertices de um objeto", [&](std::string_view line) {
        double v[3] = {0, 0, 0};
        scanReals(line, v, 3, clean);
        e.vertices.push_back({v[0], v[1], v[2]});
    });
    if (!clean) st.warn(recordLine, "numero ilegivel nos vertices de um objeto (lido como 0)");
    // A coordinate or size beyond the program's range comes only from damage: the object is left
    // out, and the records after it still find their places.
    if (!entityInRange(e)) {
        st.warn(recordLine, "objeto com coordenada fora do intervalo deixado de fora");
        // A refused object still uses up its place. If a block announces 3 and the second is
        // refused, the count still goes 3, 2, 1, 0 and the next object goes to the model; without
        // this step the block would take it. The tests must match those of the placement below.
        if (st.pendingPaper > 0 && st.paperSheet >= 0 && size_t(st.paperSheet) < st.doc.sheets.size())
            --st.pendingPaper;
        else if (st.pendingBlock > 0 && !st.doc.blocks.empty())
            --st.pendingBlock;
        st.lastPlace = EntityPlace::None;
        return true;
    }

    if (st.pendingPaper > 0 && st.paperSheet >= 0 && size_t(st.paperSheet) < st.doc.sheets.size()) {
        std::vector<Entity>& list = st.doc.sheets[size_t(st.paperSheet)].paperEntities;
        // Paper and block entities carry id 0; ids are claimed for model entities alone.
        e.id = 0;
        list.push_back(std::move(e));
        --st.pendingPaper;
        st.lastPlace = EntityPlace::Paper;
        st.lastOwner = size_t(st.paperSheet);
        st.lastIndex = list.size() - 1;
        return true;
    }
    if (st.pendingBlock > 0 && !st.doc.blocks.empty()) {
        std::vector<Entity>& list = st.doc.blocks.back().entities;
        e.id = 0;
        list.push_back(std::move(e));
        --st.pendingBlock;
        st.lastPlace = EntityPlace::Block;
        st.lastOwner = st.doc.blocks.size() - 1;
        st.lastIndex = list.size() - 1;
        return true;
    }
    // A unique positive id survives; any other waits for one above every id of the file.
    e.id = hasId ? st.claimId(fileId) : 0;
    // Taken before the push, the size is the index this entity is about to get; finish uses it to
    // hand out the id.
    if (e.id == 0) st.needsId.push_back(st.doc.entities.size());
    st.doc.entities.push_back(std::move(e));
    st.lastPlace = EntityPlace::Model;
    st.lastIndex = st.doc.entities.size() - 1;
    return true;
}

bool readHatchLoops(KzdReadState& st) {
    const int64_t recordLine = st.lineNo;
    const uint64_t loops = fieldCount(st.f[1]);
    Vec2 origin;
    const bool hasOrigin = st.f.size() >= 4;
    if (hasOrigin) origin = {fieldReal(st.f[2]), fieldReal(st.f[3])};
    Entity* e = st.lastEntity();
    // Returning false here, before any loop line is taken, makes the caller count the record as
    // ignored.
    if (!e) return false;
    if (hasOrigin) e->origin = origin;
    bool clean = true;
    for (uint64_t i = 0; i < loops; ++i) {
        std::string_view line;
        if (!st.lines.next(line)) {
            st.warn(st.lines.number(), "arquivo termina antes do fim dos contornos de uma hachura");
            break;
        }
        // A record where a point count was due means loops are missing. The line is put back so
        // that the main loop reads it as a record of its own.
        if (isRecordLine(line)) {
            st.lines.unread();
            st.warn(recordLine,
                    "hachura anunciou " + std::to_string(loops) + " contornos, so " + std::to_string(i) + " presentes");
            break;
        }
        const uint64_t points = fieldCount(line);
        std::vector<Vec2> loop;
        st.dataLines(points, "contorno de uma hachura", [&](std::string_view data) {
            double v[2] = {0, 0};
            scanReals(data, v, 2, clean);
            loop.push_back({v[0], v[1]});
        });
        // The check comes after the loop's points have been consumed, so dropping it leaves the
        // next count line in place. An empty loop passes and is kept.
        if (!std::all_of(loop.begin(), loop.end(), [](Vec2 q) { return inCoordinateRange(q); })) {
            st.warn(recordLine, "contorno de hachura com coordenada fora do intervalo deixado de fora");
            continue;
        }
        // Entities are not moved while loops are read, so the pointer stays valid.
        e->loops.push_back(std::move(loop));
    }
    if (!clean) st.warn(recordLine, "numero ilegivel nos contornos de uma hachura (lido como 0)");
    return true;
}

bool readBlock(KzdReadState& st) {
    BlockDef b;
    b.base = {fieldReal(st.f[1]), fieldReal(st.f[2])};
    // Replaces whatever the previous block still waited for, since the entities that follow go to
    // blocks.back(), which is this block from the push below.
    st.pendingBlock = fieldCount(st.f[3]);
    b.name = std::string(st.f[4]);
    st.doc.blocks.push_back(std::move(b));
    return true;
}

// A repeated id overwrites the earlier name, so the last record wins.
bool readGroup(KzdReadState& st) {
    st.doc.groups[fieldInt(st.f[1])] = std::string(st.f[2]);
    return true;
}

} // namespace kz
