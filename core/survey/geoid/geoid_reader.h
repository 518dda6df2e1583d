#pragma once
#include <string>
#include <string_view>

#include "core/coords/geoid_grid.h"

// Geoid models read from text: an ESRI ASCII grid, or lines of latitude, longitude and N (or
// longitude, latitude and N) that together form a regular grid.
namespace kz {

// False with the message (the file's name leading it): "grade ESRI sem ncols/nrows/cellsize",
// "grade ESRI incompleta", "grade ESRI grande demais", "modelo geoidal nao reconhecido (ESRI ASCII
// grid ou linhas 'lat lon N')", "a lista precisa formar uma grade (varias latitudes e
// longitudes)", "espacamento irregular na lista do modelo geoidal (linha N)", and "modelo geoidal
// ambiguo: ..." when neither a heading nor the values say which column is the latitude.
bool parseGeoidGrid(std::string_view text, GeoidGrid& grid, std::string& error);
bool loadGeoidGrid(const std::string& path, GeoidGrid& grid, std::string& error);

} // namespace kz
