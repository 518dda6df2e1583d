// The program's own sheet frame: a block per paper format and orientation holding the border, a
// right-hand column of panels, a revision table and a title block, and the sheet's values as
// loose texts beside the insert so that the paper-texts form finds and edits them.
#include "core/sheets/commands/standard_frame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/block_insert.h"
#include "core/document/text/accents.h"
#include "core/document/text/text_metrics.h"
#include "core/document/model/extents.h"
#include "core/document/model/record_names.h"
#include "core/document/records/paper_size.h"

namespace kz {

namespace {

// The frame block and the loose value texts share these two layers; placeStandardFrame makes sure
// both exist before it adds anything.
constexpr const char* kLinesLayer = "FOLHA-MOLDURA";
constexpr const char* kTextLayer = "FOLHA-TEXTO";

// A panel of the right-hand column: its weight is its share, out of kPanelWeights, of the height
// above the revision table.
struct Panel {
    const char* caption;
    double weight;
};
constexpr Panel kPanels[] = {{"PLANTA CHAVE", 110},
                             {"LEGENDA", 144},
                             {"DESENHOS COMPLEMENTARES", 40},
                             {"DESENHOS DE REFERENCIA", 45},
                             {"NOTAS", 95}};
// The sum of the weights above, 110 + 144 + 40 + 45 + 95. It must follow any change to them, or
// the last panel no longer ends at the top of the revision table.
constexpr double kPanelWeights = 434;
constexpr double kRowWeights[] = {22, 14, 22, 12, 12, 26};
// The sum of the six row weights, 22 + 14 + 22 + 12 + 12 + 26, to be kept in step with them.
constexpr double kRowWeightSum = 108;

// The edges, from the top, of the panels and of the title-block rows.
struct Edges {
    double panelTop[5], panelBottom[5];
    // Yr is the top of the revision table. Title-block row i lies between Y[i + 1] below and Y[i]
    // above, so six rows need seven edges.
    double Yr = 0, Y[7] = {};
};

// Shares out the column from the top down: panels, then 24 s of revision table, then the title
// block in the remaining 116 s. With W = 841, H = 594, s = 1 and m = 10 the panel unit is (594 -
// 20 - 140) / 434 = 1, so the first panel runs from 584 to 474, Yr is 150 and Y[0] is 126.
Edges edgesOf(const StandardFrameGeometry& g) {
    Edges e;
    double y = g.yT;
    const double unit = (g.H - 2 * g.m - 140 * g.s) / kPanelWeights;
    for (size_t i = 0; i < 5; ++i) {
        e.panelTop[i] = y;
        y -= kPanels[i].weight * unit;
        e.panelBottom[i] = y;
    }
    e.Yr = g.m + 140 * g.s;
    e.Y[0] = e.Yr - 24 * g.s;
    const double rowUnit = (e.Y[0] - g.m) / kRowWeightSum;
    for (size_t i = 0; i < 6; ++i) e.Y[i + 1] = e.Y[i] - kRowWeights[i] * rowUnit;
    // Set outright, so that rounding in the subtractions above cannot leave the last edge beside
    // the border.
    e.Y[6] = g.m;
    return e;
}

// Appends lines and captions to a list it does not own; the geometry and the list must outlive it.
struct BlockBuilder {
    const StandardFrameGeometry& g;
    std::vector<Entity>& out;

    void addFrameLine(double x1, double y1, double x2, double y2, int32_t weight) {
        Entity e = makeEntity(EntLine, kLinesLayer);
        e.color = 7;
        e.lineweight = weight;
        e.vertices = {{x1, y1, 0}, {x2, y2, 0}};
        out.push_back(std::move(e));
    }
    // A caption is the program's own words, written in correct Portuguese ("DESCRIÇÃO", "TÍTULO").
    void addFrameLabel(double x, double y, const std::string& text, double nominal) {
        Entity e = makeEntity(EntText, kTextLayer);
        e.color = 7;
        e.vertices = {{x, y, 0}};
        e.text = accentuate(text);
        // Captions shrink with the paper but not below 1.2 mm: a nominal 1.8 at s = 0.5 would be
        // 0.9 and becomes 1.2.
        e.height = std::max(nominal * g.s, 1.2);
        out.push_back(std::move(e));
    }
};

// A value text fitted into the box from x = a to b and y = c to d.
void addFittedText(std::vector<Entity>& out, const StandardFrameGeometry& g, double a, double b, double c, double d,
                   const std::string& text, double nominal, bool centred) {
    // The nominal height gives way to a low box: in a box 6 mm high, 0.55 * 6 = 3.3 replaces a
    // nominal 4.5 at s = 1.
    double h = std::min(0.55 * (d - c), nominal * g.s);
    // Drawn widths grow with the height: the text fills the room at the height that makes it so wide.
    if (const double perHeight = textWidth(text, 1); perHeight > 0) h = std::min(h, (b - a - 3 * g.s) / perHeight);
    // The floor comes last and so outranks both limits; it also replaces the negative height that
    // a box narrower than 3 s would give.
    h = std::max(h, 1.0);
    Entity e = makeEntity(EntText, kTextLayer);
    e.color = 7;
    e.text = text;
    e.height = h;
    // Style and anchor belong together: 21 goes with the middle of the box, 20 with a point 2 s in
    // from its left edge. Change both or neither.
    e.style = centred ? 21 : 20;
    e.vertices = {{centred ? (a + b) / 2 : a + 2 * g.s, (c + d) / 2, 0}};
    out.push_back(std::move(e));
}

// An empty value becomes a dash so that it still has a text on the sheet to edit; paperTexts
// passes over empty texts.
std::string orDash(const std::string& s) { return s.empty() ? std::string("-") : s; }

} // namespace

StandardFrameGeometry standardFrameGeometry(const Sheet& sheet) {
    StandardFrameGeometry g;
    g.W = paperWidthMm(sheet);
    g.H = paperHeightMm(sheet);
    // Lengths are given for a paper with a long side of 841 mm and scaled by s. The margin follows
    // s only down to 0.7: a 420 x 297 sheet with paper index 3 has s of about 0.5 and a margin of
    // 7 * 0.7 = 4.9 mm.
    g.s = std::max(g.W, g.H) / 841;
    const bool large = std::clamp(sheet.paperIndex, 0, 4) < 2;
    g.m = (large ? 10 : 7) * std::max(g.s, 0.7);
    g.xR = g.W - g.m;
    g.yT = g.H - g.m;
    // The column takes 32 % of the width inside the border, at most 190 s. With s = 1 and m = 10,
    // a width of 841 gives 0.32 * 806 = 257.9, cut to 190, while a width of 594 gives 0.32 * 559 =
    // 178.9, which stands.
    g.c = std::min(0.32 * (g.xR - 25 * g.s), 190 * g.s);
    g.xC = g.xR - g.c;
    return g;
}

std::string standardFrameBlockName(const Sheet& sheet) {
    return "FOLHA-PADRAO-" + paperName(sheet.paperIndex) + (sheet.landscape ? "" : "-RETRATO");
}

// Depends on the sheet's paper and orientation alone. Title, date and other sheet values must stay
// out: the block is shared between sheets, and placeStandardFrame compares a stored block with a
// fresh one to find out whether the user edited it.
BlockDef standardFrameBlock(const Sheet& sheet) {
    const StandardFrameGeometry g = standardFrameGeometry(sheet);
    const Edges e = edgesOf(g);
    const double s = g.s, xC = g.xC, xR = g.xR, c = g.c;
    BlockDef b;
    b.name = standardFrameBlockName(sheet);
    BlockBuilder k{g, b.entities};

    Entity border = makeEntity(EntPolyline, kLinesLayer);
    border.color = 7;
    border.lineweight = 50;
    border.closed = true;
    border.vertices = {{25 * s, g.m, 0}, {xR, g.m, 0}, {xR, g.yT, 0}, {25 * s, g.yT, 0}};
    b.entities.push_back(std::move(border));
    k.addFrameLine(xC, g.m, xC, g.yT, 50);

    for (size_t i = 0; i < 5; ++i) {
        const double y = e.panelTop[i];
        k.addFrameLine(xC, y - 6 * s, xR, y - 6 * s, 25);
        k.addFrameLabel(xC + 2 * s, y - 4.6 * s, kPanels[i].caption, 2.5);
        k.addFrameLine(xC, e.panelBottom[i], xR, e.panelBottom[i], 35);
    }

    const double Yr = e.Yr;
    // Four strips of 6 s make up the table. The lowest holds the column captions, and
    // placeStandardFrame writes the first revision into the strip right above it.
    for (int i = 1; i <= 4; ++i) k.addFrameLine(xC, Yr - i * 6 * s, xR, Yr - i * 6 * s, 25);
    // Left edges of the five columns. Lines are drawn from index 1 on, since the column's own edge
    // already stands at xC.
    const double columns[] = {xC, xC + 12 * s, xR - 66 * s, xR - 44 * s, xR - 22 * s};
    for (size_t i = 1; i < 5; ++i) k.addFrameLine(columns[i], Yr - 24 * s, columns[i], Yr, 25);
    const char* const revisionCaptions[] = {"REV.", "DESCRICAO", "DATA", "POR", "APROV."};
    for (size_t i = 0; i < 5; ++i)
        k.addFrameLabel(columns[i] + 1.2 * s, Yr - 24 * s + 1.6 * s, revisionCaptions[i], 1.8);
    k.addFrameLine(xC, Yr - 24 * s, xR, Yr - 24 * s, 50);

    const double* Y = e.Y;
    for (size_t i = 1; i <= 5; ++i) k.addFrameLine(xC, Y[i], xR, Y[i], 25);
    k.addFrameLine(xC + c / 2, Y[1], xC + c / 2, Y[0], 25);
    // Rows 3 and 4 are split in thirds, row 0 in halves, and row 5 keeps two cells of 17 s at its
    // right end. The cell calls in placeStandardFrame repeat these divisions and must change with
    // them.
    for (size_t row : {size_t(3), size_t(4)})
        for (double x : {xC + c / 3, xC + 2 * c / 3}) k.addFrameLine(x, Y[row + 1], x, Y[row], 25);
    for (double x : {xR - 34 * s, xR - 17 * s}) k.addFrameLine(x, Y[6], x, Y[5], 25);
    struct Caption {
        size_t row;
        double left;
        const char* text;
    };
    const Caption captions[] = {{0, xC, "EMPRESA"},           {0, xC + c / 2, "CLIENTE"},
                                {1, xC, "PROJETO"},           {2, xC, "TITULO"},
                                {3, xC, "ESCALA"},            {3, xC + c / 3, "DATA"},
                                {3, xC + 2 * c / 3, "FORMATO"}, {4, xC, "PROJETISTA"},
                                {4, xC + c / 3, "VERIFICADO"}, {4, xC + 2 * c / 3, "APROVADO"},
                                {5, xC, "N. DO DESENHO"},     {5, xR - 34 * s, "REV."},
                                {5, xR - 17 * s, "FOLHA"}};
    for (const Caption& cap : captions) k.addFrameLabel(cap.left + 1.5 * s, Y[cap.row] - 3.5 * s, cap.text, 1.8);
    return b;
}

bool Editor::makeStandardSheetFrame(int32_t index) {
    if (index < 0 || size_t(index) >= doc.sheets.size()) return false;
    // Taken after the index check, so a refused call leaves no empty undo step.
    pushUndo();
    placeStandardFrame(*this, index);
    return true;
}

void placeStandardFrame(Editor& ed, int32_t index) {
    if (index < 0 || size_t(index) >= ed.doc.sheets.size()) return;
    Document& doc = ed.doc;
    const BlockDef built = standardFrameBlock(doc.sheets[size_t(index)]);
    doc.ensureLayer(kLinesLayer, 7);
    doc.ensureLayer(kTextLayer, 7);
    // The block is shared by every sheet of its format and may have been edited in the block
    // editor: an edited block is kept, never silently replaced.
    bool keptEdited = false;
    if (BlockDef* old = findBlock(doc, built.name)) {
        // A block made before its captions were accented is the program's too, not the user's edit.
        BlockDef plain;
        {
            // Accents are held back only while this object lives; the braces end that before the
            // value texts below, which call accentuate as well.
            AccentSuppressScope asBefore;
            plain = standardFrameBlock(doc.sheets[size_t(index)]);
        }
        // Any difference in the base point or in an entity counts as a user edit; only an
        // untouched block is brought up to date.
        const bool ours =
            old->base == Vec2{0, 0} && (old->entities == built.entities || old->entities == plain.entities);
        if (ours) old->entities = built.entities;
        keptEdited = !ours;
    } else {
        doc.blocks.push_back(built);
    }

    Sheet& sh = doc.sheets[size_t(index)];
    const StandardFrameGeometry g = standardFrameGeometry(sh);
    const Edges e = edgesOf(g);
    const double s = g.s, xC = g.xC, xR = g.xR, c = g.c;
    std::vector<Entity> texts;
    // The insert goes in first, ahead of the value texts. For an insert, height is the x scale and
    // angle1 the y scale, where 0 means the same as x, which is how paperTexts reads them.
    Entity insert = makeEntity(EntInsert, kLinesLayer);
    insert.vertices = {{0, 0, 0}};
    insert.text = built.name;
    insert.height = 1;
    insert.angle1 = 0;
    texts.push_back(std::move(insert));
    const double* Y = e.Y;
    // Fits a value into title-block row `row` between x = a and b. The top 4.8 s of the row are
    // left to the caption drawn by the block.
    auto cell = [&](size_t row, double a, double b, const std::string& text, double nominal, bool centred) {
        addFittedText(texts, g, a, b, Y[row + 1], Y[row] - 4.8 * s, text, nominal, centred);
    };
    cell(0, xC, xC + c / 2, "-", 3.5, false);
    cell(0, xC + c / 2, xR, "-", 3.5, false);
    cell(1, xC, xR, orDash(sh.project), 3.0, false);
    cell(2, xC, xR, shownName(sh.title.empty() ? sh.name : sh.title), 4.5, false);
    cell(3, xC, xC + c / 3, "1:" + std::to_string(sh.scale), 2.8, false);
    cell(3, xC + c / 3, xC + 2 * c / 3, orDash(sh.date), 2.8, false);
    cell(3, xC + 2 * c / 3, xR, paperName(sh.paperIndex), 2.8, false);
    cell(4, xC, xC + c / 3, orDash(sh.technician), 2.5, false);
    cell(4, xC + c / 3, xC + 2 * c / 3, "-", 2.5, false);
    cell(4, xC + 2 * c / 3, xR, "-", 2.5, false);
    cell(5, xC, xR - 34 * s, "-", 4.5, false);
    cell(5, xR - 34 * s, xR - 17 * s, sh.revision, 4.0, true);
    cell(5, xR - 17 * s, xR, sh.sheetNumber, 3.0, true);
    const double r0 = e.Yr - 18 * s, r1 = e.Yr - 12 * s;
    addFittedText(texts, g, xC, xC + 12 * s, r0, r1, sh.revision, 2.0, true);
    addFittedText(texts, g, xC + 12 * s, xR - 66 * s, r0, r1, accentuate("EMISSAO INICIAL"), 2.0, false);
    addFittedText(texts, g, xR - 66 * s, xR - 44 * s, r0, r1, orDash(sh.date), 2.0, true);
    addFittedText(texts, g, xR - 44 * s, xR - 22 * s, r0, r1, "-", 2.0, true);
    addFittedText(texts, g, xR - 22 * s, xR, r0, r1, "-", 2.0, true);
    // Starts at 1, so the key-plan panel gets no text. The others get a placeholder just under
    // their 6 s caption strip, and the notes panel, index 4, starts a numbered list.
    for (size_t i = 1; i < 5; ++i) {
        const double y = e.panelTop[i];
        addFittedText(texts, g, xC, xR, y - 13 * s, y - 7 * s, i == 4 ? "1. -" : "-", 2.2, false);
    }
    // Everything that lay on the paper before is replaced, an earlier frame and its filled-in
    // texts included.
    sh.paperEntities = std::move(texts);
    // 7 marks a sheet that carries this frame; applyTitleBlockDialog sets it back to 0 when the
    // frame is removed.
    sh.frameTemplate = 7;

    SheetView v;
    v.name = "PLANTA";
    v.decorated = false;
    // The view keeps 4 s clear of the border on the left, top and bottom and of the column on the
    // right: from 25 s + 4 s it runs to xC - 4 s.
    v.x = 29 * s;
    v.y = g.m + 4 * s;
    v.width = xC - 33 * s;
    v.height = g.H - 2 * g.m - 8 * s;
    const Box ext = drawingExtents(doc);
    if (ext.valid()) {
        v.center = {(ext.xmin + ext.xmax) / 2, (ext.ymin + ext.ymax) / 2};
        // The scale at which the drawing fills 92 % of the tighter side. In a view of 608 x 566
        // mm, a drawing 40 wide and 20 high needs max(20000 / 520.7, 40000 / 559.4) = 71.5.
        const double need =
            std::max((ext.ymax - ext.ymin) * 1000 / (v.height * 0.92), (ext.xmax - ext.xmin) * 1000 / (v.width * 0.92));
        int32_t scale = 0;
        // Takes the first sufficient scale in list order: for a need of 71.5, the list 50, 75, 100
        // gives 75.
        for (int32_t n : doc.annotationScales)
            if (n > 0 && n >= need) {
                scale = n;
                break;
            }
        // With no listed scale large enough the need is rounded up, 71.5 to 72. The clamp comes
        // before the cast, so a huge drawing cannot overflow int32_t.
        if (scale == 0) scale = int32_t(std::clamp(std::ceil(need), 1.0, 10000000.0));
        v.scale = scale;
    } else {
        v.center = sh.mainCenter;
        v.scale = sh.scale;
    }
    // Views made earlier on this sheet are dropped; the new one is the only view left.
    sh.views = {v};
    sh.mainPlan = false;
    ed.markChanged(Change::Drawing);
    if (keptEdited)
        ed.warn("O bloco " + built.name +
              " foi editado e fica como esta (apague-o ou renomeie-o para voltar a moldura padrao).");
    ed.print("Folha com o modelo pronto (" + built.name +
             "): moldura, planta chave, legenda, notas, revisoes e carimbo em branco. FOLHATEXTOS preenche; "
             "EDITARBLOCO / botao Editar moldura altera o bloco.");
}

} // namespace kz
