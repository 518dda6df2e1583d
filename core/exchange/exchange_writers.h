#pragma once
#include <cstdint>
#include <string>

#include "core/document/model/document.h"

// Writers of the exchange formats: KML/KMZ and LandXML.
namespace kz {

// Writes the drawing for Google Earth (KMZ when the path ends in ".kmz"); needs the drawing's UTM
// zone. False with the error text.
bool writeKML(const Document& doc, const std::string& path, std::string& error);
// Writes the drawing (surface -1) or the surface at that index as LandXML 1.2 (see
// core/exchange/landxml/landxml_export.h), in one atomic write: false with "nao foi possivel
// gravar " and the path when any part of the write fails, the old file then left as it was.
bool writeLandXML(const Document& doc, const std::string& path, int32_t surface, std::string& error,
                  int32_t* surfacesWritten = nullptr);

} // namespace kz
