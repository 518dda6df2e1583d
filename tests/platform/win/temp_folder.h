/*
 * Gives a test a scratch directory on disk and helpers to fill and inspect it. The constructor
 * makes a path unique to the object and creates the folder, operator/ composes names below it, and
 * the destructor deletes the tree. The file helpers are static and take full paths.
 */
#pragma once
#include <windows.h>

#include <string>

namespace kz::test {

// A fresh folder under the system temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        static unsigned serial = 0;
        // GetTempPathW ends its result with a backslash, so none is added. Process 4120 gets
        // kz-test-4120-1, then kz-test-4120-2.
        path_ = std::wstring(temp) + L"kz-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() { removeTree(path_); }
    // Two objects with one path would both remove it, the first while the other still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

    static void writeFile(const std::wstring& path, const std::string& content) {
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(f, content.data(), DWORD(content.size()), &written, nullptr);
        CloseHandle(f);
    }
    // A file that cannot be opened reads as empty, like one with no bytes.
    static std::string readFile(const std::wstring& path) {
        HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return {};
        std::string out;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(f, buffer, sizeof buffer, &read, nullptr) && read) out.append(buffer, read);
        CloseHandle(f);
        return out;
    }
    static void makeFolders(const std::wstring& path) {
        // Starting at 3 skips the drive root: C:\a\b creates C:\a here and C:\a\b after the loop.
        for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
            CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
        CreateDirectoryW(path.c_str(), nullptr);
    }

private:
    static void removeTree(const std::wstring& folder) {
        WIN32_FIND_DATAW entry;
        HANDLE found = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (found != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                // Recursing into these would never end or would delete the parent's content.
                if (name == L"." || name == L"..") continue;
                const std::wstring child = folder + L"\\" + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(child);
                else DeleteFileW(child.c_str());
            } while (FindNextFileW(found, &entry));
            // The search handle must be closed first, since it holds the folder open.
            FindClose(found);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};

} // namespace kz::test
