#include "core/survey/sigef/sigef_records.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

std::string sigKey(int32_t pointNumber) { return "SIG:" + std::to_string(pointNumber); }

std::string sigValue(double sigmaE, double sigmaN, double sigmaH) {
    return formatFixed(sigmaE, 3) + ";" + formatFixed(sigmaN, 3) + ";" + formatFixed(sigmaH, 3);
}

std::string pointSigmas(const Document& doc, int32_t pointNumber, double& sigmaE, double& sigmaN, double& sigmaH) {
    const auto it = doc.meta.find(sigKey(pointNumber));
    if (it == doc.meta.end()) return {};
    std::string copy = it->second;
    std::replace(copy.begin(), copy.end(), ';', ' ');
    std::istringstream in(copy);
    in.imbue(std::locale::classic());
    // A failed extraction stores 0 when characters were there and leaves the output at the end of
    // the text, which is what a missing number must do.
    if (in >> sigmaE && in >> sigmaN) in >> sigmaH;
    return it->second;
}

std::string sigefShownServiceNature(const std::string& value) {
    return value == "Particular" ? "Servi\xC3\xA7o particular" : value;
}

std::string sigefShownPersonType(const std::string& value) {
    if (value == "Fisica") return "F\xC3\xADsica";
    if (value == "Juridica")
        return "Jur\xC3\xAD"
               "dica";
    return value;
}

std::string sigefShownSituation(const std::string& value) {
    return value == "Imovel Registrado" ? "Im\xC3\xB3vel registrado" : value;
}

} // namespace kz
