#pragma once
// The same survey shots in the two layouts a user's drawings bring them: COGO points, as
// IMPPONTOS makes them of a field file (bench/field_points.h), and DXF POINT entities, as
// total-station and GNSS drawings from other programs hold them, with the display their header's
// $PDMODE gives (3, a cross, the program's default; 0, a dot, "Ponto"). Each is written once into
// the temporary folder and reused by later runs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/field_points.h"
#include "bench/point_surface_drawing.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/io/native/kzd_disk.h"

namespace kzbench {

// A drawing of `lines` COGO points and nothing else, saved once; empty when it could not be made.
inline std::string cogoPointDrawing(int lines) {
    return importedPointDrawing("point_layouts", "pontos_cogo_" + std::to_string(lines) + ".kzd", lines, false);
}

// A DXF of `count` POINT entities at the places of the field file's first `count` shots (the
// same random sequence), on layer PONTOS, with $PDMODE pdmode in its header.
inline std::string pointEntityDxf(int count, int pdmode) {
    namespace fs = std::filesystem;
    const fs::path p = benchFolder("point_layouts") /
        ("pontos_dxf_" + std::to_string(count) + "_pdmode" + std::to_string(pdmode) + ".dxf");
    if (fs::exists(p)) return utf8(p);
    const fs::path partial = fs::path(p).replace_extension(".part");
    {
        std::ofstream out(partial, std::ios::binary);
        out << "0\nSECTION\n2\nHEADER\n9\n$PDMODE\n70\n" << pdmode << "\n0\nENDSEC\n";
        out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nPONTOS\n70\n0\n62\n2\n6\nCONTINUOUS\n"
               "0\nENDTAB\n0\nENDSEC\n";
        out << "0\nSECTION\n2\nENTITIES\n";
        std::mt19937_64 rng(19);
        std::uniform_real_distribution<double> u(0, 1000);
        char buf[160];
        for (int i = 1; i <= count; ++i) {
            const double e = u(rng), n = u(rng);
            const double z = 800 + 30 * std::sin(e / 157.0) * std::cos(n / 131.0) + 0.01 * e;
            std::snprintf(buf, sizeof buf, "0\nPOINT\n8\nPONTOS\n10\n%.3f\n20\n%.3f\n30\n%.3f\n", 312000 + e,
                          7412000 + n, z);
            out << buf;
        }
        out << "0\nENDSEC\n0\nEOF\n";
    }
    fs::rename(partial, p);
    return utf8(p);
}

// The drawing a benchmark's argument names: "cogo:N" (N COGO points alone), "dxf:N" (N POINT
// entities, $PDMODE 3), "dxfponto:N" (the same, $PDMODE 0), a plain count (that many COGO points
// and their surface, bench/point_surface_drawing.h) or the path of a drawing. Empty when it could
// not be made.
inline std::string layoutDrawing(const std::string& arg) {
    auto count = [&](size_t from) { return std::atoi(arg.c_str() + from); };
    if (arg.rfind("cogo:", 0) == 0) return cogoPointDrawing(count(5));
    if (arg.rfind("dxf:", 0) == 0) return pointEntityDxf(count(4), 3);
    if (arg.rfind("dxfponto:", 0) == 0) return pointEntityDxf(count(9), 0);
    if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) return pointSurfaceDrawing(count(0));
    return arg;
}

} // namespace kzbench
