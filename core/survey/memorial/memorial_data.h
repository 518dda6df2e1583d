#pragma once
#include <string>
#include <utility>
#include <vector>

namespace kz {

// One vertex of a memorial polygon and the side that leaves it for the next vertex (the last
// vertex's side runs back to the first).
struct MemorialVertex {
    std::string name;      // vertex prefix + 1-based position ("V1")
    std::string neighbour; // of the side to the next vertex; empty when none was given
    double e = 0, n = 0, z = 0;
    double azimuth = 0;  // plane azimuth of the side, radians from grid north clockwise, [0, 2 pi)
    double distance = 0; // plane length of the side, metres
};

// The composed memorial: what the PDF and RTF pages print and the coordinate table draws.
struct MemorialData {
    std::vector<std::string> columns;   // headers of the coordinate table
    std::vector<double> columnWidths;   // mm, one per column
    std::string tableTitle;
    // The system the coordinates are in, as every table names it: "SAD69 / UTM", "sistema
    // local", "SIRGAS 2000 (SGL)" in the SIGEF model.
    std::string system;
    std::string title;                                       // "MEMORIAL DESCRITIVO"
    std::vector<std::pair<std::string, std::string>> fields; // header block, in printing order
    std::string description;                                 // the perimeter description
    std::string closing;                                     // the paragraph on the reference system
    std::string placeDate;
    std::vector<std::vector<std::string>> rows; // one per vertex, one text per column
    double area = 0, perimeter = 0;             // m², m
    // Empty when composed; otherwise why nothing could be (geographic output asked of a drawing
    // without georeference), the line to print, and the other fields are left empty.
    std::string error;
};

} // namespace kz
