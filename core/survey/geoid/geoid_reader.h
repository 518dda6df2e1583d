#pragma once
#include <string>
#include <string_view>

#include "core/coords/geoid_grid.h"

// Geoid models read from text: an ESRI ASCII grid, or lines of latitude, longitude and N (or
// longitude, latitude and N) that together form a regular grid.
namespace kz {

// Every value is read by the one rule of survey numbers (kz::surveyReading, a decimal comma read
// as the point): one that is no number is refused, never read as 0. False with the message (the
// file's name leading it): "grade ESRI sem ncols/nrows/cellsize", "grade ESRI: valor de KEY
// invalido (linha N)", "grade ESRI: valor invalido (linha N)", "grade ESRI incompleta", "grade
// ESRI grande demais", "grade ESRI: o cabeçalho (linhas 1 a K) pede R x C = N valores e o arquivo
// tem B bytes depois dele (no mínimo 2N - 1)" (checked before any room is made for the values), "linha N: ponto do modelo geoidal invalido" (a line after the first point
// that does not give its three numbers), "linha N cortada pelo fim do arquivo (sem fim de linha):
// modelo incompleto" (kz::WholeLines: a model cut short is damaged), "modelo geoidal nao reconhecido
// (ESRI ASCII grid ou linhas 'lat lon N')", "a lista precisa formar uma grade (varias latitudes e
// longitudes)", "espacamento irregular na lista do modelo geoidal (linha N)", and "modelo geoidal
// ambiguo: ..." when neither a heading nor the values say which column is the latitude.
bool parseGeoidGrid(std::string_view text, GeoidGrid& grid, std::string& error);
bool loadGeoidGrid(const std::string& path, GeoidGrid& grid, std::string& error);

} // namespace kz
