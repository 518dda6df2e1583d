#include "core/io/clipboard/clipboard_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_set>
#include <utility>

#include "core/document/model/entity_fields.h"
#include "core/document/model/xform.h"
#include "core/io/native/kzd_file.h"
#include "core/document/model/group_remap.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"

namespace kz {

namespace {

const BlockDef* findBlock(const std::vector<BlockDef>& blocks, const std::string& name) {
    for (const BlockDef& b : blocks)
        if (b.name == name) return &b;
    return nullptr;
}

// The block an insert names, with the blocks its own inserts name, each once. An explicit
// stack: a block table that nests deeply (or names itself) cannot exhaust the call stack.
void addUsedBlock(Document& clip, const Document& drawing, const std::string& first) {
    std::vector<std::string> pending{first};
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (findBlock(clip.blocks, name)) continue;
        const BlockDef* def = findBlock(drawing.blocks, name);
        if (!def) continue;
        clip.blocks.push_back(*def);
        for (const Entity& e : def->entities) {
            addUsedLayer(clip, drawing, e.layer);
            if (e.type == EntInsert) pending.push_back(insertBlockName(e));
        }
    }
}

bool byId(int32_t a, int32_t b) { return a < b; }

// The name, or the name followed by " (2)", " (3)" ... that no object of the list carries yet.
template <class T> std::string uniqueName(const std::vector<T>& list, const std::string& name) {
    std::unordered_set<std::string> taken;
    for (const T& t : list) taken.insert(t.name);
    if (!taken.count(name)) return name;
    for (int64_t n = 2;; ++n) {
        std::string candidate = name + " (" + std::to_string(n) + ")";
        if (!taken.count(candidate)) return candidate;
    }
}

} // namespace

void addUsedLayer(Document& into, const Document& from, const std::string& name) {
    if (into.findLayer(name)) return;
    if (const Layer* layer = from.findLayer(name)) {
        into.layers.push_back(*layer);
        return;
    }
    Layer fresh;
    fresh.name = name;
    into.layers.push_back(fresh);
}

Document clipboardDocument(const Document& drawing, const std::set<int32_t>& ids) {
    Document clip;
    clip.layers.clear();
    clip.surfaceStyles = drawing.surfaceStyles;
    clip.pointStyles = drawing.pointStyles;
    clip.dimStyles = drawing.dimStyles;
    clip.currentDimStyleName = drawing.currentDimStyleName;

    // Ids are one space for every kind of object, so ascending id order within each list is
    // the order of the selection.
    std::vector<const Entity*> entities;
    for (const Entity& e : std::as_const(drawing.entities))
        if (e.id != 0 && ids.count(e.id)) entities.push_back(&e);
    std::stable_sort(entities.begin(), entities.end(),
                     [](const Entity* a, const Entity* b) { return byId(a->id, b->id); });
    for (const Entity* e : entities) {
        clip.entities.push_back(*e);
        addUsedLayer(clip, drawing, e->layer);
        if (e->group != 0 && !clip.groups.count(e->group)) {
            auto named = drawing.groups.find(e->group);
            clip.groups[e->group] = named == drawing.groups.end() ? std::string() : named->second;
        }
    }
    for (const CogoPoint& p : drawing.points)
        if (p.id != 0 && ids.count(p.id)) clip.points.push_back(p);
    // The files the points came from and what surveys measured of them go along (the writer
    // keeps those the points name).
    clip.pointSources = drawing.pointSources;
    clip.pointMarks = drawing.pointMarks;
    std::stable_sort(clip.points.begin(), clip.points.end(),
                     [](const CogoPoint& a, const CogoPoint& b) { return byId(a.id, b.id); });
    for (const Surface& s : drawing.surfaces)
        if (s.id != 0 && ids.count(s.id)) clip.surfaces.push_back(s);
    std::stable_sort(clip.surfaces.begin(), clip.surfaces.end(),
                     [](const Surface& a, const Surface& b) { return byId(a.id, b.id); });
    for (const Surface& s : clip.surfaces) addUsedLayer(clip, drawing, s.layer);
    for (const Alignment& a : drawing.alignments)
        if (a.id != 0 && ids.count(a.id)) clip.alignments.push_back(a);
    std::stable_sort(clip.alignments.begin(), clip.alignments.end(),
                     [](const Alignment& a, const Alignment& b) { return byId(a.id, b.id); });
    for (Alignment& a : clip.alignments) {
        a.profilePlaced = false;
        addUsedLayer(clip, drawing, a.layer);
    }

    for (const Entity* e : entities)
        if (e->type == EntInsert) addUsedBlock(clip, drawing, insertBlockName(*e));
    if (clip.layers.empty()) addUsedLayer(clip, drawing, "0");
    return clip;
}

std::string clipboardText(const Document& clip, Vec2 base) {
    char line[128];
    std::snprintf(line, sizeof line, "%s%.6f|%.6f\n", std::string(kClipboardTag).c_str(), base.x, base.y);
    std::string text = line;
    writeKZD(clip, text);
    return text;
}

bool readClipboardText(std::string_view text, Document& into, Vec2* base, std::string* error) {
    if (error) error->clear();
    if (text.substr(0, kClipboardTag.size()) != kClipboardTag) return false;
    const size_t lf = text.find('\n');
    if (lf == std::string_view::npos) return false;
    // atof on a bounded copy: the header is not NUL-terminated inside the text.
    const std::string header(text.substr(kClipboardTag.size(), std::min<size_t>(lf - kClipboardTag.size(), 127)));
    Vec2 at{std::atof(header.c_str()), 0};
    const size_t bar = header.find('|');
    if (bar != std::string::npos) at.y = std::atof(header.c_str() + bar + 1);
    if (base) *base = at;
    std::string refused;
    KzdReadOptions options;
    options.source = "area de transferencia";
    if (readKZD(into, text.substr(lf + 1), refused, options)) return true;
    if (error) *error = refused;
    return false;
}

namespace {

// What a paste adds to, as it stood before: every addition goes to the end of these lists (and
// new keys of the group map), so cutting them back undoes a paste that stopped half-way.
struct PasteMark {
    explicit PasteMark(const Document& d)
        : layers(d.layers.size()), surfaceStyles(d.surfaceStyles.size()), pointStyles(d.pointStyles.size()),
          blocks(d.blocks.size()), entities(d.entities.size()), points(d.points.size()), surfaces(d.surfaces.size()),
          alignments(d.alignments.size()), groups(d.groups), nextId(d.nextId), pointSources(d.pointSources),
          pointMarks(d.pointMarks.size()) {}

    void restore(Document& d) const {
        d.layers.resize(layers);
        d.surfaceStyles.resize(surfaceStyles);
        d.pointStyles.resize(pointStyles);
        d.blocks.resize(blocks);
        d.entities.resize(entities);
        d.points.resize(points);
        d.surfaces.resize(surfaces);
        d.alignments.resize(alignments);
        for (auto it = d.groups.begin(); it != d.groups.end();)
            it = groups.count(it->first) ? std::next(it) : d.groups.erase(it);
        d.nextId = nextId;
        d.pointSources = pointSources;
        d.pointMarks.resize(pointMarks);
    }

    size_t layers, surfaceStyles, pointStyles, blocks, entities, points, surfaces, alignments;
    std::map<int32_t, std::string> groups;
    int32_t nextId;
    std::vector<std::shared_ptr<const PointSource>> pointSources;
    size_t pointMarks;
};

std::vector<int32_t> pasteInto(Document& drawing, const Document& clip, Vec2 offset);

} // namespace

std::vector<int32_t> pasteClipboardDocument(Document& drawing, const Document& clip, Vec2 offset) {
    const PasteMark before(drawing);
    try {
        return pasteInto(drawing, clip, offset);
    } catch (...) {
        before.restore(drawing);
        throw;
    }
}

namespace {

std::vector<int32_t> pasteInto(Document& drawing, const Document& clip, Vec2 offset) {
    std::vector<int32_t> made;
    // Points whose numbers are taken need new ones: without enough left, nothing is pasted.
    if (!PointNumbers(drawing.points).roomFor(clip.points.size())) return made;

    for (const Layer& layer : clip.layers) {
        if (drawing.findLayer(layer.name)) continue;
        Layer& added = drawing.ensureLayer(layer.name, layer.color);
        added.on = layer.on;
        added.lineweight = layer.lineweight;
    }
    for (const SurfaceStyle& s : clip.surfaceStyles)
        if (!drawing.findSurfaceStyle(s.name)) drawing.surfaceStyles.push_back(s);
    for (const PointStyle& s : clip.pointStyles)
        if (!drawing.findPointStyle(s.name)) drawing.pointStyles.push_back(s);
    for (const BlockDef& b : clip.blocks)
        if (!findBlock(drawing.blocks, b.name)) drawing.blocks.push_back(b);

    // Every clipboard group becomes a new group, even when one of that name exists.
    std::map<int32_t, int32_t> groupMap;
    GroupRemap pastedGroup(drawing, groupMap, [&clip](int32_t source) {
        auto named = clip.groups.find(source);
        return named == clip.groups.end() || named->second.empty() ? std::string("Grupo") : named->second;
    });
    for (const Entity& source : std::as_const(clip.entities)) {
        Entity e = source;
        e.id = 0;
        e.group = pastedGroup(e.group);
        const int32_t lineweight = e.lineweight;
        Entity& stored = drawing.addEntity(std::move(e));
        stored.lineweight = lineweight; // by layer stays by layer
        stored.move(offset);
        made.push_back(stored.id);
    }

    // Each pasted point is compared with the drawing as it stands, earlier pasted points
    // included; one whose number is taken gets a new one by the drawing's one rule. It keeps
    // the file it came from unless the drawing holds that file's point of its name already, and
    // what a survey measured of it with it.
    PointNumbers numbers(drawing.points);
    PointSourceCarrier carried(drawing, clip);
    PointMarkCarrier marks(drawing, clip);
    drawing.points.reserve(drawing.points.size() + clip.points.size());
    for (const CogoPoint& source : clip.points) {
        CogoPoint p = source;
        carried.carry(p);
        marks.carry(p);
        if (numbers.taken(p.number)) p.number = numbers.take();
        else numbers.add(p.number);
        p.id = drawing.nextId++;
        p.easting += offset.x;
        p.northing += offset.y;
        drawing.points.push_back(std::move(p));
        made.push_back(drawing.points.back().id);
    }

    // Surfaces and alignments keep unique names and move with the paste.
    const auto pasteNamed = [&](auto& list, const auto& sources) {
        for (const auto& source : sources) {
            auto o = source;
            o.name = uniqueName(list, source.name);
            o.id = drawing.nextId++;
            const int32_t id = o.id;
            list.push_back(std::move(o));
            drawing.transformObject(id, Xform::move(offset));
            made.push_back(id);
        }
    };
    pasteNamed(drawing.surfaces, clip.surfaces);
    pasteNamed(drawing.alignments, clip.alignments);
    return made;
}

} // namespace

} // namespace kz
