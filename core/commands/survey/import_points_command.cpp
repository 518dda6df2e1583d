#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/io/points/point_file.h"

namespace kz {

namespace {

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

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

std::unique_ptr<Command> cImportPoints() {
    struct C : W {
        std::string path;
        std::string format = "AUTO";
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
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
            std::string description;
            const std::string detected = detectPointFormat(self->path, &description);
            std::string note;
            LineKind noteKind = LineKind::Plain;
            const std::string used = importFormat(self->format, detected, description, note, &noteKind);
            if (!note.empty()) e.print(note, noteKind);

            // Read beside the drawing: a file that gives no point leaves it and the undo history
            // as they were.
            std::vector<CogoPoint> read;
            std::string message;
            std::vector<std::string> skipped;
            int64_t skippedCount = 0;
            PointFileOptions options;
            options.numberAfter = &e.doc.points;
            options.skippedLines = &skipped;
            options.skippedCount = &skippedCount;
            const int32_t added = readPointFile(self->path, used, read, message, options);
            if (added <= 0) {
                e.warn("Erro: " + message);
                return kFinish;
            }
            e.pushUndo();
            // Each point records the file and the number it gave (readPointFile sets the record
            // of a number 1 and up; one below 1 the file gave is a name of the source, as the
            // numbers handed out in place of none are 1 and up).
            const int32_t source = addPointSource(e.doc, self->path, {});
            {
                PointRecords records(e.doc, source);
                for (CogoPoint& p : read) {
                    p.source = source;
                    if (p.record == 0 && p.number < 0) p.record = records.of(std::to_string(p.number));
                }
            }
            if (e.doc.points.empty()) e.doc.points = std::move(read);
            else e.doc.points.insert(e.doc.points.end(), read.begin(), read.end());
            e.print(std::to_string(added) + " pontos importados (" + used + "). Use SUPERFICIE para gerar o MDT.");
            if (!message.empty()) {
                e.warn("; " + message); // the lines the format left out
                for (const std::string& line : skipped) e.print(";   " + line);
                if (skipped.size() >= options.maxSkippedLines && skippedCount > int64_t(skipped.size()))
                    e.warn(";   ... " + std::to_string(skippedCount) + " linha(s) ignorada(s) no total.");
            }
            e.zoomExtents();
            return kFinish;
        });
    return c;
}

} // namespace kz
