#pragma once
#include <string>
#include <vector>

namespace kz {

// Where the outside DWG converter is looked for: under each install root
// root\ODA\ODAFileConverter*\ODAFileConverter.exe (in the order the folder lists them), then in
// the program's own folder: folder\ODAFileConverter\ODAFileConverter.exe, folder\ODAFileConverter.exe.
struct DwgSearch {
    std::vector<std::wstring> installRoots;
    std::wstring programFolder;
};

// The roots named by ProgramFiles, ProgramFiles(x86) and ProgramW6432 (each when set) and the
// folder of the running program.
DwgSearch defaultDwgSearch();

// Full path of the converter, empty when none is found.
std::wstring findDwgConverter(const DwgSearch& search);
std::wstring findDwgConverter();

struct DwgConversion {
    DwgSearch search;
    std::wstring scratchFolder; // the converted DXF goes here; created when missing
    int timeoutMs = 180000;
};

// The system temporary folder + "Gardelmoran_dwg", the search above and a 3-minute limit.
DwgConversion defaultDwgConversion();

// Converts the drawing with the outside converter and names the DXF it wrote. The converter is
// run without a command interpreter, its arguments quoted one by one; when it runs past the time
// limit it is ended. False with a Portuguese error text (replaced, not appended) otherwise.
bool convertDwgToDxf(const DwgConversion& conversion, const std::string& dwgPath, std::string& dxfPath,
                     std::string& error);
bool convertDwgToDxf(const std::string& dwgPath, std::string& dxfPath, std::string& error);

} // namespace kz
