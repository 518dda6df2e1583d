/*
 * Maps the record's plain words to accented UTF-8 by exact, case-sensitive match.
 */
#include "core/survey/sigef/sigef_records.h"

#include <algorithm>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

std::string sigefShownServiceNature(const std::string& value) {
    return value == "Particular" ? "Servi\xC3\xA7o particular" : value;
}

std::string sigefShownPersonType(const std::string& value) {
    if (value == "Fisica") return "F\xC3\xADsica";
    // The literal is split after \xAD because a hex escape takes in every hex digit that follows,
    // and the "d" of "dica" is one.
    if (value == "Juridica")
        return "Jur\xC3\xAD"
               "dica";
    return value;
}

std::string sigefShownSituation(const std::string& value) {
    return value == "Imovel Registrado" ? "Im\xC3\xB3vel registrado" : value;
}

} // namespace kz
