#pragma once
#include <cstdint>
#include <string>

#include "core/document/model/document.h"

// Writers of the exchange formats: KML/KMZ and LandXML.
namespace kz {

// Writes the drawing for Google Earth (KMZ when the path ends in ".kmz"); needs the drawing's UTM
// zone. False with the error text.
bool writeKML(const Document& doc, const std::string& path, std::string& error);
// Writes the surfaces (surface index, or -1 for every surface and the COGO points) as LandXML.
bool writeLandXML(const Document& doc, const std::string& path, int32_t surface, std::string& error);

} // namespace kz
