#include "core/commands/blocks/block_editor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/commands/blocks/block_table.h"
#include "core/document/editor/block_edit_state.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/block_graph.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/entity_fields.h"
#include "core/document/text/number_text.h"

namespace kz {

namespace {

Vec2 turned(Vec2 p, Vec2 pivot, double angle) {
    double c = std::cos(angle), s = std::sin(angle), dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + c * dx - s * dy, pivot.y + s * dx + c * dy};
}

// The fresh document of a block tab: the source's tables and styles, no objects. Objects tabs
// also take the current layer and the linetypes.
Document prepareTabDocument(const Document& src, bool objects) {
    Document d;
    d.layers = src.layers;
    d.blocks = src.blocks;
    d.dimStyles = src.dimStyles;
    d.currentDimStyleName = src.currentDimStyleName;
    d.surfaceStyles = src.surfaceStyles;
    d.pointStyles = src.pointStyles;
    d.annotationScale = src.annotationScale;
    d.labelHeight = src.labelHeight;
    if (objects) {
        d.currentLayer = src.currentLayer;
        d.linetypes = src.linetypes;
        d.linetypeScale = src.linetypeScale;
    }
    return d;
}

// After a tab got its content: clean state, the view on the content.
void settleNewTab(Editor& e) {
    e.modified = false;
    e.undoStack.clear();
    e.redoStack.clear();
    e.makeCurrent();
    e.zoomExtents();
    e.markChanged(Change::Shown);
    e.zoomMainRegion(true);
    editorHooks().updateTitle(e);
}

double azimuthOf(Vec2 p1, Vec2 p2) { return normAngle(std::atan2(p2.x - p1.x, p2.y - p1.y)); }

// Records the source tab's document on its own undo stack, so that the write can be undone there:
// what it shares with the newest step there is shared, and its entities are lent by the source's
// list (nothing holds a reference into a drawing that is not shown), so that the write copies
// the chunks it changes, not the whole drawing.
void pushSourceUndo(Editor& e, DocTab& source) {
    UndoSnapshot snap = makeUndoSnapshot(source.document, source.modified, source.undoStack, source.redoStack, true);
    snap.asSaved = false;
    e.pushUndo(source, std::move(snap));
}

void appendMissingTables(const Document& from, Document& to, const std::string& skipBlock) {
    for (const BlockDef& b : from.blocks)
        if (b.name != skipBlock && !findBlock(to, b.name)) to.blocks.push_back(b);
    for (const Layer& l : from.layers)
        if (!to.findLayer(l.name)) to.layers.push_back(l);
}

bool saveObjects(Editor& e, DocTab& source) {
    Document& src = source.document;
    pushSourceUndo(e, source);
    appendMissingTables(e.doc, src, std::string());
    // The returned objects keep a group only when every source object still there shared it.
    int32_t group = 0;
    bool first = true;
    for (const Entity& s : src.entities.items()) {
        if (std::find(e.blockEdit.ids.begin(), e.blockEdit.ids.end(), s.id) == e.blockEdit.ids.end()) continue;
        if (first) group = s.group;
        else if (s.group != group) group = 0;
        first = false;
    }
    src.eraseObjects(e.blockEdit.ids);
    e.blockEdit.ids.clear();
    for (const Entity& t : e.doc.entities.items()) {
        Entity copy = t;
        copy.id = 0;
        copy.rotate(e.blockEdit.pivot, -e.blockEdit.angle);
        copy.group = group;
        e.blockEdit.ids.push_back(src.addEntity(std::move(copy)).id);
    }
    source.selection.clear();
    source.modified = true;
    e.markSaved();
    e.markChanged(Change::Shown);
    editorHooks().updateTitle(e);
    e.print(std::to_string(e.doc.entities.size()) + " objeto(s) devolvido(s) ao desenho no giro original.");
    return true;
}

bool saveBlock(Editor& e, DocTab& source) {
    const std::string name = e.blockEdit.name;
    const BlocksReaching reachesName(e.doc.blocks, name);
    for (const Entity& t : e.doc.entities.items()) {
        if (t.type == EntInsert && reachesName(insertBlockName(t))) {
            e.warn("O bloco nao pode conter ele mesmo (" + insertBlockName(t) + ").");
            return false;
        }
    }
    Document& src = source.document;
    pushSourceUndo(e, source);
    appendMissingTables(e.doc, src, name);
    int refs = countBlockUses(src, name);
    bool turnedBack = e.blockEdit.mode == 2;
    std::vector<Entity> copies(e.doc.entities.items());
    Vec2 base = e.blockEdit.base;
    if (turnedBack) {
        for (Entity& c : copies) c.rotate(e.blockEdit.pivot, -e.blockEdit.angle);
        // The base was picked in the turned view: it goes back with the content.
        base = turned(base, e.blockEdit.pivot, -e.blockEdit.angle);
    }
    std::vector<Entity> own = copies;
    defineBlock(src, name, base, std::move(copies));
    source.modified = true;
    e.markSaved();
    if (findBlock(e.doc, name)) defineBlock(e.doc, name, base, std::move(own));
    e.markChanged(Change::Shown);
    editorHooks().updateTitle(e);
    e.print("Bloco " + name + " salvo (" + std::to_string(e.doc.entities.size()) + " objeto(s), " +
            std::to_string(refs) + " insercao(oes) atualizada(s)).");
    return true;
}

} // namespace

bool openBlockEditor(Editor& e, const std::string& name) {
    const BlockDef* def = findBlock(e.doc, name);
    if (!def) {
        e.warn("Bloco nao encontrado: " + name, {name});
        return false;
    }
    const int32_t source = tabNumber(e, e.tabStrip.current);
    // A tab that already edits this block of this drawing is reused; the same name in another
    // drawing is another block.
    for (size_t i = 0; i < e.tabStrip.tabs.size(); ++i) {
        if (int32_t(i) == e.tabStrip.current) continue;
        if (e.tabStrip.tabs[i].blockEdit.name == name && e.tabStrip.tabs[i].blockEdit.parent == source) {
            editorHooks().switchTab(e, int32_t(i));
            return true;
        }
    }
    std::vector<Entity> content = def->entities;
    Vec2 base = def->base;
    Document prepared = prepareTabDocument(e.doc, false);
    editorHooks().newTab(e);
    e.doc = std::move(prepared);
    for (Entity& c : content) e.doc.addEntity(std::move(c));
    e.blockEdit.name = name;
    e.blockEdit.parent = source;
    e.blockEdit.base = base;
    tabNumber(e, e.tabStrip.current);
    settleNewTab(e);
    e.print("Editor de blocos: " + name +
            ". Edite com os comandos normais; SALVARBLOCO grava, FECHARBLOCO volta ao desenho, BASEBLOCO muda o ponto "
            "base.");
    return true;
}

bool openAzimuthEditor(Editor& e, const std::vector<int32_t>& ids, Vec2 p1, Vec2 p2) {
    double dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (std::hypot(dx, dy) < 1e-9) {
        e.warn("Os dois pontos coincidem.");
        return false;
    }
    double a = std::atan2(dy, dx);
    std::string azText = formatAzimuth(azimuthOf(p1, p2));
    const Entity* single = ids.size() == 1 ? e.doc.findEntity(ids[0]) : nullptr;
    if (single && single->type == EntInsert) {
        std::string name = insertBlockName(*single);
        double r = insertRotation(*single);
        if (!openBlockEditor(e, name)) return false;
        double theta = kPi / 2 - (a - r);
        // A tab already turned is turned on about its own pivot to the new orientation, so that
        // the stored angle stays the whole turn and saving restores the block's own orientation.
        bool wasTurned = e.blockEdit.mode == 2;
        Vec2 pivot = wasTurned ? e.blockEdit.pivot : e.blockEdit.base;
        double step = wasTurned ? theta - e.blockEdit.angle : theta;
        for (Entity& t : e.doc.entities) t.rotate(pivot, step);
        e.blockEdit.base = turned(e.blockEdit.base, pivot, step); // the base is kept in the tab's view
        e.blockEdit.mode = 2;
        e.blockEdit.angle = theta;
        e.blockEdit.pivot = pivot;
        e.blockEdit.ids.clear();
        e.makeCurrent();
        e.zoomExtents();
        e.markChanged(Change::Shown);
        e.zoomMainRegion(true);
        e.print(
            "Bloco " + name + " girado com o azimute de referencia " + azText +
            " para o norte. Desenhe a 90/180 graus; SALVARBLOCO grava (o bloco volta ao giro original), FECHARBLOCO "
            "sai.");
        return true;
    }
    std::vector<Entity> kept;
    std::vector<int32_t> keptIds;
    for (int32_t id : ids)
        if (const Entity* found = e.doc.findEntity(id)) {
            kept.push_back(*found);
            keptIds.push_back(id);
        }
    if (kept.empty()) {
        e.print(
            "Selecione linhas, polilinhas, textos, blocos... (pontos COGO, superficies e alinhamentos nao entram).");
        return false;
    }
    const int32_t source = tabNumber(e, e.tabStrip.current);
    Document prepared = prepareTabDocument(e.doc, true);
    editorHooks().newTab(e);
    e.doc = std::move(prepared);
    double theta = kPi / 2 - a;
    for (Entity& c : kept) {
        c.id = 0;
        c.group = 0;
        c.rotate(p1, theta);
        e.doc.addEntity(std::move(c));
    }
    e.blockEdit.name = "Azimute " + azText;
    e.blockEdit.mode = 1;
    e.blockEdit.angle = theta;
    e.blockEdit.pivot = p1;
    e.blockEdit.base = p1;
    e.blockEdit.parent = source;
    e.blockEdit.ids = keptIds;
    tabNumber(e, e.tabStrip.current);
    settleNewTab(e);
    e.print("Edicao pelo azimute " + azText + ": a direcao de referencia aponta para o norte (" +
            std::to_string(kept.size()) +
            " objeto(s)). Desenhe a 90/180 graus; SALVARBLOCO devolve ao desenho no giro original, FECHARBLOCO sai.");
    return true;
}

bool saveBlockEditor(Editor& e) {
    if (e.blockEdit.name.empty()) return false;
    int32_t index = tabIndexOfNumber(e, e.blockEdit.parent);
    if (index < 0 || index == e.tabStrip.current) {
        e.warn("O desenho de origem do bloco foi fechado - use BLOCO para grava-lo neste desenho.");
        return false;
    }
    DocTab& source = e.tabStrip.tabs[size_t(index)];
    return e.blockEdit.mode == 1 ? saveObjects(e, source) : saveBlock(e, source);
}

void closeBlockTab(Editor& e) {
    const int32_t tab = e.tabStrip.current;
    if (editorHooks().closeTab(e, tab, false) || e.host || !editorHooks().tabModified(e, tab)) return;
    e.warn("O bloco tem alteracoes nao salvas: SALVARBLOCO grava antes de fechar.");
}

void setBlockEditBase(Editor& e, Vec2 base) {
    e.blockEdit.base = base;
    e.markChanged(Change::Checkpoint);
    editorHooks().updateTitle(e);
}

} // namespace kz
