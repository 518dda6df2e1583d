// NIVGEOMETRICO: a geometric levelling notebook adjusted against the drawing's tolerance, the
// adjusted heights written to the COGO points of the same number or description, its tables
// drawn and the surfaces that follow their points rebuilt.
#include <cmath>
#include <limits>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "core/io/files/atomic_write.h"
#include "core/survey/commands/result_tables.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/levelling/level_book.h"

namespace kz::survey {

namespace {

constexpr size_t kMaxLevelBookBytes = size_t(256) << 20;

struct LevelingCommand : W {
    std::string path;
    std::vector<LevelLine> lines;
    double start = 0;
    double arrival = std::numeric_limits<double>::quiet_NaN();
    LevelBook result;
    int32_t confirmStep = kFinish; // the question asked before heights outside the tolerance are written
};

int loadNotebook(LevelingCommand& c, Editor& ed) {
    c.lines.clear();
    std::string text, error;
    if (!readWholeFile(c.path, text, error, kMaxLevelBookBytes)) {
        ed.print("Erro: nao foi possivel ler o arquivo");
        return kFinish;
    }
    if (!parseLevelBook(text, c.lines, error) || c.lines.empty()) {
        c.lines.clear();
        ed.print("Erro: " + (error.empty() ? std::string("nao foi possivel ler o arquivo") : error));
        return kFinish;
    }
    const std::string& first = c.lines.front().point;
    for (const CogoPoint& p : ed.doc.points)
        if (std::to_string(p.number) == first) c.start = p.elevation;
    return kNext;
}

int applyLevelling(LevelingCommand& c, Editor& ed);

// The notebook adjusted and reported; its heights written at once when it closes within the
// tolerance, else only once the user says so.
int computeLevelling(LevelingCommand& c, Editor& ed, const Input& in) {
    c.arrival = std::numeric_limits<double>::quiet_NaN();
    double typedValue = 0;
    if (in.kind == kInputText && parseNum(in.text, typedValue) && std::isfinite(typedValue)) c.arrival = typedValue;
    const double k = ed.numSetting("LEV:NIVK", 12);
    c.result = adjustLevelling(c.lines, c.start, c.arrival, k);
    const LevelBook& r = c.result;
    if (!r.ok) {
        ed.print("Nivelamento nao calculado: " + r.error + ".");
        return kFinish;
    }
    for (size_t i = 0; i < r.report.size(); ++i) ed.print(r.report[i], r.reportKinds[i]);
    if (r.withinTolerance) return applyLevelling(c, ed);
    ed.print("ATENCAO: fechamento do nivelamento fora da tolerancia (CONFIGLEVANTAMENTO ajusta o limite).",
             LineKind::Warning);
    return c.confirmStep;
}

// The adjusted heights written to their points, the tables drawn and the surfaces rebuilt.
int applyLevelling(LevelingCommand& c, Editor& ed) {
    const LevelBook& r = c.result;
    const Box extents = drawingExtents(ed.doc); // before the tables
    ed.pushUndo();
    Document& doc = ed.doc;
    int updated = 0;
    for (const LevelPoint& lp : r.points)
        for (CogoPoint& p : doc.points)
            if (std::to_string(p.number) == lp.name || p.description == lp.name) {
                p.elevation = lp.height;
                ++updated;
            }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(r.points.size());
    for (const LevelPoint& lp : r.points) rows.push_back({lp.name, formatComma(lp.height, 4)});
    doc.ensureLayer("LEV-TABELAS", 7);
    const double h = doc.labelHeight;
    // Heights of a levelling that closes on nothing are carried, not compensated.
    insertResultAndClosure(ed, extents.valid() ? Vec2{extents.xmax + 8 * h, extents.ymax} : Vec2{0, 0}, extents,
                           "NIVELAMENTO GEOMETRICO - " + fileStem(c.path),
                           {"Ponto", r.tested ? "Cota compensada (m)" : "Cota sem compensacao (m)"}, rows, {14, 16},
                           "FECHAMENTO DO NIVELAMENTO", r.report);
    ed.print(std::to_string(updated) + " ponto(s) COGO do desenho com a cota atualizada (mesmo numero ou descricao).");
    for (Surface& s : doc.surfaces)
        if (s.fromPoints && s.autoRebuild) ed.rebuildSurface(s);
    ed.markChanged(Change::Drawing);
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cLeveling() {
    auto c = std::make_unique<LevelingCommand>();
    LevelingCommand* self = c.get();
    fileFirst(self, "Abrir caderneta de nivelamento", "Nivelamento (*.csv;*.txt)|*.csv;*.txt", &self->path,
              [self](Editor& ed) { return loadNotebook(*self, ed); });
    self->addNum("Cota da RN de partida", &self->start);
    self->addStep(
        kStepNumber, [] { return std::string("Cota conhecida da chegada (Enter = volta a RN ou nivelamento aberto)"); },
        [self](Editor& ed, const Input& in) -> int32_t { return computeLevelling(*self, ed, in); });
    self->confirmStep = addOutOfToleranceStep(self, "Fechamento fora da tolerancia: gravar as cotas mesmo assim?",
                                              [self](Editor& ed) { return applyLevelling(*self, ed); });
    return c;
}

} // namespace kz::survey
