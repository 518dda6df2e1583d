#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "core/document/model/document.h"

// Writers of the exchange formats: KML/KMZ and LandXML.
namespace kz {

// Writes the drawing for Google Earth (KMZ when the path ends in ".kmz": the document as doc.kml and
// the point-marker icons as files/mK.png, every entry stored) in one atomic write; needs the
// drawing's UTM zone ("defina o fuso UTM do desenho (MAPCORD)"). A vertex that does not
// convert to longitude/latitude is left out and counted in skippedVertices; a KMZ that would pass
// 4 GiB is refused. False with the error text.
bool writeKML(const Document& doc, const std::string& path, std::string& error, int64_t* skippedVertices = nullptr);
// The KML document text itself, with the marker kinds a KMZ of it must carry.
bool kmlText(const Document& doc, const std::string& path, bool kmz, std::string& text, std::set<int32_t>& markers,
             int64_t& skipped);
// Writes the drawing (surface -1) or the surface at that index as LandXML 1.2 (see
// core/exchange/landxml/landxml_export.h), in one atomic write: false with "nao foi possivel
// gravar " and the path when any part of the write fails, the old file then left as it was.
bool writeLandXML(const Document& doc, const std::string& path, int32_t surface, std::string& error,
                  int32_t* surfacesWritten = nullptr);

} // namespace kz
