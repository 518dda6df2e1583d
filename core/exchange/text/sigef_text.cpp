#include "core/exchange/text/sigef_text.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/document/text/text.h"

namespace kz {

namespace {

// Beyond this many degrees the count of milliseconds would not fit in 64 bits.
constexpr double kMaxDegrees = 2e12;

} // namespace

std::string sigefDmsText(double degrees, bool isLongitude) {
    if (std::isnan(degrees)) return "nan";
    if (std::isinf(degrees)) return degrees < 0 ? "-inf" : "inf";
    const double magnitude = std::fmin(std::fabs(degrees), kMaxDegrees);
    const long long t = std::llround(magnitude * 3600 * 1000);
    const long long whole = t / 3600000;
    const int minutes = int((t % 3600000) / 60000);
    const int seconds = int((t % 60000) / 1000);
    const int millis = int(t % 1000);
    const char letter = isLongitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
    char buffer[64];
    formatInto(buffer, sizeof buffer, "%02lld %02d %02d,%03d %c", whole, minutes, seconds, millis, letter);
    return buffer;
}

std::string areaClassOfLayer(const std::string& layer) {
    const std::string name = upperAscii(layer);
    const auto holds = [&name](std::initializer_list<std::string_view> words) {
        for (std::string_view w : words)
            if (name.find(w) != std::string::npos) return true;
        return false;
    };
    if (holds({"GLEBA", "PERIMETRO", "LIMITE"})) return "Gleba";
    if (holds({"APP"})) return "APP";
    if (holds({"LOTE"})) return "Lotes";
    if (holds({"VIARIO", "RUA", "SISTEMA", "VIA"})) return "Sistema viario";
    if (holds({"VERDE", "LAZER"})) return "Area verde";
    if (holds({"INSTITUC", "EQUIP", "COMUNIT"})) return "Area institucional";
    return "";
}

std::string sigefVertexCode(const std::string& accreditation, char type, int number) {
    std::string code = upperAscii(trimField(accreditation));
    if (code.empty()) code = "XXXX";
    return code + "-" + std::string(1, upperAsciiByte(type)) + "-" + std::to_string(number);
}

} // namespace kz
