// DRENTRECHO: lines and polylines become drainage reaches, or change their section.
#include <algorithm>
#include <unordered_map>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_network.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_dialogs.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_positions.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// The values are the positions of the steps in the order cReach adds them, and handlers return
// them to jump ahead. Enum and calls must change together, or an answer would lead to the wrong
// question.
enum ReachStep : int32_t { kSelect = 0, kSection, kDiameter, kWidth, kHeight, kSlope, kArea, kCoefficient };

// Collects the answers of one run. No reach record is written while questions are open: ids and
// reach go to applyDrainageReach together after the last one, or to the dialog right after the
// selection.
class ReachCommand : public W {
public:
    std::vector<int32_t> ids;
    DrnReach reach;
    // Code of the section picked, also an index into drnSectionKeywords. It is kept apart from
    // reach.t so that the section step can tell a changed type from a confirmed one.
    int32_t chosen = 6;
    // Set when a value was really typed. They let applyDrainageReach leave the area and C of
    // existing reaches alone when the user just pressed Enter.
    bool areaTyped = false, coefficientTyped = false;
    bool typed = false; // started as "-DRENTRECHO": the selection never opens the dialog
};

bool usable(const Entity& e) { return (e.type == EntLine || e.type == EntPolyline) && e.vertices.size() >= 2; }

// The entities of the ids that exist and can carry a reach, with their places in the drawing.
std::vector<std::pair<int32_t, int32_t>> usableEntities(const Document& doc, const std::vector<int32_t>& ids) {
    // The positions run parallel to ids, and a negative one marks an id without an entity. The
    // result keeps the order of ids, so the first usable id of a selection stays the first.
    const std::vector<int32_t> at = entityPositions(doc, ids);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (size_t k = 0; k < ids.size(); ++k)
        if (at[k] >= 0 && usable(doc.entities.items()[size_t(at[k])])) out.push_back({ids[k], at[k]});
    return out;
}

// Joins the keywords with slashes and shows the current one as the default. chosen must be a valid
// index, which the clamp in the selection step and the search in the section step ensure.
std::string sectionPrompt(int32_t chosen) {
    std::string words;
    for (std::string_view w : drnSectionKeywords) {
        if (!words.empty()) words += '/';
        words += w;
    }
    return "Tipo de secao [" + words + "] <" + std::string(drnSectionKeywords[size_t(chosen)]) + ">";
}

// Picks the first dimension a section needs. Types 2 and 6 ask the diameter and go on to the area;
// types 1 and 7 have no width to ask and start at the height; the others start at the width. So
// type 0 runs width, height, slope, area, and type 3 runs width, height, area.
int32_t afterSection(int32_t chosen) {
    if (chosen == 2 || chosen == 6) return kDiameter;
    if (chosen == 1 || chosen == 7) return kHeight;
    return kWidth;
}

} // namespace

std::unique_ptr<Command> cReach() {
    auto c = std::make_unique<ReachCommand>();
    ReachCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        // Starting values for a selection without a reach record; the selection step replaces the
        // whole record when its first entity already has one.
        self->reach.t = 6;
        self->reach.rv = 1;
        self->chosen = 6;
        self->typed = ed.commandLineOnly;
        return true;
    };
    c->addSel([self](Editor& ed) -> int32_t {
        self->ids.clear();
        // The ids are copied and filtered, so texts, circles and other entities picked along with
        // the lines are dropped without a message. The command stops when nothing usable is left.
        const std::vector<int32_t> selected(ed.selection.begin(), ed.selection.end());
        for (const auto& [id, at] : usableEntities(ed.doc, selected)) self->ids.push_back(id);
        if (self->ids.empty()) {
            ed.print("Selecione linhas ou polilinhas (o trecho segue a linha; desenhe de montante para jusante).");
            return kFinish;
        }
        DrnNetwork net;
        loadDrainageNetwork(ed.doc, net);
        // The prompts offer the values of the first selected entity's record, even if the others
        // differ. The first matching record wins, as in the map built by applyDrainageReach.
        for (const DrnReach& r : net.reaches)
            if (r.entityId == self->ids.front()) {
                self->reach = r;
                break;
            }
        // The code indexes the keyword list, so a stored type outside 0 to 7 is pulled into range.
        // It then differs from reach.t, and the section step passes the new code to
        // setSectionType.
        self->chosen = std::clamp(self->reach.t, 0, 7);
        if (!self->typed && ed.dialogsAllowed() && offerReachDialog(ed, self->ids, self->reach)) return kFinish;
        return kSection;
    });
    c->addStep(
        kStepText, [self] { return sectionPrompt(self->chosen); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (typedText(in)) {
                const std::string word = upperAscii(in.text);
                int32_t found = -1;
                for (size_t k = 0; k < drnSectionKeywords.size(); ++k)
                    if (upperAscii(std::string(drnSectionKeywords[k])) == word) found = int32_t(k);
                if (found < 0) {
                    ed.warn("Opcao invalida.");
                    return kStay;
                }
                self->chosen = found;
            }
            // Called just when the type differs from the record's, so confirming the present type
            // with Enter leaves the stored dimensions as they were loaded.
            if (self->chosen != self->reach.t) self->reach.setSectionType(self->chosen);
            return afterSection(self->chosen);
        });
    c->addNum("Diametro D (m)", &c->reach.D, false, [](Editor&) { return int32_t(kArea); });
    c->addNum("Largura b (m)", &c->reach.b, false, [](Editor&) { return int32_t(kHeight); });
    // After the height, types 0, 1 and 7 still need the side or cross slope z; the other types
    // that come this way (3, 4 and 5) go straight to the area.
    c->addNum("Altura h (m)", &c->reach.h, false, [self](Editor&) {
        return int32_t(self->chosen == 0 || self->chosen == 1 || self->chosen == 7 ? kSlope : kArea);
    });
    c->addStep(
        kStepNumber,
        [self] {
            return std::string(self->chosen == 7 ? "Declividade transversal como 1:z - z" : "Talude z (H:V)") + " <" +
                formatFixed(self->reach.z, 3) + ">";
        },
        [self](Editor& ed, const Input& in) -> int32_t {
            // Text must parse as a number or the question is asked again. Other kinds of input,
            // such as Enter, keep z as it is.
            if (in.kind == kInputText) {
                double v = 0;
                if (!parseNum(in.text, v)) {
                    ed.warn("Valor invalido.");
                    return kStay;
                }
                self->reach.z = v;
            }
            return kArea;
        });
    // The area step tells a typed area from one kept with Enter: only a typed one reaches every
    // existing reach of the selection.
    W::Step& area = c->addNum("Area de contribuicao propria (ha)", &c->reach.A);
    // The present handler is copied into inner before the assignment, so the wrapper calls that
    // one and not itself. It only notes that a readable number within range was typed; storing the
    // value and choosing the next step stay with inner.
    area.machineHandler = [inner = area.machineHandler, self](W& m, Editor& ed, const Input& in) -> int32_t {
        double v = 0;
        if (in.kind == kInputText && parseNum(in.text, v) && inCoordinateRange(v)) self->areaTyped = true;
        return inner(m, ed, in);
    };
    c->addStep(
        kStepNumber,
        [self] {
            // A negative C means that the reach has no coefficient of its own and follows the
            // network's default, so the prompt shows words instead of a number.
            return "Coeficiente de escoamento C (Enter = " +
                (self->reach.C < 0 ? std::string("padrao da rede") : formatFixed(self->reach.C, 2)) + ")";
        },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind == kInputText) {
                double v = 0;
                if (!parseNum(in.text, v)) {
                    ed.warn("Valor invalido.");
                    return kStay;
                }
                self->reach.C = v;
                self->coefficientTyped = true;
            }
            applyDrainageReach(ed, self->ids, self->reach, false, self->areaTyped, self->coefficientTyped);
            return kFinish;
        });
    return c;
}

// Writes one record per usable entity. Typed answers are merged into the old record field by
// field, while a dialog answer replaces it except for the fields put back below. Ids that no
// longer lead to a line or polyline are passed over.
void applyDrainageReach(Editor& ed, const std::vector<int32_t>& ids, const DrnReach& given, bool fromDialog,
                        bool areaTyped, bool coefficientTyped) {
    Document& doc = ed.doc;
    DrnNetwork net;
    loadDrainageNetwork(doc, net);
    // The terrain is prepared before it is asked for. The pointer may still be null, and then the
    // direction check in the loop is skipped.
    prepareDrainageTerrain(doc);
    const Surface* terrain = drainageTerrain(doc);
    // Taken before the first write to the metadata, so one undo takes back the configuration, the
    // records and the layer changes together.
    ed.pushUndo();
    // A drawing without a stored configuration gets the one just loaded, so the reaches and the
    // settings they count on are kept together.
    if (!doc.meta.count("DRN:CFG")) doc.meta["DRN:CFG"] = drainageConfigToText(net.config);

    std::unordered_map<int32_t, size_t> existing;
    // emplace keeps the first record of an entity and ignores later ones with the same id.
    for (size_t k = 0; k < net.reaches.size(); ++k) existing.emplace(net.reaches[k].entityId, k);
    const bool several = ids.size() > 1;
    int32_t added = 0, changed = 0, inverted = 0;
    for (const auto& [id, at] : usableEntities(doc, ids)) {
        const auto found = existing.find(id);
        const bool old = found != existing.end();
        DrnReach r;
        if (old) r = net.reaches[found->second];
        if (!fromDialog) {
            // The command line asks only the section, the area and C; the rest of the record it
            // showed came from the first selected reach and belongs to that reach alone.
            r.t = given.t, r.D = given.D, r.b = given.b, r.h = given.h, r.z = given.z;
            r.rv = given.rv, r.n = given.n;
            // A new reach starts from the DrnReach defaults, so without a typed area or C it keeps
            // those, and an old reach keeps its own.
            if (areaTyped) r.A = given.A;
            if (coefficientTyped) r.C = given.C;
        } else {
            const DrnReach own = r;
            r = given;
            // The dialog shows no maximum velocity: a reach keeps its own.
            if (old) r.vx = own.vx;
            // With several reaches selected, name, direction, el, zi and zf belong to the single
            // reach, so the dialog's values must not be spread over the selection. New reaches get
            // an empty name for the same reason. With one reach selected the dialog's values
            // stand.
            if (several && old) r.nm = own.nm, r.inv = own.inv, r.el = own.el, r.zi = own.zi, r.zf = own.zf;
            else if (several) r.nm.clear();
        }
        const Entity& e = doc.entities.items()[size_t(at)];
        // Only a new reach whose direction is still 0 is checked, so a direction chosen earlier or
        // in the dialog is not overturned. Both ends must have a terrain elevation.
        if (!old && r.inv == 0 && terrain) {
            double zFirst = 0, zLast = 0;
            if (terrain->elevationAt(e.vertices.front().xy(), zFirst) &&
                terrain->elevationAt(e.vertices.back().xy(), zLast) && zFirst < zLast - 0.05) {
                // The direction is turned by a flag; the vertices stay as drawn. The 0.05 margin
                // ignores near-level lines: from 10.00 to 10.20 is turned, since 10.00 < 10.15,
                // but from 10.00 to 10.04 is not.
                r.inv = 1;
                ++inverted;
            }
        }
        r.entityId = id;
        doc.meta["DRN:T:" + std::to_string(id)] = drainageReachToText(r);
        ++(old ? changed : added);
        // Lines on layer "0" or on a layer starting with "DRN-" move to the layer of their
        // section. A line on another layer keeps its layer, colour and linetype and still becomes
        // a reach.
        if (e.layer == "0" || e.layer.compare(0, 4, "DRN-") == 0) {
            ensureSectionLayer(doc, r.t);
            Entity& line = doc.entities[size_t(at)];
            line.layer = drnSectionLayer(r.t);
            line.color = 256;
            line.linetype.clear();
        }
    }
    ed.print(std::to_string(added) + " trecho(s) novo(s), " + std::to_string(changed) + " alterado(s): " +
             drnSectionName(given.t) + " (" + drnSectionLabel(given) + "). DRENCALC calcula a rede e rotula a planta.");
    if (inverted > 0)
        ed.print(std::to_string(inverted) +
                 " trecho(s) desenhado(s) do ponto baixo para o alto: o sentido do "
                 "escoamento foi invertido (mude em DRENTRECHO > Sentido).");
}

} // namespace kz
