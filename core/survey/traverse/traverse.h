#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/text/line_kind.h"
#include "core/survey/fieldbook/field_book.h"

// Adjusting a total-station traverse ("poligonal") of a field book: stations and their backsight
// and foresight, orientation carried from station to station, forward and reciprocal sights
// averaged, the angular closure against k x sqrt(n), coordinates, the linear closure and its
// precision 1:N distributed by the Bowditch or the transit rule, the trigonometric-levelling
// closure distributed by distance, the side shots and the report lines. A pure computation: it
// reads the book, keeps no state and never throws for bad data.
namespace kz {

// A tolerance of 0 or less is no tolerance: that closure is measured and shared out, but not
// checked, and every output says it was not.
struct TraverseOptions {
    int method = 0;             // linear compensation: 0 Bowditch, 1 transit
    double angularK = 20;       // arc seconds per sqrt(n)
    double linearRatio = 10000; // smallest acceptable N of the precision 1:N
    double trigK = 0;           // mm per sqrt(km) for the height closure
    bool useHeights = true;     // check and distribute the height closure
};

// What became of one closure of the traverse.
enum class ClosureCheck : uint8_t {
    NotMeasured, // nothing to close on (an open traverse, no closing azimuth, no known height)
    NoTolerance, // measured, its tolerance not set: not checked
    Within,      // checked: within the tolerance
    Outside,     // checked: beyond it
};

// A station of the traverse (and, for a traverse that ends on a known point it sights, that
// point), adjusted.
struct TraversePoint {
    std::string name;
    double distance = 0;           // horizontal length of the leg arriving here (0 on the first point)
    double azimuth = 0;            // azimuth of that leg after the angular correction
    double deltaE = 0, deltaN = 0; // increments of that leg before the linear compensation
    double deltaH = 0;             // height difference of that leg
    double east = 0, north = 0, height = 0;
    bool hasHeight = false;
};

// A side shot computed from its station.
struct RadiatedPoint {
    std::string name;    // the sighted point
    std::string station; // where it was observed from
    std::string description;
    double east = 0, north = 0, height = 0;
    bool hasHeight = false;
};

struct TraverseResult {
    bool ok = false;
    std::string error; // why it failed; empty when ok
    int kind = 0;      // 0 open, 1 closed (back on the first station), 2 tied to known points
    std::vector<TraversePoint> points;
    std::vector<RadiatedPoint> radiated;
    int angleCount = 0;                                  // n of the angular tolerance: the number of stations
    double angularError = 0;                             // radians, 0 when not tested
    double angularTolerance = 0;                         // angularK sqrt(n), radians
    double closureE = 0, closureN = 0, closureTotal = 0; // computed minus known, metres
    double perimeter = 0;                                // metres
    double precision = 0;                                // N of 1:N; 1e12 for no closure at all
    double heightError = 0;                              // computed minus known height
    double heightTolerance = 0;                          // 0 when trigK <= 0
    bool angularTested = false, linearTested = false, heightTested = false; // measured
    bool angularOk = true, linearOk = true, heightOk = true;                // not outside: true also when not checked
    ClosureCheck angularCheck = ClosureCheck::NotMeasured, linearCheck = ClosureCheck::NotMeasured,
                 heightCheck = ClosureCheck::NotMeasured;
    // Why the height closure was not measured although the book measured height differences
    // and one end has a known height ("sem cota conhecida no fechamento"...); empty when it was
    // measured, when nothing was levelled and when neither end has a height (positions only).
    std::string heightNotMeasured;
    std::string heightsFrom;         // the known station the heights run from (the first, or the end one)
    std::vector<std::string> report; // title, warnings, closure lines
    std::vector<LineKind> reportKinds; // what each report line says: a warning or a closure out of tolerance warns
};

// The verdict every output of an adjusted traverse prints, made of the checks made and only
// those: outside lists the closures checked and found beyond their tolerance, checked those
// checked, notChecked those not checked with why ("angular (sem visada de fechamento do
// azimute)", "nivelamento trigonometrico (tolerancia nao definida)"; "fechamento (poligonal
// aberta)" for an open traverse), each list joined with ", " and " e ". Texts without accents.
struct TraverseVerdict {
    std::string outside, checked, notChecked;
    bool failed() const { return !outside.empty(); }
    bool passed() const { return outside.empty() && !checked.empty(); } // some maybe not checked
};
TraverseVerdict traverseVerdict(const TraverseResult& result);

// The report's concluding sentence: "Conclusao: a poligonal atende às tolerancias adotadas."
// only when every closure was checked and within; "... atende às tolerancias verificadas
// (angular e linear). Nao verificado: ..." when some were not checked; "... NAO atende às
// tolerancias adotadas (fora: ...)" when one was outside; "Conclusao: nenhuma tolerancia
// verificada (...): as coordenadas nao foram conferidas." when none was checked ("Conclusao:
// poligonal aberta, sem verificacao de fechamento: ..." for an open traverse).
std::string traverseConclusion(const TraverseResult& result);

// The same verdict in the words a command line ends with: " (dentro das tolerancias).",
// " (dentro das tolerancias verificadas; nao verificado: ...).", " (FORA das tolerancias)."
// (with "; nao verificado: ..." when some were not checked) or " (sem verificacao: ...)."
// (" (sem verificacao: poligonal aberta)." for an open traverse).
std::string traverseVerdictNote(const TraverseResult& result);

// The traverse of the book's observations, stations being the runs of consecutive observations
// of one station. The first station must be a known point, oriented by a known backsight or an
// "AZ" azimuth. A station whose backsight is a known point other than the previous station is
// oriented from its own and that point's coordinates (a warning line says so) when the traverse
// does not end on a known station; with no coordinates of its own it fails naming it. A station's
// foresight must aim at the next station. The angular misclosure is shared equally by the n
// stations' angles, each carrying into its own leg and the later ones (the first leg of a closed
// traverse oriented on an outside point keeps that point's azimuth). Known
// points are the book's (callers add the drawing's first; a sight of a drawing's point that is
// neither a station, a backsight nor the foresight is a side shot like any). Heights run from
// the first station when it has one, else from the known end station or closing point that has
// one (the report says so), else there are none. Any NaN or infinite value among the
// observations and points it uses fails the traverse with a message naming them. On failure ok
// is false with the message in error.
TraverseResult adjustTraverse(const FieldBook& book, const TraverseOptions& options);

} // namespace kz
