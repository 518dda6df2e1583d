/*
 * Feeds a hash with the current value of one settings record, chosen by its name, so that a stamp
 * taken later differs once that value has changed. stampRecord feeds the name, finds the matching
 * branch and either feeds the members itself or leaves them to a helper for the larger structs.
 * The order in which members are fed is part of the stamp: moving one gives another result for an
 * unchanged document. The mirror structs tie the style and memorial helpers to the size of what
 * they stamp.
 */
#include "core/document/model/record_stamps.h"

#include <cstring>
#include <string>

#include "core/document/model/document.h"
#include "core/document/model/terrain_surface.h"
#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// A member added to a style must be stamped below with it: the members as the stamps know them,
// whose size stops the build when one is added to the style and not here.
struct ProfileStyleMembers {
    // Only sizes are compared, so the letters carry no meaning. What matters is the type and order
    // of the members, since padding between doubles, bools and integers counts towards the size.
    double a, b, c, d, e, f;
    bool g, h, i, j, k, l, m, n, o;
    int32_t p, q, r, s;
    std::string t;
};
struct SectionStyleMembers {
    int32_t a;
    double b, c, d, e;
    bool f, g, h, i, j, k;
    int32_t l, m, n, o;
};
struct MemorialMembers {
    std::string a, b, c, d, e, f, g, h, i, j, k, l, m, n;
    int32_t o, p;
    bool q, r;
    int32_t s;
};
static_assert(sizeof(ProfileStyle) == sizeof(ProfileStyleMembers), "a member of the profile style is not stamped");
static_assert(sizeof(SectionStyle) == sizeof(SectionStyleMembers), "a member of the section style is not stamped");
static_assert(sizeof(MemorialSettings) == sizeof(MemorialMembers), "a member of the memorial is not stamped");

// Members are fed grouped by type, one loop for each, with the title last; each flag takes a word
// of its own.
void stampProfileStyle(FnvWords& h, const ProfileStyle& st) {
    for (double v : {st.verticalExaggeration, st.gridInterval, st.elevationInterval, st.textHeight, st.valueInterval,
                     st.horizontalScale})
        h.f64(v);
    for (bool b : {st.adaptiveExaggeration, st.gridLines, st.bandStation, st.bandTerrain, st.bandDesign, st.bandCutFill,
                   st.pviLabels, st.gradeLabels, st.cutFillFill})
        h.u64(b);
    for (int32_t c : {st.gridColor, st.terrainColor, st.designColor, st.textColor}) h.i64(c);
    h.str(st.title);
}

void stampSectionStyle(FnvWords& h, const SectionStyle& st) {
    h.i64(st.sectionsPerColumn);
    for (double v : {st.verticalExaggeration, st.offsetGridInterval, st.textHeight, st.horizontalScale}) h.f64(v);
    for (bool b :
         {st.adaptiveExaggeration, st.gridLines, st.frame, st.designElevations, st.cutFillAreas, st.cutFillFill})
        h.u64(b);
    for (int32_t c : {st.gridColor, st.terrainColor, st.designColor, st.textColor}) h.i64(c);
}

void stampMemorial(FnvWords& h, const MemorialSettings& m) {
    // The list holds pointers, so the strings are not copied just to be hashed.
    for (const std::string* t :
         {&m.owner, &m.propertyName, &m.registration, &m.municipality, &m.state, &m.county, &m.registryOffice,
          &m.address, &m.technician, &m.councilNumber, &m.artTrt, &m.placeAndDate, &m.vertexPrefix, &m.neighbours})
        h.str(*t);
    // A braced list needs one element type, so members of different types are widened to int64_t
    // here.
    for (int64_t v : {int64_t(m.firstVertex), int64_t(m.model), int64_t(m.clockwise), int64_t(m.geodeticCoords),
                      int64_t(m.coordDecimals)})
        h.i64(v);
}

// Its own keys walk the norm: every criterion, whatever is added to it.
void stampNorm(FnvWords& h, const NormProfile& norm) {
    // The callbacks take their values by non-const reference, so the walk runs over a local copy
    // and the document's norm stays const.
    NormProfile n = norm;
    h.str(n.nome);
    n.forEachKey([&h](const char*, double& v) { h.f64(v); }, [&h](const char*, bool& b) { h.u64(b); });
}

} // namespace

bool stampRecord(FnvWords& h, const Document& doc, const std::string& name) {
    // The name goes in before any value, so two records that hold equal values still feed
    // different words. It has also gone in when the function returns false, so the hash is not as
    // it was before the call.
    h.str(name);
    const size_t tag = std::strlen(kNumberSettingRecord);
    if (name.compare(0, tag, kNumberSettingRecord) == 0) {
        // The last "=" splits the name, so a key may hold one itself: "num:a=b=2" has its split at
        // 7 and gives key "a=b" and fallback 2. A name without "=" or with a fallback that is not
        // a number returns false.
        const size_t eq = name.rfind('=');
        double fallback = 0;
        if (eq == std::string::npos || eq < tag || !parseNum(name.substr(eq + 1), fallback)) return false;
        const auto it = doc.meta.find(name.substr(tag, eq - tag));
        double value = 0;
        // A property that is missing or does not parse feeds the fallback, so storing the
        // fallback's own value explicitly leaves the stamp unchanged.
        h.f64(it != doc.meta.end() && parseNum(it->second, value) ? value : fallback); // the value read, not its text
        return true;
    }
    if (name == kVolumesRecord) {
        // Rows go in as they are listed, so reordering them changes the stamp. An empty list feeds
        // the name alone and still counts as answered.
        for (const VolumeRow& r : doc.volumeRows) {
            for (const std::string* t : {&r.name, &r.base, &r.comparison}) h.str(*t);
            for (double v : {r.level, r.cutFactor, r.fillFactor, r.gridSpacing, r.area, r.cut, r.fill}) h.f64(v);
            h.u64(r.valid);
        }
        return true;
    }
    if (name == kTextHeightRecord) {
        h.f64(doc.labelHeight);
        return true;
    }
    if (name == kStructRecord) {
        for (const StructMember& m : doc.structMembers) {
            h.i64(m.kind);
            h.str(m.name);
            for (double v : {m.b, m.h, m.fck, m.fyk, m.cover, m.gammaF, m.p1, m.p2, m.p3, m.p4, m.p5}) h.f64(v);
        }
        return true;
    }
    if (name == kMemorialRecord) {
        stampMemorial(h, doc.memorial);
        return true;
    }
    if (name == kTerrainRecord) {
        // Just the id is fed: editing that surface while it stays the terrain does not show in
        // this stamp.
        h.i64(terrainSurfaceId(doc));
        return true;
    }
    if (name == kCrsRecord) {
        const auto it = doc.meta.find(kCrsPropertyKey);
        // A missing property is fed as an empty string, so this record puts in the same number of
        // values either way.
        h.str(it == doc.meta.end() ? std::string() : it->second);
        h.i64(doc.utmZone);
        h.u64(doc.utmSouth);
        return true;
    }
    if (name == kProfileStyleRecord) {
        stampProfileStyle(h, doc.profileStyle);
        return true;
    }
    if (name == kSectionStyleRecord) {
        stampSectionStyle(h, doc.sectionStyle);
        return true;
    }
    if (name == kNormRecord) {
        stampNorm(h, doc.norm);
        return true;
    }
    if (name == kAnnotationScaleRecord) {
        h.i64(doc.annotationScale);
        return true;
    }
    if (name == kLinetypeScaleRecord) {
        h.f64(doc.linetypeScale);
        return true;
    }
    if (name == kStationSettingRecord) {
        // This value comes from the process and not from the document, so the same document can
        // stamp differently after the setting changes.
        h.f64(processState().stationInterval);
        return true;
    }
    // A record name added to the list needs its own branch above, or it ends here as unknown.
    return false;
}

} // namespace kz
