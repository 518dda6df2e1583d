#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/io/points/point_file.h"

namespace kz {

namespace {

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// How many of the points from `first` on hold a number a point before them holds.
uint64_t numbersHeldBefore(const std::vector<CogoPoint>& points, size_t first) {
    std::unordered_set<int32_t> held;
    held.reserve(points.size() * 2 + 16);
    uint64_t count = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (!held.insert(points[i].number).second && i >= first) ++count;
    return count;
}

} // namespace

std::string importFormat(const std::string& typedIn, const std::string& detected, const std::string& description,
                         std::string& note, LineKind* noteKind) {
    const std::string typed = upperAscii(trim(typedIn));
    note.clear();
    if (noteKind) *noteKind = LineKind::Plain;
    if (typed.empty() || typed == "AUTO") {
        note = "Formato detectado: " + detected + " (" + description + ").";
        return detected;
    }
    // North-first and east-first read the same numbers: a UTM file tells which column is which.
    const bool swapped =
        (contains(typed, "NE") && contains(detected, "EN")) || (contains(typed, "EN") && contains(detected, "NE"));
    if (description.rfind("coordenadas UTM", 0) == 0 && swapped)
    {
        note = "Atencao: o arquivo parece estar em " + detected + " (" + description +
            ") - Norte e Este podem estar trocados.";
        if (noteKind) *noteKind = LineKind::Warning;
    }
    return typed;
}

namespace {

struct ImportPoints : W {
    std::string path;
    std::string format = "AUTO";
    std::vector<PointLayout> layouts; // the readings the file's lines leave open, when they leave two
};

// What a layout reads first: "1º ponto (linha 3): nº 12  N 7412347,125  E 312346,250  Z 812,500  P1".
std::string firstPointText(const std::string& path, const PointLayout& layout) {
    CogoPoint p;
    int64_t line = 0;
    if (!firstPointOf(path, layout.format, p, line)) return "nenhum ponto";
    std::string text = "1º ponto (linha " + std::to_string(line) + "):";
    if (layout.format[0] == 'P' && p.number > 0) text += " nº " + std::to_string(p.number);
    text +=
        " N " + formatComma(p.northing, 3) + "  E " + formatComma(p.easting, 3) + "  Z " + formatComma(p.elevation, 3);
    if (!p.description.empty()) text += "  " + p.description;
    return text;
}

std::string layoutLine(const std::string& path, const PointLayout& layout) {
    return layout.format + ": " + std::to_string(layout.wholeLines) + " de " + std::to_string(layout.examinedLines) +
        " linha(s) examinadas inteiras; " + firstPointText(path, layout);
}

} // namespace

std::vector<std::string> pointLayoutQuestion(const std::string& path, const std::vector<PointLayout>& layouts) {
    std::vector<std::string> lines = {
        "As linhas do arquivo se leem inteiras com e sem número do ponto: só você sabe qual coluna é o número e "
        "qual é o Norte."};
    for (const PointLayout& l : layouts) lines.push_back("  " + layoutLine(path, l));
    return lines;
}

namespace {

// The file read in `used` beside the drawing, then put into it in one undo step.
int32_t importWith(Editor& e, ImportPoints& c, const std::string& used) {
    // Read beside the drawing: a file that gives no point leaves it and the undo history as they
    // were.
    std::vector<CogoPoint> read;
    std::string message;
    std::vector<std::string> skipped;
    int64_t skippedCount = 0;
    PointFileOptions options;
    options.numberAfter = &e.doc.points;
    options.skippedLines = &skipped;
    options.skippedCount = &skippedCount;
    const int32_t added = readPointFile(c.path, used, read, message, options);
    if (added <= 0) {
        e.warn("Erro: " + message);
        return kFinish;
    }
    e.pushUndo();
    // Each point records the file and the number it gave (readPointFile sets the record of a
    // number 1 and up; one below 1 the file gave is a name of the source, as the numbers handed
    // out in place of none are 1 and up).
    const int32_t source = addPointSource(e.doc, c.path, {});
    {
        PointRecords records(e.doc, source);
        for (CogoPoint& p : read) {
            p.source = source;
            if (p.record == 0 && p.number < 0) p.record = records.of(std::to_string(p.number));
        }
    }
    const size_t before = e.doc.points.size();
    if (e.doc.points.empty()) e.doc.points = std::move(read);
    else e.doc.points.insert(e.doc.points.end(), read.begin(), read.end());
    e.print(std::to_string(added) + " pontos importados (" + used + "). Use SUPERFICIE para gerar o MDT.");
    // A point file's numbers are kept as the file gives them, none renumbered; one another point
    // already held is said, since that number now names two points.
    if (const uint64_t held = numbersHeldBefore(e.doc.points, before); held > 0)
        e.warn("Aviso: " + std::to_string(held) +
               " ponto(s) com número já usado por outro ponto do desenho ou do arquivo: mantido o número "
               "do arquivo, nenhum renumerado.");
    if (!message.empty()) {
        e.warn("; " + message); // the lines the format left out
        for (const std::string& line : skipped) e.print(";   " + line);
        if (skipped.size() >= options.maxSkippedLines && skippedCount > int64_t(skipped.size()))
            e.warn(";   ... " + std::to_string(skippedCount) + " linha(s) ignorada(s) no total.");
    }
    e.zoomExtents();
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cImportPoints() {
    auto c = std::make_unique<ImportPoints>();
    ImportPoints* self = c.get();
    c->onStart = [self](Editor& e) {
        self->firstStep = 0;
        if (!e.dialogsAllowed()) return true;
        self->path = e.host->openFileDialog("Importar pontos (TXT/CSV)",
                                            "Pontos (*.txt;*.csv;*.xyz)|*.txt;*.csv;*.xyz|Todos (*.*)|*.*");
        if (!self->path.empty()) {
            self->firstStep = 1;
            return true;
        }
        return !e.host->hasFileDialogs(); // a cancelled dialog ends the command quietly
    };
    c->addTextLine("Arquivo de pontos", &self->path);
    c->addStep(
        kStepNumber, [self] { return "Formato [AUTO/PNEZD/PENZD/PNEZ/PENZ/NEZ/ENZ] <" + self->format + ">"; },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind == kInputText) self->format = upperAscii(trim(in.text));
            std::string detected, description;
            if (self->format.empty() || self->format == "AUTO") {
                self->layouts = detectPointLayouts(self->path);
                if (self->layouts.size() >= 2) {
                    const PointLayout& counted = self->layouts[0];
                    const PointLayout& other = self->layouts[1];
                    // Nobody but the routine answers: the reading is taken, and said with the other.
                    if (routineRuns(e)) {
                        e.warn("Formato AUTO: as linhas se leem inteiras em " + counted.format + " e em " +
                               other.format + "; sem a quem perguntar (rotina), usado " + counted.format +
                               ", o de mais linhas inteiras ou da 1a coluna de números inteiros (" +
                               layoutLine(self->path, counted) + "), e não " + layoutLine(self->path, other) + ".");
                        return importWith(e, *self, counted.format);
                    }
                    for (const std::string& line : pointLayoutQuestion(self->path, self->layouts)) e.print(line);
                    return 2;
                }
                detected = self->layouts.empty() ? std::string("PNEZD") : self->layouts[0].format;
                if (!self->layouts.empty()) description = self->layouts[0].explanation;
            } else {
                detected = detectPointFormat(self->path, &description);
            }
            std::string note;
            LineKind noteKind = LineKind::Plain;
            const std::string used = importFormat(self->format, detected, description, note, &noteKind);
            if (!note.empty()) e.print(note, noteKind);
            return importWith(e, *self, used);
        });
    // Step 2, only when the lines leave two readings open: the user says which; nothing is guessed.
    c->addStep(
        kStepNumber,
        [self] {
            std::string options;
            for (const PointLayout& l : self->layouts) options += (options.empty() ? "" : "/") + l.format;
            return "Formato do arquivo [" + options + "]";
        },
        [self](Editor& e, const Input& in) -> int32_t {
            const std::string typed = in.kind == kInputText ? upperAscii(trim(in.text)) : std::string();
            for (const PointLayout& l : self->layouts)
                if (!typed.empty() && typed == l.format) {
                    e.print("Formato escolhido: " + l.format + " (" + l.explanation + ").");
                    return importWith(e, *self, l.format);
                }
            e.warn("Opcao invalida.");
            return kStay;
        });
    return c;
}

} // namespace kz
