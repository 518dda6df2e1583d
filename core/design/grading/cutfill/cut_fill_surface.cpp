#include "core/design/grading/cutfill/cut_fill.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/volume_row.h"

namespace kz {

SurfaceStyle cutFillStyle() {
    SurfaceStyle s;
    s.name = kCutFillStyle;
    s.minorInterval = 0.5;
    s.majorInterval = 2.5;
    s.labelMajorContours = false;
    s.colorScheme = 1;
    s.elevationBands = 10;
    return s;
}

void ensureCutFillStyle(Document& doc) {
    if (!doc.findSurfaceStyle(kCutFillStyle)) doc.surfaceStyles.push_back(cutFillStyle());
}

std::vector<std::string> cutFillCandidates(const Document& doc) {
    std::vector<std::string> names;
    for (const Surface& s : doc.surfaces)
        if (s.name.compare(0, 4, "VOL-") != 0) names.push_back(s.name);
    return names;
}

namespace {

// Heights are asked through the grid index, which a surface read from a file may lack.
void ensureIndex(Surface& s) {
    if (s.gridColumns == 0 && !s.triangles.empty()) s.buildBorder();
}

} // namespace

bool Editor::makeCutFillSurface(const VolumeRow& row, std::string& surfaceName) {
    Surface* base = doc.findSurfaceByName(row.base);
    if (!base) return false;
    // A comparison that names no surface counts as empty: the level is used.
    Surface* comparison = row.comparison.empty() ? nullptr : doc.findSurfaceByName(row.comparison);
    ensureIndex(*base);
    if (comparison) ensureIndex(*comparison);

    Surface s;
    s.name = "VOL-" + row.name;
    s.layer = kCutFillLayer;
    s.vertices.reserve(base->vertices.size() + (comparison ? comparison->vertices.size() : 0));
    for (const Vec3& v : base->vertices) {
        double zb = 0, zc = row.level;
        if (!base->elevationAt(v.xy(), zb) || (comparison && !comparison->elevationAt(v.xy(), zc))) continue;
        s.vertices.push_back({v.x, v.y, zc - zb});
    }
    if (comparison)
        for (const Vec3& v : comparison->vertices) {
            double zb = 0, zc = 0;
            if (!base->elevationAt(v.xy(), zb) || !comparison->elevationAt(v.xy(), zc)) continue;
            s.vertices.push_back({v.x, v.y, zc - zb});
        }
    if (s.vertices.size() < 3) return false;

    // Nothing of the drawing changes before this point, so a failure leaves it as it was.
    doc.ensureLayer(kCutFillLayer, 5);
    ensureCutFillStyle(doc);
    s.styleName = kCutFillStyle;
    doc.applySurfaceStyle(s);
    s.build({}, 0);
    std::vector<Surface>& list = doc.surfaces;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == s.name) {
            s.id = list[i].id;
            list.erase(list.begin() + std::ptrdiff_t(i));
            break;
        }
    surfaceName = s.name;
    list.push_back(std::move(s));
    doc.assignIds();
    return true;
}

} // namespace kz
