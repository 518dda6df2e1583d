#include "core/io/dxf/dxf_read.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/document/model/document.h"
#include "core/host/allocation_guard.h"
#include "core/document/text/text.h"
#include "core/io/dxf/dxf_codes.h"
#include "core/io/dxf/dxf_read_blocks.h"
#include "core/io/dxf/dxf_read_entities.h"
#include "core/io/dxf/dxf_read_hatch.h"
#include "core/io/dxf/dxf_read_patterns.h"
#include "core/io/dxf/dxf_read_props.h"
#include "core/io/dxf/dxf_read_tin.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

// The triangles of one layer's 3D faces or of one polyface mesh, named as its surface will be.
struct DxfFaceSource {
    std::string name;
    DxfFaceSet set;
    bool mesh = false;
};

// Everything a file gives, held apart from the drawing until the whole file has been read.
struct DxfStage {
    DxfHeader header;
    std::vector<Linetype> linetypes;
    std::vector<DxfLayerEntry> layers;
    std::vector<Entity> entities; // checked model entities, file order
    std::map<std::string, DxfBlock> blocks;
    std::vector<DxfInsert> inserts; // top level, file order
    // The 3D faces of each layer and each polyface mesh, in the order the file first names them:
    // the surfaces join the drawing in that order, so the file's first terrain stays first.
    std::vector<DxfFaceSource> faceSources;
    std::map<std::string, size_t> faceLayers; // layer -> its place in faceSources
    DxfFilePatterns patterns;
    std::vector<SheetView> views;
    DxfCounts counts;
    RefusedInserts refused; // inserts of a block inside itself, and past the expansion limit
};

// Where an object stands: in paper space (67 = 1) and invisible (60 = 1), in one pass.
struct DxfPlace {
    bool paper = false;
    bool invisible = false;
};

DxfPlace placeOf(const DxfObject& o) {
    DxfPlace at;
    for (const DxfPair& p : o.pairs) {
        if (p.code == 67) at.paper = at.paper || p.value == "1";
        else if (p.code == 60) at.invisible = at.invisible || dxfInt(p.value) == 1;
    }
    return at;
}

bool hasAttributesFlag(const DxfObject& o) {
    for (const DxfPair& p : o.pairs)
        if (p.code == 66 && p.value == "1") return true;
    return false;
}

// Skips the vertices or attributes that follow a POLYLINE or an attributed INSERT, and the SEQEND.
void skipSubObjects(DxfObjectReader& r) {
    while (r.advance()) {
        const std::string& t = r.current().type;
        if (t == "SEQEND") return;
        if (t != "VERTEX" && t != "ATTRIB") {
            r.hold();
            return;
        }
    }
}

class Walker {
public:
    Walker(DxfObjectReader& r, int mode, size_t viewsBefore) : r_(r), mode_(mode), viewsBefore_(viewsBefore) {}

    void run(DxfStage& st) {
        st_ = &st;
        bool sawEof = false;
        while (r_.advance()) {
            if (section_.empty() && r_.current().type == "EOF") sawEof = true;
            step();
        }
        // A file cut off (a copy or a download stopped half-way) just ends: what was read stays,
        // and the reader says where the file ended.
        if (!sawEof && !r_.pairs().failed()) {
            st.counts.endedInSection = section_;
            st.counts.endedAtLine = std::max<int64_t>(1, r_.pairs().linesRead());
            if (const DxfObject& cut = r_.cut(); !cut.type.empty())
                st.counts.cutObject = cut.type + " da linha " + std::to_string(cut.line);
        }
    }

private:
    void step() {
        const DxfObject& o = r_.current();
        if (o.type == "SECTION") {
            if (!o.pairs.empty() && o.pairs[0].code == 2) section_ = o.pairs[0].value;
            openSection(o);
            return;
        }
        if (o.type == "ENDSEC") {
            section_.clear();
            // A file that lost the "0 SECTION" of its next section still names that section right
            // after this one's end: the section is read as if its opener were there.
            if (!o.pairs.empty() && o.pairs[0].code == 2 && isSectionName(o.pairs[0].value)) {
                section_ = o.pairs[0].value;
                openSection(o);
            }
            return;
        }
        if (section_.empty()) {
            // Nothing but the end of the file belongs outside a section: what is there was left
            // out, and the reader says how much.
            if (o.type != "EOF") {
                ++st_->counts.outside;
                skipWithSubObjects();
            }
            return;
        }
        if (section_ == "ENTITIES") entitiesObject();
        else if (section_ == "TABLES") tableObject();
        else if (section_ == "BLOCKS") blocksObject();
    }

    static bool isSectionName(const std::string& name) {
        for (const char* s :
             {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", "ACDSDATA"})
            if (name == s) return true;
        return false;
    }

    // The section's first object: the header's variables follow its name.
    void openSection(const DxfObject& o) {
        if (section_ != "HEADER") return;
        readDxfHeader(o.pairs, st_->header);
        r_.pairs().setCodepage(st_->header.codepage);
        r_.pairs().setCodePage(st_->header.codePage);
    }

    void tableObject() {
        const DxfObject& o = r_.current();
        if (o.type == "LTYPE") {
            Linetype lt;
            if (readDxfLinetype(o.pairs, lt)) st_->linetypes.push_back(std::move(lt));
        } else if (o.type == "LAYER") {
            DxfLayerEntry l;
            if (readDxfLayer(o.pairs, l)) st_->layers.push_back(std::move(l));
        }
    }

    void entitiesObject() {
        const DxfObject& o = r_.current();
        const DxfPlace at = placeOf(o);
        if (mode_ == 0 || mode_ == 1) {
            const bool paper = at.paper;
            if (mode_ == 0 && paper) {
                ++st_->counts.paper;
                skipWithSubObjects();
                return;
            }
            if (mode_ == 1 && !paper) {
                skipWithSubObjects();
                return;
            }
            if (mode_ == 1 && o.type == "VIEWPORT") {
                SheetView v;
                const int32_t number = int32_t(viewsBefore_ + st_->views.size() + 1);
                if (readDxfViewport(o.pairs, number, v)) st_->views.push_back(std::move(v));
                return;
            }
        }
        // The drawing has no hidden objects: an invisible one is left out, never drawn or
        // written as visible.
        if (at.invisible) {
            ++st_->counts.invisible;
            skipWithSubObjects();
            return;
        }
        if (o.type == "INSERT" || o.type == "DIMENSION") {
            st_->inserts.push_back(readDxfInsert(r_));
            return;
        }
        const std::string type = o.type; // the mapping may read on past the object
        DxfEntityResult& res = freshResult();
        mapDxfEntity(r_, false, res);
        noteLeftOut(type, res);
        notePattern(res);
        for (Entity& e : res.entities) {
            if (dxfEntityOk(e)) st_->entities.push_back(std::move(e));
            else ++st_->counts.discarded;
        }
        if (!res.faces.empty()) {
            DxfFaceSet* set = nullptr;
            if (res.mesh) {
                st_->faceSources.push_back({res.faceLayer, DxfFaceSet{}, true});
                set = &st_->faceSources.back().set;
            } else {
                auto [slot, fresh] = st_->faceLayers.emplace(res.faceLayer, st_->faceSources.size());
                if (fresh) st_->faceSources.push_back({res.faceLayer, DxfFaceSet{}, false});
                set = &st_->faceSources[slot->second].set;
            }
            for (const DxfTriangle& t : res.faces) {
                bool ok = true;
                for (const Vec3& p : t.p) ok = ok && dxfValueOk(p.x) && dxfValueOk(p.y) && dxfValueOk(p.z);
                if (ok) set->add(t);
                else ++st_->counts.discarded;
            }
        }
    }

    void skipWithSubObjects() {
        const DxfObject& o = r_.current();
        if (o.type == "POLYLINE" || (o.type == "INSERT" && hasAttributesFlag(o))) skipSubObjects(r_);
    }

    void blocksObject() {
        const DxfObject& o = r_.current();
        if (o.type == "BLOCK") {
            const std::string* name = dxfFind(o.pairs, 2);
            block_ = name ? *name : std::string();
            if (!block_.empty()) {
                Vec3 base;
                for (const DxfPair& p : o.pairs) {
                    if (p.code == 10) base.x = dxfNumber(p.value);
                    else if (p.code == 20) base.y = dxfNumber(p.value);
                    else if (p.code == 30) base.z = dxfNumber(p.value);
                }
                if (!dxfValueOk(base.x) || !dxfValueOk(base.y) || !dxfValueOk(base.z)) base = {};
                st_->blocks[block_].base = base;
            }
            return;
        }
        if (o.type == "ENDBLK") {
            block_.clear();
            return;
        }
        if (o.type == "ATTDEF") return;
        if (placeOf(o).invisible) {
            if (!block_.empty()) ++st_->counts.invisible;
            skipWithSubObjects();
            return;
        }
        if (o.type == "INSERT" || o.type == "DIMENSION") {
            const DxfInsert ins = readDxfInsert(r_);
            if (block_.empty()) return;
            Entity e = dxfInsertEntity(ins);
            if (!dxfEntityOk(e)) {
                ++st_->counts.discarded;
                return;
            }
            DxfBlock& b = st_->blocks[block_];
            if (ins.ocs.tilted()) b.tiltedInserts.emplace(b.entities.size(), ins);
            if (ins.type == "DIMENSION") b.dimensions.insert(b.entities.size());
            b.entities.push_back(std::move(e));
            return;
        }
        const std::string type = o.type; // the mapping may read on past the object
        DxfEntityResult& res = freshResult();
        mapDxfEntity(r_, true, res);
        if (block_.empty()) return;
        noteLeftOut(type, res);
        notePattern(res);
        for (Entity& e : res.entities) emitToBlock(std::move(e));
    }

    // A hatch keeps the pattern lines it came with (under a provisional name until the drawing
    // gives the final one); a hatch without lines of its own names its pattern as it is.
    void notePattern(DxfEntityResult& res) {
        if (res.entities.empty() || res.entities.back().type != EntHatch) return;
        Entity& h = res.entities.back();
        if (!res.patternText.empty()) h.text = st_->patterns.add(h.text, res.patternText);
        else st_->patterns.notePlain(h.text);
    }

    // An object that gave nothing the drawing can hold is counted by its type, apart for a type it
    // does not know and for no geometry of one it does, so that the note can say what was left out.
    void noteLeftOut(const std::string& type, const DxfEntityResult& res) {
        if (res.entities.empty() && res.faces.empty()) ++(res.known ? st_->counts.empty : st_->counts.leftOut)[type];
    }

    // One result serves every entity in turn, so its lists keep their storage.
    DxfEntityResult& freshResult() {
        result_.entities.clear();
        result_.faces.clear();
        result_.faceLayer.clear();
        result_.mesh = false;
        result_.patternText.clear();
        result_.known = false;
        return result_;
    }

    // Block content gets the same coordinate check as the drawing's own entities.
    void emitToBlock(Entity e) {
        if (!dxfEntityOk(e)) {
            ++st_->counts.discarded;
            return;
        }
        st_->blocks[block_].entities.push_back(std::move(e));
    }

    DxfObjectReader& r_;
    int mode_;
    size_t viewsBefore_;
    DxfStage* st_ = nullptr;
    std::string section_;
    std::string block_;
    DxfEntityResult result_;
};

void applyLinetype(Document& doc, const Linetype& lt) {
    const std::string up = upperAscii(lt.name);
    for (Linetype& have : doc.linetypes)
        if (upperAscii(have.name) == up) {
            if (!lt.dashes.empty() || up == "CONTINUOUS") have = lt;
            return;
        }
    doc.linetypes.push_back(lt);
}

void applyLayer(Document& doc, const DxfLayerEntry& e) {
    Layer& l = doc.ensureLayer(e.name, e.color);
    l.color = e.color;
    l.on = e.on;
    l.locked = e.locked;
    l.lineweight = e.lineweight;
    if (!e.linetype.empty()) l.linetype = e.linetype;
}

// A surface made from the faces of a layer or from a polyface mesh, before it joins the drawing.
struct ReadySurface {
    std::string name;
    Surface surface;
};

// A layer of fewer 3D faces than this gives closed polylines, not a surface.
constexpr size_t kFewestSurfaceFaces = 4;

bool givesPolylines(const DxfFaceSource& f) { return !f.mesh && f.set.triangleCount() < kFewestSurfaceFaces; }

// The surfaces of the staged faces and meshes, in the file's order. Their contours are the
// costliest part of a read, so they are made before the drawing changes.
std::vector<ReadySurface> makeSurfaces(const Document& doc, DxfStage& st) {
    std::vector<ReadySurface> ready;
    for (DxfFaceSource& f : st.faceSources) {
        if (givesPolylines(f)) continue;
        ready.push_back({f.name, Surface{}});
        if (!makeTinSurface(doc, std::move(f.set), ready.back().surface)) ready.pop_back();
    }
    return ready;
}

// The staged file into the drawing, its surfaces already made.
void apply(Document& doc, DxfStage& st, std::vector<ReadySurface> ready, int* counters, std::vector<SheetView>* views,
           const std::string& pointsFrom) {
    const DxfHeader& h = st.header;
    if (h.linetypeScale > 0) doc.linetypeScale = h.linetypeScale;
    if (h.hasPointMode) doc.pointDisplay = h.pointMode;
    if (h.pointSize > 0) {
        doc.pointSize = h.pointSize;
        doc.pointSizeAbsolute = true;
    } else if (h.pointSize < 0) {
        doc.pointSize = -h.pointSize;
        doc.pointSizeAbsolute = false;
    }
    st.patterns.settle(doc, st.entities, st.blocks);
    for (const Linetype& lt : st.linetypes) applyLinetype(doc, lt);
    for (const DxfLayerEntry& l : st.layers) applyLayer(doc, l);

    DxfCounts& c = st.counts;
    if (doc.entities.empty()) {
        // Opening into a fresh drawing: the staged list becomes the drawing's, so a large file's
        // entities are never held twice. Each gets what addEntity would give it.
        for (Entity& e : st.entities) {
            if (e.lineweight == -1 && doc.currentLineweight != -1) e.lineweight = doc.currentLineweight;
            e.id = doc.nextId++;
            if (!doc.findLayer(e.layer)) doc.ensureLayer(e.layer, 7);
        }
        c.added += int32_t(st.entities.size());
        doc.entities = EntityList(std::move(st.entities));
    } else {
        doc.entities.reserve(doc.entities.size() + st.entities.size());
        for (Entity& e : st.entities) {
            doc.addEntity(std::move(e));
            ++c.added;
        }
    }
    std::vector<Entity>().swap(st.entities);

    // A top-level DIMENSION or INSERT whose block the file does not define draws nothing (a
    // surveyed point described by its attributes needs none): counted by its type.
    for (const DxfInsert& ins : st.inserts)
        if (!st.blocks.count(ins.block) && !dxfAttributesArePoint(ins.attributes)) ++c.withoutBlock[ins.type];
    settleDxfInserts(doc, st.blocks, st.inserts, c, st.refused, pointsFrom);

    const int32_t surfaces = int32_t(ready.size());
    for (ReadySurface& r : ready) addTinSurface(doc, r.name, std::move(r.surface));
    for (const DxfFaceSource& f : st.faceSources) {
        if (!givesPolylines(f)) continue;
        for (const DxfTriangle& t : f.set.firstTriangles()) {
            Entity e = makeEntity(EntPolyline, f.name);
            e.closed = true;
            e.vertices = {t.p[0], t.p[1], t.p[2]};
            doc.addEntity(std::move(e));
            ++c.added;
        }
    }

    if (views)
        for (SheetView& v : st.views) views->push_back(std::move(v));

    if (counters) counters[0] = c.added;
    if (c.cogo != 0) doc.importedPointCount = c.cogo;
    doc.renumberedImportPoints = c.renumbered;
    doc.skippedPaperObjects = c.paper;
    doc.discardedInvalidObjects = c.discarded;
    doc.skippedInvisibleObjects = c.invisible;
    doc.skippedOutsideObjects = c.outside;
    doc.dxfLeftOutKinds = c.leftOut;
    doc.dxfEmptyKinds = c.empty;
    doc.dxfWithoutBlockKinds = c.withoutBlock;
    doc.dxfEndedAtLine = c.endedAtLine;
    doc.dxfEndedInSection = c.endedInSection;
    doc.dxfCutObject = c.cutObject;
    doc.dxfRefusedInserts.clear();
    for (const std::string& text : refusedInsertsTexts(st.refused)) doc.dxfRefusedInserts += "; " + text;
    doc.importedSurfaceCount = surfaces;
}

// What the staged file's application can change in the drawing, kept so that running out of
// memory halfway puts it back: the lists it appends to by their lengths, the small tables and
// values it changes by copy, and the pattern names it adds.
class DrawingMark {
public:
    DrawingMark(const Document& doc, const std::vector<SheetView>* views)
        : entities_(doc.entities.size()), points_(doc.points.size()), surfaces_(doc.surfaces.size()),
          blocks_(doc.blocks.size()), views_(views ? views->size() : 0), layers_(doc.layers), linetypes_(doc.linetypes),
          nextId_(doc.nextId), linetypeScale_(doc.linetypeScale), pointSize_(doc.pointSize),
          pointDisplay_(doc.pointDisplay), pointSizeAbsolute_(doc.pointSizeAbsolute),
          importedPointCount_(doc.importedPointCount), metaSize_(doc.meta.size()) {
        metaKeys_.reserve(doc.meta.size());
        for (const auto& [key, value] : doc.meta) metaKeys_.push_back(&key);
        std::sort(metaKeys_.begin(), metaKeys_.end(), std::less<const std::string*>());
    }

    // Puts the drawing back as it was; the lists only shrink.
    void restore(Document& doc, std::vector<SheetView>* views) {
        if (doc.entities.size() > entities_) doc.entities.resize(entities_);
        if (doc.points.size() > points_)
            doc.points.erase(doc.points.begin() + std::ptrdiff_t(points_), doc.points.end());
        if (doc.surfaces.size() > surfaces_)
            doc.surfaces.erase(doc.surfaces.begin() + std::ptrdiff_t(surfaces_), doc.surfaces.end());
        if (doc.blocks.size() > blocks_)
            doc.blocks.erase(doc.blocks.begin() + std::ptrdiff_t(blocks_), doc.blocks.end());
        if (views && views->size() > views_) views->erase(views->begin() + std::ptrdiff_t(views_), views->end());
        // The map keeps its nodes where they are: keys added since are those the mark does not hold.
        if (doc.meta.size() > metaSize_)
            for (auto it = doc.meta.begin(); it != doc.meta.end();)
                it = std::binary_search(metaKeys_.begin(), metaKeys_.end(), &it->first, std::less<const std::string*>())
                    ? std::next(it)
                    : doc.meta.erase(it);
        doc.layers.swap(layers_);
        doc.linetypes.swap(linetypes_);
        doc.nextId = nextId_;
        doc.linetypeScale = linetypeScale_;
        doc.pointSize = pointSize_;
        doc.pointDisplay = pointDisplay_;
        doc.pointSizeAbsolute = pointSizeAbsolute_;
        doc.importedPointCount = importedPointCount_;
    }

private:
    size_t entities_, points_, surfaces_, blocks_, views_;
    std::vector<Layer> layers_;
    std::vector<Linetype> linetypes_;
    int32_t nextId_;
    double linetypeScale_, pointSize_;
    int32_t pointDisplay_;
    bool pointSizeAbsolute_;
    int32_t importedPointCount_;
    size_t metaSize_;
    std::vector<const std::string*> metaKeys_; // the keys there were, by address
};

bool readStream(Document& doc, DxfPairReader& pairs, std::string& error, int* counters, int mode,
                std::vector<SheetView>* views, uint64_t fileBytes, const std::string& pointsFrom) {
    DxfObjectReader objects(pairs);
    Walker walker(objects, mode, views ? views->size() : 0);
    bool damaged = false;
    // Running out of memory anywhere in the read leaves the drawing as it was: the file is
    // staged apart, held inside the guard so that its memory is free again before the message is
    // made, and what its application changed is put back.
    const bool read = readWithinMemory(
        error, [&] { return pairs.name() + ":" + std::to_string(pairs.line()) + ": "; },
        [&] {
            DxfStage stage;
            walker.run(stage);
            if (pairs.failed()) {
                damaged = true;
                return false;
            }
            std::vector<ReadySurface> ready = makeSurfaces(doc, stage);
            // What the file's blocks can make every drawing of them cost is settled before the
            // drawing takes them: no block inside itself, and a bound on all the inserts place.
            breakDxfBlockCycles(stage.blocks, stage.refused);
            stage.refused.limit = insertExpansionLimit(fileBytes);
            DrawingMark mark(doc, views);
            try {
                apply(doc, stage, std::move(ready), counters, views, pointsFrom);
            } catch (...) {
                mark.restore(doc, views);
                throw;
            }
            return true;
        });
    if (damaged) error = pairs.error();
    return read;
}

} // namespace

bool readDXF(Document& doc, const std::string& path, std::string& error, int* counters, int mode,
             std::vector<SheetView>* views, const std::string& pointsFrom) {
    std::ifstream in;
    if (!openForReading(path, in)) {
        error = "nao foi possivel abrir " + path;
        return false;
    }
    std::error_code ec;
    std::filesystem::path file;
    const uint64_t bytes = pathFromUtf8(path, file) ? uint64_t(std::filesystem::file_size(file, ec)) : 0;
    DxfPairReader pairs(in, path);
    return readStream(doc, pairs, error, counters, mode, views, ec ? 0 : bytes, pointsFrom.empty() ? path : pointsFrom);
}

bool readDXFBytes(Document& doc, std::string_view bytes, const std::string& name, std::string& error, int* counters,
                  int mode, std::vector<SheetView>* views) {
    DxfPairReader pairs(bytes, name);
    return readStream(doc, pairs, error, counters, mode, views, bytes.size(), name);
}

} // namespace kz
