// NIVGEOMETRICO: a geometric levelling notebook adjusted against the drawing's tolerance, the
// adjusted heights written to the COGO points its names answer to (the name a file's record gave
// them, else the same number or description), its tables drawn and the surfaces that follow
// their points rebuilt.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/point_source.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/file_name.h"
#include "core/survey/commands/point_names.h"
#include "core/survey/commands/result_tables.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/levelling/level_book.h"
#include "core/survey/text/lines_fields.h"

namespace kz::survey {

namespace {

constexpr size_t kMaxLevelBookBytes = size_t(256) << 20;

struct LevelingCommand : W {
    std::string path;
    std::vector<LevelLine> lines;
    double start = 0;
    double arrival = std::numeric_limits<double>::quiet_NaN();
    LevelBook result;
    // Names of the notebook that points of more than one file answer to by their records, the
    // files (PointSource::file) to choose from, and the one chosen (empty before a choice).
    std::vector<std::string> sharedNames, files, options;
    int chosen = -1;
    std::string chosenFile;
    int32_t startStep = kNext;
    int32_t confirmStep = kFinish; // the question asked before heights outside the tolerance are written
};

// The drawing's points a notebook name answers to (DrawingNames, whole descriptions): where the
// records of several files give that name, only the points of the file the user chose, and none
// before a choice. The notebook is no file the points came from: it names them as their files
// did, never by a number a point was given in place of its name.
class NotebookPoints {
public:
    NotebookPoints(const Document& doc, const std::string& chosenFile)
        : doc_(doc), names_(doc, DescriptionName::Whole), chosen_(chosenFile) {}

    // The files whose records give the name, in the order of their first point; one or none
    // for a name no choice is needed for.
    std::vector<std::string> filesOf(const std::string& name) const {
        std::vector<std::string> files;
        if (!names_.recorded(name)) return files;
        for (const CogoPoint* p : names_.named(name)) {
            const std::string& file = sourceOf(doc_, *p)->file;
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
        }
        return files;
    }
    // The points whose height the name gives; ambiguous is set when records of several files
    // give it and none of them is the chosen file's.
    std::vector<const CogoPoint*> of(const std::string& name, bool& ambiguous) const {
        ambiguous = false;
        const std::vector<const CogoPoint*> all = names_.named(name);
        if (!names_.recorded(name) || filesOf(name).size() < 2) return all;
        std::vector<const CogoPoint*> chosen;
        for (const CogoPoint* p : all)
            if (sourceOf(doc_, *p)->file == chosen_) chosen.push_back(p);
        ambiguous = chosen.empty();
        return chosen;
    }
    bool recorded(const std::string& name) const { return names_.recorded(name); }

private:
    const Document& doc_;
    DrawingNames names_;
    std::string chosen_;
};

// The height the first notebook name's point gives as the default start: the last such point's.
void proposeStart(LevelingCommand& c, const Document& doc) {
    bool ambiguous = false;
    for (const CogoPoint* p : NotebookPoints(doc, c.chosenFile).of(c.lines.front().point, ambiguous))
        c.start = p->elevation;
}

// The files to choose from as the prompt names them: by their names, by their whole paths when
// two share a name.
std::vector<std::string> fileOptions(const std::vector<std::string>& files) {
    std::vector<std::string> names, options;
    for (const std::string& f : files) names.push_back(fileNameOf(f));
    for (size_t i = 0; i < names.size(); ++i)
        options.push_back(std::count(names.begin(), names.end(), names[i]) > 1 ? files[i] : names[i]);
    return options;
}

int loadNotebook(LevelingCommand& c, Editor& ed) {
    c.lines.clear();
    c.sharedNames.clear();
    c.files.clear();
    c.options.clear();
    c.chosen = -1;
    c.chosenFile.clear();
    std::string text, error;
    if (!readWholeFile(c.path, text, error, kMaxLevelBookBytes)) {
        // Too large or out of memory say so; any other failure is the plain one.
        ed.warn("Erro: " + (error == "nao foi possivel abrir " + c.path ? std::string("nao foi possivel ler o arquivo")
                                                                          : error));
        return kFinish;
    }
    int64_t cut = 0;
    if (!parseLevelBook(text, c.lines, error, &cut) || c.lines.empty()) {
        std::vector<LevelLine>().swap(c.lines);
        ed.warn("Erro: " + (error.empty() ? std::string("nao foi possivel ler o arquivo") : error));
        return kFinish;
    }
    if (cut > 0) ed.warn("Aviso: " + c.path + ": " + cutLineText(cut) + ".");
    const NotebookPoints points(ed.doc, {});
    std::set<std::string> seen;
    for (const LevelLine& l : c.lines) {
        if (!seen.insert(l.point).second) continue;
        const std::vector<std::string> files = points.filesOf(l.point);
        if (files.size() < 2) continue;
        c.sharedNames.push_back(l.point);
        for (const std::string& f : files)
            if (std::find(c.files.begin(), c.files.end(), f) == c.files.end()) c.files.push_back(f);
    }
    c.options = fileOptions(c.files);
    if (!c.sharedNames.empty()) return 1; // which file's points the notebook levels is asked first
    proposeStart(c, ed.doc);
    return c.startStep;
}

// How many points took a height, and how they were found: by the name the record of the file
// that drew them gave them (those files named), or by number or description.
std::string updatedText(size_t byRecord, const std::vector<std::string>& files, size_t byNumber) {
    const std::string count = std::to_string(byRecord + byNumber) + " ponto(s) COGO do desenho com a cota atualizada";
    if (byRecord == 0) return count + " (mesmo numero ou descricao).";
    std::string text = count + ": " + std::to_string(byRecord) + " pelo nome registrado do arquivo que os desenhou (" +
        listedNames(files, 4) + ")";
    if (byNumber > 0) text += ", " + std::to_string(byNumber) + " pelo mesmo número ou descrição";
    return text + ".";
}

int applyLevelling(LevelingCommand& c, Editor& ed);

// The notebook adjusted and reported; its heights written at once when it closes within the
// tolerance, else only once the user says so.
int computeLevelling(LevelingCommand& c, Editor& ed, const Input& in) {
    c.arrival = std::numeric_limits<double>::quiet_NaN();
    double typedValue = 0;
    if (in.kind == kInputText && parseNum(in.text, typedValue) && std::isfinite(typedValue)) c.arrival = typedValue;
    const double k = ed.numSetting("LEV:NIVK", 12);
    // A notebook of millions of lines may not fit beside the drawing: said like a reader's failure.
    std::string memory;
    if (!readWithinMemory(memory, [&] { return c.path + ": "; }, [&] {
            c.result = adjustLevelling(c.lines, c.start, c.arrival, k);
            return true;
        })) {
        c.result = LevelBook{};
        ed.warn("Erro: " + memory);
        return kFinish;
    }
    const LevelBook& r = c.result;
    if (!r.ok) {
        ed.warn("Nivelamento nao calculado: " + r.error + ".");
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
    // The points found before any is changed: the names answer to what the drawing held.
    const NotebookPoints names(doc, c.chosenFile);
    std::vector<std::pair<size_t, double>> heights;
    std::vector<std::string> files, unresolved, missing, turningOnly;
    size_t byRecord = 0, byNumber = 0;
    for (const LevelPoint& lp : r.points) {
        bool ambiguous = false;
        const std::vector<const CogoPoint*> found = names.of(lp.name, ambiguous);
        if (ambiguous) unresolved.push_back(lp.name);
        else if (found.empty()) (lp.turning ? turningOnly : missing).push_back(lp.name);
        for (const CogoPoint* p : found) {
            heights.emplace_back(size_t(p - doc.points.data()), lp.height);
            if (!names.recorded(lp.name)) {
                ++byNumber;
                continue;
            }
            ++byRecord;
            const std::string file = fileNameOf(sourceOf(doc, *p)->file);
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
        }
    }
    for (const auto& [at, height] : heights) doc.points[at].elevation = height;
    std::vector<std::vector<std::string>> rows;
    rows.reserve(r.points.size());
    for (const LevelPoint& lp : r.points) rows.push_back({lp.name, formatComma(lp.height, 4)});
    doc.ensureLayer("LEV-TABELAS", 7);
    const double h = doc.labelTextHeight();
    // Heights of a levelling that closes on nothing are carried, not compensated.
    insertResultAndClosure(ed, extents.valid() ? Vec2{extents.xmax + 8 * h, extents.ymax} : Vec2{0, 0}, extents,
                           OwnText("NIVELAMENTO GEOMETRICO - {}", {fileStem(c.path)}),
                           {"Ponto", r.tested ? "Cota compensada (m)" : "Cota sem compensacao (m)"}, rows, {14, 16},
                           "FECHAMENTO DO NIVELAMENTO", r.report);
    ed.print(updatedText(byRecord, files, byNumber));
    if (!unresolved.empty())
        ed.warn("Aviso: nomes em pontos de mais de um arquivo, sem cota gravada: " + listedNames(unresolved, 10) + ".",
                unresolved);
    // A turning point the drawing does not hold is every levelling's ordinary case; a sighted point
    // the drawing does not answer to is what the user may have named otherwise.
    if (!turningOnly.empty())
        ed.print("Pontos de mudança da caderneta, sem ponto no desenho: " + listedNames(turningOnly, 10) + ".",
                 turningOnly);
    if (!missing.empty())
        ed.warn("Aviso: nomes da caderneta sem ponto no desenho: " + listedNames(missing, 10) + ".", missing);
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
    // Step 1, only when records of several files give the notebook's names: the user says whose
    // points these are; nothing is guessed.
    addChoice(
        self,
        [self] {
            return "Nomes da caderneta em pontos de mais de um arquivo (" + listedNames(self->sharedNames, 6) +
                "): de qual arquivo são os pontos?";
        },
        &self->options, &self->chosen, [self](Editor& ed) {
            self->chosenFile = self->files[size_t(self->chosen)];
            proposeStart(*self, ed.doc);
            return kNext;
        });
    self->startStep = int32_t(self->steps.size());
    self->addNum("Cota da RN de partida", &self->start);
    self->addStep(
        kStepNumber, [] { return std::string("Cota conhecida da chegada (Enter = volta a RN ou nivelamento aberto)"); },
        [self](Editor& ed, const Input& in) -> int32_t { return computeLevelling(*self, ed, in); });
    self->confirmStep = addOutOfToleranceStep(self, "Fechamento fora da tolerancia: gravar as cotas mesmo assim?",
                                              [self](Editor& ed) { return applyLevelling(*self, ed); });
    return c;
}

} // namespace kz::survey
