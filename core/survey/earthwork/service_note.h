#pragma once
#include <string>
#include <vector>

// The earthwork service note: per station, the terrain and grade at the axis and, on each side,
// where the cut or fill slope from the platform edge meets the terrain (the slope stake).
namespace kz {

struct Alignment;
struct Surface;

// The typical section of the note; slopes are horizontal per 1 vertical.
struct ServiceNoteParams {
    double halfWidth = 4.5;
    double crossSlope = -0.02; // m/m from the axis to the edge; negative falls outward
    double cutSlope = 1.0;
    double fillSlope = 1.5;
    double searchLimit = 80.0; // how far beyond the edge a stake is sought, m
};

struct ServiceNoteSide {
    double offset = 0;    // signed: negative on the left
    double elevation = 0; // of the stake
    double edgeElevation = 0;
    bool cut = false;
    bool found = false;
};

struct ServiceNoteRow {
    double station = 0;
    double terrainElevation = 0;
    double gradeElevation = 0;
    double h = 0; // grade - terrain, negative in cut; set when both exist
    bool terrainFound = false;
    bool gradeFound = false;
    ServiceNoteSide left, right;
};

// The stations from the start every interval while below the end less 1e-6, then the end; the
// rows in that order. Empty when the interval is not positive and finite, the alignment has no
// elements, or the section is unusable (a half width that is negative or not finite, a slope
// that is not positive and finite). The stake is sought from the edge outward every 0.25 m up to
// the search limit and refined by 40 halvings; a side off the terrain is not found. Reads only.
std::vector<ServiceNoteRow> stationRows(const Surface& surface, const Alignment& alignment,
                                        const ServiceNoteParams& params, double interval);

// Whether stationRows accepts the section: finite values, half width >= 0, slopes > 0.
bool serviceNoteParamsUsable(const ServiceNoteParams& params);

// The drawn note's cells, eleven per row, numbers with ".": the station (stationText with the
// alignment's station length), terrain and grade (3 decimals, "-" when missing), the cut or the
// fill height, and per side |offset| (2 decimals), stake elevation (3) and "C" or "A" ("-").
std::vector<std::vector<std::string>> serviceNoteTableRows(const std::vector<ServiceNoteRow>& rows,
                                                           double stationLength);

// The CSV: the header and one line per row, numbers with 3 decimals and a decimal comma, signed
// offsets, a missing value an empty field, every line ended by a line feed.
std::string serviceNoteCsv(const std::vector<ServiceNoteRow>& rows, double stationLength);

} // namespace kz
