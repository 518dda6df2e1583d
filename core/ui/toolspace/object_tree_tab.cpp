// The object tree tab: the drawing's objects as a tree (COGO points and groups, surfaces,
// alignments, styles and settings, GIS imports, Lisp routines) with their actions.
#include <algorithm>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/platform_records.h"
#include "core/document/model/point_group_count.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/document/view/draw_entity.h"
#include "core/paint/painter.h"
#include "core/ui/icons/icons.h"
#include "core/ui/icons/letter_icons.h"
#include "core/ui/widgets/command_tooltip.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/toolspace/toolspace_panel.h"
#include "core/ui/toolspace/toolspace_rows.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

// Paints a scrolling tree of the drawing's contents from top to bottom, one section after another.
// The sections share one ToolspaceRows, whose y is the running cursor: a row paints at y and then
// moves it down, so the order of calls is the order on screen. A section asks node for its heading
// and stops when that returns false, so closed branches cost little. Nothing in the document is
// edited here; rows register hit areas with action strings such as "pros:gstyle:2", and a click is
// handled elsewhere, for the style lists by pickListAction.
const char* yesNo(bool b) { return b ? "sim" : "nao"; }

// Cuts after the last slash of either kind, so "C:\obra\lote.dwg" and "/obra/lote.dwg" both give
// "lote.dwg". A path with no separator comes back whole, and one ending in a separator gives an
// empty string.
std::string fileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The letter and tooltip are bare pointers and are given string literals here; the action is an
// owned string because a style name is appended to it for each row.
struct LetterButton {
    const char* letter;
    const char* tooltip;
    std::string action;
};

// Small lettered buttons at the right of a style row; only while rows take the mouse.
void letterButtons(ToolspaceRows& r, double R, const std::vector<LetterButton>& buttons, int32_t activeA) {
    const UiPalette& pal = uiPalette();
    // Returning here skips the painting as well as the hit areas, so a list that does not take the
    // mouse shows no buttons at all.
    if (!r.interactive) return;
    for (size_t k = 0; k < buttons.size(); ++k) {
        // Buttons are 18 wide on a step of 20, which leaves a gap of 2. With R = 230 the third one
        // covers 270 to 288.
        const double bx = R + 20.0 * double(k), y = r.y;
        const bool isX = std::string(buttons[k].letter) == "X";
        const bool hot = r.hovered(bx, y + 3, 18, 19);
        uint32_t glyph = isX ? 0xff323caau : pal.listIcon;
        // Hover is tested before the active mark, so an active button under the mouse takes the
        // hover fill. Both cases turn the glyph white to keep it readable on the fill.
        if (hot) {
            fillRoundRect(r.painter, bx, y + 3, 18, 19, 4, isX ? 0xff3c46b4u : pal.accent);
            glyph = 0xffffffffu;
        } else if (int32_t(k) == activeA) {
            fillRoundRect(r.painter, bx, y + 3, 18, 19, 4, 0xff506e28u);
            glyph = 0xffffffffu;
        }
        drawLetterIcon(r.painter, buttons[k].letter[0], bx + 0.5, y + 4.5, glyph);
        r.editor.addHit(bx, y + 3, 18, 19, buttons[k].action, buttons[k].tooltip);
    }
}

// Draws one surface style with its preview, name, use count and buttons. The cursor moves by 27
// even when the row is scrolled out of view; without that, the rows below would slide up and the
// total height would change with scrolling.
void surfaceStyleRow(ToolspaceRows& r, const SurfaceStyle& style) {
    const UiPalette& pal = uiPalette();
    Painter& p = r.painter;
    const double W = r.width, R = W - 70, y = r.y;
    if (r.visible(26)) {
        if (r.hovered(36, y, W - 44, 25)) drawHoverFill(p, 36, y, W - 44, 25, 4);
        // The six bars preview the elevation colours with colour indices 1, 41, 81, 121, 161 and
        // 201, or one flat grey when the style does not show them. Each bar is 3.4 wide on a step
        // of 3.2, so neighbours overlap slightly and no seam shows.
        for (int32_t k = 0; k < 6; ++k) {
            const uint32_t c = style.showElevationColours ? aciColor(1 + (k * 40) % 250) : 0xff564c46u;
            p.fillRect(42 + 3.2 * k, y + 7, 3.4, 11, c);
        }
        // The contour line is painted after the bars because it has to lie on top of them.
        if (style.showContours) {
            p.setPen(0xc8fafafau, 1, false);
            p.line(42, y + 12.5, 61, y + 12.5);
        }
        const auto& surfaces = r.editor.doc.surfaces;
        // Surfaces refer to their style by name, so use is counted by comparing names. The count
        // runs over all surfaces, which is why it sits inside the visibility test.
        const auto used = std::count_if(surfaces.begin(), surfaces.end(),
                                        [&](const Surface& s) { return s.styleName == style.name; });
        {
            // Style names are user text and must appear as typed; the inner block ends the
            // suppression before the rest of the row is drawn.
            AccentSuppressScope raw;
            // The name starts at 68 and may be R - 90 wide, so it ends by R - 22, short of the R -
            // 14 edge where the use count is right-aligned.
            p.text(68, y + 17, fitText(p, style.name, 12, R - 90, 3, kCutMark), 12, 0, pal.text);
        }
        if (used) {
            const std::string n = std::to_string(used);
            p.text(R - 14 - p.textWidth(n, 10), y + 17, n, 10, 0, pal.green);
        }
        // No button of a surface style stands for a state, hence -1, which matches no button
        // index.
        letterButtons(r, R,
                      {{"E", "Editar estilo", "pros:stedit:" + style.name},
                       {"D", "Duplicar", "pros:stdup:" + style.name},
                       {"X", "Excluir (se nao estiver em uso)", "pros:stdel:" + style.name}},
                      -1);
        // The row's own hit area runs from 36 to R - 4 and so stops before the first button at R.
        // Widening it would make it overlap the buttons' areas.
        if (r.interactive)
            r.editor.addHit(36, y, R - 40, 25, "pros:stedit:" + style.name, "Editar estilo " + style.name);
    }
    r.y += 27;
}

// Works like surfaceStyleRow, but the row can also be the drawing's current style, which is
// recognised by name and changes its fill, its text colour and its A button.
void pointStyleRow(ToolspaceRows& r, const PointStyle& style) {
    const UiPalette& pal = uiPalette();
    Painter& p = r.painter;
    // Four buttons need 78 units and three need 58, so R is W - 90 here and W - 70 in the surface
    // rows; both sets end 12 short of the right edge.
    const double W = r.width, R = W - 90, y = r.y;
    const bool active = style.name == r.editor.doc.currentPointStyle;
    if (r.visible(26)) {
        if (r.hovered(36, y, W - 44, 25)) drawHoverFill(p, 36, y, W - 44, 25, 4);
        else if (active && pal.framedStyle) drawActiveFill(p, 36, y, W - 44, 25, 3);
        else if (active) fillRoundRect(p, 36, y, W - 44, 25, 4, 0xff4e3a28u);
        // The marker is drawn 2 larger than the style's size but capped at 13 to stay inside the
        // row: size 4 gives 6, size 20 gives 13. A marker colour of 0 selects the fixed fallback
        // colour instead of going through aciColor.
        drawPointSymbol(p, style.marker, 50, y + 12.5, std::min(style.size + 2, 13.0),
                        style.markerColor ? aciColor(style.markerColor) : 0xff00dcffu);
        // The description keys are joined to the name before fitting, so when space runs out the
        // whole label is cut as one text.
        std::string label = style.name;
        if (!style.descriptionKeys.empty()) label += "  [" + style.descriptionKeys + "]";
        {
            AccentSuppressScope raw;
            p.text(68, y + 17, fitText(p, label, 12, R - 74, 3, kCutMark), 12, 0, active ? pal.textOnAccent : pal.text);
        }
        // The last argument is the index of the lit button: 0 is the A entry, so the order of this
        // list and that index must change together.
        letterButtons(r, R,
                      {{"A", "Tornar o estilo ativo (pontos sem grupo com estilo proprio)", "pros:psact:" + style.name},
                       {"E", "Editar estilo", "pros:psedit:" + style.name},
                       {"D", "Duplicar", "pros:psdup:" + style.name},
                       {"X", "Excluir", "pros:psdel:" + style.name}},
                      active ? 0 : -1);
        if (r.interactive)
            r.editor.addHit(36, y, R - 40, 25, "pros:psedit:" + style.name,
                            "Editar o estilo " + style.name + (active ? " (ativo)" : ""));
    }
    r.y += 27;
}

// Lists the point groups below the default style. A group's rows carry its position in
// pointGroups, so "pros:gvis:2" means the third group as the list stood when it was drawn.
void drawPoints(ToolspaceRows& r) {
    const UiPalette& pal = uiPalette();
    Document& doc = r.editor.doc;
    if (!r.node(0, "pts", "Pontos COGO", "IMPPONTOS", std::to_string(doc.points.size()), pal.green)) return;
    r.chips(1,
            {{"Importar", "cmd:IMPPONTOS", "Importar TXT/CSV (escolha o grupo)"},
             {"Planilha", "cmd:PLANILHA", "Editar pontos e grupos em planilha"},
             {"+ Grupo", "pros:gnew", "Novo grupo de pontos"}});
    // This action opens defaultPointStyleList, which sets currentPointStyle, the style that groups
    // without their own fall back on.
    r.item(1, "Estilo padrao", doc.currentPointStyle + "  v", "pros:pstyle",
           "Estilo dos pontos sem grupo com estilo proprio", "ESTILOPONTO", pal.accent);
    r.item(1, "Editar estilo padrao...", "", "pros:psedit:" + doc.currentPointStyle,
           "Marcador, tamanho (fixo/anotativo), rotulo, cores", "ESTILOPONTO", pal.accent);
    bool anyAll = false;
    for (size_t i = 0; i < doc.pointGroups.size(); ++i) {
        const PointGroup& g = doc.pointGroups[i];
        // This has to run before the continue below; otherwise a closed group covering all points
        // would be missed and the row that creates one would be offered again.
        anyAll = anyAll || g.allPoints;
        // Only a group row in view pays for counting its points.
        const std::string count = r.visible(26) ? std::to_string(countGroupPoints(g, doc.points)) : std::string();
        // The node key is made from the group's name while the actions below use its position, so
        // groups sharing a name would share a key.
        if (!r.node(1, "grp/" + g.name, g.name, g.allPoints ? "PLANILHA" : "IMPPONTOS", count,
                    g.visible ? pal.green : pal.textDim))
            continue;
        const std::string idx = std::to_string(i);
        // A group may name no style, or one that findPointStyle does not find. Both cases fall
        // back to the current style, so the edit action does not carry an empty or unknown group
        // style.
        const std::string style =
            !g.styleName.empty() && doc.findPointStyle(g.styleName) ? g.styleName : doc.currentPointStyle;
        r.item(2, "Estilo", (g.styleName.empty() ? std::string("(padrao)") : g.styleName) + "  v", "pros:gstyle:" + idx,
               "Estilo de ponto do grupo", "ESTILOPONTO", pal.accent);
        r.item(2, "Editar estilo...", "", "pros:psedit:" + style,
               "Marcador, tamanho, rotulo e cores do estilo deste grupo", "EDITESTILO", pal.accent);
        r.item(2, std::string("Visivel: ") + yesNo(g.visible), "", "pros:gvis:" + idx,
               "Mostrar/ocultar os pontos do grupo", "", pal.accent);
        r.item(2, std::string("Rotulos: ") + yesNo(g.showLabels), "", "pros:glab:" + idx,
               "Mostrar/ocultar numero, cota e descricao", "", pal.accent);
        r.item(2, "Editar pontos...", "", "pros:gedit:" + idx, "Planilha so com os pontos deste grupo", "PLANILHA",
               pal.accent);
        r.item(2, "Selecionar / Zoom", "", "pros:gsel:" + idx, "Seleciona os pontos do grupo e aproxima", "ZOOME",
               pal.accent);
    }
    // Offered while no group has allPoints set, which includes a drawing without groups, since the
    // loop then never runs.
    if (!anyAll)
        r.item(1, "Todos os pontos (" + std::to_string(doc.points.size()) + ")", "", "pros:gall",
               "Criar o grupo Todos os pontos (regra padrao)", "PLANILHA", pal.accent);
}

// Same pattern as drawPoints: keys come from surface names and most actions from positions. The
// style list reached through "pros:sstyle:" checks the position again at the pick, because
// surfaces may have changed by then.
void drawSurfaces(ToolspaceRows& r) {
    const UiPalette& pal = uiPalette();
    const Document& doc = r.editor.doc;
    if (!r.node(0, "sup", "Superficies", "SUPERFICIE", std::to_string(doc.surfaces.size()), pal.green)) return;
    r.chips(1,
            {{"+ Criar", "cmd:SUPERFICIE", "Criar superficie TIN"},
             {"Importar LandXML", "cmd:IMPLANDXML", "Importar superficie LandXML"}});
    for (size_t i = 0; i < doc.surfaces.size(); ++i) {
        const Surface& s = doc.surfaces[i];
        // The triangles array holds three entries per triangle, so 3600 entries are shown as "1200
        // tri".
        if (!r.node(1, "sup/" + s.name, s.name, "TRIANGULOS", std::to_string(s.triangles.size() / 3) + " tri",
                    pal.green))
            continue;
        const std::string idx = std::to_string(i);
        r.item(2, "Estilo", s.styleName + "  v", "pros:sstyle:" + idx, "Escolher estilo da superficie", "ESTILOSUP",
               pal.accent);
        r.item(2, "Propriedades...", "", "pros:sprops:" + idx, "Nome, estilo, aresta maxima, estatisticas", "PROPSUP",
               pal.accent);
        // This action carries the style's name and not the surface's index: it addresses the style
        // itself, which other surfaces may also use.
        r.item(2, "Editar estilo...", "", "pros:stedit:" + s.styleName, "Curvas, cores, faixas, esquema", "CURVAS",
               pal.accent);
        r.item(2, "Exportar LandXML...", "", "pros:sxml:" + idx, "Exportar esta superficie para LandXML 1.2",
               "EXPLANDXML", pal.accent);
        r.item(2, "Zoom", "", "zsurf:" + idx, "Zoom na superficie", "ZOOME", pal.accent);
    }
}

// Builds each alignment's rows according to its state: redraw and move appear once a profile is
// placed, and the platform rows appear when a platform uses the alignment.
void drawAlignments(ToolspaceRows& r) {
    const UiPalette& pal = uiPalette();
    const Document& doc = r.editor.doc;
    if (!r.node(0, "aln", "Alinhamentos", "ALINHAMENTO", std::to_string(doc.alignments.size()), pal.accent)) return;
    for (size_t i = 0; i < doc.alignments.size(); ++i) {
        const Alignment& a = doc.alignments[i];
        // Clamped so that an end station before the start gives 0 and not a negative length.
        // Stations 100 to 350.5 give 250.5; the station range in the last row is built from the
        // same clamped value.
        const double length = std::max(0.0, a.endStation() - a.startStation);
        if (!r.node(1, "aln/" + a.name, a.name, "ALINHAMENTO", formatComma(length, 1) + " m", pal.accent)) continue;
        const std::string idx = std::to_string(i);
        const bool drawn = a.profilePlaced;
        r.item(2, "Estilo do perfil...", drawn ? "desenhado" : "", "pros:alprof:" + idx,
               drawn ? "Muda o estilo e redesenha o perfil no mesmo lugar" : "Escolher o estilo e posicionar o perfil",
               "PERFIL", pal.accent);
        if (drawn) {
            r.item(2, "Redesenhar o perfil", "", "pros:alredo:" + idx,
                   "Refaz o quadro do perfil no mesmo lugar com o estilo atual", "PERFIL", pal.accent);
            r.item(2, "Mover o perfil", "", "pros:almove:" + idx, "Reposiciona o quadro do perfil", "MOVER",
                   pal.accent);
        }
        int style = 0;
        const int platform = platformUsingAlignment(doc, a.name, &style);
        // Zero means no platform uses this alignment. Any other value goes into the action
        // unchanged; it identifies the platform and must not be confused with idx, the alignment's
        // position.
        if (platform != 0) {
            r.item(2, "Estilo da plataforma", "  v", "pros:alvst:" + std::to_string(platform),
                   "Estilo dos desenhos do plato (cores, penas, tipos de linha)", "NIVELAR", pal.accent);
            r.item(2, "Perfis e secoes...", "", "cmd:PERFISSECOES", "Planilha com os perfis e as secoes do plato",
                   "PLANILHA", pal.accent);
        }
        r.item(2, "Estilo das secoes...", "", "cmd:ESTILOSECAO", "Estilo das secoes transversais (SECOES)", "SECOES",
               pal.accent);
        r.item(2, "Selecionar / Zoom", stationText(a.startStation) + " a " + stationText(a.startStation + length),
               "zal:" + idx, "Seleciona o alinhamento e aproxima", "ZOOME", pal.accent);
    }
}

// Gives the short mark beside the coordinate system heading. The tests run from no system to the
// most specific one: "-" without georeference, "23S" for zone 23 south, otherwise the first three
// characters of the kind's name.
std::string crsCount(const Document& doc) {
    if (!isGeoreferenced(doc)) return "-";
    if (isUtmSirgas(doc)) return std::to_string(doc.utmZone) + (doc.utmSouth ? "S" : "N");
    return crsKindName(drawingCrs(doc).kind).substr(0, 3);
}

void drawSettings(ToolspaceRows& r) {
    const UiPalette& pal = uiPalette();
    const Document& doc = r.editor.doc;
    if (!r.node(0, "cfg", "Configuracoes", "ID", "", pal.amber)) return;
    // Both style sections end with the same import and export chips, so the pair is built once and
    // appended after each section's own "+ Novo" chip.
    const std::vector<ToolspaceChip> styleFiles = {{"Importar", "cmd:IMPESTILOS", "Importar estilos (.kzs)"},
                                                   {"Exportar", "cmd:EXPESTILOS", "Exportar estilos (.kzs)"}};
    if (r.node(1, "est", "Estilos de superficie", "ESTILOSUP", std::to_string(doc.surfaceStyles.size()), pal.amber)) {
        std::vector<ToolspaceChip> chips = {{"+ Novo", "pros:stnew", "Novo estilo (copia o selecionado/padrao)"}};
        chips.insert(chips.end(), styleFiles.begin(), styleFiles.end());
        r.chips(2, chips);
        for (const SurfaceStyle& s : doc.surfaceStyles) surfaceStyleRow(r, s);
    }
    if (r.node(1, "pst", "Estilos de ponto", "ESTILOPONTO", std::to_string(doc.pointStyles.size()), pal.amber)) {
        std::vector<ToolspaceChip> chips = {{"+ Novo", "pros:psnew", "Novo estilo de ponto (copia o ativo)"}};
        chips.insert(chips.end(), styleFiles.begin(), styleFiles.end());
        r.chips(2, chips);
        for (const PointStyle& s : doc.pointStyles) pointStyleRow(r, s);
    }
    if (r.node(1, "leg", "Legenda", "LEGENDA", doc.legend.shown ? "visivel" : "oculta", pal.amber)) {
        r.item(2, std::string("Mostrar: ") + yesNo(doc.legend.shown), "", "pros:legtog", "Liga/desliga a legenda", "",
               pal.accent);
        r.item(2, "Configurar legenda...", "", "pros:legend", "Posicao, titulo, casas decimais", "LEGENDA", pal.accent);
    }
    if (r.node(1, "utm", "Sistema de coordenadas", "UTM", crsCount(doc), pal.amber))
        r.item(2, isGeoreferenced(doc) ? drawingCrsText(doc) : "Nao definido", "", "pros:utm",
               "Definir o sistema de coordenadas (MAPCORD)", "MAPCORD", pal.accent);
}

// The drawings made from other objects that are marked out of date, each with why in its tooltip
// and its command to draw it again; no heading while there is none.
void drawOutOfDate(ToolspaceRows& r) {
    // The list is built before the heading because whether it is empty decides if the heading
    // exists, and its size is the heading's count.
    const std::vector<OutOfDateDrawing> list = outOfDateDrawings(r.editor.doc);
    if (list.empty()) return;
    const UiPalette& pal = uiPalette();
    if (!r.node(0, "old", "Desenhos desatualizados", "ID", std::to_string(list.size()), pal.alertRed)) return;
    // A drawing with no redraw command gets an empty action; adding the prefix regardless would
    // leave a bare "cmd:" with nothing to run.
    for (const OutOfDateDrawing& d : list)
        r.item(1, d.what, "desatualizado", d.command.empty() ? std::string() : "cmd:" + d.command,
               outOfDateText(d), "", pal.alertRed);
}

} // namespace

// Entry point of the tab. It draws the file name line and then the sections, and leaves r.y below
// the last row drawn.
void drawObjectTreeTab(ToolspaceRows& r) {
    const UiPalette& pal = uiPalette();
    Painter& p = r.painter;
    const Document& doc = r.editor.doc;
    // True when any part of the 24-high title band lies in the view. With viewTop 100 and
    // viewHeight 400, the title is drawn for y above 76 and below 500.
    if (r.y + 24 > r.viewTop && r.y < r.viewTop + r.viewHeight) {
        drawIcon(p, "SALVAR", 12, r.y + 4, pal.text, pal.accent);
        // Bold stays on while fitText measures, so the name is cut to the width it will really
        // have. It must be switched off afterwards because the sections below use the same
        // painter.
        p.setBold(true);
        if (doc.filePath.empty()) p.text(34, r.y + 16, "Sem titulo", 12.5, 0, pal.text);
        else {
            // The file name is user text and is shown unaltered, whereas the fixed "Sem titulo"
            // above is drawn outside this scope.
            AccentSuppressScope raw;
            p.text(34, r.y + 16, fitText(p, fileNameOf(doc.filePath), 12.5, r.width - 42, 4, kCutMark), 12.5, 0,
                   pal.text);
        }
        p.setBold(false);
    }
    r.y += 28;
    drawPoints(r);
    drawSurfaces(r);
    drawAlignments(r);
    drawOutOfDate(r);
    drawSettings(r);
    if (r.node(0, "gis", "Dados GIS / Google Earth", "IMPKML", "", 0xffffaa5au))
        r.chips(1,
                {{"Abrir KML/KMZ", "cmd:IMPKML", "Importar KML ou KMZ (lat/long -> UTM)"},
                 {"Abrir SHP", "cmd:IMPSHP", "Importar shapefile"},
                 {"Exportar KMZ", "cmd:EXPKML", "Exportar para Google Earth"},
                 {"Mapa de fundo", "cmd:MAPAFUNDO", "OpenStreetMap, satelite Esri/Google/Bing/Azure sob o desenho"},
                 {"Ortofoto", "cmd:ORTOFOTO", "Inserir GeoTIFF ou JPG/PNG com .jgw"}});
    // Fetched even when the branch is closed, since the heading shows how many routines there are.
    const std::vector<std::string> routines = lispCommandNames(r.editor);
    if (r.node(0, "lsp", "Rotinas LISP", "LISP", std::to_string(routines.size()), pal.alertRed))
        for (const std::string& name : routines)
            r.item(1, name, "", "cmd:" + name, commandTooltip(name), "LISP", pal.alertRed);
}

} // namespace kz
