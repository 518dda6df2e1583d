// What a user types or pastes at a prompt: numbers, ratios, scales, angles and points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/editor/editor.h"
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
    return 0;
}
