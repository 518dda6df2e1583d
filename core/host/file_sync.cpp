#include "core/host/file_sync.h"

#include "core/host/process_state.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kz {

namespace {

// The system's own forcing where the core can reach it: fsync on a descriptor opened for the
// purpose (the cache belongs to the file, not to the descriptor that wrote it), a folder opened
// the same way. On Windows the shell installs FlushFileBuffers instead.
std::error_code forceOntoDisk([[maybe_unused]] const std::string& path, [[maybe_unused]] bool folder) {
#ifdef _WIN32
    return {};
#else
    int fd = -1;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return {errno, std::generic_category()};
    int result = 0;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    const int why = result == 0 ? 0 : errno;
    ::close(fd);
    return why ? std::error_code(why, std::generic_category()) : std::error_code();
#endif
}

} // namespace

void setFileSync(FileSync sync) { processState().fileSync.store(sync); }

std::error_code syncFile(const std::string& file) {
    if (FileSync sync = processState().fileSync.load()) return sync(file);
    return forceOntoDisk(file, false);
}

void setFolderSync(FolderSync sync) { processState().folderSync.store(sync); }

std::error_code syncFolder(const std::string& folder) {
    if (FolderSync sync = processState().folderSync.load()) return sync(folder);
    return forceOntoDisk(folder, true);
}

} // namespace kz
