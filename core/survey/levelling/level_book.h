#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/text/line_kind.h"

// The geometric (spirit) levelling notebook ("caderneta de nivelamento") and its adjustment by
// the height-of-instrument method: heights from a known starting benchmark, the closure tested
// against k x sqrt(km) and the error distributed along the line.
namespace kz {

// One accepted notebook line; an absent reading is NaN.
struct LevelLine {
    std::string point;
    double backsight;    // "re"
    double foresight;    // "vante"
    double intermediate; // "intermediaria"
    double distance;     // sight distance of this line, metres
};

struct LevelPoint {
    std::string name;
    double height = 0;
    // A turning point: its line has a foresight and a backsight, the staff held there only while
    // the level moved on; no point of the drawing need answer to its name.
    bool turning = false;
};

struct LevelBook {
    bool ok = false;
    std::string error;
    std::vector<LevelPoint> points;
    double closure = 0;   // computed minus known height of the closing point, metres
    double tolerance = 0; // allowed closure, metres
    double lengthKm = 0;
    bool closedOnStart = false;
    bool tested = false;           // a known closing height existed and the closure was computed
    bool toleranceChecked = false; // the notebook had distances, so the tolerance means something
    bool withinTolerance = true;
    std::vector<std::string> report;
    std::vector<LineKind> reportKinds; // what each report line says: a closure out of tolerance warns
};

// Reads the notebook "ponto;re;vante;intermediaria;distancia" (the separator most lines choose,
// kz::textSeparator: ";", else TAB, else ","; decimal commas only with ";" or TAB). Blank lines and "#"
// comments are skipped; lines before the first line of readings whose fields hold nothing a
// number reader would take for a number pass as headers (kz::looksLikeNumber). Every reading is
// read by kz::surveyReading: an empty one is absent, anything else that is no number refuses its
// line. A last line the end of the file cut (kz::WholeLines) is left out, its number put in
// cutLine when given. Fails with "linha N: leitura de re invalida" (de vante, intermediaria;
// "distancia invalida"), "linha N: leitura além do tamanho da Terra", "linha N: sem leitura de
// mira" (N counting every line of the file), "linha N: distancia negativa", "caderneta de
// nivelamento com menos de 2 linhas (...)", "a primeira linha (RN de partida) precisa da leitura
// de re" or, when memory runs out, kz::kOutOfMemoryText; what was appended before a failure stays
// for the caller to discard.
bool parseLevelBook(std::string_view text, std::vector<LevelLine>& lines, std::string& error,
                    int64_t* cutLine = nullptr);

// Heights of every point from the starting benchmark's height (the first line), the closure
// against the arrival height (NaN when none) or against the start when the levelling returns to
// it, tolerance (k / 1000) x sqrt(km) with k in mm, the error distributed by accumulated distance
// (or per set-up without distances, when the tolerance cannot be checked) and the report lines
// (k <= 0 sets no tolerance: every closure passes and the report says it was not checked).
LevelBook adjustLevelling(const std::vector<LevelLine>& lines, double startHeight, double arrivalHeight, double k);

} // namespace kz
