// The one way a new hatch or multi-polygon enters the drawing.
#include <cmath>

#include "core/commands/hatch/hatch_commands.h"

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/region_area.h"

namespace kz {

int32_t createHatch(Editor& ed, const std::vector<std::vector<Vec2>>& loops, int32_t kind) {
    Document& doc = ed.doc;
    // Taken before the first change, so that undoing the hatch also covers whatever ensureLayer
    // does to the layers.
    ed.pushUndo();
    const HatchDefaults& d = doc.hatchDefaults;
    const bool multi = kind == 1;
    Entity h = makeEntity(EntHatch, d.layer.empty() ? doc.currentLayer : d.layer);
    doc.ensureLayer(h.layer, 7);
    h.color = d.color;
    h.lineweight = -1;
    // A hatch keeps its settings in general entity fields: text is the pattern, height the scale,
    // radius the transparency in percent, angle1 the spacing, angle2 the crossing flag and style 1
    // a multi-polygon. The hatch dialog reads and writes the same fields, so both must change
    // together.
    h.text = multi ? "SOLID" : d.pattern;
    // Automatic scale: the pattern follows the drawing's label height (10 at the default 1.5).
    h.height = d.scale > 0 ? d.scale : std::max(doc.labelTextHeight() / 0.15, 0.01);
    // Degrees in the defaults, radians in the entity: 45 becomes about 0.785.
    h.rotation = d.angle * kPi / 180;
    h.radius = multi ? 65 : d.transparency;
    h.angle1 = d.spacing;
    h.angle2 = d.crossed ? 1.0 : 0.0;
    h.style = multi ? 1 : 0;
    h.loops = loops;
    const Entity& stored = doc.addEntity(h);
    const int32_t id = stored.id;
    ed.markChanged();
    ed.print(std::string(multi ? "MPOLIGONO " : "Hachura ") + stored.text + " criada: area " +
          formatComma(regionArea(loops), 3) + " m2, " + std::to_string(loops.size()) + " contorno(s).");
    return id;
}

} // namespace kz
