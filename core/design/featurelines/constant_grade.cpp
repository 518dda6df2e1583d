/*
 * Reads a typed grade and lays it over a stretch of a line given by two vertex indices. The
 * measuring function and the writing function walk the same segments in plan, so the length used
 * to turn an end elevation into a grade is the length the grade is later applied over. Old
 * elevations do not enter either walk.
 */
#include "core/design/featurelines/constant_grade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

int nearestVertex(const Entity& line, Vec2 p) {
    int best = -1;
    double bestD = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < line.vertices.size(); ++i) {
        const double d = distance(line.vertices[i].xy(), p);
        if (d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

double planLengthBetween(const Entity& line, int from, int to) {
    double length = 0;
    const int n = int(line.vertices.size());
    // A negative `from` counts as vertex 0 and a `to` past the end stops at the last vertex; with
    // from >= to no segment is summed and the length is 0.
    for (int i = std::max(from, 0) + 1; i <= to && i < n; ++i)
        length += distance(line.vertices[size_t(i - 1)].xy(), line.vertices[size_t(i)].xy());
    return length;
}

bool gradeFromAnswer(const std::string& answer, double startElevation, double length, double current,
                     double& grade) {
    if (answer.empty()) {
        grade = current;
        return true;
    }
    if (answer[0] == '=') {
        double z = 0;
        if (!parseNum(answer.substr(1), z) || !(length > 0)) return false;
        // From 100.0 over 50 m, "=102.5" gives 2.5 / 50 x 100 = 5%.
        grade = (z - startElevation) / length * 100.0;
        return true;
    }
    double g = 0;
    if (!parseNum(answer, g)) return false;
    grade = g;
    return true;
}

double applyConstantGrade(Entity& line, int from, int to, double startElevation, double grade) {
    line.type = EntPolyline;
    line.style = 1;
    const int n = int(line.vertices.size());
    if (from < 0 || from >= n) return startElevation;
    line.vertices[size_t(from)].z = startElevation;
    double walked = 0, z = startElevation;
    for (int i = from + 1; i <= to && i < n; ++i) {
        walked += distance(line.vertices[size_t(i - 1)].xy(), line.vertices[size_t(i)].xy());
        // Taken from the start elevation each time, not from the previous vertex, so rounding does
        // not build up: 5% from 100 gives 101 after 20 m.
        z = startElevation + grade / 100.0 * walked;
        line.vertices[size_t(i)].z = z;
    }
    return z;
}

std::string constantGradeReport(double grade, double length, double startElevation, double endElevation) {
    return "Rampa de " + formatComma(grade, 3) + "% aplicada em " + formatComma(length, 2) + " m: cota " +
           formatComma(startElevation, 3) + " -> " + formatComma(endElevation, 3) + ".";
}

} // namespace kz
