#pragma once
#include <vector>

// The mass-haul (Bruckner) arithmetic of per-station earthwork volumes: accumulated ordinates,
// the compensation segments between balance points, their moments and mean haul distances.
namespace kz {

// One input row: the geometric cut and fill of the interval that ends at the station, m3 (0 for
// the first station of a line), before any expansion factor.
struct StationVolume {
    double station = 0;
    double cutVolume = 0;
    double fillVolume = 0;
};

// One compensation segment between two balance points of the curve.
struct MassHaulSegment {
    double startStation = 0;
    double endStation = 0;
    double volume = 0;  // largest |ordinate| inside, from the balance line, m3
    double moment = 0;  // area between the curve and the balance line, m3.m
    double dmt = 0;     // moment / volume, 0 when the volume is 0, m
    bool forward = false; // curve above the line: material moves towards increasing stations
};

struct MassHaul {
    std::vector<double> stations;  // one per row
    std::vector<double> ordinates; // accumulated volume after each row, the initial one included
    std::vector<MassHaulSegment> segments;
    double netBalance = 0; // last ordinate - initial one: positive is excess material
    double totalCut = 0;
    double totalFill = 0; // geometric, without the factor
};

// O(i) = O(i-1) + cut - factor x fill from O = initialOrdinate. Balance points are put where two
// consecutive relative ordinates have strictly opposite signs (linear between the stations; an
// ordinate of exactly 0 is one by itself); a segment runs from one balance point to the next (or
// to the last station) and is kept only when its volume exceeds 1e-9. Reads only its arguments.
MassHaul massHaulOrdinates(const std::vector<StationVolume>& rows, double factor, double initialOrdinate);

// The spacing of the diagram's station ticks: T x round(length / T / 10) when that factor is
// above 1, else T; T the station step, 20 m when it is not positive and finite.
double brucknerTickSpacing(double length, double stationStep);

} // namespace kz
