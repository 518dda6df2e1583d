// The stability alert: after a command step or a dialog's OK, the design surfaces that changed
// are checked for slopes beyond the profile; alert findings are printed, shown in the bar over
// the drawing and added to the verification list.
#include "core/norms/stability_alert.h"

#include <algorithm>
#include <cmath>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/norms/norm_presets.h"
#include "core/norms/norms_state.h"
#include "core/norms/project_checks.h"

namespace kz {

namespace {

constexpr uint64_t kPrime = 1099511628211ull;

void mix(uint64_t& h, uint64_t v) { h = (h ^ v) * kPrime; }

int64_t centimetres(double v) {
    const double r = std::round(v * 100);
    return std::isfinite(r) && std::fabs(r) < 9e18 ? int64_t(r) : 0;
}

} // namespace

uint64_t designSurfaceFingerprint(const Surface& s) {
    const size_t n = s.vertices.size(), m = s.triangles.size();
    uint64_t h = 1469598103934665603ull;
    mix(h, uint64_t(n));
    mix(h, uint64_t(m));
    mix(h, uint64_t(uint32_t(s.id)));
    mix(h, s.changeCount);
    const size_t step = n > 31 ? n / 16 : 1;
    for (size_t k = 0; k < n; k += step) {
        mix(h, uint64_t(centimetres(s.vertices[k].x)));
        mix(h, uint64_t(centimetres(s.vertices[k].y)));
        mix(h, uint64_t(centimetres(s.vertices[k].z)));
    }
    for (char c : s.name) mix(h, uint64_t(int64_t(static_cast<signed char>(c))));
    return h;
}

int32_t alertPlatformId(const std::string& name) {
    static const std::string kPrefix = "NIV-EIXO-";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
    int64_t id = 0;
    size_t i = kPrefix.size();
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && id < 1000000000; ++i) id = id * 10 + (name[i] - '0');
    return i == kPrefix.size() ? 0 : int32_t(id);
}

size_t mergeAlertFindings(std::vector<CheckIssue>& list, const std::vector<CheckIssue>& found) {
    const size_t before = list.size();
    for (const CheckIssue& f : found) {
        const bool held = std::any_of(list.begin(), list.end(), [&](const CheckIssue& c) {
            return c.object == f.object && c.problem == f.problem &&
                   std::hypot(c.position.x - f.position.x, c.position.y - f.position.y) < 1e-6;
        });
        if (!held) list.push_back(f);
    }
    std::stable_sort(list.begin() + std::ptrdiff_t(before), list.end(),
                     [](const CheckIssue& a, const CheckIssue& b) { return a.severity > b.severity; });
    return list.size() - before;
}

void Editor::stabilityAlert() {
    if (activeCommand && !activeCommand->done) return;
    NormsState& state = *norms;
    // Opening, undo, redo and a tab switch put another state of the drawing in place: its
    // surfaces are the new baseline, never a change.
    if (documentReplaced) state.fingerprintBaseline = true;
    documentReplaced = false;
    // Whether the banner must be found again from what the drawing holds: another state of it was
    // put in place, or the standing alert's cause changed. A slope still out of the profile then
    // keeps its banner, shown without a new message (nothing new was found).
    bool recheck = state.fingerprintBaseline;

    std::map<int32_t, uint64_t> now;
    for (const Surface& s : doc.surfaces)
        if (surfaceKind(s.name) == 1 && !s.triangles.empty()) now[s.id] = designSurfaceFingerprint(s);
    if (!state.alertText.empty() && !state.alertFingerprints.empty()) {
        bool standing = true;
        for (const auto& [id, print] : state.alertFingerprints) {
            const auto seen = now.find(id);
            standing = standing && seen != now.end() && seen->second == print;
        }
        if (!standing) {
            state.alertText.clear();
            state.alertLevel = 0;
            state.alertFingerprints.clear();
            markChanged(Change::Display);
            recheck = true;
        }
    }
    std::vector<int32_t> changed;
    if (!state.fingerprintBaseline)
        for (const auto& [id, print] : now) {
            const auto old = state.surfaceFingerprints.find(id);
            if (old == state.surfaceFingerprints.end() || old->second != print) changed.push_back(id);
        }
    std::vector<int32_t> all;
    for (const auto& entry : now) all.push_back(entry.first);
    state.surfaceFingerprints = std::move(now);
    state.fingerprintBaseline = false;
    const NormProfile& profile = doc.norm;
    if (!profile.alertaAutomatico || !profile.taludes) return;
    // The findings of the alert over the given design surfaces: its own slopes, and for a
    // platform's levelling surface that platform's slope findings; severity 2 and up.
    struct Found {
        std::vector<CheckIssue> issues;
        int highest = 0;
        std::string message;
    };
    const auto findings = [&](const std::vector<int32_t>& ids) {
        Found f;
        for (int32_t id : ids)
            for (size_t i = 0; i < doc.surfaces.size(); ++i) {
                const Surface& s = doc.surfaces[i];
                if (s.id != id) continue;
                std::vector<CheckIssue> found = checkSlopes(doc, int(i), profile);
                if (const int32_t platform = alertPlatformId(s.name); platform > 0)
                    for (CheckIssue& c : checkPlatforms(doc, profile, platform))
                        if (c.category == "Talude da plataforma") found.push_back(std::move(c));
                for (const CheckIssue& c : found) {
                    if (c.severity < 2) continue;
                    f.issues.push_back(c);
                    if (c.severity > f.highest) {
                        f.highest = c.severity;
                        f.message = c.object + ": " + c.problem;
                    }
                }
            }
        return f;
    };
    const auto show = [&](const Found& f, const std::vector<int32_t>& ids) {
        state.alertLevel = f.highest;
        state.alertFingerprints.clear();
        for (int32_t id : ids) state.alertFingerprints[id] = state.surfaceFingerprints[id];
        state.alertText = std::string(f.highest >= 3 ? "RISCO DE INSTABILIDADE" : "ALERTA DE ESTABILIDADE") + " - " +
            std::to_string(f.issues.size()) + " talude(s) fora do perfil " + profile.nome + ". " + f.message;
        markChanged(Change::Display);
    };
    if (!changed.empty()) {
        const Found f = findings(changed);
        if (!f.issues.empty()) {
            show(f, changed);
            mergeAlertFindings(state.verifyIssues, f.issues);
            warn(state.alertText); // it names its level itself
            print("  Use VERIFICARPROJETO para ver todos os itens e marcar no desenho. Estimativa: confirme com "
                  "analise geotecnica (NBR 11682).");
            return;
        }
    }
    // The standing banner lists nothing new: VERIFICARPROJETO, a click away, lists it all.
    if (!recheck || !state.alertText.empty()) return;
    if (const Found f = findings(all); !f.issues.empty()) show(f, all);
}

} // namespace kz
