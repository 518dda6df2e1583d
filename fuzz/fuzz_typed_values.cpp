// What a user types or pastes at a prompt: numbers, ratios, scales, angles and points; and the one
// rule of angle, latitude and longitude texts every reader goes through, in each notation: an
// angle read is finite, a latitude within 90 degrees and a longitude within 180.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/text/angle_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<kz::Editor> editor = [] {
        kz::resetProcessState();
        return std::make_unique<kz::Editor>();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    kz::parseNum(text, value);
    std::string term = text;
    char marker = 0;
    kz::parseRatioTerm(term, value, marker);
    kz::parseScale(text, value);
    kz::parseTypedAngle(text, value);
    kz::Vec2 point;
    editor->parsePoint(text, point, nullptr);
    for (const kz::AngleParts parts : {kz::AngleParts::None, kz::AngleParts::Marks, kz::AngleParts::Any})
        for (const bool packed : {false, true}) {
            kz::AngleNotation notation;
            notation.packed = packed;
            notation.parts = parts;
            double degrees = 0;
            if (kz::angleDegrees(text, notation, degrees) && !std::isfinite(degrees)) std::abort();
        }
    for (const bool longitude : {false, true}) {
        double degrees = 0;
        if (kz::parseLatLon(text, longitude, degrees) && !(std::fabs(degrees) <= (longitude ? 180 : 90))) std::abort();
    }
    return 0;
}
