// Platforms along an axis: their origin lines and surface still there, edge steps without side
// slopes, side-slope ratios against the profile and the factor of safety, and their falls.
#include <algorithm>
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/tin_volumes.h"
#include "core/norms/norm_formulas.h"
#include "core/norms/platform_record.h"
#include "core/norms/project_checks.h"
#include "core/norms/slope_zones.h"

namespace kz {

namespace {

// A plain char pointer, so it has to be wrapped in std::string before text can be added to it, as
// the fall check below does.
const char* const kDnit = "DNIT - Manual de Projeto Geometrico de Rodovias Rurais (1999)";
const char* const kConsistency = "Consistencia do projeto";

// Ids arrive as doubles read from property text. The range is tested before the cast because
// converting an out-of-range double to int32_t is undefined, and an absent key, read as 0, counts
// as no entity. A fraction is cut off: 12.7 looks up entity 12.
bool entityExists(const Document& doc, double id) {
    return id >= 1 && id < 2147483647.0 && doc.findEntity(int32_t(id)) != nullptr;
}

// The first alignment with the name wins. An empty name matches nothing, so a platform without an0
// is not paired with an unnamed alignment.
const Alignment* alignmentNamed(const Document& doc, const std::string& name) {
    if (name.empty()) return nullptr;
    for (const Alignment& a : doc.alignments)
        if (a.name == name) return &a;
    return nullptr;
}

// Appends the findings of one platform to out. The place is settled first, because the later
// findings share it through add. A null terrain only skips the edge steps.
void checkOne(const Document& doc, const NormProfile& profile, const PlatformRecord& r, const Surface* terrain,
              std::vector<CheckIssue>& out) {
    const std::string surfaceName = "NIV-EIXO-" + std::to_string(r.id);
    const std::string name = "Plataforma " + surfaceName;
    const Surface* surface = doc.findSurfaceByName(surfaceName);
    const Alignment* alignment = alignmentNamed(doc, r.text("an0"));

    // 1. Where the platform is; a platform found nowhere is listed but not marked.
    Vec2 position{0, 0};
    // View radius for a platform without usable surface bounds. When there are bounds, their
    // radius is kept even if the alignment then moves the position.
    double radius = 10;
    bool placed = false;
    if (surface && !surface->triangles.empty()) {
        const Box b = pointsBounds(*surface);
        if (b.valid()) {
            position = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
            radius = std::min(25.0, boxViewRadius(b.xmin, b.ymin, b.xmax, b.ymax));
            placed = true;
        }
    }
    // The middle of the alignment takes precedence over the centre of the surface box. With a
    // start station of 100 and a last element at 280 that is 20 long, length is 280 + 20 - 100 =
    // 200 and the point is taken at station 200. Without elements the start station is tried.
    if (alignment) {
        const double length = alignment->elements.empty()
                                  ? 0
                                  : alignment->elements.back().station + alignment->elements.back().length -
                                        alignment->startStation;
        Vec2 p;
        if (alignment->pointAtStation(alignment->startStation + length / 2, 0, p)) {
            position = p;
            placed = true;
        }
    }
    // Last resort, when neither surface nor alignment gave a place: the first vertex of the axis
    // entity. entityExists has to come first, since the pointer from findEntity is used without
    // another test.
    if (!placed && r.num("axis", 0) >= 1 && entityExists(doc, r.num("axis", 0))) {
        const Entity* e = doc.findEntity(int32_t(r.num("axis", 0)));
        if (!e->vertices.empty()) {
            position = {e->vertices.front().x, e->vertices.front().y};
            placed = true;
        }
    }
    // Captures position, radius and placed by reference, so it must be called only after section 1
    // has set them. placed is written to the last entry of out, which relies on addCheckIssue
    // having put the new finding at the end.
    auto add = [&](int severity, const std::string& category, const std::string& problem, const std::string& norm,
                   double value, double limit, const std::string& unit) {
        addCheckIssue(out, severity, category, name, problem, norm, position, radius, value, limit, unit);
        out.back().placed = placed;
    };

    // 2. Origin lines.
    std::string missing;
    // Joins the names into one message, for example "eixo e linha lateral".
    auto append = [&](const char* what) { missing += (missing.empty() ? "" : " e ") + std::string(what); };
    if (!entityExists(doc, r.num("axis", 0))) append("eixo");
    // A contour platform needs only its left entity. The pair left and right is asked for only
    // when contour is 0 or absent and lines is set, so at most one of the two texts is added.
    if (r.num("contour", 0) != 0 && !entityExists(doc, r.num("left", 0))) {
        append("contorno");
    } else if (r.num("lines", 0) != 0 &&
               !(entityExists(doc, r.num("left", 0)) && entityExists(doc, r.num("right", 0)))) {
        append("linha lateral");
    }
    if (!missing.empty())
        add(1, "Plataforma",
            "Linha de origem apagada (" + missing +
                "): a plataforma nao pode ser refeita, corrigida nem movida; redesenhe a linha e use EDITARPLATAFORMA",
            kConsistency, 0, 0, "");
    // 3. Surface.
    if (!surface)
        add(1, "Plataforma",
            "Superficie " + surfaceName +
                " nao encontrada (apagada ou renomeada): volumes, secoes e verificacao de taludes ficam sem base; "
                "refaca com EDITARPLATAFORMA",
            kConsistency, 0, 0, "");

    // 4. Slopes.
    if (profile.taludes) {
        // An absent talude key reads as 0 and is handled as a platform without side slopes.
        if (r.num("talude", 0) == 0) {
            if (surface && !surface->vertices.empty() && terrain) {
                // The deepest cut and the highest fill between the platform and the terrain, as
                // every report gives them: at the vertices of both and where their edges cross.
                const DifferenceRange range = differenceRange(*terrain, surface, 0);
                const double cutStep = range.deepestCut(), fillStep = range.highestFill();
                // Without a cut or a fill the platform position is only a filler: the step is then
                // not above 0 and edgeStep returns before using it.
                const Vec2 cutAt = cutStep > 0 ? range.leastAt : position,
                           fillAt = fillStep > 0 ? range.mostAt : position;
                // Calls addCheckIssue directly instead of add, because the mark belongs at the
                // point of the step and not at the platform's common position.
                auto edgeStep = [&](double step, bool inCut, Vec2 at) {
                    if (step < 0.5) return;
                    // With alturaBerma = 8, a step of 9 m gives severity 3 and one of 8 m or less
                    // gives 2. A berm height of 0 or less turns severity 3 off.
                    const int severity = step > profile.alturaBerma && profile.alturaBerma > 0 ? 3 : 2;
                    addCheckIssue(out, severity, "Talude da plataforma", name,
                                  "Plataforma sem taludes: borda em " + std::string(inCut ? "corte" : "aterro") +
                                      " com degrau vertical de " + formatComma(step, 2) +
                                      " m ate o terreno; ligue os taludes (EDITARPLATAFORMA) ou preveja contencao",
                                  "NBR 11682 (estabilidade de taludes e contencoes)", at, std::min(10.0, radius), step,
                                  0.5, "m");
                };
                edgeStep(cutStep, true, cutAt);
                edgeStep(fillStep, false, fillAt);
            }
        } else {
            for (int side = 0; side < 2; ++side) {
                const bool cut = side == 0;
                // Ratios are horizontal per vertical, so a smaller number is a steeper slope. The
                // defaults 1.5 and 2 apply when the key is absent or empty.
                const double given = cut ? r.num("tCut", 1.5) : r.num("tFill", 2);
                const double safe = safeSlopeRatio(profile, cut, 99);
                const double ruled = cut ? profile.corteHv : profile.aterroHv;
                const std::string what = cut ? "Talude de corte " : "Talude de aterro ";
                // The profile's ratio is tested before the factor of safety and a side gets at
                // most one finding. With 1.5 ruled and 1.8 safe, a given 1.2 reports the profile,
                // 1.6 reports the factor of safety and 1.8 reports nothing.
                if (given < ruled - 1e-6)
                    add(1, "Talude da plataforma",
                        what + formatComma(given, 2) + "H:1V mais ingreme que " + formatComma(ruled, 2) +
                            "H:1V do perfil (CORRIGIRTALUDES ajusta)",
                        "Pratica usual sem estudo geotecnico (NBR 11682)", given, ruled, "H:V");
                else if (given < safe - 1e-6)
                    add(2, "Talude da plataforma",
                        what + formatComma(given, 2) + "H:1V nao atinge o FS minimo " + formatComma(profile.fsMin, 2) +
                            ": precisa de " + formatComma(safe, 2) + "H:1V ou mais (CORRIGIRTALUDES ajusta)",
                        "NBR 11682 (FS minimo); estimativa por talude infinito - nao substitui analise geotecnica", given,
                        safe, "H:V");
            }
        }
    }

    // 5. Falls.
    if (!(profile.rodovia || profile.acessibilidade || profile.taludes)) return;
    // Falls are percentages and their direction does not matter, hence the absolute values.
    double fall = std::fabs(r.num("slope", 0));
    const double cross = r.num("cross", 0) >= 1 ? std::fabs(r.num("xs", 0)) : 0;
    // A profile with two or more PVIs replaces the slope property. The steepest segment counts:
    // 0.6 m over 30 m gives 2%. Segments with no length, or with stations running backwards, are
    // skipped, which also avoids dividing by zero.
    if (alignment && alignment->pvis.size() >= 2) {
        fall = 0;
        for (size_t i = 1; i < alignment->pvis.size(); ++i) {
            const double ds = alignment->pvis[i].station - alignment->pvis[i - 1].station;
            if (ds > 1e-6)
                fall = std::max(fall, std::fabs(alignment->pvis[i].elevation - alignment->pvis[i - 1].elevation) / ds * 100);
        }
    }
    if (profile.rodovia || profile.acessibilidade) {
        // With both rule sets on, the lower limit applies, and accessible picks the category and
        // norm quoted with it. Limits of 6 and 8.33 give 6 as a road grade; equal limits count as
        // accessible.
        double limit = profile.rampaMax;
        bool accessible = false;
        if (profile.rodovia && profile.acessibilidade) {
            limit = std::min(profile.rampaMax, profile.rampaAcessivelMax);
            accessible = profile.rampaAcessivelMax <= profile.rampaMax;
        } else if (!profile.rodovia) {
            limit = profile.rampaAcessivelMax;
            accessible = true;
        }
        // More than one and a half times the limit is severity 3: with a limit of 8%, a fall of
        // 10% gives 2 and 13% gives 3.
        if (fall > limit + 1e-6)
            add(fall > 1.5 * limit ? 3 : 2, accessible ? "Rampa acessivel" : "Caimento da plataforma",
                "Caimento longitudinal de " + formatComma(fall, 2) + "% acima do maximo " + formatComma(limit, 2) + "%",
                accessible ? std::string("ABNT NBR 9050 (rampa ate 8,33%)")
                           : std::string(kDnit) + " (rampa maxima por classe e relevo)",
                fall, limit, "%");
        // The limit of 3% is fixed here and in the message, not read from the profile; the small
        // excess absorbs rounding.
        if (profile.acessibilidade && cross > 3.000001)
            add(2, "Rampa acessivel", "Caimento transversal de " + formatComma(cross, 2) + "% acima de 3% (piso externo)",
                "ABNT NBR 9050 (inclinacao transversal: 2% interno, 3% externo)", cross, 3, "%");
    }
    // A minimum of 0 or less in the profile does not switch this check off; 0.5% is used instead.
    const double minimum = profile.rampaMin > 0 ? profile.rampaMin : 0.5;
    // Lengthwise and crosswise falls combine as perpendicular components: 0.3% and 0.4% give 0.5%,
    // which just meets a minimum of 0.5%.
    const double resulting = std::hypot(fall, cross);
    if (resulting < minimum - 1e-9 && surface)
        add(1, "Caimento da plataforma",
            (resulting < 1e-9 ? std::string("Plataforma sem caimento")
                              : "Caimento resultante de " + formatComma(resulting, 2) + "%") +
                " (< " + formatComma(minimum, 1) + "%): agua de chuva pode empocar; use CAIMENTOPLATAFORMA",
            "Drenagem superficial (caimento minimo usual)", resulting, minimum, "%");
}

} // namespace

// A platformId below 1 checks every platform. The terrain pointer refers into doc.surfaces, so it
// is valid only while that list is unchanged.
std::vector<CheckIssue> checkPlatforms(const Document& doc, const NormProfile& profile, int platformId) {
    std::vector<CheckIssue> out;
    const int t = terrainIndex(doc);
    const Surface* terrain = t >= 0 ? &doc.surfaces[size_t(t)] : nullptr;
    for (const PlatformRecord& r : readPlatformRecords(doc))
        if (platformId < 1 || r.id == platformId) checkOne(doc, profile, r, terrain, out);
    return out;
}

} // namespace kz
