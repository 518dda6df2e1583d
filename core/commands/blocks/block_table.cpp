/*
 * Counts, writes and removes the block definitions of a drawing, and turns a whole file into one
 * of them. The import passes through the rest: the path gives the name, the file is read into a
 * document of its own, its definitions are weighed against the drawing's, and defineBlock stores
 * the result. All of its checks run before pushUndo, so a refused file leaves both the drawing and
 * its undo history as they were. Definitions refer to each other by name, which is why removal and
 * import both have to look through nested inserts.
 */
#include "core/commands/blocks/insert_settings.h"
#include "core/commands/blocks/block_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/block_graph.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/entity_fields.h"
#include "core/document/text/text.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_read_notes.h"
#include "core/io/native/kzd_disk.h"

namespace kz {

namespace {

// Looks at this one list and does not follow an insert into its definition. Names must match
// exactly, including case.
int countInserts(const std::vector<Entity>& list, const std::string& name) {
    int n = 0;
    for (const Entity& e : list)
        if (e.type == EntInsert && insertBlockName(e) == name) ++n;
    return n;
}

// Cuts at the last dot only and accepts both kinds of slash: "plans/a.b.dxf" gives "a.b". A file
// called ".dxf" gives an empty name, which validBlockName then refuses.
std::string fileStem(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string extensionOf(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "v1.2/plan" has no extension, so
    // insertFileAsBlock reads it as a native file.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return upperAscii(path.substr(dot + 1));
}

// Entities are compared pairwise in table order and coordinates exactly, without tolerance. The
// answer decides whether insertFileAsBlock warns about a clash; the drawing's definition is kept
// either way.
bool sameEntities(const BlockDef& a, const BlockDef& b) {
    if (a.base.x != b.base.x || a.base.y != b.base.y || a.entities.size() != b.entities.size()) return false;
    for (size_t i = 0; i < a.entities.size(); ++i) {
        const Entity& x = a.entities[i];
        const Entity& y = b.entities[i];
        if (x.type != y.type || x.layer != y.layer || x.text != y.text || x.vertices.size() != y.vertices.size())
            return false;
        for (size_t k = 0; k < x.vertices.size(); ++k)
            if (x.vertices[k].x != y.vertices[k].x || x.vertices[k].y != y.vertices[k].y) return false;
    }
    return true;
}

} // namespace

bool validBlockName(const std::string& name) {
    return !name.empty() && name[0] != '*' && name.find('|') == std::string::npos;
}

// The name is stored as given; insertFileAsBlock runs validBlockName before it gets here.
void defineBlock(Document& doc, const std::string& name, Vec2 base, std::vector<Entity>&& entities) {
    for (Entity& e : entities) e.id = 0;
    if (BlockDef* existing = findBlock(doc, name)) {
        existing->base = base;
        existing->entities = std::move(entities);
        return;
    }
    doc.blocks.push_back(BlockDef{name, base, std::move(entities)});
}

Entity makeInsertEntity(const Editor& editor, const std::string& blockName, Vec2 position) {
    Entity e = makeEntity(EntInsert, editor.doc.currentLayer);
    e.text = blockName;
    e.vertices = {Vec3{position.x, position.y, 0}};
    // A Y scale equal to X, zero or negative is passed on as 0, meaning "same as X": scales 2 and
    // 2 give 0, scales 2 and 3 give 3.
    double y = editor.blockInsert->scaleY > 0 && editor.blockInsert->scaleY != editor.blockInsert->scaleX
        ? editor.blockInsert->scaleY
        : 0;
    setInsertScales(e, editor.blockInsert->scaleX, y);
    // The setting is in degrees and the entity in radians: 90 becomes about 1.571.
    e.rotation = editor.blockInsert->rotation * kPi / 180;
    return e;
}

int countBlockUses(const Document& doc, const std::string& name) {
    int n = countBlockRefs(doc, name);
    for (const Sheet& s : doc.sheets) n += countInserts(s.paperEntities, name);
    return n;
}

void purgeBlocks(Editor& editor) {
    editor.pushUndo();
    Document& doc = editor.doc;
    int removed = 0;
    // Removing a block can free the ones it contained, so the search starts again after each
    // removal and ends with a pass that finds nothing. If A holds the only insert of B, B is
    // passed over while A stands, A goes, and the next pass removes B.
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < doc.blocks.size(); ++i) {
            if (countBlockUses(doc, doc.blocks[i].name) != 0) continue;
            doc.blocks.erase(doc.blocks.begin() + std::ptrdiff_t(i));
            ++removed;
            found = true;
            break;
        }
    }
    editor.print(std::to_string(removed) + " bloco(s) sem uso removido(s); restam " +
                 std::to_string(doc.blocks.size()) + ".");
}

std::string insertFileAsBlock(Editor& editor, const std::string& path) {
    std::string name = fileStem(path);
    if (!validBlockName(name)) {
        editor.warn("; nome de bloco invalido para o arquivo: \"" + name + "\"");
        return {};
    }
    Document file;
    std::string error;
    // Any extension other than DXF, in upper or lower case, goes to the native reader.
    bool read =
        extensionOf(path) == "DXF" ? readDXF(file, path, error, nullptr, 0, nullptr) : openKZD(file, path, error);
    if (!read) {
        editor.print("; " + error, LineKind::Warning);
        return {};
    }
    if (const std::string end = dxfEndWarning(file, path); !end.empty()) editor.warn(end);
    if (file.entities.empty()) {
        editor.warn("O arquivo nao tem entidades CAD para virar bloco.");
        return {};
    }
    Document& doc = editor.doc;
    // The definitions as they will stand after the import: the drawing's own, then the file's that
    // the drawing lacks. Its model space must not reach the new block through any of them.
    Document merged;
    merged.blocks = doc.blocks;
    std::vector<std::string> clashing;
    for (const BlockDef& b : file.blocks) {
        if (b.name == name) continue; // replaced by the file's model space itself
        if (const BlockDef* own = findBlock(doc, b.name)) {
            // The name is listed once even if the file repeats the definition, so the user gets
            // one warning for it.
            if (!sameEntities(*own, b) && std::find(clashing.begin(), clashing.end(), b.name) == clashing.end())
                clashing.push_back(b.name);
        } else if (!findBlock(merged, b.name)) {
            merged.blocks.push_back(b);
        }
    }
    const BlocksReaching reachesName(merged.blocks, name);
    for (const Entity& e : file.entities) {
        if (e.type == EntInsert && reachesName(insertBlockName(e))) {
            editor.warn("; o arquivo contem o proprio bloco " + name + " e nao pode virar esse bloco.");
            return {};
        }
    }
    // Infinity marks "no vertex seen", in which case the base falls back to the origin. Vertices
    // (10, 5) and (3, 8) give the base (3, 5), which need not be a vertex itself.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    for (const Entity& e : file.entities)
        for (const Vec3& v : e.vertices) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
        }
    Vec2 base = std::isfinite(minX) && std::isfinite(minY) ? Vec2{minX, minY} : Vec2{0, 0};

    editor.pushUndo();
    for (const Layer& l : file.layers)
        if (!doc.findLayer(l.name)) doc.layers.push_back(l);
    // merged begins with a copy of the drawing's own blocks, so the new ones start at the old
    // table size: with 5 own and 7 merged, 5 and 6 are appended. This has to come before
    // defineBlock, which may lengthen the table and so make the loop start too late.
    for (size_t i = doc.blocks.size(); i < merged.blocks.size(); ++i) doc.blocks.push_back(std::move(merged.blocks[i]));
    size_t n = file.entities.size();
    defineBlock(doc, name, base, std::vector<Entity>(file.entities.items()));
    for (const std::string& c : clashing)
        editor.warn("; o bloco " + c + " do arquivo difere do bloco de mesmo nome do desenho; mantido o do desenho.");
    editor.print("Arquivo importado como bloco " + name + " (" + std::to_string(n) +
                 " objeto(s); base no canto inferior esquerdo).");
    return name;
}

} // namespace kz
