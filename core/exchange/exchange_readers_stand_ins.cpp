// The shapefile reader in its least form until it is built: it refuses the file with a
// message saying so, and the drawing stays as it was.
#include <string>

#include "core/exchange/exchange_readers.h"

namespace kz {

bool readSHP(Document& /*doc*/, const std::string& /*path*/, ExchangeImportResult& /*result*/, std::string& error) {
    error = "abrir shapefile ainda nao esta disponivel nesta versao";
    return false;
}

} // namespace kz
