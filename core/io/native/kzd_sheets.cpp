/*
 * Writes and reads sheets together with their views, switches and paper-space groups. The view and
 * switch readers change the last sheet read, so those records must follow their SHEET line. A
 * perimeter is stored as a position among the model entities; the positions wait in
 * st.perimeterPos until resolvePerimeters turns them into ids. For a paper-space group the reader
 * here sets just the sheet and the count of entities to expect.
 */
#include "core/io/native/kzd_sheets.h"

#include <algorithm>

#include "core/io/native/kzd_entities.h"

namespace kz {

namespace {

void writeView(const SheetView& v, KzdWriter& w) {
    w.tag("SVIEW");
    w.fx(v.x, 4);
    w.fx(v.y, 4);
    w.fx(v.width, 4);
    w.fx(v.height, 4);
    w.fx(v.center.x, 6);
    w.fx(v.center.y, 6);
    w.i(v.scale);
    w.i(v.kind);
    w.flag(v.decorated);
    w.text(v.name);
    w.flag(v.frameLocked);
    w.flag(v.displayLocked);
    w.flag(v.frameVisible);
    w.flag(v.annotative);
    w.g(v.textScale);
    w.flag(v.titleVisible);
    w.g(v.rotation, 12);
    // This optional field has to stay last: readSheetView recognises it by the record having 19
    // fields, and one added after it would shift when it is absent.
    if (!v.orthophoto.empty()) w.text(v.orthophoto);
    w.end();
}

} // namespace

void writeSheet(const Document& d, const Sheet& s, KzdWriter& w) {
    // -1 stands for no perimeter, and is also written when no model entity has the id. A perimeter
    // that is the third model entity is written as 2.
    int64_t perimeter = -1;
    if (s.perimeterId != 0) {
        const std::vector<Entity>& model = d.entities;
        for (size_t i = 0; i < model.size(); ++i)
            if (model[i].id == s.perimeterId) {
                perimeter = int64_t(i);
                break;
            }
    }
    w.tag("SHEET");
    w.i(s.paperIndex);
    w.flag(s.landscape);
    w.i(s.scale);
    w.i(s.frameTemplate);
    w.fx(s.mainCenter.x, 6);
    w.fx(s.mainCenter.y, 6);
    w.flag(s.northArrow);
    w.flag(s.graphicScale);
    w.text(s.name);
    w.multiline(s.project);
    w.multiline(s.client);
    w.multiline(s.technician);
    w.multiline(s.date);
    w.multiline(s.sheetNumber);
    w.multiline(s.title);
    w.i(perimeter);
    w.flag(s.perimeterSides);
    w.flag(s.mainPlan);
    w.i(s.plotStyle);
    w.multiline(s.revision);
    w.multiline(s.observations);
    w.multiline(s.equipment);
    w.multiline(s.surveyMethod);
    w.multiline(s.owner);
    w.end();
    for (const SheetView& v : s.views) writeView(v, w);
    // Written just for a sheet that has the switch off; without the record a sheet read back keeps
    // the default of Sheet.
    if (!s.mainAnnotative) {
        w.tag("SMAINANNO|0");
        w.end();
    }
    if (s.mainLocked) {
        w.tag("SMAINLOCK|1");
        w.end();
    }
}

void writePaperSpaces(const Document& d, KzdWriter& w) {
    for (size_t i = 0; i < d.sheets.size(); ++i) {
        const std::vector<Entity>& list = d.sheets[i].paperEntities;
        if (list.empty()) continue;
        w.tag("SPENTS");
        // The index counts sheets without entities too: if sheets 0 and 2 have some, the groups
        // are numbered 0 and 2. It matches the sheets read back as long as SHEET records are
        // written in the same order.
        w.i(int64_t(i));
        w.i(int64_t(list.size()));
        w.end();
        for (const Entity& e : list) writeEntityRecord(e, w);
    }
}

bool readSheet(KzdReadState& st) {
    const auto& f = st.f;
    Sheet s;
    s.paperIndex = fieldInt(f[1]);
    s.landscape = fieldFlag(f[2]);
    s.scale = std::max(1, fieldInt(f[3]));
    s.frameTemplate = fieldInt(f[4]);
    s.mainCenter = {fieldReal(f[5]), fieldReal(f[6])};
    s.northArrow = fieldFlag(f[7]);
    s.graphicScale = fieldFlag(f[8]);
    s.name = std::string(f[9]);
    s.project = unescapeTextField(f[10]);
    s.client = unescapeTextField(f[11]);
    s.technician = unescapeTextField(f[12]);
    s.date = unescapeTextField(f[13]);
    s.sheetNumber = unescapeTextField(f[14]);
    s.title = unescapeTextField(f[15]);
    int64_t perimeter = -1;
    // Trailing fields are taken by record length. With 19 fields the sheet gets its perimeter,
    // perimeterSides and mainPlan, while plotStyle to owner keep their defaults; those six are
    // read together or not at all.
    if (f.size() >= 17) perimeter = fieldInt(f[16]);
    if (f.size() >= 18) s.perimeterSides = fieldFlag(f[17]);
    if (f.size() >= 19) s.mainPlan = fieldFlag(f[18]);
    if (f.size() >= 25) {
        s.plotStyle = std::max(0, fieldInt(f[19]));
        s.revision = unescapeTextField(f[20]);
        s.observations = unescapeTextField(f[21]);
        s.equipment = unescapeTextField(f[22]);
        s.surveyMethod = unescapeTextField(f[23]);
        s.owner = unescapeTextField(f[24]);
    }
    st.doc.sheets.push_back(std::move(s));
    // Pushed for each sheet, even as -1, so that perimeterPos[i] stays matched to sheets[i].
    st.perimeterPos.push_back(perimeter);
    return true;
}

// A view before the first sheet has nowhere to go and is refused.
bool readSheetView(KzdReadState& st) {
    if (st.doc.sheets.empty()) return false;
    const auto& f = st.f;
    SheetView v;
    v.x = fieldReal(f[1]);
    v.y = fieldReal(f[2]);
    // Width and height are held at 5 or more, so a missing or negative size still gives a view
    // with an area.
    v.width = std::max(5.0, fieldReal(f[3]));
    v.height = std::max(5.0, fieldReal(f[4]));
    v.center = {fieldReal(f[5]), fieldReal(f[6])};
    v.scale = std::max(1, fieldInt(f[7]));
    v.kind = fieldInt(f[8]);
    v.decorated = fieldFlag(f[9]);
    v.name = std::string(f[10]);
    if (f.size() >= 14) {
        v.frameLocked = fieldFlag(f[11]);
        v.displayLocked = fieldFlag(f[12]);
        // Anything but "0" counts as visible here, whereas fieldFlag wants exactly "1"; damaged
        // text therefore leaves the frame shown.
        v.frameVisible = f[13] != "0";
    }
    if (f.size() >= 15) v.annotative = f[14] != "0";
    if (f.size() >= 16) {
        const double factor = fieldReal(f[15]);
        if (factor > 0) v.textScale = factor;
    }
    if (f.size() >= 18) {
        v.titleVisible = f[16] != "0";
        v.rotation = fieldReal(f[17]);
    }
    if (f.size() >= 19) v.orthophoto = std::string(f[18]);
    st.doc.sheets.back().views.push_back(std::move(v));
    return true;
}

// The presence of the record is what switches this off; its value is not read.
bool readMainNotAnnotative(KzdReadState& st) {
    if (st.doc.sheets.empty()) return false;
    st.doc.sheets.back().mainAnnotative = false;
    return true;
}

bool readMainLocked(KzdReadState& st) {
    if (st.doc.sheets.empty()) return false;
    st.doc.sheets.back().mainLocked = true;
    return true;
}

// No room is reserved for the announced entities: they are counted as they arrive.
bool readPaperSpace(KzdReadState& st) {
    st.paperSheet = fieldInt(st.f[1]);
    st.pendingPaper = fieldCount(st.f[2]);
    return true;
}

// Must run once the model entities have their final ids, because the id is copied, not linked.
void resolvePerimeters(KzdReadState& st) {
    const size_t model = st.doc.entities.size();
    for (size_t i = 0; i < st.doc.sheets.size() && i < st.perimeterPos.size(); ++i) {
        const int64_t pos = st.perimeterPos[i];
        // With three model entities, position 2 gives the id of the third, while -1 or 3 gives 0,
        // the value writeSheet treats as no perimeter.
        st.doc.sheets[i].perimeterId = pos >= 0 && uint64_t(pos) < model ? st.doc.entities[size_t(pos)].id : 0;
    }
}

} // namespace kz
