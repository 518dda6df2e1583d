/*
 * Writes linetypes, layers and point groups as one record each and appends them to the document's
 * tables on reading. Fields are matched by position alone, so writer and reader have to change
 * together. The linetype and layer readers also note in the read state that such a record was
 * seen.
 */
#include "core/io/native/kzd_tables.h"

namespace kz {

void writeLinetype(const Linetype& t, KzdWriter& w) {
    w.tag("LTYPE");
    w.text(t.name);
    w.text(t.description);
    // The separator is added by hand because the dash lengths share one field, joined by commas.
    w.buf += '|';
    for (size_t i = 0; i < t.dashes.size(); ++i) {
        if (i) w.buf += ',';
        w.putGeneral(t.dashes[i], 6);
    }
    w.end();
}

bool readLinetype(KzdReadState& st) {
    Linetype t;
    t.name = std::string(st.f[1]);
    t.description = std::string(st.f[2]);
    std::string_view rest = st.f[3];
    for (;;) {
        const size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // Empty pieces are skipped: "0.5,,-0.25" gives two dashes and an empty field gives none.
        if (!piece.empty()) t.dashes.push_back(fieldReal(piece));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // The first linetype record replaces the linetypes already in the document. The flag keeps
    // later records from clearing the earlier ones, and a file without linetypes leaves the table
    // as it was.
    if (!st.sawLinetype) st.doc.linetypes.clear();
    st.sawLinetype = true;
    st.doc.linetypes.push_back(std::move(t));
    return true;
}

void writeLayer(const Layer& l, KzdWriter& w) {
    w.tag("LAYER");
    w.text(l.name);
    w.i(l.color);
    w.flag(l.on);
    w.flag(l.locked);
    w.i(l.lineweight);
    w.text(l.linetype);
    w.end();
}

bool readLayer(KzdReadState& st) {
    Layer l;
    l.name = std::string(st.f[1]);
    l.color = fieldInt(st.f[2]);
    l.on = fieldFlag(st.f[3]);
    l.locked = fieldFlag(st.f[4]);
    // Records may end after the lock flag: a missing lineweight reads as -3, and a missing or
    // empty linetype as CONTINUOUS.
    l.lineweight = st.f.size() >= 6 ? fieldInt(st.f[5]) : -3;
    l.linetype = st.f.size() >= 7 && !st.f[6].empty() ? std::string(st.f[6]) : std::string("CONTINUOUS");
    st.sawLayer = true;
    st.doc.layers.push_back(std::move(l));
    return true;
}

void writePointGroup(const PointGroup& g, KzdWriter& w) {
    w.tag("PGROUP");
    w.text(g.name);
    w.flag(g.allPoints);
    w.text(g.numberRanges);
    w.text(g.descriptionPatterns);
    w.text(g.excludedRanges);
    w.text(g.styleName);
    w.flag(g.visible);
    w.flag(g.showLabels);
    w.end();
}

bool readPointGroup(KzdReadState& st) {
    PointGroup g;
    const auto& f = st.f;
    g.name = std::string(f[1]);
    g.allPoints = fieldFlag(f[2]);
    g.numberRanges = std::string(f[3]);
    g.descriptionPatterns = std::string(f[4]);
    g.excludedRanges = std::string(f[5]);
    g.styleName = std::string(f[6]);
    g.visible = fieldFlag(f[7]);
    g.showLabels = fieldFlag(f[8]);
    st.doc.pointGroups.push_back(std::move(g));
    return true;
}

} // namespace kz
