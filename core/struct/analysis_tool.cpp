// ANALISE: drawn structural elements against a picked reference side or an axis, with a read-out
// of the object under the cursor, a printed report and its recording.
#include "core/struct/analysis_tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr double kDeg = 180 / std::numbers::pi;

// A figure of a message, the read-out or the report, with the decimal comma.
std::string f3(double v) { return formatComma(v, 3); }

// Brings an angle into one positive turn. fmod keeps the sign of its argument, so -90 degrees
// stays -90 until the full turn is added and gives 270.
double wrapTwoPi(double a) {
    a = std::fmod(a, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

// In UTF-8 the second and later bytes of a character have 10 as their top bits. Counting the other
// bytes counts characters.
bool continuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Packs red in the lowest byte and alpha in the highest: (255, 0, 0, 255) gives 0xFF0000FF.
uint32_t rgba(int r, int g, int b, int a) { return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

// The corners go round the rectangle counter-clockwise, so a closed polyline through them does not
// cross itself. a is half the length along the direction and b half the width to its left.
std::vector<Vec2> rectangleOf(const AnalyzedObject& o) {
    const Vec2 a = o.direction * (o.length / 2), b = Vec2{-o.direction.y, o.direction.x} * (o.width / 2);
    return {o.centre - a - b, o.centre + a - b, o.centre + a + b, o.centre - a + b};
}

// The command's own state beside the step machine.
class C : public W {
public:
    AnalyzedObject reference;
    bool referenceSet = false;
    // While this is set, the reference's base point is provisional: analysisRows and the preview
    // each put it at an object's centre.
    bool referenceIsAxis = false;
    // Filled by selectionStep and read by the recording steps after it, in order of position along
    // the reference.
    std::vector<AnalysisRow> rows;
    std::string recordAnswer = "A";
    // The last hover measurement: for the same reference, object and drawing it is drawn again
    // without being measured again.
    uint64_t referenceSerial = 0;
    // The id, the reference serial and the document stamp are the key of the stored measurement; a
    // change in any of them makes drawPreview measure again. The id 0 is no hit, because
    // drawPreview leaves before the comparison when nothing is hovered.
    struct Hover {
        int32_t id = 0;
        uint64_t referenceSerial = 0, documentStamp = 0;
        AnalyzedObject object;
        AnalysisRelation relation;
    };
    Hover hover;

    void preview(Editor& e, Painter& p, Vec2 cursor) override;
};

// Takes the reference as a typed axis or a clicked object. A wrong text or an object that cannot
// be measured keeps the step open; input of any other kind ends the command.
int32_t referenceStep(C& c, Editor& e, const Input& in) {
    if (in.kind == kInputText) {
        const std::string t = upperAscii(trim(in.text));
        if (t == "H" || t == "HORIZONTAL" || t == "V" || t == "VERTICAL") {
            c.reference = analysisAxis(t[0] == 'V');
            c.referenceSet = c.referenceIsAxis = true;
            // Counting up here makes the stored hover relation stale, as it was computed against
            // the earlier reference.
            ++c.referenceSerial;
            return kNext;
        }
        e.warn("Opcao invalida.");
        return kStay;
    }
    if (in.kind != kInputPoint && in.kind != kInputPicked) return kFinish;
    int32_t id = in.objectId;
    // The input may carry no object; the first candidate at the point that is an entity or an
    // alignment is then taken.
    if (id == 0) {
        const Document& doc = e.doc;
        for (int32_t candidate : pickAt(e, in.point, e.aperture))
            if (doc.findEntity(candidate) || doc.findAlignment(candidate)) {
                id = candidate;
                break;
            }
    }
    // The clicked point is passed on so that the side under it sets the direction, even when it is
    // the shorter side.
    AnalyzedObject r = measureForAnalysis(e, id, in.point);
    if (!r.valid) {
        e.print("Escolha uma linha, polilinha, bloco, circulo ou alinhamento.");
        return kStay;
    }
    c.reference = std::move(r);
    c.referenceSet = true;
    c.referenceIsAxis = false;
    ++c.referenceSerial;
    // The next step analyses whatever is selected, so the selection starts empty after the
    // reference is picked.
    e.selection.clear();
    const Vec2 g = c.reference.direction;
    const std::string size =
        c.reference.circular ? std::string() : "; " + f3(c.reference.length) + " x " + f3(c.reference.width);
    // The direction is counted counter-clockwise from east and the azimuth clockwise from north,
    // hence the swapped arguments of atan2. East, (1,0), shows as 0 degrees and azimuth 90.
    e.print("Referencia: " + c.reference.typeName + ", direcao " + f3(wrapTwoPi(std::atan2(g.y, g.x)) * kDeg) +
            " graus (azimute " + withDecimalComma(formatAzimuth(wrapTwoPi(std::atan2(g.x, g.y)))) + ")" + size +
            ". Passe o cursor sobre os objetos para ver os valores.",
            {c.reference.named});
    return kNext;
}

int32_t selectionStep(C& c, Editor& e, const Input& in) {
    // Other input leaves the step open so that the selection can go on growing until Enter.
    if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
    const std::vector<int32_t> ids(e.selection.begin(), e.selection.end());
    // For an axis this call also moves c.reference, so the report and the table use the axis at
    // its final place.
    c.rows = analysisRows(e, c.reference, c.referenceIsAxis, ids);
    if (c.rows.empty()) {
        e.warn("Nenhum objeto analisavel na selecao.");
        return kFinish;
    }
    // The report's first line names the reference, each row after the column heads an object.
    const std::vector<std::string> report = analysisReport(c.reference, c.referenceIsAxis, c.rows);
    for (size_t k = 0; k < report.size(); ++k) {
        const std::string_view named = k == 0 ? std::string_view(c.reference.named)
            : k >= 2 && k - 2 < c.rows.size() ? std::string_view(c.rows[k - 2].object.named)
                                              : std::string_view();
        e.print(report[k], {named});
    }
    return kNext;
}

int32_t recordStep(C& c, Editor& e, const Input& in) {
    std::string answer = in.kind == kInputText ? upperAscii(trim(in.text)) : std::string();
    // Enter or a blank text takes the default offered in the prompt, notes and table.
    if (answer.empty()) answer.push_back('A');
    c.recordAnswer = answer.substr(0, 1);
    const char letter = answer[0];
    // The CSV leaves the drawing untouched, so it is handled before the undo step is opened.
    if (letter == 'C') {
        exportAnalysisCsv(e, c.rows);
        return kFinish;
    }
    // Notas and Nao share their first letter, so two letters are needed to refuse: "NAO" ends
    // here, while a plain "N" goes on to write the notes.
    if (letter == 'N' && answer.rfind("NA", 0) == 0) return kFinish;
    if (letter != 'A' && letter != 'N' && letter != 'T') return kFinish;
    // Opened before the first change to the drawing. tableStep opens none of its own, so notes and
    // table belong to the same undo step.
    e.pushUndo();
    e.doc.ensureLayer("ANALISE", 4);
    // The table alone needs no notes, only the insertion point asked for by the next step.
    if (letter == 'T') return kNext;
    addAnalysisNotes(e, c.referenceIsAxis, c.rows);
    e.markChanged();
    if (letter == 'N') {
        e.print("Notas gravadas na camada ANALISE.");
        return kFinish;
    }
    return kNext;
}

int32_t tableStep(C& c, Editor& e, const Input& in) {
    // Input other than a point ends the command without a table; notes written by the step before
    // remain.
    if (in.kind != kInputPoint) return kFinish;
    insertAnalysisTable(e, in.point, c.reference, c.referenceIsAxis, c.rows);
    e.markChanged();
    e.print("Tabela da analise inserida (camada ANALISE).");
    return kFinish;
}

// Draws the reference, then the measured object under the cursor with its figures in a box. It
// runs on each preview, so the measuring is kept behind the hover key.
void drawPreview(C& c, Editor& e, Painter& p, Vec2 cursor) {
    auto seg = [&](Vec2 a, Vec2 b) {
        const Vec2 s = e.worldToScreen(a), t = e.worldToScreen(b);
        p.line(s.x, s.y, t.x, t.y);
    };
    auto poly = [&](const std::vector<Vec2>& pts) {
        std::vector<Vec2> s;
        for (Vec2 q : pts) s.push_back(e.worldToScreen(q));
        p.polyline(s, true);
    };
    const AnalyzedObject& r = c.reference;
    if (c.referenceSet && !c.referenceIsAxis) {
        // The line's half length is 5000 divided by the view scale, so it shrinks in drawing units
        // as the view is enlarged: 500 units at scale 10. The lower bound keeps a zero scale from
        // dividing.
        const double reach = 5000 / std::max(e.viewScale, 1e-12);
        p.setPen(rgba(255, 196, 0, 150), 1, true);
        seg(r.basePoint - r.direction * reach, r.basePoint + r.direction * reach);
        if (!r.circular) {
            p.setPen(rgba(255, 196, 0, 255), 1.6, false);
            poly(rectangleOf(r));
        }
    }
    // Step 1 is the selection step, counted from 0 in the order cAnalyze adds them. The figures
    // appear only there.
    if (c.stepIndex != 1 || e.hoverId == 0 || !c.referenceSet) return;
    C::Hover& h = c.hover;
    // An object that could not be measured is remembered too, so hovering over it does not repeat
    // the attempt.
    if (h.id != e.hoverId || h.referenceSerial != c.referenceSerial || h.documentStamp != e.documentStamp) {
        h.id = e.hoverId;
        h.referenceSerial = c.referenceSerial;
        h.documentStamp = e.documentStamp;
        h.object = measureForAnalysis(e, e.hoverId);
        if (h.object.valid) {
            // The axis is moved on a copy, so hovering does not shift the command's own reference.
            AnalyzedObject ref = r;
            if (c.referenceIsAxis) ref.centre = ref.basePoint = h.object.centre;
            h.relation = relateToReference(ref, h.object);
        }
    }
    if (!h.object.valid) return;
    const AnalyzedObject& o = h.object;
    const AnalysisRelation& rel = h.relation;
    const uint32_t cyan = rgba(90, 220, 255, 255);
    if (!o.circular) {
        p.setPen(cyan, 1.4, false);
        poly(rectangleOf(o));
        p.setPen(cyan, 1, true);
        seg(o.centre - o.direction * (0.7 * o.length), o.centre + o.direction * (0.7 * o.length));
    }
    // The first line as shown already (the type's words accented, a block's or alignment's name as
    // given): drawn with no accents restored over it.
    std::vector<std::string> lines = {shownTypeName(o) + "   " + f3(o.length) + " x " + f3(o.width)};
    if (!o.circular) lines.push_back("Angulo " + analysisAngleText(rel.angle) + "   inclinacao " + inclinationText(rel.angle));
    // The axis was laid through the hovered object's own centre, so offset and position would both
    // read 0; they are left out.
    if (!c.referenceIsAxis) {
        p.setPen(cyan, 1, true);
        seg(o.centre, rel.footPoint);
        if (rel.hasClearance && rel.clearance > 1e-9) {
            p.setPen(rgba(255, 110, 100, 255), 1.6, false);
            seg(rel.objectPoint, rel.referencePoint);
        }
        lines.push_back("Afastamento " + f3(rel.offset) + "   ao longo " + f3(rel.along));
        lines.push_back("Folga minima " + (rel.hasClearance ? f3(rel.clearance) : std::string("-")) + "   centros " +
                        f3(rel.centreDistance));
    }
    double widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<AccentSuppressScope> asShown;
        // The width of the first line must be taken under the same accent setting as it is drawn
        // with below, or the box could be sized for a different text. The scope ends with each
        // pass of the loop.
        if (i == 0) asShown.emplace();
        widest = std::max(widest, p.textWidth(lines[i], 11.5));
    }
    // Eight units of margin on each side and 17 per line: four lines make a box 78 high.
    const double w = widest + 16, hgt = 17.0 * double(lines.size()) + 10;
    double left = cursor.x + 20, top = cursor.y + 18;
    const Box area = e.drawingArea();
    // A box that would leave the drawing area flips to the other side of the cursor, ending 14 to
    // its left or 12 above it.
    if (left + w > area.xmax) left = cursor.x - widest - 30;
    if (top + hgt > area.ymax) top = cursor.y - hgt - 12;
    p.fillRect(left, top, w, hgt, rgba(18, 22, 28, 236));
    p.setPen(cyan, 1, false);
    p.polyline({{left, top}, {left + w, top}, {left + w, top + hgt}, {left, top + hgt}}, true);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<AccentSuppressScope> asShown;
        if (i == 0) asShown.emplace();
        p.text(left + 8, top + 18 + 17.0 * double(i), lines[i], 11.5, 0,
               i == 0 ? rgba(255, 255, 255, 255) : rgba(200, 226, 240, 255));
    }
}

void C::preview(Editor& e, Painter& p, Vec2 cursor) {
    // The base preview is drawn first, so the read-out lies over it.
    W::preview(e, p, cursor);
    drawPreview(*this, e, p, cursor);
}

// Builds the command as four steps: reference, selection, recording, table position. The handlers
// choose between advancing, staying and finishing. Their order matters, since drawPreview tests
// the step index and each handler relies on what the earlier ones stored in C.
std::unique_ptr<Command> cAnalyze() {
    auto c = std::make_unique<C>();
    c->onStart = [](Editor& e) {
        // Objects selected before the command started are dropped, so they do not slip into the
        // analysis.
        e.selection.clear();
        return true;
    };
    c->addStep(
        kStepPick,
        [] {
            return std::string("Clique no objeto de REFERENCIA, sobre o lado que define a direcao (eixo, viga, face do "
                               "bloco) [Horizontal/Vertical]");
        },
        {});
    // steps.back() is the step just added, so each handler must be set before the next step is
    // added. The cast to C holds because these handlers are attached to the C made above.
    c->steps.back().machineHandler = [](W& w, Editor& e, const Input& in) {
        return referenceStep(static_cast<C&>(w), e, in);
    };
    c->addStep(
        kStepSelect, [] { return std::string("Selecione os objetos a analisar (blocos, pilares, vigas, estacas...) e Enter"); },
        {}, true);
    c->steps.back().machineHandler = [](W& w, Editor& e, const Input& in) {
        return selectionStep(static_cast<C&>(w), e, in);
    };
    c->addStep(kStepText, [] { return std::string("Registrar no desenho? [Ambos/Tabela/Notas/Csv/Nao] <Ambos>"); }, {});
    c->steps.back().machineHandler = [](W& w, Editor& e, const Input& in) {
        return recordStep(static_cast<C&>(w), e, in);
    };
    c->addP("Clique onde inserir a tabela da analise", {});
    c->steps.back().machineHandler = [](W& w, Editor& e, const Input& in) {
        return tableStep(static_cast<C&>(w), e, in);
    };
    return c;
}

} // namespace

// The two bytes are the degree sign in UTF-8, one character on screen; formatAnalysisRow pads by
// characters for that reason.
std::string analysisAngleText(double radians) { return f3(radians * kDeg) + "\xC2\xB0"; }

std::string inclinationText(double radians) {
    const double t = std::fabs(std::tan(radians));
    // The tangent grows without bound towards 90 degrees, so a word replaces the figure. 45
    // degrees reads as 100 percent, and the sign is dropped.
    if (t > 1e6) return "vertical";
    return f3(t * 100) + "%";
}

// Returns exactly the given number of characters, cut or filled with spaces on the right. Cutting
// counts whole UTF-8 characters, so an accented letter is not split.
std::string fitColumns(const std::string& text, size_t columns) {
    std::string out;
    size_t count = 0, i = 0;
    while (i < text.size() && count < columns) {
        size_t j = i + 1;
        while (j < text.size() && continuationByte(static_cast<unsigned char>(text[j]))) ++j;
        out.append(text, i, j - i);
        ++count;
        i = j;
    }
    // count has stopped at columns at the latest, so the difference cannot wrap around.
    out.append(columns - count, ' ');
    return out;
}

// Lays out one report line under the fixed headings of analysisReport; a changed column width must
// be matched there. When every figure fits its column, the line is 106 characters long.
std::string formatAnalysisRow(int32_t number, const std::string& typeName, double length, double width,
                              const std::string& angle, const std::string& inclination, double offset, double along,
                              const std::string& clearance, double centreDistance) {
    char head[32];
    formatInto(head, sizeof head, "%3d  ", number);
    // Texts carrying a multi-byte sign are padded by characters, not bytes.
    const auto chars = [](const std::string& s) {
        size_t n = 0;
        for (unsigned char ch : s) n += continuationByte(ch) ? 0 : 1;
        return n;
    };
    const auto pad = [&chars](const std::string& s, size_t columns) {
        // A figure wider than its column is kept whole and pushes the rest of the line to the
        // right, so no digits are lost.
        return chars(s) >= columns ? s : std::string(columns - chars(s), ' ') + s;
    };
    // The figures with the decimal comma, each right-aligned in its column under the headings and
    // the width after the "x" left-aligned.
    std::string shownWidth = f3(width);
    if (chars(shownWidth) < 7) shownWidth.append(7 - chars(shownWidth), ' ');
    std::string out = head;
    out += fitColumns(typeName, 20);
    for (const std::string& piece :
         {pad(f3(length), 7), std::string("x"), shownWidth, pad(angle, 8), pad(inclination, 9), pad(f3(offset), 9),
          pad(f3(along), 9), pad(clearance, 10), pad(f3(centreDistance), 12)}) {
        out += ' ';
        out += piece;
    }
    if (out.size() > 319) out = fitColumns(out, 319);
    return out;
}

// Returns the reference line, the headings, a line per row and, from two rows on, a summary.
// selectionStep finds the name belonging to a line by this order, so a new line before the rows
// would shift its indices.
std::vector<std::string> analysisReport(const AnalyzedObject& reference, bool axis,
                                        const std::vector<AnalysisRow>& rows) {
    std::vector<std::string> out;
    out.push_back("ANALISE em relacao a: " + reference.typeName);
    out.push_back(" N.  TIPO                 COMPR x LARG      ANGULO   INCLIN.   AFASTAM.  AO LONGO   FOLGA MIN  "
                  "DIST.CENTROS");
    int32_t k = 0;
    for (const AnalysisRow& r : rows) {
        const bool round = r.object.circular;
        const std::string clearance = r.relation.hasClearance && !axis ? f3(r.relation.clearance) : std::string("-");
        out.push_back(formatAnalysisRow(++k, r.object.typeName, r.object.length, r.object.width,
                                        round ? "-" : analysisAngleText(r.relation.angle),
                                        round ? "-" : inclinationText(r.relation.angle), r.relation.offset,
                                        r.relation.along, clearance, r.relation.centreDistance));
    }
    if (const std::optional<AnalysisSummary> s = summarizeAnalysis(rows))
        out.push_back("Espacamento ao longo da referencia: minimo " + f3(s->minSpacing) + "; maximo " +
                      f3(s->maxSpacing) + ".  Desalinhamento (variacao do afastamento): " + f3(s->misalignment) +
                      (s->hasAngleSpread ? ".  Variacao de angulo: " + f3(s->angleSpread * kDeg) + " graus." : "."));
    return out;
}

// Any name but ANALISE gives a null pointer, so the caller must test the result.
std::unique_ptr<Command> makeAnalyzeTool(const std::string& name) {
    if (name == "ANALISE") return cAnalyze();
    return nullptr;
}

} // namespace kz
