// The three tables of a platform (summary, volumes by section, elevations on its three lines),
// stacked to the right of the profiles and sections and owned by the platform's record.
#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_report.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Picks the sections that get a row, as indexes into r.sections. The volumes and elevations tables
// use the same pick, so their rows match. An interval of 0 or less is taken as 20.
std::vector<size_t> tableRows(const PlatformReport& r) {
    const VolAxisParams& p = *r.params;
    if (p.table == 1) {
        std::vector<size_t> all(r.sections->size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        return all;
    }
    return sectionsAtInterval(*r.sections, p.stInt > 0 ? p.stInt : 20);
}

Rows summaryRows(const PlatformReport& r) {
    const VolAxisParams& p = *r.params;
    const VolumeRow& v = *r.row;
    const SectionVolumes& s = *r.volumes;
    std::string width = p.contour ? "variavel (contorno)"
        : p.lines                 ? "variavel (linhas)"
                                  : formatComma(p.wl + p.wr, 2) + " m";
    return {
        {"Comprimento do eixo", formatComma(r.length, 2) + " m"},
        {"Cota inicial / final", formatComma(p.z0, 3) + " / " + formatComma(p.z0 - p.slope / 100 * r.length, 3)},
        {"Caimento", formatComma(p.slope, 2) + " %"},
        {"Largura", width},
        {"Taludes (corte / aterro)",
         p.talude ? formatComma(p.tCut, 2) + "H:1V / " + formatComma(p.tFill, 2) + "H:1V" : "sem talude"},
        {"Area em planta", formatComma(v.area, 1) + " m2"},
        {"Corte (malha TIN x TIN)", formatComma(v.cut, 1) + " m3"},
        {"Aterro (malha TIN x TIN)", formatComma(v.fill, 1) + " m3"},
        {std::string("Liquido ") + kNetVolumeSign, formatComma(netVolume(v.cut, v.fill), 1) + " m3"},
        {"Corte pelas secoes", formatComma(s.totalCut(), 1) + " m3"},
        {"Aterro pelas secoes", formatComma(s.totalFill(), 1) + " m3"},
    };
}

// v.cut and v.fill are running totals, one value per section, so a row's own volume is its total
// less that of the row before. Sections left out by the pick are thus still included: with totals
// 0, 10, 25, 45 and rows 0 and 3, the second row shows 45.
Rows volumeRows(const PlatformReport& r, const std::vector<size_t>& picked) {
    const std::vector<PlatformSection>& sections = *r.sections;
    const SectionVolumes& v = *r.volumes;
    Rows rows;
    size_t previous = 0;
    bool first = true;
    for (size_t i : picked) {
        const PlatformSection& s = sections[i];
        // Stays blank when the section was not drawn, as the table may list more sections than the
        // drawing shows.
        std::string name;
        for (const DrawnSection& d : *r.drawn)
            if (d.index == i) name = d.name;
        // Empty volume lists print as 0 instead of being indexed.
        const double cut = v.cut.empty() ? 0 : v.cut[i], fill = v.fill.empty() ? 0 : v.fill[i];
        const double dCut = first || v.cut.empty() ? 0 : cut - v.cut[previous];
        const double dFill = first || v.fill.empty() ? 0 : fill - v.fill[previous];
        rows.push_back({stationTextShort(r.startStation + s.station), name, formatComma(s.cutArea, 2),
                        formatComma(s.fillArea, 2), formatComma(dCut, 1), formatComma(dFill, 1), formatComma(cut, 1),
                        formatComma(fill, 1)});
        previous = i;
        first = false;
    }
    // Taken from the volumes themselves, not added up from the rounded rows.
    rows.push_back({"TOTAL", "", "", "", formatComma(v.totalCut(), 1), formatComma(v.totalFill(), 1), "", ""});
    return rows;
}

} // namespace

// Places the tables asked for, in a fixed order. One placement goes through all the calls and
// gathers the extent that is added to the layout at the end.
void drawPlatformTables(Editor& editor, const PlatformReport& r, ReportLayout& layout) {
    const VolAxisParams& p = *r.params;
    if (!p.tSum && !p.tVol && !p.tCot) return;
    const double h = r.h;
    TablePlacement place;
    place.h = h;
    place.gap = 6 * h;
    place.parts = r.parts;
    // Beside profiles or sections the tables start 9h right of what is already laid out and 4h
    // above the base: h = 2 and X = 100 give 118. With neither, they start at the base point
    // itself.
    place.corner = p.profile || p.sections ? Vec2{layout.X + 9 * h, r.base.y + 4 * h} : r.base;
    const std::vector<size_t> picked = tableRows(r);

    if (p.tSum)
        // The items and the worded values are the program's words, in correct Portuguese.
        placePlatformTable(editor, place, "PLATO PELO EIXO - RESUMO", {"ITEM", "VALOR"},
                           ownWordsAccented(summaryRows(r), {0, 1}), {16, 14});
    if (p.tVol)
        placePlatformTable(
            editor, place,
            OwnText("VOLUMES - {} / {}  (area da secao em m2; volume = media das areas x distancia)", {p.an0, r.name}),
            {"ESTACA", "SECAO", "A.CORTE m2", "A.ATERRO m2", "V.CORTE m3", "V.ATERRO m3", "CORTE AC.", "ATERRO AC."},
            volumeRows(r, picked), {9, 6, 9, 9, 9, 9, 9, 9});
    if (p.tCot) {
        struct Line {
            const std::string* name;
            int kind; // 0 axis, 1 left, 2 right
            const char* what;
        };
        // This list drives the headers, the widths and the cells alike, so the three stay in step:
        // each line adds three columns, and all three lines make 10 with the station.
        std::vector<Line> lines;
        if (r.hasLeft) lines.push_back({&p.an1, 1, " borda esq."});
        lines.push_back({&p.an0, 0, " eixo"});
        if (r.hasRight) lines.push_back({&p.an2, 2, " borda dir."});
        std::string list;
        std::vector<OwnText> headers{"ESTACA"};
        std::vector<double> widths{9};
        for (const Line& l : lines) {
            if (!list.empty()) list += ", ";
            list += *l.name + accentuate(l.what);
            for (const char* col : {"{} TN", "{} PROJ", "{} C/A"}) headers.emplace_back(col, std::initializer_list<std::string_view>{*l.name});
            widths.insert(widths.end(), {8, 8, 7});
        }
        const Surface* terrain = reportTerrain(editor.doc, r);
        Rows rows;
        for (size_t i : picked) {
            const PlatformSection& s = (*r.sections)[i];
            std::vector<std::string> row{stationTextShort(r.startStation + s.station)};
            for (const Line& l : lines) {
                // Offset of the line in this section. The edges follow the section's own widths,
                // so they are right for platforms of varying width too.
                const double o = l.kind == 0 ? 0 : l.kind == 1 ? s.leftWidth : -s.rightWidth;
                const double design = s.platformZ(o);
                double z = 0;
                // Off the terrain, or with no terrain surface, the ground and the difference show
                // "-" while the design elevation is still printed.
                const bool found =
                    terrain && terrain->elevationAt({s.axisPoint.x + o * s.dir.x, s.axisPoint.y + o * s.dir.y}, z);
                row.push_back(found ? formatComma(z, 3) : "-");
                row.push_back(formatComma(design, 3));
                // Design less ground, so fill is positive: 101.5 over ground at 100.2 gives 1.3.
                row.push_back(found ? formatComma(design - z, 3) : "-");
            }
            rows.push_back(std::move(row));
        }
        placePlatformTable(editor, place,
                           OwnText(std::string(r.hasLeft && r.hasRight ? "COTAS NAS 3 LINHAS - " : "COTAS NAS LINHAS - ") +
                                       "{}  ({}" + "; C/A: + aterro, - corte)",
                                   {r.name, list}),
                           headers, rows, widths);
    }
    // The extent is read only when it is not inverted. X never moves back, so whatever is laid out
    // next to the right clears both the tables and what stood there before.
    if (place.minX <= place.maxX) {
        layout.box.add(Vec2{place.minX, place.minY});
        layout.box.add(Vec2{place.maxX, place.maxY});
        layout.X = std::max(layout.X, place.maxX);
    }
}

} // namespace kz
