// What a Python script leaves behind: its captured output, echoed as "py> " lines, and saida.txt,
// read as command lines. The echo stays within 60 lines of well-formed UTF-8, the replay within
// 200,001 lines without carriage returns at their ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/document/text/text.h"
#include "core/scripting/assistant/python_bridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto echo = kz::pythonEchoLines(bytes);
    if (echo.size() > 60) __builtin_trap();
    for (const std::string& line : echo)
        if (line.rfind("py> ", 0) != 0 || !kz::isWellFormedUtf8(line) || line.find('\n') != std::string::npos)
            __builtin_trap();
    const auto replay = kz::pythonReplayLines(bytes);
    if (replay.size() > 200001) __builtin_trap();
    for (const std::string& line : replay)
        if ((!line.empty() && line.back() == '\r') || line.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
