#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/imagery/raster/raster.h"

namespace kz {

class Editor;
class Painter;
struct CogoPoint;
struct Document;

// Monument numbers as typed: pieces between ",", ";" or blanks; "a-b" (a "-" after the first
// character) every number from the smaller bound to the larger, appended only while the list
// holds fewer than 5000 numbers; anything else one number. Each bound or number is read from its
// leading characters (blanks, a sign, digits; 0 without a digit), locale-free.
std::vector<int32_t> parseMonumentNumbers(const std::string& text);

// The photo as it goes into the monograph: shrunk by the whole factor ceil(larger side / 1400)
// when its larger side passes 1400 pixels, one source pixel per new pixel.
Raster shrinkPhoto(const Raster& photo);

// The coordinates section of a monument's page: its heading names the drawing's own system
// ("COORDENADAS (SAD69 / UTM)", "COORDENADAS (sistema local)"), whose E and N the first row
// holds; a georeferenced drawing adds the latitude and longitude converted to SIRGAS 2000 (a row
// says so, and from which datum they were converted), its zone and central meridian when UTM and
// the elevation. Rows of four cells, label and value twice.
struct MonumentCoordinates {
    std::string title;
    std::vector<std::vector<std::string>> rows;
    bool geographic = false; // lat and lon hold the SIRGAS 2000 position
    double lat = 0, lon = 0;
};
MonumentCoordinates monumentCoordinates(const Document& doc, const CogoPoint& point);

// The location sketch of a monument in the box (painter units of 1/96 inch, y down): the drawing
// around the point at a round scale, its marker, north arrow, scale and frame; with a photo, the
// sketch takes the left half and the photo the right. The Editor's paper-drawing settings are
// as they were afterwards.
void drawMonumentSketch(Painter& painter, double x, double y, double w, double h, bool hasPhoto, Editor& editor,
                        const CogoPoint& point, const Raster& photo);

} // namespace kz
