// The KML writer in its least form until it is built: it refuses
// with a message saying so and writes nothing.
#include <string>

#include "core/exchange/exchange_writers.h"

namespace kz {

bool writeKML(const Document& doc, const std::string& /*path*/, std::string& error) {
    error = doc.utmZone <= 0 ? "defina o fuso UTM do desenho antes de exportar"
                             : "exportar KML/KMZ ainda nao esta disponivel nesta versao";
    return false;
}

} // namespace kz
