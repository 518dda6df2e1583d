// A company frame or finished sheet put onto a sheet: read from a DXF (its paper space first, the
// layout windows becoming views), a DWG through the host's converter, a native drawing, or taken
// from a block of the drawing; measured, recognised as a whole sheet of a standard format or
// placed as a title block in the lower-right corner, and copied with its blocks and layers.
#include "core/sheets/commands/sheet_template.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_read_notes.h"
#include "core/io/native/kzd_disk.h"
#include "core/sheets/draw/view_borrow.h"

namespace kz {

namespace {

// Imports a title block or whole sheet into a sheet's paper entities. The source is read into a
// separate document, or is a block of this drawing; its inserts are exploded only to measure it,
// and the original entities are what gets copied. The measurements give the unit factor, the paper
// format and the offset that the writing part applies to entities and views. Every refusal returns
// before the undo step, so a failed import leaves the drawing as it was.
constexpr double kStandard[5][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};

double boxW(const Box& b) { return b.xmax - b.xmin; }
double boxH(const Box& b) { return b.ymax - b.ymin; }

std::string upperExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\"), dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "v1.2/folha" has no extension, while
    // "folha.dwg" gives ".DWG", dot included.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string e = path.substr(dot);
    for (char& c : e) c = char(std::toupper(static_cast<unsigned char>(c)));
    return e;
}

// Appends the entity, or for an insert above the ninth level its block's content placed, each
// nested insert in turn; false once more than kMaxTemplateEntities were measured.
bool collectExploded(std::vector<Entity>& out, const Entity& e, int depth) {
    // An insert whose block is unknown, or that sits eight levels down, is kept whole. The depth
    // limit also ends blocks that contain each other.
    const BlockDef* block = e.type == EntInsert && depth < 8 ? findCurrentBlock(e.text) : nullptr;
    if (!block) {
        out.push_back(e);
        return out.size() <= kMaxTemplateEntities;
    }
    std::vector<Entity> parts;
    appendInsertEntities(e, *block, 0, parts, nullptr, nullptr, true);
    for (const Entity& p : parts)
        if (!collectExploded(out, p, depth + 1)) return false;
    return true;
}

} // namespace

// The index is the paperIndex, 0 for A0 to 4 for A4, and each side may be off by less than 5 %.
// 425 x 300 is A3 landscape (3), 297 x 420 is A3 portrait. Neighbouring formats differ by about 41
// %, so no size matches two. `landscape` is left alone when -1 is returned.
int32_t recognisedFormat(double w, double h, bool& landscape) {
    for (int32_t n = 0; n < 5; ++n) {
        const double W = kStandard[n][0], H = kStandard[n][1];
        if (std::fabs(w - W) / W < 0.05 && std::fabs(h - H) / H < 0.05) {
            landscape = true;
            return n;
        }
        if (std::fabs(w - H) / H < 0.05 && std::fabs(h - W) / W < 0.05) {
            landscape = false;
            return n;
        }
    }
    return -1;
}

bool Editor::importSheetTemplate(int32_t sheetIndex, const std::string& path, bool viewsFromLayout,
                                 std::string& error, const std::string& blockName) {
    if (sheetIndex < 0 || size_t(sheetIndex) >= doc.sheets.size()) {
        error = "nenhuma folha";
        return false;
    }
    Document tpl;
    std::vector<Entity> templateEntities;
    std::vector<SheetView> layoutViews;
    bool fromPaper = false;
    if (blockName.empty()) {
        if (!isWellFormedUtf8(path)) {
            error = "caminho do arquivo invalido";
            return false;
        }
        const std::string ext = upperExtension(path);
        std::string dxfPath = path;
        if (ext == ".DWG") {
            std::string converted;
            // Without a host the base class answers, so the failure still takes the same path
            // below.
            const bool ok = host ? host->convertDwgToDxf(path, converted, error)
                                 : Host().convertDwgToDxf(path, converted, error);
            if (!ok || converted.empty()) {
                if (error.empty()) error = "conversao de DWG falhou";
                return false;
            }
            dxfPath = converted;
        }
        if (ext == ".KZD") {
            if (!openKZD(tpl, path, error)) return false;
        } else {
            // The paper space is tried first because a finished layout has its frame there, and
            // its windows are collected in the same read.
            if (!readDXF(tpl, dxfPath, error, nullptr, 1, &layoutViews)) return false;
            if (!tpl.entities.empty()) {
                fromPaper = true;
            } else {
                // The paper space was empty, so the model space is read into a fresh document.
                // Windows found in the first read are dropped, as they belong to a layout that is
                // not used.
                tpl = Document();
                layoutViews.clear();
                if (!readDXF(tpl, dxfPath, error, nullptr, 0, nullptr)) return false;
            }
        }
        for (const Entity& e : tpl.entities) templateEntities.push_back(e);
        if (templateEntities.empty()) {
            error = "o arquivo nao tem objetos";
            return false;
        }
    } else {
        const BlockDef* b = findBlock(doc, blockName);
        if (!b) {
            error = "bloco " + blockName + " nao encontrado";
            return false;
        }
        if (b->entities.empty()) {
            error = "o arquivo nao tem objetos";
            return false;
        }
        // A block already in the drawing is placed as a single insert at its own base point, with
        // nothing to copy: copyBlock returns at once when blockName is set.
        Entity insert = makeEntity(EntInsert, "0");
        insert.text = blockName;
        insert.height = 1;
        insert.vertices = {{b->base.x, b->base.y, 0}};
        templateEntities.push_back(insert);
        tpl.layers = doc.layers;
    }

    // Measuring: inserts exploded against the template's blocks (the drawing's for a block).
    std::vector<Entity> measured;
    bool tooMany = false;
    {
        // collectExploded looks blocks up through this shared state, so it must point at the
        // document the inserts come from while they are measured.
        Held<const std::vector<BlockDef>*> blocks(processState().currentBlocks,
                                                  blockName.empty() ? &tpl.blocks : &doc.blocks);
        for (const Entity& e : templateEntities)
            if (!collectExploded(measured, e, 0)) {
                tooMany = true;
                break;
            }
    }
    if (tooMany) {
        error = "o arquivo tem objetos demais";
        return false;
    }
    Box all;
    for (const Entity& e : measured)
        if (const Box b = entityExtents(e); b.valid()) all.add(b);
    if (!all.valid()) {
        error = "objetos sem extensao";
        return false;
    }
    // A sheet drawn in metres is smaller than 2.5 both ways and is taken to millimetres: 1.189 x
    // 0.841 becomes 1189 x 841. Anything larger is read as millimetres already.
    const double u = boxW(all) < 2.5 && boxH(all) < 2.5 ? 1000 : 1;
    // The whole extent may include notes outside the sheet's border, so large polylines are tried
    // as the border too. The narrowest width recognisedFormat accepts is just under 200, so the
    // limit of 150 loses no sheet.
    std::vector<Box> candidates{all};
    for (const Entity& e : measured)
        if (e.type == EntPolyline && e.vertices.size() >= 4)
            if (const Box b = entityExtents(e); b.valid() && boxW(b) * u > 150) candidates.push_back(b);
    // Exploding took the inserts apart, so their own boxes are added here; a border made of single
    // lines inside a block is found this way.
    if (blockName.empty()) {
        Held<const std::vector<BlockDef>*> blocks(processState().currentBlocks, &tpl.blocks);
        for (const Entity& e : templateEntities)
            if (e.type == EntInsert)
                if (const Box b = entityExtents(e); b.valid() && boxW(b) * u > 150) candidates.push_back(b);
    }
    // Largest first, so the outer edge of the sheet wins over a smaller frame inside it that also
    // matches a format.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Box& a, const Box& b) { return boxW(a) * boxH(a) > boxW(b) * boxH(b); });

    Sheet& sheet = doc.sheets[size_t(sheetIndex)];
    int32_t format = -1;
    bool landscape = true;
    Vec2 offset;
    for (const Box& c : candidates) {
        format = recognisedFormat(boxW(c) * u, boxH(c) * u, landscape);
        if (format >= 0) {
            // Brings the lower-left corner of the recognised sheet to the paper's origin, leaving
            // anything outside it beyond the edge.
            offset = {-c.xmin * u, -c.ymin * u};
            break;
        }
    }
    bool corner = false;
    if (format < 0) {
        const double a = std::clamp(sheet.paperIndex, 0, 4) >= 2 ? 7 : 10;
        const double W = paperWidthMm(sheet), H = paperHeightMm(sheet);
        // No whole sheet, but it fits the paper: it goes to the lower right, inside the margin. A
        // 180 mm wide block starting at x = 0 on a 420 mm wide A3 moves by 420 - 7 - 180 = 233, so
        // its right edge lies at 413.
        if (boxW(all) * u <= W && boxH(all) * u <= H) {
            offset = {W - a - boxW(all) * u - all.xmin * u, a - all.ymin * u};
            corner = true;
        } else {
            // Too large for the paper, so it is only moved to the origin and the sheet keeps its
            // format.
            offset = {-all.xmin * u, -all.ymin * u};
        }
    }

    // Writing.
    pushUndo();
    if (format >= 0) {
        // Must come before the views are converted below, as their flip uses the paper height.
        sheet.paperIndex = format;
        sheet.landscape = landscape;
    }
    sheet.paperEntities.clear();
    // Maps a template block's name to its name in this drawing. Inserts are rewritten through it,
    // and a block found here is not copied twice.
    std::map<std::string, std::string> renamed;
    // Copies a template block (its nested blocks first) under a name the drawing does not use,
    // unless the drawing has a block of that name with the very same content.
    std::function<void(const std::string&)> copyBlock = [&](const std::string& name) {
        if (!blockName.empty() || renamed.count(name)) return;
        const BlockDef* src = findBlock(tpl, name);
        if (!src) return;
        std::string into = name;
        if (const BlockDef* own = findBlock(doc, name)) {
            if (own->base == src->base && own->entities == src->entities) {
                renamed[name] = name;
                return;
            }
            // A copy made by an earlier import of the same template is used again.
            for (int k = 1;; ++k) {
                // If the drawing has a different "LOGO", the names "LOGO-1", "LOGO-2" and so on
                // are tried until one is free or holds the same content.
                into = name + "-" + std::to_string(k);
                const BlockDef* earlier = findBlock(doc, into);
                if (!earlier) break;
                if (earlier->base == src->base && earlier->entities == src->entities) {
                    renamed[name] = into;
                    return;
                }
            }
        }
        // Entered before the nested blocks are visited, so a block that reaches itself stops at
        // the check on top instead of recursing forever.
        renamed[name] = into;
        for (const Entity& e : src->entities)
            if (e.type == EntInsert) copyBlock(e.text);
        BlockDef copy = *findBlock(tpl, name);
        copy.name = into;
        // The nested blocks have their final names by now, so the copy's inserts can be pointed at
        // them.
        for (Entity& e : copy.entities)
            if (e.type == EntInsert)
                if (auto it = renamed.find(e.text); it != renamed.end()) e.text = it->second;
        doc.blocks.push_back(std::move(copy));
    };
    int32_t inserts = 0;
    for (const Entity& t : templateEntities) {
        Entity e = t;
        e.id = 0;
        e.group = 0;
        if (e.type == EntInsert) {
            copyBlock(e.text);
            if (auto it = renamed.find(e.text); it != renamed.end()) e.text = it->second;
            ++inserts;
        }
        // Scaling comes first and about the origin, because `offset` is already in millimetres;
        // moving first would scale the offset as well.
        if (u != 1) e.scale({0, 0}, u);
        e.move(offset);
        sheet.paperEntities.push_back(std::move(e));
    }
    // A layer the drawing already has keeps its own settings; only missing names are added.
    for (const Layer& l : tpl.layers)
        if (!doc.findLayer(l.name)) doc.layers.push_back(l);
    for (const Linetype& t : tpl.linetypes) {
        const std::string upper = upperUtf8(t.name);
        const bool have = std::any_of(doc.linetypes.begin(), doc.linetypes.end(),
                                      [&upper](const Linetype& o) { return upperUtf8(o.name) == upper; });
        if (!have) doc.linetypes.push_back(t);
    }
    // Marks the sheet as having its own block, so applySheetDialog leaves these entities in place.
    sheet.frameTemplate = 7;
    // The imported windows replace all views of the sheet and switch off its main plan. A native
    // drawing, a block or a model-space read has no windows and keeps both.
    const bool tookViews = viewsFromLayout && !layoutViews.empty();
    if (tookViews) {
        const double H = paperHeightMm(sheet);
        sheet.views.clear();
        sheet.mainPlan = false;
        for (SheetView v : layoutViews) {
            v.x = v.x * u + offset.x;
            // Entities measure y upwards from the bottom, views downwards from the top: at a paper
            // height of 297, a y of 200 becomes 97.
            v.y = H - (v.y * u + offset.y);
            v.width *= u;
            v.height *= u;
            sheet.views.push_back(v);
        }
    }
    markChanged(Change::Drawing);
    std::string report = "Carimbo/folha importado: " + std::to_string(sheet.paperEntities.size()) + " objetos";
    if (inserts > 0) report += " (" + std::to_string(inserts) + " bloco(s) editaveis com EDITARBLOCO)";
    if (fromPaper) report += " do espaco do papel";
    if (format >= 0) report += ", formato " + paperName(format) + (landscape ? " paisagem" : " retrato");
    else if (corner) report += ", posicionado no canto inferior direito";
    if (tookViews) report += ", " + std::to_string(layoutViews.size()) + " janela(s) viraram vistas";
    print(report + ". FOLHATEXTOS edita os textos.");
    if (const std::string ended = dxfEndWarning(tpl, path); !ended.empty()) warn(ended);
    return true;
}

} // namespace kz
