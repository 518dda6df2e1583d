// A value typed in the properties grid, applied to the drawing's settings or to every selected
// object the key fits, behind one undo step.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/source_names.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/ui/panels/right/entity_property.h"

namespace kz {

namespace {

bool knownPattern(const Document& doc, const std::string& upper) {
    return isBuiltinHatchPattern(upper) || doc.meta.count(kDxfPatternKey + upper) > 0;
}

// The selected members of one object list, walked once.
template <class List> std::vector<size_t> selectedIn(const Editor& ed, const List& list) {
    std::vector<size_t> out;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id != 0 && ed.selection.count(list[i].id)) out.push_back(i);
    return out;
}

} // namespace

void Editor::setPropertyValue(const std::string& key, const std::string& value) {
    double n = 0;
    const bool valid = parseNum(value, n);
    // No number of the grid (a coordinate, a size, a station) lies beyond the program's range.
    const bool inRange = valid && inCoordinateRange(n);
    auto outOfRange = [&] { warn("Valor fora do intervalo: " + value); };

    // Settings: a positive number, kept undoably and marking the drawing changed like any edit.
    double* setting = key == "labelH" ? &doc.labelHeight
        : key == "polar"              ? &polarInc
        : key == "snapU"              ? &snapX
        : key == "gridU"              ? &gridUnit
                                      : nullptr;
    if (setting) {
        // Refused with what was wrong, never left unchanged without a word.
        static const std::string range = numberField("", 1).above(0).below(kCoordinateLimit).rangeText();
        if (!valid) return warn("Valor invalido: " + value);
        if (!inRange || n <= 0) return warn("Valor fora do intervalo: " + value + " (" + range + ").");
        if (*setting == n && (setting != &snapX || snapY == n)) return; // no undo step for no change
        pushUndo();
        *setting = n;
        if (setting == &snapX) snapY = n;
        markChanged();
        if (key != "labelH") saveSettings();
        return;
    }

    if (key.size() >= 4 && key[2] == ':') {
        const std::string prefix = key.substr(0, 3), sub = key.substr(3);
        if (prefix == "pt:") {
            const std::vector<size_t> ids = selectedIn(*this, doc.points);
            if (ids.empty()) return;
            if (sub == "num") {
                if (!valid) {
                    warn("Valor invalido: " + value);
                    return;
                }
                // A number names one point: it is given to one point at a time, and never one
                // another point holds or one beyond a 32-bit number (as the spreadsheet refuses).
                if (ids.size() != 1) {
                    warn("O numero de ponto e dado a um ponto por vez (" + std::to_string(ids.size()) +
                          " selecionados).");
                    return;
                }
                const std::string refused = pointNumberRefusal(doc.points, n, &doc.points[ids.front()]);
                if (!refused.empty()) {
                    warn(refused);
                    return;
                }
                if (doc.points[ids.front()].number == int32_t(std::trunc(n))) return; // no undo step for no change
            } else if (sub != "desc") {
                if (!valid) {
                    warn("Valor invalido: " + value);
                    return;
                }
                if (!inRange) return outOfRange();
                if (sub != "x" && sub != "y" && sub != "z") return;
            }
            pushUndo();
            for (size_t i : ids) {
                CogoPoint* p = &doc.points[i];
                if (sub == "desc") p->description = value;
                else if (sub == "num") p->number = int32_t(std::trunc(n));
                else if (sub == "x") p->easting = n;
                else if (sub == "y") p->northing = n;
                else p->elevation = n;
            }
        } else if (prefix == "sf:") {
            // A name tells one surface from the others: it is given to one surface at a time.
            const std::vector<size_t> ids = selectedIn(*this, doc.surfaces);
            if (ids.size() != 1 || sub != "name" || value.empty() || doc.surfaces[ids[0]].name == value) return;
            const std::string refused = surfaceNameRefusal(doc, ids[0], value);
            if (!refused.empty()) {
                warn(refused);
                return;
            }
            pushUndo();
            renameSurface(doc, ids[0], value);
        } else if (prefix == "al:") {
            const std::vector<size_t> ids = selectedIn(*this, doc.alignments);
            if ((sub == "sta0" || sub == "tick") && valid && !inRange) return outOfRange();
            const bool ok =
                (sub == "name" && !value.empty()) || (sub == "sta0" && valid) || (sub == "tick" && valid && n > 0);
            if (ids.empty() || !ok || (sub == "name" && ids.size() != 1)) return;
            if (sub == "name") {
                if (doc.alignments[ids[0]].name == value) return;
                const std::string refused = alignmentNameRefusal(doc, ids[0], value);
                if (!refused.empty()) {
                    warn(refused);
                    return;
                }
            }
            pushUndo();
            for (size_t i : ids) {
                Alignment* a = &doc.alignments[i];
                if (sub == "name") renameAlignment(doc, i, value);
                else if (sub == "tick") a->stationInterval = n;
                else {
                    a->startStation = n;
                    a->rebuildElements();
                }
            }
        } else {
            return;
        }
        markChanged();
        return;
    }

    const std::vector<size_t> targets = selectedIn(*this, std::as_const(doc.entities));
    if (targets.empty()) return;
    std::string typed = value;
    if (key == "hpat") {
        typed = upperAscii(value);
        if (!knownPattern(doc, typed)) {
            warn("Padrao desconhecido: " + value);
            return;
        }
    } else if (entityKeyWantsNumber(key) && !valid) {
        warn("Valor invalido: " + value);
        return;
    } else if (entityKeyWantsNumber(key) && !inRange) {
        return outOfRange();
    }
    // Edit copies first, so that one undo step is taken only when some entity really changes (a
    // typed "-0" where the angle is 0 already changes nothing).
    std::vector<std::pair<size_t, Entity>> changed;
    for (size_t i : targets) {
        const Entity& original = std::as_const(doc.entities)[i];
        Entity copy = original;
        if (applyEntityProperty(copy, key, typed, n, valid) && !(copy == original))
            changed.emplace_back(i, std::move(copy));
    }
    if (changed.empty()) return;
    pushUndo();
    for (auto& [i, copy] : changed) doc.entities[i] = std::move(copy);
    markChanged();
}

} // namespace kz
