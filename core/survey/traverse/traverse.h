#pragma once
#include <string>
#include <vector>

#include "core/survey/fieldbook/field_book.h"

// Adjusting a total-station traverse ("poligonal") of a field book: stations and their backsight
// and foresight, orientation carried from station to station, forward and reciprocal sights
// averaged, the angular closure against k x sqrt(n), coordinates, the linear closure and its
// precision 1:N distributed by the Bowditch or the transit rule, the trigonometric-levelling
// closure distributed by distance, the side shots and the report lines. A pure computation: it
// reads the book, keeps no state and never throws for bad data.
namespace kz {

struct TraverseOptions {
    int method = 0;             // linear compensation: 0 Bowditch, 1 transit
    double angularK = 20;       // arc seconds per sqrt(n)
    double linearRatio = 10000; // smallest acceptable N of the precision 1:N
    double trigK = 0;           // mm per sqrt(km) for the height closure; 0 or less: no tolerance
    bool useHeights = true;     // check and distribute the height closure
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
    bool angularTested = false, linearTested = false, heightTested = false;
    bool angularOk = true, linearOk = true, heightOk = true; // true also when not tested
    std::vector<std::string> report;                         // title, warnings, closure lines
};

// The traverse of the book's observations, stations being the runs of consecutive observations
// of one station. The first station must be a known point, oriented by a known backsight or an
// "AZ" azimuth. A station whose backsight is a known point other than the previous station is
// oriented from its own and that point's coordinates (a warning line says so) when the traverse
// does not end on a known station; with no coordinates of its own it fails naming it. A station's
// foresight must aim at the next station. The angular misclosure is shared equally by the n
// stations' angles, each carrying into its own leg and the later ones (the first leg of a closed
// traverse oriented on an outside point keeps that point's azimuth). Known
// points are the book's (callers add the drawing's first). Any NaN or infinite value among the
// observations and points it uses fails the traverse with a message naming them. On failure ok
// is false with the message in error.
TraverseResult adjustTraverse(const FieldBook& book, const TraverseOptions& options);

} // namespace kz
