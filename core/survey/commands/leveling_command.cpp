// NIVGEOMETRICO: a geometric levelling notebook adjusted against the drawing's tolerance, the
// adjusted heights written to the COGO points its names answer to (the name a file's record gave
// them, else the same number or description), its tables drawn and the surfaces that follow
// their points rebuilt.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/change_within_memory.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/point_origin_text.h"
#include "core/document/model/point_source.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"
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
    // The height the drawing knows for the notebook's arrival benchmark (its last sight forward,
    // when that is no return to the start), offered as the default of the arrival; NaN none.
    double knownArrival = std::numeric_limits<double>::quiet_NaN();
    std::string arrivalName;
    LevelBook result;
    // Names of the notebook that points of more than one origin answer to, the origins to
    // choose from (the file a record names, or the points no file recorded) and the question
    // asking whose points they are; the origin chosen, empty before a choice.
    std::vector<std::string> sharedNames, origins;
    std::vector<PointQuestion> questions;
    std::string chosenOrigin;
    // Names several points of one origin answer to (a number and a description, a pasted copy):
    // the question of each and the point (its place in doc.points) each option means; once
    // answered, the point chosen.
    struct PointChoice {
        std::string name;
        size_t question = 0;
        std::vector<size_t> points;
    };
    std::vector<PointChoice> pointChoices;
    static constexpr size_t kNoPoint = size_t(-1); // a name settled with none of its points
    bool pointsAsked = false;
    std::unordered_map<std::string, size_t> chosenPoints;
    int32_t startStep = kNext;
    int32_t confirmStep = kFinish; // the question asked before heights outside the tolerance are written
};

// Where a point answering to a notebook name came from, as the question about them tells them
// apart: the file its record names, a field book by what it observed (two books saved under one
// path are two origins; one book read from two paths, one) and its path after kBookMark; else one
// of two marks no path can be: the points no file recorded (typed, drawn by a command, copied)
// and those of a drawing saved before points kept their source.
const char* const kNoFileOrigin = "\x01";
const char* const kUnknownOrigin = "\x02";
constexpr char kBookMark = '\x1f';

std::string originOf(const Document& doc, const CogoPoint& p) {
    if (const PointSource* source = sourceOf(doc, p))
        return source->observed.empty() ? source->file : source->observed + kBookMark + source->file;
    return p.source == kSourceUnknown ? kUnknownOrigin : kNoFileOrigin;
}

// The file an origin names; empty for the two marks.
std::string originFile(const std::string& origin) {
    if (origin == kNoFileOrigin || origin == kUnknownOrigin) return {};
    const size_t mark = origin.find(kBookMark);
    return mark == std::string::npos ? origin : origin.substr(mark + 1);
}

// The drawing's points a notebook name answers to (DrawingNames, whole descriptions): where
// points of several origins answer to it (the records of two files, a file's record and a typed
// number, a pasted copy), only the points of the origin the user chose, and none before a
// choice. The notebook is no file the points came from: it names them as their files did, never
// by a number a point was given in place of its name.
class NotebookPoints {
public:
    // chosenPoints, when given: the one point the user chose for a name several points of one
    // origin answer to (by its place in doc.points).
    NotebookPoints(const Document& doc, const std::string& chosenOrigin,
                   const std::unordered_map<std::string, size_t>* chosenPoints = nullptr)
        : doc_(doc), names_(doc, DescriptionName::Whole), chosen_(chosenOrigin), points_(chosenPoints) {}

    // The origins of the points answering to the name, in the order of their first point.
    std::vector<std::string> originsOf(const std::string& name) const {
        std::vector<std::string> origins;
        for (const CogoPoint* p : names_.named(name)) {
            std::string origin = originOf(doc_, *p);
            if (std::find(origins.begin(), origins.end(), origin) == origins.end()) origins.push_back(std::move(origin));
        }
        return origins;
    }
    // The points whose height the name gives; ambiguous is set when points of several origins
    // answer to it and none of them is of the chosen origin.
    std::vector<const CogoPoint*> of(const std::string& name, bool& ambiguous) const {
        ambiguous = false;
        if (points_)
            if (const auto at = points_->find(name); at != points_->end()) {
                if (at->second < doc_.points.size()) return {&doc_.points[at->second]};
                ambiguous = true; // settled with none of its points
                return {};
            }
        const std::vector<const CogoPoint*> all = names_.named(name);
        if (originsOf(name).size() < 2) return all;
        std::vector<const CogoPoint*> chosen;
        for (const CogoPoint* p : all)
            if (originOf(doc_, *p) == chosen_) chosen.push_back(p);
        ambiguous = chosen.empty();
        return chosen;
    }

private:
    const Document& doc_;
    DrawingNames names_;
    std::string chosen_;
    const std::unordered_map<std::string, size_t>* points_;
};

// The name of the benchmark a notebook arrives at: that of its last line read forward; empty when
// it returns to the start (then closed on it) or has no such line.
std::string arrivalOf(const std::vector<LevelLine>& lines) {
    for (size_t i = lines.size(); i-- > 1;)
        if (!std::isnan(lines[i].foresight))
            return lines[i].point == lines.front().point ? std::string() : lines[i].point;
    return {};
}

// The height the first notebook name's point gives as the default start: the last such point's;
// and the known height of the arrival's point as the arrival's default, when the drawing's points
// of that name give it one height (a point at 0 gives none).
void proposeStart(LevelingCommand& c, const Document& doc) {
    const NotebookPoints points(doc, c.chosenOrigin, &c.chosenPoints);
    bool ambiguous = false;
    for (const CogoPoint* p : points.of(c.lines.front().point, ambiguous)) c.start = p->elevation;
    c.knownArrival = std::numeric_limits<double>::quiet_NaN();
    c.arrivalName = arrivalOf(c.lines);
    if (c.arrivalName.empty()) return;
    bool several = false;
    for (const CogoPoint* p : points.of(c.arrivalName, ambiguous)) {
        if (!isGivenHeight(p->elevation)) continue;
        if (!std::isnan(c.knownArrival) && c.knownArrival != p->elevation) several = true;
        c.knownArrival = p->elevation;
    }
    if (several || ambiguous) c.knownArrival = std::numeric_limits<double>::quiet_NaN();
}

// "Cota conhecida da chegada <727.9527> (Enter = cota de RN2 no desenho; A = nivelamento
// aberto)" with a known arrival; the plain question without one.
std::string arrivalPrompt(const LevelingCommand& c) {
    if (std::isnan(c.knownArrival)) return "Cota conhecida da chegada (Enter = volta a RN ou nivelamento aberto)";
    return "Cota conhecida da chegada <" + fmtNumTrim(c.knownArrival, 6) + "> (Enter = cota de " + c.arrivalName +
        " no desenho; A = nivelamento aberto)";
}

// Once the origin is known: a question for each notebook name that several of its points
// answer to, naming them, their numbers and where each came from. True when any was added.
bool askPoints(LevelingCommand& c, const Document& doc) {
    c.pointsAsked = true;
    const NotebookPoints points(doc, c.chosenOrigin);
    std::set<std::string> seen;
    const size_t before = c.questions.size();
    for (const LevelLine& l : c.lines) {
        if (!seen.insert(l.point).second) continue;
        bool ambiguous = false;
        const std::vector<const CogoPoint*> found = points.of(l.point, ambiguous);
        if (ambiguous || found.size() < 2) continue;
        LevelingCommand::PointChoice choice{l.point, c.questions.size(), {}};
        for (const CogoPoint* p : found) choice.points.push_back(size_t(p - doc.points.data()));
        PointQuestion q = candidateQuestion(doc, l.point, "ao nome " + l.point + " da caderneta", found,
                                            "qual recebe a cota?", {c.path});
        // A run that cannot be asked gives the height to none of them: a benchmark's copy may
        // be another mark, and the height said for one would be written over another.
        q.unaskedWhy = "a rotina não pode ser perguntada: nenhum deles recebe a cota";
        c.questions.push_back(std::move(q));
        c.pointChoices.push_back(std::move(choice));
    }
    return c.questions.size() > before;
}

// The points the user chose, once every question is settled; a name settled with none (a run
// that cannot be asked) gives its height to none.
void takeChoices(LevelingCommand& c) {
    c.chosenPoints.clear();
    for (const LevelingCommand::PointChoice& choice : c.pointChoices) {
        const int at = c.questions[choice.question].chosen;
        c.chosenPoints[choice.name] = at >= 0 && size_t(at) < choice.points.size() ? choice.points[size_t(at)]
                                                                                 : LevelingCommand::kNoPoint;
    }
}

// The files to choose from as the prompt names them: by their names, by their whole paths where
// another file of the name would read the same (sourceFileText).
std::vector<std::string> fileOptions(const Document& doc, const std::vector<std::string>& files) {
    std::vector<std::string> options;
    for (const std::string& f : files) options.push_back(sourceFileText(doc, f, files));
    return options;
}

// The origins to choose from as the question names them: files as sourceFileText names them
// (their whole paths where another of the name would read the same), and by their place among
// those of one path ("obra.csv (2)") when two books were saved under it; the points no file
// recorded as "sem-arquivo", those of a drawing saved before as "sem-registro".
std::vector<std::string> originOptions(const Document& doc, const std::vector<std::string>& origins) {
    std::vector<std::string> files; // each path once
    for (const std::string& o : origins) {
        const std::string file = originFile(o);
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    const std::vector<std::string> named = fileOptions(doc, files);
    std::vector<std::string> options;
    std::vector<size_t> seen(files.size(), 0); // origins of each path named so far
    for (const std::string& o : origins) {
        if (o == kNoFileOrigin || o == kUnknownOrigin) {
            options.push_back(o == kNoFileOrigin ? "sem-arquivo" : "sem-registro");
            continue;
        }
        const size_t at = size_t(std::find(files.begin(), files.end(), originFile(o)) - files.begin());
        const size_t place = ++seen[at];
        options.push_back(place == 1 ? named[at] : named[at] + " (" + std::to_string(place) + ")");
    }
    return options;
}

// The question whose points the notebook's shared names are: each origin with the numbers of
// its points those names answer to.
PointQuestion originQuestion(const LevelingCommand& c, const Document& doc) {
    PointQuestion q;
    q.options = originOptions(doc, c.origins);
    const DrawingNames names(doc, DescriptionName::Whole);
    std::string listed;
    for (size_t i = 0; i < c.origins.size(); ++i) {
        std::vector<std::string> numbers;
        for (const std::string& n : c.sharedNames)
            for (const CogoPoint* p : names.named(n))
                if (originOf(doc, *p) == c.origins[i]) numbers.push_back(std::to_string(p->number));
        const std::string what = c.origins[i] == kNoFileOrigin ? " (sem arquivo de origem)"
            : c.origins[i] == kUnknownOrigin                   ? " (desenho salvo antes do registro de origem)"
                                                               : std::string();
        const std::string points = "pontos " + listedNames(numbers, 6);
        listed += (i ? "; " : "") + q.options[i] + what + ": " + points;
        q.taken.push_back("os pontos de " + q.options[i] + what + " (" + points + ")");
    }
    q.text = "Nomes da caderneta em pontos de mais de uma origem (" + listedNames(c.sharedNames, 6) + "; " + listed +
        "): de qual origem são os pontos?";
    q.unaskedWhy = "a rotina não pode ser perguntada: os pontos desses nomes não recebem cota";
    return q;
}

// Once the questions asked are settled: the origin chosen, then the questions of its points,
// then the start and arrival proposed.
int afterLevelQuestions(LevelingCommand& c, Editor& ed) {
    if (!c.sharedNames.empty()) {
        const int at = c.questions.front().chosen;
        c.chosenOrigin = at >= 0 && size_t(at) < c.origins.size() ? c.origins[size_t(at)] : std::string();
    }
    if (!c.pointsAsked && askPoints(c, ed.doc)) return kStay;
    takeChoices(c);
    proposeStart(c, ed.doc);
    return c.startStep;
}

int loadNotebook(LevelingCommand& c, Editor& ed) {
    c.lines.clear();
    c.sharedNames.clear();
    c.origins.clear();
    c.questions.clear();
    c.chosenOrigin.clear();
    c.pointChoices.clear();
    c.pointsAsked = false;
    c.chosenPoints.clear();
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
    // The notebook's names met against the drawing's points: as many names as lines.
    if (!readWithinMemory(
            error, [&] { return c.path + ": "; },
            [&] {
                const NotebookPoints points(ed.doc, {});
                std::set<std::string> seen;
                for (const LevelLine& l : c.lines) {
                    if (!seen.insert(l.point).second) continue;
                    const std::vector<std::string> origins = points.originsOf(l.point);
                    if (origins.size() < 2) continue;
                    c.sharedNames.push_back(l.point);
                    for (const std::string& o : origins)
                        if (std::find(c.origins.begin(), c.origins.end(), o) == c.origins.end())
                            c.origins.push_back(o);
                }
                return true;
            })) {
        std::vector<LevelLine>().swap(c.lines);
        c.sharedNames.clear();
        c.origins.clear();
        ed.warn("Erro: " + error);
        return kFinish;
    }
    // Whose points the notebook levels is asked first, then which point of a name (step 1).
    if (!c.sharedNames.empty()) c.questions.push_back(originQuestion(c, ed.doc));
    else askPoints(c, ed.doc);
    return askQuestions(ed, c.questions, 1, [&c](Editor& e) { return afterLevelQuestions(c, e); });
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
    // Enter takes the known arrival height (none: an open levelling or a return to the start); a
    // typed number is the arrival's height, any other text ("A") asks for the open levelling.
    c.arrival = c.knownArrival;
    double typedValue = 0;
    if (in.kind == kInputText && !trim(in.text).empty())
        c.arrival = parseNum(in.text, typedValue) && std::isfinite(typedValue)
            ? typedValue
            : std::numeric_limits<double>::quiet_NaN();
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

// The adjusted heights written to their points, the tables drawn and the surfaces rebuilt, as one
// undo step inside the memory guard: a notebook of millions of lines draws a table of as many
// rows, and memory running out anywhere in it leaves the drawing as it was, said as a message.
int applyLevelling(LevelingCommand& c, Editor& ed) {
    const LevelBook& r = c.result;
    // Printed once the change stands, each with its kind and the user's names it quotes.
    struct Said {
        std::string line;
        LineKind kind = LineKind::Plain;
        std::vector<std::string> names;
    };
    std::vector<Said> said;
    std::string error;
    const bool done = changeWithinMemory(
        ed, error, c.path + ": ",
        "memória insuficiente para gravar as cotas e desenhar as tabelas do nivelamento: o desenho ficou como estava",
        [&] {
            const Box extents = drawingExtents(ed.doc); // before the tables
            Document& doc = ed.doc;
            // The points found before any is changed: the names answer to what the drawing held.
            const NotebookPoints names(doc, c.chosenOrigin, &c.chosenPoints);
            std::vector<std::pair<size_t, double>> heights;
            std::vector<std::string> files, unresolved, missing, turningOnly, replaced;
            size_t byRecord = 0, byNumber = 0;
            for (const LevelPoint& lp : r.points) {
                bool ambiguous = false;
                const std::vector<const CogoPoint*> found = names.of(lp.name, ambiguous);
                if (ambiguous) unresolved.push_back(lp.name);
                else if (found.empty()) (lp.turning ? turningOnly : missing).push_back(lp.name);
                for (const CogoPoint* p : found) {
                    heights.emplace_back(size_t(p - doc.points.data()), lp.height);
                    if (!DrawingNames::byRecord(doc, *p, lp.name)) {
                        ++byNumber;
                        continue;
                    }
                    ++byRecord;
                    const std::string file = sourceFileText(doc, sourceOf(doc, *p)->file, {c.path});
                    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
                }
            }
            // A levelling checked against nothing still writes its heights, but a height the drawing knew
            // is never replaced so without a word: each one is named with what it was and what it is.
            if (!r.tested)
                for (const auto& [at, height] : heights) {
                    const CogoPoint& p = doc.points[at];
                    if (!isGivenHeight(p.elevation) || formatComma(p.elevation, 4) == formatComma(height, 4)) continue;
                    replaced.push_back("ponto " + std::to_string(p.number) + " " + formatComma(p.elevation, 4) + " -> " +
                                       formatComma(height, 4));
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
            said.push_back({updatedText(byRecord, files, byNumber), LineKind::Plain, {}});
            if (!replaced.empty())
                said.push_back({"ATENÇÃO: nivelamento aberto, sem verificação de fechamento: " +
                                    std::to_string(replaced.size()) +
                                    " cota(s) conhecida(s) do desenho substituída(s) por cotas não verificadas (" +
                                    listedNames(replaced, 10) + ").",
                                LineKind::Warning,
                                {}});
            if (!unresolved.empty())
                said.push_back(
                    {"Aviso: nomes sem ponto escolhido entre os do desenho que respondem a eles, sem cota gravada: " +
                         listedNames(unresolved, 10) + ".",
                     LineKind::Warning, unresolved});
            // A turning point the drawing does not hold is every levelling's ordinary case; a sighted
            // point the drawing does not answer to is what the user may have named otherwise.
            if (!turningOnly.empty())
                said.push_back({"Pontos de mudança da caderneta, sem ponto no desenho: " +
                                    listedNames(turningOnly, 10) + ".",
                                LineKind::Plain, turningOnly});
            if (!missing.empty())
                said.push_back({"Aviso: nomes da caderneta sem ponto no desenho: " + listedNames(missing, 10) + ".",
                                LineKind::Warning, missing});
            for (Surface& s : doc.surfaces)
                if (s.fromPoints && s.autoRebuild) ed.rebuildSurface(s);
            ed.markChanged(Change::Drawing);
        });
    if (!done) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    for (const Said& s : said) ed.print(s.line, s.kind, s.names);
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cLeveling() {
    auto c = std::make_unique<LevelingCommand>();
    LevelingCommand* self = c.get();
    fileFirst(self, "Abrir caderneta de nivelamento", "Nivelamento (*.csv;*.txt)|*.csv;*.txt", &self->path,
              [self](Editor& ed) { return loadNotebook(*self, ed); });
    // Step 1, only when points of several origins answer to the notebook's names, or several
    // points of one origin to one name: the user says whose points these are, and which point a
    // name means; nothing is guessed.
    addQuestions(self, &self->questions, [self](Editor& ed) { return afterLevelQuestions(*self, ed); });
    self->startStep = int32_t(self->steps.size());
    self->addNum("Cota da RN de partida", &self->start);
    self->addStep(
        kStepNumber, [self] { return arrivalPrompt(*self); },
        [self](Editor& ed, const Input& in) -> int32_t { return computeLevelling(*self, ed, in); });
    self->confirmStep = addOutOfToleranceStep(self, "Fechamento fora da tolerancia: gravar as cotas mesmo assim?",
                                              [self](Editor& ed) { return applyLevelling(*self, ed); });
    return c;
}

} // namespace kz::survey
