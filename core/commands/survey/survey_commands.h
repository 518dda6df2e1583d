#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/text/line_kind.h"
#include "core/io/points/point_file.h"

namespace kz {

class Editor;
struct Surface;

// IMPPONTOS: a point file (TXT, CSV, XYZ) in one of the column layouts becomes COGO points.
std::unique_ptr<Command> cImportPoints();
// PONTO3D: COGO points one by one from clicks, with elevation and description.
std::unique_ptr<Command> cCogo();
// SUPERFICIE: a TIN surface from the COGO points and selected drawing objects.
std::unique_ptr<Command> cSurface();
// CURVAS: contour intervals of the first surface and of every surface of its style.
std::unique_ptr<Command> cContours();
// TRIANGULOS: shows or hides the first surface's triangles.
std::unique_ptr<Command> cToggleTri();
// PROPSUP: the first surface's properties.
std::unique_ptr<Command> cSurfaceProps();
// COTATN: the terrain height at clicked points.
std::unique_ptr<Command> cElev();

// The family by canonical name: IMPPONTOS, PONTO3D, SUPERFICIE, CURVAS, TRIANGULOS, COTATN and
// PROPSUP; nothing for any other name.
std::unique_ptr<Command> makeSurveyCommands(const std::string& name);

// The format a point import uses for the typed one (upper-cased; "AUTO" or empty: the detected
// one), and the line to print about it (empty when none): the detection (plain) or a north/east
// swap warning, its kind in noteKind when given.
std::string importFormat(const std::string& typed, const std::string& detected, const std::string& description,
                         std::string& note, LineKind* noteKind = nullptr);

// What the user is told when the lines of a point file read whole in two layouts (the layouts
// kz::detectPointLayouts gives): a line saying so, then one per layout with the lines it reads
// whole and its first point ("PNEZD: 50 de 50 linha(s) examinadas inteiras; 1º ponto (linha 1):
// nº 1 N 7412347,125  E 312346,250  Z 812,500  P1").
std::vector<std::string> pointLayoutQuestion(const std::string& path, const std::vector<PointLayout>& layouts);

// "name: N pontos, T triangulos, cotas lo a hi", the summary of a built surface.
std::string surfaceSummary(const Surface& s);
// What a build left out for want of a height: "Aviso: N ponto(s) sem cota (cota 0) deixados de
// fora da superfície; ..." with how to take them in, or empty when it left none out.
std::string withoutHeightText(const Surface& s);

// "cotas lo a hi" of that summary: the lowest and highest vertex height (0 a 0 without vertices).
std::string heightRangeText(const Surface& s);

} // namespace kz
