// The rows of the "Perfis e secoes" tab and the edits behind them. Every change of a platform's
// sections rebuilds the whole platform from its record; nothing is edited in the drawing itself.
#include "core/design/platform/platform_section_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/design/platform/platform_styles.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/platform_records.h"
#include "core/document/records/platform_section_rows.h"
#include "core/document/text/number_scan.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/tables/station_text.h"

namespace kz {

namespace {

// The platform id follows this prefix in the meta key; the value is the text readBuiltSections
// takes apart.
constexpr const char* kBuiltPrefix = "VOLSEC:";

// Empty pieces are kept, so positions stay meaningful: "a;b;" gives "a", "b" and "", and an empty
// text gives one empty piece.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> out;
    size_t a = 0;
    while (a <= text.size()) {
        size_t b = text.find(at, a);
        if (b == std::string::npos) b = text.size();
        out.push_back(text.substr(a, b - a));
        a = b + 1;
    }
    return out;
}

const std::string* metaValue(const Document& doc, const std::string& key) {
    const auto it = doc.meta.find(key);
    return it == doc.meta.end() ? nullptr : &it->second;
}

// A missing record gives default parameters, which the caller cannot tell from a stored one. Where
// that matters, as in addPlatformSection, the meta text is looked up first.
VolAxisParams recordOf(const Document& doc, int32_t id) {
    const std::string* text = metaValue(doc, kPlatformRecordPrefix + std::to_string(id));
    return text ? readVolAxisParams(*text) : VolAxisParams{};
}

// The bound keeps the cast inside int32_t, since converting a larger double is undefined. Anything
// unusable becomes 0, which the rows treat as no platform.
int32_t keyNumber(const std::string& key, size_t prefix) {
    const double v = leadingNumber(std::string_view(key).substr(prefix));
    return std::isfinite(v) && std::fabs(v) < 2e9 ? int32_t(v) : 0;
}

} // namespace

std::vector<BuiltSection> readBuiltSections(const std::string& text) {
    std::vector<BuiltSection> out;
    for (const std::string& item : split(text, ';')) {
        const std::vector<std::string> f = split(item, ',');
        // Also drops the empty piece left after a closing semicolon. The sixth field is optional,
        // and only the text "0" there makes a section non-graphic.
        if (f.size() < 5) continue;
        out.push_back({f[0], f[1], f[2], f[3], f[4], !(f.size() > 5 && f[5] == "0")});
    }
    return out;
}

std::string writeSectionList(const std::vector<PlatformSectionSpec>& list) {
    // An empty secList means that no list was ever set and sends readPlatformSections back to the
    // built sections. The lone slash says instead that the list exists and holds nothing.
    if (list.empty()) return "/";
    std::string out;
    for (const PlatformSectionSpec& s : list) out += s.name + "@" + formatFixed(s.station, 3) + (s.graphic ? "" : "!") + "/";
    return out;
}

std::vector<PlatformSectionSpec> readPlatformSections(const Editor& editor, int32_t id, const VolAxisParams& record) {
    // An explicit list wins over the built sections and is returned as it stands, without looking
    // at secDel.
    if (!record.secList.empty()) return parseSectionList(record.secList);
    std::vector<PlatformSectionSpec> out;
    const std::string* built = metaValue(editor.doc, kBuiltPrefix + std::to_string(id));
    if (!built) return out;
    // secDel holds names with a comma on both sides, as in ",S2,S12,", so that looking for S1 does
    // not find it inside S12.
    for (const BuiltSection& b : readBuiltSections(*built))
        if (record.secDel.find("," + b.name + ",") == std::string::npos)
            out.push_back({b.name, leadingNumber(b.station), b.graphic});
    return out;
}

bool rebuildPlatformSections(Editor& editor, int32_t id, VolAxisParams record,
                             const std::vector<PlatformSectionSpec>& list) {
    record.secList = writeSectionList(list);
    record.sections = true;
    // The source lines are checked before the current platform is replaced, so a refusal here
    // leaves the module's parameters untouched. The record is a copy, and the caller's one does
    // not change either.
    if (!editor.doc.findEntity(record.axis)) {
        editor.warn("A linha de centro do plato foi apagada: rode PLATAFORMA de novo.");
        return false;
    }
    if (record.contour && !isClosedPolyline(editor.doc.findEntity(record.left))) {
        editor.warn("O contorno do plato foi apagado.");
        return false;
    }
    // The id ties the build to this platform instead of a new one. It also makes the test at the
    // end work: the index has to be nonzero beforehand for a 0 to mean success.
    record.idx = id;
    // runVolAxis receives only the point, so the parameters have to be in place as the current
    // platform before it is called.
    setCurrentPlatform(editor, record);
    platformModule().editingPlatform = false;
    runVolAxis(editor, record.hasPt, {record.px, record.py});
    // A build that succeeds leaves the current parameters ready for a new platform (idx 0); one
    // that fails, or stops before it starts, leaves them as they were.
    return platformModule().currentVolAxis.idx == 0;
}

// A row index used by the edits below is a position in this list: placed profiles first, then
// built sections. It holds only until the drawing changes, as a deleted row shifts those after it.
std::vector<PSRow> listProfileSectionRows(Editor& editor) {
    const Document& doc = editor.doc;
    std::vector<PSRow> rows;
    for (size_t i = 0; i < doc.alignments.size(); ++i) {
        const Alignment& a = doc.alignments[i];
        if (!a.profilePlaced) continue;
        PSRow r;
        r.type = 0;
        r.name = r.alignment = a.name;
        const double length = a.elements.empty() ? 0 : a.endStation() - a.startStation;
        r.station = stationTextShort(a.startStation) + " a " + stationTextShort(a.startStation + length);
        r.alignmentIndex = int32_t(i);
        r.exaggeration = a.profileVScale;
        // Keys sharing a prefix are neighbours in the ordered map, so the scan starts at the first
        // and stops at the first key without it. The first record naming this alignment as its
        // axis, left or right edge gives the platform.
        for (auto it = doc.meta.lower_bound(kPlatformRecordPrefix); it != doc.meta.end(); ++it) {
            if (it->first.rfind(kPlatformRecordPrefix, 0) != 0) break;
            const VolAxisParams v = readVolAxisParams(it->second);
            if (v.an0 != a.name && v.an1 != a.name && v.an2 != a.name) continue;
            r.platformId = keyNumber(it->first, std::string(kPlatformRecordPrefix).size());
            r.styleIndex = r.platformId == 0 ? -1 : v.style;
            break;
        }
        rows.push_back(std::move(r));
    }
    const std::string prefix = kBuiltPrefix;
    for (auto it = doc.meta.lower_bound(prefix); it != doc.meta.end(); ++it) {
        if (it->first.rfind(prefix, 0) != 0) break;
        const int32_t id = keyNumber(it->first, prefix.size());
        const VolAxisParams v = recordOf(doc, id);
        // The rows come from what was last built, not from secList, so an edited station shows
        // here only once a build has written it.
        for (const BuiltSection& b : readBuiltSections(it->second)) {
            if (v.secDel.find("," + b.name + ",") != std::string::npos) continue;
            PSRow r;
            r.type = 1;
            r.name = b.name;
            // Without an axis name in the record, platform 7 is listed under "EIXO-PLATO-7".
            r.alignment = v.an0.empty() ? "EIXO-PLATO-" + std::to_string(id) : v.an0;
            r.station = stationTextShort(leadingNumber(b.station));
            r.designElevation = b.designElevation;
            r.cutArea = b.cutArea;
            r.fillArea = b.fillArea;
            r.platformId = id;
            r.styleIndex = v.style;
            r.graphic = b.graphic;
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

namespace {

bool rowAt(Editor& editor, int32_t index, PSRow& row) {
    // The list is made anew for every lookup, so the index is checked against the drawing as it is
    // now, and the row is copied out because the list ends with this function.
    const std::vector<PSRow> rows = listProfileSectionRows(editor);
    if (index < 0 || size_t(index) >= rows.size()) return false;
    row = rows[size_t(index)];
    return true;
}

// The section list of a section row's platform with every entry of the row's name changed.
bool changeSection(Editor& editor, int32_t index, double* station, const bool* graphic) {
    PSRow row;
    // Profile rows have no entry in a section list and are refused. A null station or graphic
    // pointer leaves that value of the section as it was.
    if (!rowAt(editor, index, row) || row.type != 1) return false;
    const VolAxisParams record = recordOf(editor.doc, row.platformId);
    // For a platform without an explicit list these are its built sections, so the first edit
    // passes all of them to the rebuild, not just the changed one.
    std::vector<PlatformSectionSpec> list = readPlatformSections(editor, row.platformId, record);
    for (PlatformSectionSpec& s : list) {
        if (s.name != row.name) continue;
        if (station) s.station = *station;
        if (graphic) s.graphic = *graphic;
    }
    return rebuildPlatformSections(editor, row.platformId, record, list);
}

} // namespace

bool setPlatformSectionStation(Editor& editor, int32_t row, double station) {
    return changeSection(editor, row, &station, nullptr);
}

bool setPlatformSectionGraphic(Editor& editor, int32_t row, bool graphic) {
    return changeSection(editor, row, nullptr, &graphic);
}

bool addPlatformSection(Editor& editor, int32_t platformId, double station, std::string& name) {
    const std::string* text = metaValue(editor.doc, kPlatformRecordPrefix + std::to_string(platformId));
    if (!text) return false;
    const VolAxisParams record = readVolAxisParams(*text);
    std::vector<PlatformSectionSpec> list = readPlatformSections(editor, platformId, record);
    // The new number is one above the highest in use or deleted: with S1 and S4 listed and S7
    // deleted the name is S8. Taking S7 again would collide with its entry in secDel, which hides
    // the row.
    int64_t highest = 0;
    for (const PlatformSectionSpec& s : list) {
        // Names not made of S and digits, such as "S2A", do not take part in the numbering.
        if (s.name.size() < 2 || s.name[0] != 'S') continue;
        const std::string tail = s.name.substr(1);
        const bool digits = std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; });
        // At most nine digits are read, so the number stays far from overflow.
        if (digits && tail.size() < 10) highest = std::max<int64_t>(highest, std::atoll(tail.c_str()));
    }
    for (int k = 1; k <= 199; ++k)
        if (k > highest && record.secDel.find(",S" + std::to_string(k) + ",") != std::string::npos) highest = k;
    // The name is set before the rebuild, so the caller receives it even when the result is false.
    name = std::string("S").append(std::to_string(highest + 1));
    list.push_back({name, station, true});
    return rebuildPlatformSections(editor, platformId, record, list);
}

bool deleteProfileSectionRow(Editor& editor, int32_t index) {
    PSRow row;
    if (!rowAt(editor, index, row)) return false;
    Document& doc = editor.doc;
    if (row.type == 1) {
        VolAxisParams record = recordOf(doc, row.platformId);
        std::vector<PlatformSectionSpec> list = readPlatformSections(editor, row.platformId, record);
        std::erase_if(list, [&row](const PlatformSectionSpec& s) { return s.name == row.name; });
        // The first name needs its opening comma: deleting S3 and then S5 gives ",S3," and then
        // ",S3,S5,".
        if (record.secDel.empty()) record.secDel.push_back(',');
        record.secDel.append(row.name).push_back(',');
        return rebuildPlatformSections(editor, row.platformId, record, list);
    }
    if (row.alignmentIndex < 0 || size_t(row.alignmentIndex) >= doc.alignments.size()) return false;
    // A profile is recognised by its layers. The closing dash keeps those of EIXO-10 out when
    // EIXO-1 is deleted.
    const std::string prefix = "PRF-" + doc.alignments[size_t(row.alignmentIndex)].name + "-";
    // The ids are gathered first because erasing inside the loop would change the container being
    // walked.
    std::vector<int32_t> gone;
    for (const Entity& e : doc.entities.items())
        if (e.layer.compare(0, prefix.size(), prefix) == 0) gone.push_back(e.id);
    std::sort(gone.begin(), gone.end());
    doc.eraseObjects(gone);
    // Only the drawn profile goes; the alignment stays in the document, and clearing this flag
    // takes it off the row list.
    doc.alignments[size_t(row.alignmentIndex)].profilePlaced = false;
    editor.markChanged();
    return true;
}

bool setProfileExaggeration(Editor& editor, int32_t index, double exaggeration) {
    PSRow row;
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // values.
    if (!rowAt(editor, index, row) || row.type != 0 || !(exaggeration > 0)) return false;
    Document& doc = editor.doc;
    const int terrain = terrainSurfaceIndex(doc);
    if (row.alignmentIndex < 0 || size_t(row.alignmentIndex) >= doc.alignments.size() || terrain < 0) return false;
    Alignment& a = doc.alignments[size_t(row.alignmentIndex)];
    // redrawProfile is given no scale, so the new one has to be on the alignment before the call.
    a.profileVScale = exaggeration;
    editor.redrawProfile(row.alignmentIndex, terrain);
    // The platform's style goes on after the redraw, so that it covers the new entities; a profile
    // belonging to no platform is left as drawn.
    if (row.platformId != 0) applyPlatformStyle(doc, recordOf(doc, row.platformId).style);
    editor.markChanged();
    return true;
}

Box profileSectionRowExtents(Editor& editor, int32_t index) {
    Box box;
    PSRow row;
    if (!rowAt(editor, index, row)) return box;
    const Document& doc = editor.doc;
    if (row.type == 0) {
        const std::string prefix = "PRF-" + row.name + "-";
        for (const Entity& e : doc.entities.items())
            if (e.layer.compare(0, prefix.size(), prefix) == 0) box.add(entityExtents(e));
        return box;
    }
    // Sections are found by group name, for example "Secao S3 [NIV-EIXO-7]", so this text has to
    // match the one given when they are drawn. If nothing matches, the box stays empty.
    const std::string group = "Secao " + row.name + " [NIV-EIXO-" + std::to_string(row.platformId) + "]";
    for (const Entity& e : doc.entities.items()) {
        if (e.group == 0) continue;
        const auto g = doc.groups.find(e.group);
        if (g != doc.groups.end() && g->second == group) box.add(entityExtents(e));
    }
    return box;
}

bool platformSectionLineAt(Editor& editor, Vec2 point, int32_t& platformId, double& station, Vec2& leftEnd,
                           Vec2& rightEnd) {
    const Document& doc = editor.doc;
    platformId = nearestPlatformStation(doc, point, station);
    if (platformId == 0) return false;
    const VolAxisParams record = recordOf(doc, platformId);
    const Alignment* axis = nullptr;
    for (const Alignment& a : doc.alignments)
        if (a.name == record.an0) {
            axis = &a;
            break;
        }
    if (!axis) return false;
    const double length = axis->elements.empty() ? 0 : axis->endStation() - axis->startStation;
    // A point beyond either end of the axis gets the section line of that end.
    station = std::clamp(station, axis->startStation, axis->startStation + length);
    Vec2 centre;
    axis->pointAtStation(station, 0, centre);
    double left = 0, right = 0;
    if (record.lines || record.contour) {
        // The fallback reach of 15 text heights stays on a side whose edge alignment is missing or
        // yields no point.
        left = right = 15 * doc.labelTextHeight();
        for (const Alignment& a : doc.alignments) {
            const bool isLeft = a.name == record.an1, isRight = a.name == record.an2;
            if (!isLeft && !isRight) continue;
            double s = 0, o = 0;
            Vec2 q;
            if (!a.stationOffsetOf(point, s, o) || !a.pointAtStation(s, 0, q)) continue;
            // The reach is the distance from the axis point to the edge point found for the
            // cursor, at least 1: from (0, 0) to (3, 4) it is 5.
            const double d = std::max(std::hypot(q.x - centre.x, q.y - centre.y), 1.0);
            (isLeft ? left : right) = d;
        }
    } else {
        // Without edge lines or a contour the widths are constant; side 1 keeps only the left one
        // and side 2 only the right one.
        left = record.wl;
        right = record.wr;
        if (record.side == 1) right = 0;
        if (record.side == 2) left = 0;
    }
    // pointAtStation counts offsets positive to the right, so the left reach is negated.
    axis->pointAtStation(station, -left, leftEnd);
    axis->pointAtStation(station, right, rightEnd);
    return true;
}

std::string nearestPlatformSectionName(Editor& editor, int32_t platformId, double station) {
    std::string best;
    double distance = 0;
    for (const PSRow& r : listProfileSectionRows(editor)) {
        if (r.type != 1 || r.platformId != platformId) continue;
        // The distance is taken from the station text of the row, with its rounding. On a tie the
        // earlier row stays: for 30 between S1 at 20 and S2 at 40 the answer is S1. A platform
        // without section rows gives an empty name.
        const double d = std::fabs(parseStationText(r.station) - station);
        if (best.empty() || d < distance) {
            best = r.name;
            distance = d;
        }
    }
    return best;
}

} // namespace kz
