#include "core/document/model/lineweight.h"

namespace kz {

namespace {

// The text as typed before the decimal comma was shown ("0.25 mm"), still read.
std::string withDecimalPoint(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

} // namespace

const std::vector<int32_t>& standardLineweights() {
    static const std::vector<int32_t> values{0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                             53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return values;
}

std::string lineweightText(int32_t value) {
    if (value == -1) return "PorCamada";
    if (value < 0) return "Padrão";
    // Integer digits: the text never depends on the C runtime's number formatting.
    int32_t cents = value % 100;
    std::string s = std::to_string(value / 100) + ",";
    s += char('0' + cents / 10);
    s += char('0' + cents % 10);
    return s + " mm";
}

bool lineweightFromText(std::string_view text, int32_t& value) {
    if (text == "Padrao" || text == lineweightText(-3)) {
        value = -3;
        return true;
    }
    for (int32_t w : standardLineweights()) {
        std::string shown = lineweightText(w);
        if (text == shown || text == withDecimalPoint(shown)) {
            value = w;
            return true;
        }
    }
    return false;
}

} // namespace kz
