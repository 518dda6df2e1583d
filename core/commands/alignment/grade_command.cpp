/*
 * Edits the design grade of one alignment as a list of PVIs, each with a station, an elevation and
 * a curve length. The command first settles which alignment to edit, then stays in one step that
 * takes clicks in the drawn profile, typed values or short option words. Clicks are converted
 * through the profile frame and typed text is parsed, and both end in the same insertion routine,
 * which keeps the list sorted by station. The grade listing and the live preview rely on that
 * order. The default curve length lives in shared process state, so it carries over to the next
 * run.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// Station and elevation a drawing point stands for inside the alignment's profile frame.
void frameToProfile(const Alignment& al, Vec2 p, double& station, double& elevation) {
    // A scale that is zero or negative counts as 1, which keeps the divisions below defined.
    double hs = al.profileHScale > 0 ? al.profileHScale : 1.0;
    double ve = al.profileVScale > 0 ? al.profileVScale : 1.0;
    // The left edge of the frame stands for startStation minus profileExtendBefore. With origin x
    // 100, scale 2, start 0 and extension 20, a click at x 180 gives 80 / 2 + 0 - 20 = station 20.
    station = (p.x - al.profileOrigin.x) / hs + al.startStation - al.profileExtendBefore;
    // The bottom of the frame stands for the datum: 30 units above it at scale 10 with datum 700
    // is elevation 703.
    elevation = (p.y - al.profileOrigin.y) / ve + al.profileDatum;
}

// The extension before the start is added back ahead of scaling, so station 20 with start 0,
// extension 20, scale 2 and origin x 100 lands at x 180.
Vec2 profileToFrame(const Alignment& al, double station, double elevation) {
    double hs = al.profileHScale > 0 ? al.profileHScale : 1.0;
    return {(station - al.startStation + al.profileExtendBefore) * hs + al.profileOrigin.x,
            (elevation - al.profileDatum) * al.profileVScale + al.profileOrigin.y};
}

// Walks neighbouring pairs, so a list with fewer than two PVIs prints nothing.
void printGrades(Editor& e, const Alignment& al) {
    for (size_t i = 1; i < al.pvis.size(); ++i) {
        const Pvi &a = al.pvis[i - 1], &b = al.pvis[i];
        // From station 100 at 700 to station 150 at 701 the run is 50 and the grade 1 / 50 * 100 =
        // 2 %.
        double run = b.station - a.station;
        // Two PVIs at one station have no grade between them.
        std::string grade = run > 1e-9 ? formatComma((b.elevation - a.elevation) / run * 100, 3) : "-";
        e.print("  " + stationText(a.station, al.stationInterval) + " -> " +
                stationText(b.station, al.stationInterval) + "   i = " + grade + " %");
    }
}

// Clicks and typed values both come through here, so the clamping, the undo step and the sorting
// hold for either.
void addPvi(Editor& e, Alignment& al, double station, double elevation, double curve) {
    double s0 = al.startStation, s1 = al.startStation + alignmentLength(al);
    // A station outside the alignment moves to its nearer end. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    station = std::clamp(station, s0, std::max(s0, s1));
    // Taken before the list changes, so that undo returns to the list without this PVI.
    e.pushUndo();
    al.pvis.push_back({station, elevation, curve});
    // The stable sort leaves PVIs at one station in the order they were entered.
    std::stable_sort(al.pvis.begin(), al.pvis.end(), [](const Pvi& a, const Pvi& b) { return a.station < b.station; });
    std::string text = "PVI est " + stationText(station, al.stationInterval) + "  cota " + formatComma(elevation, 3);
    if (curve > 0) text += "  L=" + formatComma(curve, 2);
    e.print(text);
}

// The PVI typed as "station,elevation[,L]" (";" as separator when the text holds one).
bool typedPvi(const std::string& text, double stationLength, double& station, double& elevation, double& curve) {
    // When a semicolon separates the values, commas stay inside the pieces and reach the number
    // parser.
    char sep = text.find(';') != std::string::npos ? ';' : ',';
    std::vector<double> values;
    size_t from = 0;
    // The comparison includes text.size() so that an empty last piece is still visited; from then
    // becomes size + 1 and the loop ends.
    while (from <= text.size()) {
        size_t to = text.find(sep, from);
        if (to == std::string::npos) to = text.size();
        double v = 0;
        if (parseStationValue(text.substr(from, to - from), stationLength, v)) values.push_back(v);
        from = to + 1;
    }
    if (values.size() < 2) return false;
    station = values[0];
    elevation = values[1];
    // Without a third value curve keeps what the caller put in it, which is the current default. A
    // negative length becomes 0.
    if (values.size() >= 3) curve = std::max(0.0, values[2]);
    return true;
}

} // namespace

std::unique_ptr<Command> cGrade() {
    struct C : W {
        // Index into the document's alignments, -1 until one is chosen.
        int32_t alignment = -1;
    };
    auto c = std::make_unique<C>();
    // The callbacks are stored in the command they point to, and returning the unique_ptr does not
    // move the object itself.
    C* self = c.get();
    double* curveLength = &alignmentCommandValues().gradeCurveLength;
    c->onStart = [self](Editor& e) {
        if (e.doc.alignments.empty()) {
            e.warn("Nenhum eixo.");
            return false;
        }
        if (e.doc.alignments.size() == 1) self->alignment = 0;
        // A selected alignment takes precedence over the lone one chosen above; with several
        // selected, the last match wins. Id 0 is never matched.
        for (int32_t id : e.selection)
            for (size_t a = 0; a < e.doc.alignments.size(); ++a)
                if (e.doc.alignments[a].id == id && id != 0) self->alignment = int32_t(a);
        if (self->alignment >= 0) {
            // Step 0 asks for the alignment, so a known one lets the command start at the PVI
            // step.
            self->firstStep = 1;
            self->textOnly = true;
        }
        return true;
    };
    c->addP("Clique sobre o eixo (planta)", [self](Editor& e, const Input& in) -> int32_t {
        const int32_t result = takeAlignmentAt(e, in, self->alignment);
        // Typed "station,elevation" is a PVI, never a point.
        if (result == kNext) self->textOnly = true;
        return result;
    });
    c->addStep(
        kStepPoint,
        [curveLength] {
            return "PVI: clique no perfil ou digite est,cota[,L]  [CV comp. curva=" + formatFixed(*curveLength, 1) +
                " / Desfazer / Limpar]";
        },
        [self, curveLength](Editor& e, const Input& in) -> int32_t {
            // The index is kept between answers while the document may change, so it is checked
            // again before each use.
            if (self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return kFinish;
            Alignment& al = e.doc.alignments[size_t(self->alignment)];
            if (in.kind == kInputPoint) {
                // Without a placed profile there is no frame to turn a click into station and
                // elevation, but typed values still work.
                if (!al.profilePlaced) {
                    e.print("Desenhe o perfil (PERFIL) ou digite est,cota.");
                    return kStay;
                }
                double station = 0, elevation = 0;
                frameToProfile(al, in.point, station, elevation);
                addPvi(e, al, station, elevation, *curveLength);
                return kStay;
            }
            // An answer that is neither point nor text closes the command, listing the grades if
            // there are at least two PVIs.
            if (in.kind != kInputText) {
                if (al.pvis.size() >= 2) printGrades(e, al);
                return kFinish;
            }
            std::string up = upperAscii(trim(in.text));
            // "CV 40" sets the default to 40 for later PVIs and leaves existing ones alone.
            // Unreadable text changes nothing, and a negative number becomes 0.
            if (up.rfind("CV", 0) == 0) {
                double v = 0;
                if (parseNum(up.substr(2), v)) *curveLength = std::max(0.0, v);
                return kStay;
            }
            if (up == "D" || up == "U" || up == "DESFAZER") {
                if (!al.pvis.empty()) {
                    e.pushUndo();
                    al.pvis.pop_back();
                }
                return kStay;
            }
            if (up == "L" || up == "LIMPAR") {
                // An empty list takes no undo step, since there is nothing to restore.
                if (!al.pvis.empty()) {
                    e.pushUndo();
                    al.pvis.clear();
                }
                return kStay;
            }
            double station = 0, elevation = 0, curve = *curveLength;
            if (!typedPvi(in.text, al.stationInterval, station, elevation, curve)) {
                e.print("Use est,cota[,L]");
                return kStay;
            }
            addPvi(e, al, station, elevation, curve);
            return kStay;
        });
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex != 1 || self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return;
        const Alignment& al = e.doc.alignments[size_t(self->alignment)];
        if (!al.profilePlaced || al.pvis.empty()) return;
        double t = 0, z = 0;
        frameToProfile(al, cursor, t, z);
        // Finds the last PVI at or before the cursor, which needs the list sorted. Left of the
        // first PVI the first one remains the base.
        const Pvi* basePvi = &al.pvis.front();
        for (const Pvi& v : al.pvis)
            if (v.station <= t) basePvi = &v;
        if (t > basePvi->station)
            drawRubberBand(e, p, profileToFrame(al, basePvi->station, basePvi->elevation), cursor);
        // The floor of 1e-9 avoids a division by zero with the cursor on the base station. From
        // 100 at 700 to a cursor at 150 and 702 the label shows 4 %.
        double grade = (z - basePvi->elevation) / std::max(t - basePvi->station, 1e-9) * 100;
        char label[160];
        std::snprintf(label, sizeof label, "est %s  cota %s  i=%s%%", stationText(t, al.stationInterval).c_str(),
                      formatComma(z, 3).c_str(), formatComma(grade, 2).c_str());
        Vec2 m = e.worldToScreen(cursor);
        // Placed in screen units, so the label keeps its size and its distance from the cursor at
        // any zoom.
        p.fillRect(m.x + 12, m.y + 17, p.textWidth(label, 12) + 8, 18, 0xdc141414u);
        p.text(m.x + 16, m.y + 30, label, 12, 0, 0xffa0a0ffu);
    };
    return c;
}

} // namespace kz
