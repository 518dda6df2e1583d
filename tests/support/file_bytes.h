#pragma once
// Reading and writing a whole file in a test, byte for byte (no line-end translation). A file
// that cannot be opened reads as nothing; callers that must tell the two apart check first.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kztest {

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFileBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace kztest
