// FOLHASERIE: an alignment cut into consecutive stretches, one paper-space sheet per stretch with
// a plan view that follows the alignment (rotated so that stations run to the right) and, when
// the alignment has a drawn profile, the profile of the same stretch below it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"

namespace kz::survey {

namespace {

// Splits an axis into stretches of equal length, fixed by the paper width, the scale and the
// overlap, and appends a sheet for each. The steps collect axis, scale, format and overlap into
// one SheetSeries, and the last of them calls buildSeries. There the layout is worked out first,
// then the number of sheets, and only when that is within this limit is the drawing touched. Each
// sheet starts as a copy of a common model and gets a plan view centred on the middle of its
// stretch, plus a profile view when the axis has a placed profile.
constexpr int kMaxSheets = 200;

struct SheetSeries : W {
    int alignment = -1;
    double scale = 1000;
    double overlap = 20;
    // An index into kFormats, not a paper index.
    int format = 0;
};

struct Format {
    int32_t paper;
    double margin;
};
// The order must match the option list in cSheetSeries, since the chosen option's position is used
// as the index here: option 1, "A3", gives paper 3 with a 7 mm margin.
constexpr Format kFormats[] = {{1, 10}, {3, 7}, {2, 7}, {0, 10}}; // A1, A3, A2, A0

// Pads to at least two digits without cutting longer numbers: 3 gives "03" and 120 gives "120".
std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The terrain: the first surface that is none of the design ones (corridor, levelling, slopes,
// volumes).
const Surface* terrainSurface(const Document& doc) {
    // A search backwards from position 0 can match only at the start, so a name with "NIV-" in the
    // middle still counts as terrain.
    for (const Surface& s : doc.surfaces) {
        bool design = false;
        for (const char* prefix : {"COR-", "NIV-", "TALUDE-", "VOL-"}) design = design || s.name.rfind(prefix, 0) == 0;
        if (!design) return &s;
    }
    return nullptr;
}

// Creates the whole series as one undo step. The refusals stand before pushUndo, so a rejected
// scale or overlap leaves the drawing as it was.
int buildSeries(Editor& ed, const SheetSeries& c) {
    if (c.alignment < 0 || size_t(c.alignment) >= ed.doc.alignments.size()) return kFinish;
    const Alignment& a = ed.doc.alignments[size_t(c.alignment)];
    if (!std::isfinite(c.scale) || !std::isfinite(c.overlap) || c.overlap < 0) {
        ed.warn("Escala ou sobreposicao invalida: use numeros, a sobreposicao 0 ou mais metros.");
        return kFinish;
    }
    // The scale becomes a whole number from 1 to 1e9; the upper bound keeps the conversion to a
    // 32-bit integer in range.
    const int32_t N = int32_t(std::max(1.0, std::round(std::isfinite(c.scale) ? std::min(c.scale, 1e9) : 1)));
    const Format f = kFormats[std::clamp(c.format, 0, 3)];
    Sheet paper;
    paper.paperIndex = f.paper;
    paper.landscape = true;
    const double W = paperWidthMm(paper), H = paperHeightMm(paper), m = f.margin;
    const bool profile = a.profilePlaced;
    // Sizes in millimetres of paper. On an A1 sheet 841 wide and 594 high with margin 10, Wp is
    // 737 and Hu is 570.
    const double Wp = W - m - 65 - 25 - 4, Hu = H - 2 * m - 4;
    // With a profile the plan takes 52 % of the height and the rest, less a 3 mm gap, goes to the
    // profile: 570 splits into 296.4 and 270.6. Without one the plan takes the full height and Hf
    // is not used.
    const double Hp = profile ? 0.52 * Hu : Hu, Hf = Hu - Hp - 3;
    // Metres of axis that a sheet advances. 737 mm at 1:1000 show 737 m, and an overlap of 20 m
    // leaves 717.
    const double L = Wp * N / 1000 - (std::isfinite(c.overlap) ? c.overlap : 0);
    // Written as a negated comparison so that NaN is refused as well. A minimum of 10 m also keeps
    // the division below away from zero and negative lengths.
    if (!(L >= 10)) {
        ed.warn("Escala pequena demais para o formato: aumente a escala ou diminua a sobreposicao.");
        return kFinish;
    }
    const double start = a.startStation, end = a.elements.empty() ? a.startStation : a.endStation();
    const double length = std::max(0.0, end - start);
    // The small tolerance keeps rounding noise from adding a sheet with nothing on it: 1434 m at
    // 717 m a sheet gives 2, while 1500 m gives 3. An axis without length still gets one sheet.
    const double count = std::max(1.0, std::ceil((length - 1e-6) / L));
    // Compared while still a double, so an enormous count is refused before it is converted to
    // int.
    if (count > kMaxSheets) {
        ed.warn("Seriam " + formatComma(count, 0) + " folhas: use uma escala menor (1:N maior).");
        return kFinish;
    }
    const int n = int(count);
    const Surface* terrain = terrainSurface(ed.doc);
    ed.pushUndo();
    // The index the first new sheet will have, taken before anything is appended; the command
    // enters that sheet at the end.
    const int32_t first = int32_t(ed.doc.sheets.size());
    const MemorialSettings& memo = ed.doc.memorial;
    Sheet model;
    model.paperIndex = f.paper;
    model.landscape = true;
    model.scale = N;
    model.frameTemplate = 5;
    model.northArrow = model.graphicScale = model.mainPlan = false;
    // The profile is drawn at these scales of the drawing's units, and the sheet shows it at 1:N.
    const double exaggeration = std::max(a.profileVScale, 1e-6), horizontal = std::max(a.profileHScale, 1e-6);
    for (int k = 0; k < n; ++k) {
        // D and A bound the stretch and M is its middle. The view is wider than the stretch by the
        // overlap, so with 20 m a full stretch shows 10 m more at both ends. The last stretch
        // stops at the end of the axis.
        const double D = start + k * L, A = std::min(D + L, end), M = (D + A) / 2;
        Sheet s = model;
        s.name = "PP " + a.name + " " + twoDigits(k + 1);
        s.title = "PLANTA E PERFIL - " + a.name + " - EST. " + stationTextShort(D) + " A " + stationTextShort(A);
        s.sheetNumber = twoDigits(k + 1) + "/" + twoDigits(n);
        s.project = memo.propertyName;
        s.technician = memo.technician;
        s.date = memo.placeAndDate;
        SheetView plan;
        plan.name = "PLANTA  EST. " + stationTextShort(D) + " A " + stationTextShort(A);
        plan.x = 27;
        plan.y = m + 2;
        plan.width = Wp;
        plan.height = Hp;
        plan.scale = N;
        Vec2 centre;
        double direction = 0;
        if (a.pointAtStation(M, 0, centre, &direction)) {
            plan.center = centre;
            // Turning the view by the opposite of the axis direction at M lays the axis level
            // there; on a curve the rest of the stretch still bends away.
            plan.rotation = -direction;
        }
        s.views.push_back(plan);
        if (profile) {
            // Reversed limits: if no height is found along the stretch, high stays below low and
            // the fallback further down is used.
            double low = 1e300, high = -1e300;
            // About 60 intervals a stretch but not closer than 1 m: 717 m is sampled every 11.95
            // m.
            const double step = std::max((A - D) / 60, 1.0);
            // The tolerance keeps the sample at the end of the stretch from being lost to
            // accumulated rounding.
            for (double st = D; st <= A + 1e-9; st += step) {
                double z = 0;
                if (a.gradeElevationAt(st, z)) {
                    low = std::min(low, z);
                    high = std::max(high, z);
                }
                Vec2 p;
                // The terrain widens the same range as the grade, so both lines count when the
                // view is centred; stations off the surface add nothing.
                if (terrain && a.pointAtStation(st, 0, p) && terrain->elevationAt(p, z)) {
                    low = std::min(low, z);
                    high = std::max(high, z);
                }
            }
            const double oy = a.profileOrigin.y;
            double bottom = oy, top = oy + 10 * a.profileVScale;
            if (high >= low) {
                // The bottom goes below the profile's origin only where heights fall below the
                // datum. With datum 100, vertical scale 10, origin 0 and heights from 95 to 112,
                // bottom is -50 and top is 120, which centres the view at 35.
                bottom = std::min(oy, oy + (std::min(a.profileDatum, low) - a.profileDatum) * a.profileVScale);
                top = oy + (high - a.profileDatum) * a.profileVScale;
            }
            SheetView v;
            // The sheet's scale divided by the profile's own: at 1:1000, a profile drawn 1 to 1
            // across and 10 to 1 in height is titled with 1000 and 100.
            v.name = "PERFIL LONGITUDINAL  (H " + scaleRatioText(N / horizontal) + "  V " +
                scaleRatioText(N / exaggeration) + ")";
            v.x = 27;
            v.y = m + 2 + Hp + 3;
            v.width = Wp;
            v.height = Hf;
            v.scale = N;
            v.rotation = 0;
            // Profile stations are measured from the start of the axis, shifted by the length
            // drawn before it and stretched by the horizontal scale, so M falls at the same place
            // across as in the plan above.
            v.center = {a.profileOrigin.x + (M - start + a.profileExtendBefore) * a.profileHScale, (bottom + top) / 2};
            s.views.push_back(v);
        }
        ed.doc.sheets.push_back(s);
    }
    ed.markChanged();
    ed.print(std::to_string(n) + " folha(s) de planta" + (profile ? " e perfil" : "") + " criadas para o eixo " +
             a.name + " (" + paperName(f.paper) + ", 1:" + std::to_string(N) + ", " + formatComma(L, 0) +
             " m por folha). Abas \"PP " + a.name + " ...\"; PLOTAR > Todas as folhas gera o PDF.");
    if (!profile) ed.warn("O eixo nao tem perfil desenhado (PERFIL): as folhas ficaram so com a planta.");
    ed.enterSpace(first);
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cSheetSeries() {
    auto c = std::make_unique<SheetSeries>();
    SheetSeries* self = c.get();
    c->onStart = [self](Editor& ed) {
        if (ed.doc.alignments.empty()) {
            ed.warn("Nenhum alinhamento (eixo) no desenho.");
            return false;
        }
        // With a single axis there is nothing to choose: it is taken and the command begins at the
        // scale step, skipping the pick.
        if (ed.doc.alignments.size() == 1) {
            self->alignment = 0;
            self->firstStep = 1;
        }
        return true;
    };
    c->addP("Clique perto do eixo", [self](Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        int best = -1;
        double bestOffset = 0;
        for (size_t i = 0; i < ed.doc.alignments.size(); ++i) {
            double station = 0, offset = 0;
            // An axis that gives no station for the point is left out. Among the others the
            // smallest distance to either side wins, and a tie keeps the earlier one.
            if (!ed.doc.alignments[i].stationOffsetOf(in.point, station, offset)) continue;
            if (best < 0 || std::fabs(offset) < bestOffset) {
                best = int(i);
                bestOffset = std::fabs(offset);
            }
        }
        if (best < 0) {
            ed.warn("Nenhum eixo aqui.");
            // Staying on the step lets the user click again instead of starting over.
            return kStay;
        }
        self->alignment = best;
        return kNext;
    });
    // The scale is taken as a whole number: its default is shown as one ("<1000>", never "<1000.000>").
    c->addWholeNum("Escala da planta e do perfil (1:N)", &c->scale);
    addOpt(c.get(), "Formato", {"A1", "A3", "A2", "A0"}, &c->format, {});
    // The last value asked for; its callback builds the series once the other fields are filled.
    c->addNum("Sobreposicao entre folhas (m)", &c->overlap, false,
              [self](Editor& ed) -> int32_t { return buildSeries(ed, *self); });
    return c;
}

} // namespace kz::survey
