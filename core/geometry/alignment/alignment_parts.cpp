/*
 * Computes a separate stamp for each part of an alignment and records which parts a drawing reads.
 * alignmentPartStamp picks the part's members and feeds them to a fresh hash, while noteOpen
 * passes the alignment's id and part bits to the open reading. A change confined to one part
 * leaves the input of the other parts' stamps as it was.
 */
#include <string>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/base/fnv_hash.h"

namespace kz {

namespace {

// A member added to a group must be stamped below with it: the group's members as the stamps
// know them, whose size stops the build when a member is added to the group and not here.
struct PlanMembers {
    std::vector<Vec2> a;
    std::vector<double> b, c, d, e;
    double f;
    std::vector<AlignElement> g;
};
struct GradeMembers {
    std::vector<Pvi> a;
    double b, c, d, e;
};
struct ViewMembers {
    bool a;
    Vec2 b;
    double c, d, e;
    std::string f;
    double g;
    std::vector<ProfileMark> h;
    int32_t i;
    double j, k;
};
// The mirror structs must repeat the groups' member types in order, since padding counts in the
// size. Only sizes are compared, so a member that fits into existing padding passes unnoticed.
static_assert(sizeof(AlignmentPlan) == sizeof(PlanMembers), "a member of the plan is not stamped");
static_assert(sizeof(AlignmentGrade) == sizeof(GradeMembers), "a member of the grade is not stamped");
static_assert(sizeof(ProfileView) == sizeof(ViewMembers), "a member of the profile view is not stamped");

void addText(FnvWords& h, const std::string& s) { h.str(s); }

void addPlan(FnvWords& h, const AlignmentPlan& p) {
    // Counts go in before the values, so a number moving from the end of one list to the start of
    // the next still changes what is hashed.
    h.u64(p.pis.size());
    for (Vec2 v : p.pis) {
        h.f64(v.x);
        h.f64(v.y);
    }
    for (const std::vector<double>* list : {&p.radii, &p.spiralLengths, &p.fitRadii, &p.fitSpiralLengths}) {
        h.u64(list->size());
        for (double v : *list) h.f64(v);
    }
    h.f64(p.startStation);
    h.u64(p.elements.size());
    for (const AlignElement& e : p.elements) {
        h.u64(uint64_t(e.isArc) | uint64_t(e.isSpiral) << 1 | uint64_t(e.isExit) << 2);
        h.i64(e.turn);
        for (double v : {e.station, e.length, e.start.x, e.start.y, e.end.x, e.end.y, e.centre.x, e.centre.y, e.radius,
                         e.angle, e.origin.x, e.origin.y})
            h.f64(v);
    }
}

void addGrade(FnvWords& h, const AlignmentGrade& g) {
    h.u64(g.pvis.size());
    for (const Pvi& v : g.pvis)
        for (double x : {v.station, v.elevation, v.curveLength}) h.f64(x);
    for (double v : {g.startSlopeLength, g.startSlopeElevation, g.endSlopeLength, g.endSlopeElevation}) h.f64(v);
}

void addView(FnvWords& h, const ProfileView& v) {
    h.u64(v.profilePlaced);
    for (double x : {v.profileOrigin.x, v.profileOrigin.y, v.profileVScale, v.profileDatum, v.profileHScale,
                     v.profileTextHeight, v.profileExtendBefore, v.profileExtendAfter})
        h.f64(x);
    addText(h, v.profileTitle);
    h.u64(v.profileMarks.size());
    for (const ProfileMark& m : v.profileMarks) {
        h.f64(m.station);
        addText(h, m.text);
    }
    h.i64(v.profileSurfaceId);
}

} // namespace

void Alignment::noteOpen(uint8_t parts) const {
    if (PartReads* reads = openPartReads()) reads->noteAlignment(id, parts);
}

uint64_t alignmentPartStamp(const Alignment& a, uint8_t part) {
    FnvWords h;
    // The part number goes in first, so two parts with equal contents still hash different input.
    h.u64(part);
    switch (part) {
    case kAlignmentPlan: addPlan(h, a.plan()); break;
    case kAlignmentGrade: addGrade(h, a); break;
    case kAlignmentStations: h.f64(a.stationInterval); break;
    case kAlignmentName: addText(h, a.name); break;
    case kAlignmentView: addView(h, a); break;
    // Cases match a single bit; a combination of parts lands here and its stamp depends on the
    // number alone, not on the alignment.
    default: break;
    }
    return h.value;
}

} // namespace kz
