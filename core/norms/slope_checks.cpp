// The cut and fill faces of a design surface: steep zones, their height walked up and down the
// surface, and a factor of safety estimated on a sample of their triangles.
#include <algorithm>
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/norms/norm_formulas.h"
#include "core/norms/platform_record.h"
#include "core/norms/project_checks.h"
#include "core/norms/slope_zones.h"

namespace kz {

namespace {

// Rise over run, so 1 m up in 4 m, about 14 degrees. It selects the triangles of a face, while
// walk goes on until the ground is flatter than 0.7 times this value.
constexpr double kSteep = 0.25;
// Steps in each direction. At the smallest step checkSlopes passes, 0.5 m, a walk reaches 80 m at
// most.
constexpr int kMaxWalk = 160;
constexpr int kMaxPerSide = 40;

// The design gradients {fill, cut} of a platform surface with slopes, else {0, 0}.
void platformGradients(const Document& doc, const std::string& name, double& fill, double& cut) {
    // Zeroed first, so each early return leaves 0, which checkSlopes reads as no design gradient
    // to apply.
    fill = cut = 0;
    static const std::string kPrefix = "NIV-EIXO-";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) return;
    // The rest must be a platform number: "NIV-EIXO-" alone or with other text names none.
    const std::string id = name.substr(kPrefix.size());
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return;
    // The digits go into the key as written, so a name with leading zeros looks up a different
    // entry.
    auto it = doc.meta.find("VOLEIXO:" + id);
    if (it == doc.meta.end()) return;
    PlatformRecord r{0, platformPairs(it->second)};
    if (r.num("talude", 0) == 0) return;
    // Ratios are horizontal to vertical and gradients are the inverse: 1.5 gives 0.667. A ratio of
    // 0.05 or less leaves the gradient at 0, which also keeps zero out of the division.
    const double cutRatio = r.num("tCut", 1.5);
    if (cutRatio > 0.05) cut = 1 / cutRatio;
    // An empty fill ratio means 2:1, gradient 0.5. It is tested as text so that a written 0 stays
    // distinct and gives no gradient.
    if (r.text("tFill").empty()) {
        fill = 0.5;
    } else {
        const double fillRatio = r.num("tFill", 0);
        if (fillRatio > 0.05) fill = 1 / fillRatio;
    }
}

// The highest (up) or lowest elevation reached walking from c along d while the ground stays steep.
double walk(const Surface& s, Vec2 c, Vec2 d, double step, double z0, double sign) {
    double z = z0;
    Vec2 p = c;
    for (int i = 0; i < kMaxWalk; ++i) {
        // d is the uphill direction of the starting triangle and is not updated, so the path is a
        // straight line in plan; sign -1 follows it downhill.
        p = {p.x + sign * d.x * step, p.y + sign * d.y * step};
        double zn = 0;
        if (!s.elevationAt(p, zn)) break;
        // The elevation that fails this test is not taken. With a step of 0.5 m, a change under
        // 0.0875 m ends the walk. The last step skips the test and its elevation is accepted as it
        // is.
        if (i + 1 < kMaxWalk && std::fabs(zn - z) / step < 0.7 * kSteep) break;
        z = zn;
    }
    return z;
}

} // namespace

// Splits the steep triangles into cut and fill, groups each side into zones, and for each zone
// samples triangles for the greatest height and the lowest factor of safety. The profile limits
// are then applied to those two values and the zone's gradient, and whatever fails is joined into
// one finding.
std::vector<CheckIssue> checkSlopes(const Document& doc, int index, const NormProfile& profile) {
    std::vector<CheckIssue> out;
    if (index < 0 || size_t(index) >= doc.surfaces.size()) return out;
    const Surface& s = doc.surfaces[size_t(index)];
    const size_t count = s.triangles.size() / 3;
    if (count == 0) return out;
    const int t = terrainIndex(doc);
    const Surface* terrain = t >= 0 ? &doc.surfaces[size_t(t)] : nullptr;
    double designFill = 0, designCut = 0;
    platformGradients(doc, s.name, designFill, designCut);

    // 1 marks cut and 0 fill. Without a terrain, or where a centroid lies outside either surface,
    // the flag stays 0 and the triangle counts as fill.
    std::vector<uint8_t> cutFlag(count, 0);
    if (terrain)
        for (size_t i = 0; i < count; ++i) {
            const Vec2 c = triangleCentroid(s, i);
            double zT = 0, zS = 0;
            // The terrain must lie more than 1 cm above the design, so faces that practically
            // coincide with the ground count as fill.
            if (terrain->elevationAt(c, zT) && s.elevationAt(c, zS)) cutFlag[i] = zT - 0.01 > zS ? 1 : 0;
        }

    for (int label = 1; label >= 0; --label) {
        const bool cut = label == 1;
        const double design = cut ? designCut : designFill;
        // Grouping one label at a time keeps a cut triangle and a fill triangle out of the same
        // zone even where they share a point.
        auto zones = slopeZones(s, [&](uint64_t i, double g, Vec2) { return g >= kSteep && cutFlag[i] == label; });
        int produced = 0;
        for (const SlopeZone& z : zones) {
            // The limit counts findings, not zones examined. Zones come largest first, so the ones
            // left out are the smaller ones.
            if (produced >= kMaxPerSide) break;
            std::vector<int32_t> sample;
            const size_t n = z.triangles.size();
            if (n > 24) {
                // The integer stride bounds the sample below 50: 100 triangles give stride 4 and
                // 25 samples, 47 give stride 1 and all 47.
                for (size_t i = 0; i < n; i += n / 24) sample.push_back(z.triangles[i]);
                // The stride can step over the steepest triangle, so it is added. Sampling it
                // twice changes nothing, as only a maximum and a minimum are kept.
                if (z.steepest >= 0) sample.push_back(z.steepest);
            } else {
                sample = z.triangles;
            }
            double tg = z.maxSlope;
            // The design gradient caps the measured one, so a mesh triangle at 0.8 on a slope
            // designed at 0.667 is judged as 0.667.
            if (design > 0) tg = std::min(design, z.maxSlope);
            const Vec2 home = z.steepest >= 0 ? triangleCentroid(s, size_t(z.steepest))
                                              : triangleCentroid(s, size_t(z.triangles.front()));
            // If no sampled triangle can be evaluated, height stays 0 and the zone is dropped
            // below before the 99 can reach a finding.
            double height = 0, fsMin = 99;
            Vec2 heightAt = home, fsAt = home;
            for (int32_t tri : sample) {
                double g = 0, area = 0;
                Vec2 d, c;
                if (!triangleGradient(s, size_t(tri), g, d, c, area)) continue;
                double z0 = 0;
                if (!s.elevationAt(c, z0)) continue;
                // The step follows the triangle's size: 16 m2 gives 2 m, and anything up to 1 m2
                // gives the minimum of 0.5 m.
                const double step = std::max(0.5 * std::sqrt(area), 0.5);
                // Height of the face through this centroid: the top reached uphill minus the foot
                // reached downhill.
                const double h = walk(s, c, d, step, z0, 1) - walk(s, c, d, step, z0, -1);
                if (h > height) {
                    height = h;
                    heightAt = c;
                }
                const double coh = cut ? profile.coesao : profile.aterroCoesao;
                const double phi = cut ? profile.atritoGraus : profile.aterroAtrito;
                const double gamma = cut ? profile.pesoEspecifico : profile.aterroPeso;
                const double gUsed = design > 0 && design < g ? design : g;
                // The slip depth is the face height, at least 0.3 m and at most profRuptura; the
                // upper limit is applied last and wins if it is below 0.3.
                const double depth = std::min(std::max(0.3, h), profile.profRuptura);
                const double fs = infiniteSlopeFs(coh, phi, gamma, depth, std::atan(gUsed), profile.ru);
                if (fs < fsMin) {
                    fsMin = fs;
                    fsAt = c;
                }
            }
            // Faces lower than 0.5 m are ignored whatever their factor of safety or gradient.
            if (height < 0.5) continue;
            int severity = 0;
            std::vector<std::string> messages;
            if (fsMin < 1) {
                messages.push_back("FS estimado " + formatComma(fsMin, 2) + " < 1,0 (ruptura provavel)");
                severity = 3;
            } else if (fsMin < profile.fsMin) {
                messages.push_back("FS estimado " + formatComma(fsMin, 2) + " < " + formatComma(profile.fsMin, 2) +
                                   " (NBR 11682)");
                severity = 2;
            }
            const double ratio = cut ? profile.corteHv : profile.aterroHv;
            // A ratio of 0 or less allows any slope: nothing to compare against.
            const double allowed = ratio > 0 ? 1 / ratio : 0;
            // 2% of tolerance: a ratio of 1.5 allows 0.667 and is reported from just above 0.68.
            if (allowed > 0 && tg > 1.02 * allowed) {
                // std::max keeps a higher severity already set by the factor of safety.
                severity = std::max(severity, 1);
                messages.push_back("inclinacao " + slopeRatioText(tg) + " mais ingreme que " + slopeRatioText(allowed));
            }
            if (profile.alturaBerma > 0 && height > profile.alturaBerma + 0.05) {
                severity = std::max(severity, 2);
                messages.push_back("altura " + formatComma(height, 1) + " m sem berma (limite " +
                                   formatComma(profile.alturaBerma, 1) + " m)");
            }
            if (severity == 0) continue;
            CheckIssue c;
            c.severity = severity;
            c.category = cut ? "Talude de corte" : "Talude de aterro";
            c.object = s.name;
            for (size_t i = 0; i < messages.size(); ++i) c.problem += (i ? "; " : "") + messages[i];
            c.problem = accentuate(c.problem + " | altura " + formatComma(height, 1) + " m, " + slopeRatioText(tg));
            c.norm = accentuate("NBR 11682 (FS minimo); estimativa por talude infinito - nao substitui analise geotecnica");
            // The value is the factor of safety even when only the gradient or the height caused
            // the finding.
            c.value = fsMin;
            c.limit = profile.fsMin;
            c.unit = "FS";
            // The finding points at the cause: the sample with the lowest factor of safety first,
            // then the one with the greatest height, else the steepest triangle.
            c.position = fsMin < profile.fsMin ? fsAt : height > profile.alturaBerma ? heightAt : home;
            c.viewRadius = std::min(25.0, boxViewRadius(z.minX, z.minY, z.maxX, z.maxY));
            out.push_back(std::move(c));
            ++produced;
        }
    }
    return out;
}

} // namespace kz
