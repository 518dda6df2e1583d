#pragma once
#include <string>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// The pieces of a constant grade between two vertices of a line, for the command that asks
// for the two vertices, the start elevation and the grade.

// The vertex nearest to p by plan distance; the lower index on equal distances; -1 without
// vertices.
int nearestVertex(const Entity& line, Vec2 p);

// Plan length along the line from vertex `from` to vertex `to` (from <= to), summed over the
// segments between them by index, never across a closed line's closing segment.
double planLengthBetween(const Entity& line, int from, int to);

// The grade in percent an answer asks for: "=z" gives the end elevation z (a grade from
// startElevation over length), any other text the grade itself, an empty text keeps `current`.
// False for a text that is no number, or "=z" over a length of 0 or less.
bool gradeFromAnswer(const std::string& answer, double startElevation, double length, double current,
                     double& grade);

// Sets the start vertex to startElevation and every following vertex up to `to` to
// startElevation + grade / 100 x the plan distance walked from the start; the line becomes a
// feature line. Returns the end vertex's new elevation.
double applyConstantGrade(Entity& line, int from, int to, double startElevation, double grade);

// The report of a grade applied: "Rampa de 5.000% aplicada em 50.00 m: cota 100.000 -> 102.500."
std::string constantGradeReport(double grade, double length, double startElevation, double endElevation);

} // namespace kz
