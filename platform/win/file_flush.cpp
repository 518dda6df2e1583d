/*
 * Opens an existing file by its UTF-8 path, flushes it and returns any Windows error as a
 * std::error_code.
 */
#include "platform/win/file_flush.h"

#include <windows.h>

#include "platform/win/text_convert.h"

namespace kz {

std::error_code flushFileToDisk(const std::string& path) {
    const std::wstring wide = toWide(path);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {int(GetLastError()), std::system_category()};
    const bool flushed = FlushFileBuffers(file) != 0;
    // Read before CloseHandle, which may itself change the thread's last error.
    const DWORD error = flushed ? 0 : GetLastError();
    CloseHandle(file);
    return flushed ? std::error_code() : std::error_code(int(error), std::system_category());
}

} // namespace kz
