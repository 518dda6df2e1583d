// A read LandXML record put into the drawing in the order the file was read: entities and
// surfaces, points and groups, alignments, the coordinate system.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/drawing_crs.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/document/text/number_ranges.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/landxml/landxml_import.h"
#include "core/host/allocation_guard.h"

namespace kz {

namespace {

// Erases every element with the given name and keeps the order of the rest. The name is held by
// reference, so it must not belong to an element of the same list: erasing moves elements over one
// another while the comparison still reads it.
template <class T> void removeNamed(std::vector<T>& list, const std::string& name) {
    list.erase(std::remove_if(list.begin(), list.end(), [&name](const T& x) { return x.name == name; }), list.end());
}

} // namespace

void applyLandXml(Document& doc, LandXmlImport&& in) {
    // Room first, before anything changes: the record's objects are then moved in without the
    // lists growing, so running out of memory cannot stop the drawing halfway through them.
    doc.entities.reserve(doc.entities.size() + in.entities.size());
    // The sums are upper bounds, as a surface or alignment that replaces one of its own name
    // leaves the list no longer than before.
    doc.surfaces.reserve(doc.surfaces.size() + in.surfaces.size());
    doc.points.reserve(doc.points.size() + in.points.size());
    doc.pointGroups.reserve(doc.pointGroups.size() + in.groups.size());
    doc.alignments.reserve(doc.alignments.size() + in.alignments.size());
    // A system already set in the drawing wins; the file's is taken only while utmZone is zero or
    // less.
    if (in.hasCrs && doc.utmZone <= 0) setDrawingCrs(doc, in.crs);
    for (LandXmlImport::Placed& p : in.entities) {
        // The layer is ensured first, while the entity still holds its layer name; the next line
        // moves the entity away.
        doc.ensureLayer(p.entity.layer, p.layerColor);
        doc.addEntity(std::move(p.entity));
    }
    for (Surface& s : in.surfaces) {
        // A surface of the same name is replaced, not kept beside the new one. This also holds
        // within one record: of two surfaces named "TN", the second remains.
        removeNamed(doc.surfaces, s.name);
        s.id = doc.nextId++;
        doc.surfaces.push_back(std::move(s));
    }
    // Must run before the loop below, which moves the points out of the record.
    recordPointsFrom(doc, in.from, in.points);
    for (CogoPoint& p : in.points) {
        p.id = doc.nextId++;
        doc.points.push_back(std::move(p));
    }
    for (LandXmlImport::Group& g : in.groups) {
        bool merged = false;
        for (PointGroup& existing : doc.pointGroups)
            if (existing.name == g.name) {
                // A group the drawing already has changes only in its number ranges, so its style,
                // visibility and labels stay. A second group of one name in the record lands here
                // too, merging into the one added on an earlier pass.
                existing.numberRanges = editNumberRanges(existing.numberRanges, g.numbers, {});
                merged = true;
            }
        if (merged) continue;
        PointGroup group;
        group.name = g.name;
        group.allPoints = false;
        group.numberRanges = numberRangesText(g.numbers);
        group.descriptionPatterns.clear();
        group.excludedRanges.clear();
        group.styleName.clear();
        group.visible = true;
        group.showLabels = true;
        doc.pointGroups.push_back(std::move(group));
    }
    for (Alignment& a : in.alignments) {
        // Numbered from the list as it stands: in a drawing without alignments, two unnamed ones
        // become EIXO-1 and EIXO-2.
        if (a.name.empty()) a.name = "EIXO-" + std::to_string(doc.alignments.size() + 1);
        removeNamed(doc.alignments, a.name);
        a.id = doc.nextId++;
        doc.alignments.push_back(std::move(a));
    }
}

bool readLandXML(Document& doc, const std::string& path, int32_t& surfacesRead, int32_t& pointsRead, std::string& error,
                 std::vector<std::string>* notes) {
    surfacesRead = pointsRead = 0;
    LandXmlImport read;
    if (!parseLandXmlFile(doc, path, read, error)) return false;
    // The counts and notes are taken now because applying moves the record away. The drawing is
    // still untouched here, so a failed parse returns with it as it was.
    surfacesRead = int32_t(read.surfaces.size());
    pointsRead = int32_t(read.points.size());
    if (notes) *notes = std::move(read.notes);
    if (notes && read.renumbered > 0) notes->push_back(renumberedText(read.renumbered));
    return readWithinMemory(
        error, [&] { return path + ": "; },
        [&] {
            applyLandXml(doc, std::move(read));
            return true;
        });
}

} // namespace kz
