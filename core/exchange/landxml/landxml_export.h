#pragma once
#include <cstdint>
#include <string>

#include "core/document/model/document.h"

namespace kz {

// The LandXML 1.2 text of the whole drawing (surface < 0: COGO points, alignments with their
// profiles, surfaces, lines and polylines as plan features, lots as parcels) or of the surface at
// that index alone, dated with the given texts ("%Y-%m-%d", "%H:%M:%S"). surfacesWritten, when
// given, receives how many surfaces went in. Numbers have four decimals and "." whatever the locale.
std::string landXmlText(const Document& doc, int32_t surface, const std::string& date, const std::string& time,
                        int32_t* surfacesWritten = nullptr);

} // namespace kz
