// Sizes of a longitudinal profile (its elevation range on a tidy interval, the automatic vertical
// exaggeration) and the refresh that keeps drawn profiles up to date with their inputs.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/geometry/alignment/profile.h"
#include "core/document/model/drawn_sources.h"

namespace kz {

double niceInterval(double span, double count) {
    if (!(count >= 1)) count = 1;
    const double x = span / count;
    if (!std::isfinite(x)) return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(std::max(x, 1e-9))));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= x) return m * p;
    return 10 * p;
}

double Editor::profileRange(const Alignment& al, const Surface& surface, double factor, double* bottom, double* top,
                            double* interval) const {
    const double length = al.elements.empty() ? 0 : alignmentLength(al);
    const double step = al.elements.empty() ? 0.5 : std::max(length / 400, 0.5);
    double lo = 1e300, hi = -1e300;
    auto widen = [&](double z) {
        if (!std::isfinite(z)) return;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    };
    if (!al.elements.empty())
        for (const ProfileSample& s : terrainProfile(surface, al, step))
            if (s.found) widen(s.elevation);
    const AlignmentGrade& grade = al.grade();
    for (const Pvi& v : grade.pvis) widen(v.elevation);
    if (grade.startSlopeLength > 0) widen(grade.startSlopeElevation);
    if (grade.endSlopeLength > 0) widen(grade.endSlopeElevation);
    if (lo > hi) return 0;
    double e = doc.profileStyleSettings().elevationInterval;
    if (!(e > 0) || !std::isfinite(e)) e = niceInterval(std::max(hi - lo, 1.0), 8);
    // However small the interval a file or a dialog brings, the grid keeps to a bounded number of
    // levels.
    if ((hi - lo) / e > kMaxProfileLevels) e = niceInterval(hi - lo, kMaxProfileLevels);
    const double b = std::floor(lo / e) * e - e, t = std::ceil(hi / e) * e + e;
    if (bottom) *bottom = b;
    if (top) *top = t;
    if (interval) *interval = e;
    return (t - b) * factor;
}

double Editor::autoProfileExaggeration(const Alignment& al, const Surface& surface) const {
    const double h = profileRange(al, surface, 1);
    const double length = al.elements.empty() ? 0 : alignmentLength(al);
    const double hs = std::max(doc.profileStyleSettings().horizontalScale, 0.01);
    if (!(h > 0) || !(hs * length > 0)) return 10;
    const double target = 0.3 * hs * length / h;
    double best = 1.0;
    for (double c : {0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 2.5, 4.0, 5.0, 10.0, 20.0, 25.0, 40.0, 50.0, 100.0, 200.0, 250.0,
                     500.0, 1000.0})
        if (std::fabs(std::log(c / target)) < std::fabs(std::log(best / target))) best = c;
    return best;
}

int32_t followedProfileSurface(Editor& e, int32_t alignment) {
    if (e.doc.surfaces.empty() || alignment < 0 || size_t(alignment) >= e.doc.alignments.size()) return -1;
    int32_t terrain = terrainSurfaceIndex(e);
    if (terrain < 0) terrain = 0;
    Alignment& al = e.doc.alignments[size_t(alignment)];
    if (al.profileSurfaceId != 0) {
        for (size_t i = 0; i < e.doc.surfaces.size(); ++i)
            if (e.doc.surfaces[i].id == al.profileSurfaceId) return int32_t(i);
        e.warn("Perfil " + al.name + ": a superficie em que foi desenhado nao existe mais; segue o terreno.");
        al.profileSurfaceId = e.doc.surfaces[size_t(terrain)].id;
    }
    return terrain;
}

void redrawProfileAction(Editor& e, int32_t alignment) {
    if (alignment < 0 || size_t(alignment) >= e.doc.alignments.size()) return;
    if (!e.doc.alignments[size_t(alignment)].profilePlaced) return;
    const int32_t s = followedProfileSurface(e, alignment);
    if (s < 0) {
        e.warn("Precisa de uma superficie para o perfil.");
        return;
    }
    e.pushUndo();
    if (e.redrawProfile(alignment, s)) e.print("Perfil " + e.doc.alignments[size_t(alignment)].name + " redesenhado.");
}

void profileStyleAction(Editor& e, int32_t alignment) {
    if (alignment < 0 || size_t(alignment) >= e.doc.alignments.size()) return;
    e.doc.assignIds();
    e.selection.insert(e.doc.alignments[size_t(alignment)].id);
    e.markChanged(Change::Display);
    if (!e.doc.surfaces.empty()) e.openProfileDialog();
}

namespace {

// The surface a drawn profile was drawn on, or the terrain for one that names none (older
// drawings); -1 when that surface is gone or there is none. Never another one: a refresh does not
// move a profile onto a surface it was not drawn on.
int32_t refreshedProfileSurface(const Editor& e, const Alignment& al) {
    if (al.profileSurfaceId != 0) {
        for (size_t i = 0; i < e.doc.surfaces.size(); ++i)
            if (e.doc.surfaces[i].id == al.profileSurfaceId) return int32_t(i);
        return -1;
    }
    if (e.doc.surfaces.empty()) return -1;
    const int32_t terrain = terrainSurfaceIndex(e);
    return terrain < 0 ? 0 : terrain;
}

// True when the first object of the sheet moved and the whole sheet with it, by a move alone: the
// sheet is then drawn again where it now is, and its grade, painted from the origin, with it.
// Anything else waits for the next change of the profile's inputs.
bool sheetMovedWhole(const Document& doc, const std::string& key, Alignment& al) {
    if (al.profileAnchorId == 0) return false;
    const Entity* e = doc.findEntity(al.profileAnchorId);
    if (!e || e->vertices.empty()) {
        al.profileAnchorId = 0;
        return false;
    }
    if (e->vertices.front().xy() == al.profileAnchor) return false;
    al.profileAnchor = e->vertices.front().xy(); // looked at once for this move
    const UserWork work = readUserWork(doc, key, al.profileOrigin);
    return work.standing && work.carried && !work.turns() && !(work.base == al.profileOrigin);
}

// The drawn profiles follow their sources in the refresh below, before the frame's pass.
const FollowedByOwnPass profilesFollowThemselves("owner.PRF.");

} // namespace

int32_t Editor::refreshProfiles() {
    if (doc.alignments.empty()) return 0;
    AlignmentCommandValues& ps = alignmentCommandValues();
    if (ps.refreshingProfiles) return 0; // a redraw never starts another
    ps.refreshingProfiles = true;
    int32_t count = 0;
    for (size_t i = 0; i < doc.alignments.size(); ++i) {
        Alignment& al = doc.alignments[i];
        if (!al.profilePlaced) continue;
        const std::string key = alignmentOwnerKey(kProfileOwnerKind, al.id);
        // A profile marked out of date stays as it is until PERFIL draws it again; one that is part
        // of a larger drawing (a platform's report) follows with the whole or not at all.
        if (isOutOfDate(doc, key) || isPartOf(doc, key)) continue;
        const std::string what = "perfil do eixo " + al.name;
        auto outOfDate = [&](const std::string& why) {
            sayOutOfDate(*this, key, what, why, "PERFIL");
            ++count;
        };
        const int32_t s = refreshedProfileSurface(*this, al);
        if (s < 0) {
            outOfDate(kSourceSurfaceGone);
            continue;
        }
        if (al.profileAnchorId == 0) watchProfileAnchor(doc, al, ownedObjects(doc, kProfileOwnerKind, al.id));
        DrawnSourcesRecord record;
        if (!readSources(doc, key, record)) {
            // Drawn before what a profile reads was recorded (an older drawing): recorded now from
            // a drawing of it that is not kept.
            recordProfileReads(*this, int32_t(i), doc.surfaces[size_t(s)]);
            continue;
        }
        std::string why;
        const SourcesState state = sourcesState(doc, key, &why);
        if (state == SourcesState::Gone) {
            outOfDate(why);
            continue;
        }
        if (state == SourcesState::Current && !sheetMovedWhole(doc, key, al)) continue;
        const double ex = doc.profileStyle.adaptiveExaggeration ? 0 : al.profileVScale;
        switch (redrawProfileKeepingUserWork(*this, int32_t(i), doc.surfaces[size_t(s)], ex, why)) {
        case ProfileRedraw::Drawn: ++count; break;
        case ProfileRedraw::Erased:
            // The user erased the whole sheet: it is not drawn again, nor is its grade.
            setOwnedObjects(doc, kProfileOwnerKind, doc.alignments[i].id, {});
            doc.alignments[i].profilePlaced = false;
            forgetSources(doc, key);
            ++count;
            break;
        case ProfileRedraw::NoRange:
            restampSources(doc, key); // not tried again until its sources change
            break;
        case ProfileRedraw::NotCarried: outOfDate(why); break;
        }
    }
    // The section sheets and volume tables drawn along the alignments follow the same inputs.
    count += refreshSectionSheets(*this);
    ps.refreshingProfiles = false;
    if (count > 0) markChanged(Change::Shown);
    return count;
}

bool redrawProfileInPlace(Editor& e, int32_t index, const Surface& surface, double exaggeration, const Vec2* at) {
    Alignment& al = e.doc.alignments[size_t(index)];
    std::string why;
    switch (redrawProfileKeepingUserWork(e, index, surface, exaggeration, why, at)) {
    case ProfileRedraw::Drawn: break;
    case ProfileRedraw::NoRange: return false;
    case ProfileRedraw::Erased:
        if (!drawProfile(e, index, surface, at ? *at : al.profileOrigin, exaggeration)) return false;
        break;
    case ProfileRedraw::NotCarried:
        sayOutOfDate(e, alignmentOwnerKey(kProfileOwnerKind, al.id), "perfil do eixo " + al.name, why, "PERFIL");
        return false;
    }
    e.markChanged(Change::Shown);
    return true;
}

bool Editor::redrawProfile(int32_t alignment, int32_t surface, bool afresh) {
    if (alignment < 0 || size_t(alignment) >= doc.alignments.size()) return false;
    if (surface < 0 || size_t(surface) >= doc.surfaces.size()) return false;
    const Alignment& al = doc.alignments[size_t(alignment)];
    if (!al.profilePlaced) return false;
    const double ex = doc.profileStyle.adaptiveExaggeration ? 0 : al.profileVScale;
    if (!afresh) return redrawProfileInPlace(*this, alignment, doc.surfaces[size_t(surface)], ex);
    const bool drawn = drawProfile(*this, alignment, doc.surfaces[size_t(surface)], al.profileOrigin, ex, false);
    markChanged(Change::Shown);
    return drawn;
}

} // namespace kz
