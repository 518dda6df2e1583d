// The exchange writers in their least form until the exchange formats are built: each refuses
// with a message saying so and writes nothing.
#include <string>

#include "core/exchange/exchange_writers.h"

namespace kz {

bool writeKML(const Document& doc, const std::string& /*path*/, std::string& error) {
    error = doc.utmZone <= 0 ? "defina o fuso UTM do desenho antes de exportar"
                             : "exportar KML/KMZ ainda nao esta disponivel nesta versao";
    return false;
}

bool writeLandXML(const Document& /*doc*/, const std::string& /*path*/, int32_t /*surface*/, std::string& error) {
    error = "exportar LandXML ainda nao esta disponivel nesta versao";
    return false;
}

} // namespace kz
