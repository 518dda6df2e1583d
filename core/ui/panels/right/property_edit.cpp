// A value typed in the properties grid, applied to the drawing's settings or to every selected
// object the key fits, behind one undo step.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/io/dxf/dxf_read_hatch.h"
#include "core/ui/panels/right/entity_property.h"

namespace kz {

namespace {

bool knownPattern(const Document& doc, const std::string& upper) {
    return isBuiltinHatchPattern(upper) || doc.meta.count(kDxfPatternKey + upper) > 0;
}

// The ids of the selection that are of one object kind (2 point, 3 surface, 4 alignment).
std::vector<int32_t> selectedOfKind(const Editor& ed, int32_t kind) {
    std::vector<int32_t> out;
    for (int32_t id : ed.selection)
        if (ed.doc.kindOfId(id) == kind) out.push_back(id);
    return out;
}

} // namespace

void Editor::setPropertyValue(const std::string& key, const std::string& value) {
    double n = 0;
    const bool valid = parseNum(value, n);

    // Settings: a positive number, kept undoably and marking the drawing changed like any edit.
    double* setting = key == "labelH" ? &doc.labelHeight
        : key == "polar"              ? &polarInc
        : key == "snapU"              ? &snapX
        : key == "gridU"              ? &gridUnit
                                      : nullptr;
    if (setting) {
        if (!valid || n <= 0) return;
        pushUndo();
        *setting = n;
        if (setting == &snapX) snapY = n;
        modified = true;
        if (key != "labelH") saveSettings();
        return;
    }

    if (key.size() >= 4 && key[2] == ':') {
        const std::string prefix = key.substr(0, 3), sub = key.substr(3);
        if (prefix == "pt:") {
            const std::vector<int32_t> ids = selectedOfKind(*this, 2);
            if (ids.empty()) return;
            if (sub != "desc") {
                // The point number is an int32: a value beyond it is refused, not wrapped.
                const bool fits = sub != "num" || (n > double(INT_MIN) - 1 && n < double(INT_MAX) + 1);
                if (!valid || !fits) {
                    print("Valor invalido: " + value);
                    return;
                }
                if (sub != "num" && sub != "x" && sub != "y" && sub != "z") return;
            }
            pushUndo();
            for (int32_t id : ids) {
                CogoPoint* p = doc.findPoint(id);
                if (!p) continue;
                if (sub == "desc") p->description = value;
                else if (sub == "num") p->number = int32_t(std::trunc(n));
                else if (sub == "x") p->easting = n;
                else if (sub == "y") p->northing = n;
                else p->elevation = n;
            }
        } else if (prefix == "sf:") {
            const std::vector<int32_t> ids = selectedOfKind(*this, 3);
            if (ids.empty() || sub != "name" || value.empty()) return;
            pushUndo();
            for (int32_t id : ids)
                if (Surface* s = doc.findSurface(id)) s->name = value;
        } else if (prefix == "al:") {
            const std::vector<int32_t> ids = selectedOfKind(*this, 4);
            const bool ok =
                (sub == "name" && !value.empty()) || (sub == "sta0" && valid) || (sub == "tick" && valid && n > 0);
            if (ids.empty() || !ok) return;
            pushUndo();
            for (int32_t id : ids) {
                Alignment* a = doc.findAlignment(id);
                if (!a) continue;
                if (sub == "name") a->name = value;
                else if (sub == "tick") a->stationInterval = n;
                else {
                    a->startStation = n;
                    a->rebuildElements();
                }
            }
        } else {
            return;
        }
        modified = true;
        ++documentStamp;
        return;
    }

    std::vector<Entity*> targets = selectedEntities();
    if (targets.empty()) return;
    std::string typed = value;
    if (key == "hpat") {
        typed = upperAscii(value);
        if (!knownPattern(doc, typed)) {
            print("Padrao desconhecido: " + value);
            return;
        }
    } else if (entityKeyWantsNumber(key) && !valid) {
        print("Valor invalido: " + value);
        return;
    }
    // Edit copies first, so that one undo step is taken only when some entity really changes.
    std::vector<std::pair<int32_t, Entity>> changed;
    for (Entity* e : targets) {
        Entity copy = *e;
        if (applyEntityProperty(copy, key, typed, n, valid)) changed.emplace_back(e->id, std::move(copy));
    }
    if (changed.empty()) return;
    pushUndo();
    for (auto& [id, copy] : changed)
        if (Entity* stored = doc.findEntity(id)) *stored = std::move(copy);
    modified = true;
    ++documentStamp;
}

} // namespace kz
