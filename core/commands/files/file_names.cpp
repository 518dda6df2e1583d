/*
 * Decides by a path's ending, compared in upper case, which format it names and whether an
 * extension must be added.
 */
#include "core/commands/files/file_names.h"

#include "core/document/text/text.h"

namespace kz {

namespace {

// Needs n no larger than the path's length; otherwise the subtraction wraps and substr throws.
std::string upperTail(const std::string& path, size_t n) { return upperAscii(path.substr(path.size() - n)); }

} // namespace

std::string upperExtension(const std::string& path) {
    const std::string name = fileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return upperTail(name, name.size() - dot);
}

bool isDxfPath(const std::string& path) { return path.size() > 4 && upperTail(path, 4) == ".DXF"; }

std::string withExtension(const std::string& path, std::initializer_list<const char*> keep, const char* append) {
    if (path.size() >= 5) {
        // The tail is four bytes, so an extension of another length in the list would never match.
        const std::string tail = upperTail(path, 4);
        for (const char* k : keep)
            if (tail == k) return path;
    }
    return path + append;
}

} // namespace kz
