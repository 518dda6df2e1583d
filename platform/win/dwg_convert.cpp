/*
 * Turns a DWG drawing into a DXF by running an outside converter program. The search settings are
 * gathered first, from environment variables and the running program's folder, and
 * findDwgConverter walks them until an executable turns up. convertDwgToDxf then splits the
 * drawing's path into folder and name, clears the old output, runs the converter and judges it by
 * the file it leaves. Each failure sets the error text and returns false with dxfPath untouched.
 */
#include "platform/win/dwg_convert.h"

#include "platform/win/process_runner.h"
#include "platform/win/text_convert.h"

#include <windows.h>

namespace kz {

namespace {

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Empty when the variable is unset or too long: for a short buffer Windows returns the size
// needed, not a length, so n must stay below 260 before it is used.
std::wstring environment(const wchar_t* name) {
    wchar_t buffer[260];
    const DWORD n = GetEnvironmentVariableW(name, buffer, DWORD(std::size(buffer)));
    return n > 0 && n < std::size(buffer) ? std::wstring(buffer, n) : std::wstring();
}

// Ignores case for ASCII letters only. A name shorter than the prefix fails at its terminating
// zero, so nothing past its end is read.
bool startsWithConverterName(const wchar_t* name) {
    static const wchar_t prefix[] = L"odafileconverter";
    for (size_t i = 0; prefix[i]; ++i) {
        wchar_t c = name[i];
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::wstring tempFolder() {
    wchar_t buffer[260];
    const DWORD n = GetTempPathW(DWORD(std::size(buffer)), buffer);
    return n > 0 && n < std::size(buffer) ? std::wstring(buffer, n) : std::wstring();
}

} // namespace

DwgSearch defaultDwgSearch() {
    DwgSearch search;
    for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"}) {
        std::wstring root = environment(name);
        if (!root.empty()) search.installRoots.push_back(root);
    }
    wchar_t self[520];
    const DWORD n = GetModuleFileNameW(nullptr, self, DWORD(std::size(self)));
    // A truncated path returns n equal to the buffer size; programFolder then stays empty and
    // findDwgConverter skips that step.
    if (n > 0 && n < std::size(self)) {
        std::wstring path(self, n);
        const size_t slash = path.find_last_of(L"\\/");
        if (slash != std::wstring::npos) search.programFolder = path.substr(0, slash);
    }
    return search;
}

std::wstring findDwgConverter(const DwgSearch& search) {
    for (const std::wstring& root : search.installRoots) {
        const std::wstring oda = root + L"\\ODA\\";
        WIN32_FIND_DATAW entry{};
        HANDLE found = FindFirstFileW((oda + L"ODAFileConverter*").c_str(), &entry);
        if (found == INVALID_HANDLE_VALUE) continue;
        std::wstring answer;
        do {
            // The wildcard can also match a short 8.3 alias, so the long name is checked again.
            // Here continue jumps to the loop condition, which moves on to the next entry.
            if (!startsWithConverterName(entry.cFileName)) continue;
            const std::wstring candidate = oda + entry.cFileName + L"\\ODAFileConverter.exe";
            // The first folder that really holds the executable ends the loop, before
            // FindNextFileW overwrites entry; a folder without it is passed over.
            if (isFile(candidate)) answer = candidate;
        } while (answer.empty() && FindNextFileW(found, &entry));
        FindClose(found);
        if (!answer.empty()) return answer;
    }
    if (!search.programFolder.empty()) {
        for (const wchar_t* tail : {L"\\ODAFileConverter\\ODAFileConverter.exe", L"\\ODAFileConverter.exe"}) {
            const std::wstring candidate = search.programFolder + tail;
            if (isFile(candidate)) return candidate;
        }
    }
    return {};
}

std::wstring findDwgConverter() { return findDwgConverter(defaultDwgSearch()); }

DwgConversion defaultDwgConversion() {
    DwgConversion conversion;
    conversion.search = defaultDwgSearch();
    const std::wstring temp = tempFolder();
    // GetTempPathW ends its result with a backslash, so the name is appended directly. With no
    // temporary folder, scratchFolder stays empty and the conversion reports it.
    if (!temp.empty()) conversion.scratchFolder = temp + L"Gardelmoran_dwg";
    return conversion;
}

bool convertDwgToDxf(const DwgConversion& conversion, const std::string& dwgPath, std::string& dxfPath,
                     std::string& error) {
    const std::wstring converter = findDwgConverter(conversion.search);
    if (converter.empty()) {
        error = "instale o ODA File Converter (gratuito, www.opendesign.com) para abrir DWG, ou salve como DXF no "
                "programa CAD em que o desenho foi feito (superficies e eixos: exporte LandXML)";
        return false;
    }
    wchar_t absolute[MAX_PATH * 2];
    const std::wstring given = toWide(dwgPath);
    // Made absolute because the converter is given a folder and a file name apart: a bare
    // "site.dwg" has no folder to pass. If this fails, the path is used as given.
    const DWORD n = given.empty() ? 0 : GetFullPathNameW(given.c_str(), DWORD(std::size(absolute)), absolute, nullptr);
    const std::wstring path = n > 0 && n < std::size(absolute) ? std::wstring(absolute, n) : given;
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash + 1 >= path.size() || !isFile(path)) {
        error = "arquivo DWG nao encontrado: " + dwgPath;
        return false;
    }
    std::wstring inputFolder = path.substr(0, slash);
    // "C:" alone would mean the current folder of drive C, not its root.
    if (inputFolder.size() == 2 && inputFolder[1] == L':') inputFolder += L'\\';
    const std::wstring name = path.substr(slash + 1);
    const size_t dot = name.find_last_of(L'.');
    // Only the last extension goes: "site.v2.dwg" gives "site.v2" and the output "site.v2.dxf".
    // Drawings of the same base name share one output, so a later conversion replaces the earlier
    // DXF.
    const std::wstring base = dot == std::wstring::npos ? name : name.substr(0, dot);

    if (conversion.scratchFolder.empty()) {
        error = "pasta temporaria indisponivel para converter o DWG";
        return false;
    }
    // The result is not tested because the call also fails when the folder already exists.
    CreateDirectoryW(conversion.scratchFolder.c_str(), nullptr);
    const std::wstring output = conversion.scratchFolder + L"\\" + base + L".dxf";
    // A DXF left by an earlier conversion must never pass for this one.
    if (!DeleteFileW(output.c_str()) && isFile(output)) {
        error = "nao foi possivel substituir " + toUtf8(output) + " (arquivo em uso?)";
        return false;
    }

    ProcessRun run;
    run.program = converter;
    // Input folder, output folder, output version, file type, recurse, audit, input filter.
    run.arguments = {inputFolder, conversion.scratchFolder, L"ACAD2013", L"DXF", L"0", L"1", name};
    run.timeoutMs = conversion.timeoutMs;
    const ProcessResult result = runProcess(run);
    if (!result.started) {
        error = "nao foi possivel executar o ODA File Converter";
        return false;
    }
    if (result.timedOut) {
        error = "conversao do DWG demorou demais";
        return false;
    }
    // Success is read from the output, not from an exit code: the DXF must exist, be a file and
    // have a nonzero size in either half of its 64-bit length.
    WIN32_FILE_ATTRIBUTE_DATA written{};
    const bool wrote = GetFileAttributesExW(output.c_str(), GetFileExInfoStandard, &written) &&
        !(written.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (written.nFileSizeLow != 0 || written.nFileSizeHigh != 0);
    if (!wrote) {
        error = "o conversor nao gerou o DXF (arquivo DWG protegido ou corrompido?)";
        return false;
    }
    dxfPath = toUtf8(output);
    return true;
}

bool convertDwgToDxf(const std::string& dwgPath, std::string& dxfPath, std::string& error) {
    return convertDwgToDxf(defaultDwgConversion(), dwgPath, dxfPath, error);
}

} // namespace kz
