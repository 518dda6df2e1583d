// Which recent files are gone, asked once per change of the list.
#include <filesystem>
#include <system_error>

#include "core/document/editor/editor.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

// Missing when the status reports no file or an error; a name that does not convert counts as
// missing too, and the rest of the list is still shown.
bool fileMissing(const std::string& path) {
    std::filesystem::path file;
    if (!pathFromUtf8(path, file)) return true;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    return ec || !std::filesystem::exists(status);
}

} // namespace

void Editor::checkRecentFiles() {
    recentMissing.clear();
    recentMissing.reserve(recent.size());
    for (const std::string& path : recent) recentMissing.push_back(fileMissing(path));
}

} // namespace kz
