#include "platform/win/dwg_convert.h"
#include "platform/win/text_convert.h"
#include "stand_in.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// A machine in a temporary folder: install roots, the program's folder, a scratch folder and
// drawings, with copies of the stand-in converter placed where the search looks.
class DwgConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        conversion.search.installRoots = {root / L"pf", root / L"pf86"};
        conversion.search.programFolder = root / L"programa";
        conversion.scratchFolder = root / L"Gardelmoran_dwg";
        conversion.timeoutMs = 20000;
        TempFolder::makeFolders(root / L"desenhos com espaco");
        TempFolder::makeFolders(conversion.search.programFolder);
    }
    void install(const std::wstring& path) {
        TempFolder::makeFolders(path.substr(0, path.find_last_of(L'\\')));
        ASSERT_TRUE(CopyFileW(testExecutable().c_str(), path.c_str(), FALSE));
    }
    std::string drawing(const std::wstring& name, const std::string& content) {
        const std::wstring path = root / (L"desenhos com espaco\\" + name);
        TempFolder::writeFile(path, content);
        return toUtf8(path);
    }
    TempFolder root;
    DwgConversion conversion;
};

TEST_F(DwgConversionTest, SearchPrefersTheInstalledConverter) {
    EXPECT_EQ(findDwgConverter(conversion.search), L"");
    const std::wstring beside = conversion.search.programFolder + L"\\ODAFileConverter.exe";
    install(beside);
    EXPECT_EQ(findDwgConverter(conversion.search), beside);
    const std::wstring inSubfolder = conversion.search.programFolder + L"\\ODAFileConverter\\ODAFileConverter.exe";
    install(inSubfolder);
    EXPECT_EQ(findDwgConverter(conversion.search), inSubfolder);
    // A versioned folder without the program is passed over.
    TempFolder::makeFolders(root / L"pf86\\ODA\\ODAFileConverter 24.1.0");
    const std::wstring installed = root / L"pf86\\ODA\\ODAFileConverter 25.4.0\\ODAFileConverter.exe";
    install(installed);
    EXPECT_EQ(findDwgConverter(conversion.search), installed);
}

TEST_F(DwgConversionTest, ConvertsIntoTheScratchFolderWithQuotedArguments) {
    install(root / L"pf\\ODA\\ODAFileConverter 25.4.0\\ODAFileConverter.exe");
    struct Case {
        std::wstring dwg, dxf;
    };
    for (const Case& c : {Case{L"planta.final.dwg", L"planta.final.dxf"}, Case{L"semponto", L"semponto.dxf"}}) {
        const std::string dwg = drawing(c.dwg, "ok");
        std::string dxf, error = "intacto";
        ASSERT_TRUE(convertDwgToDxf(conversion, dwg, dxf, error)) << error;
        EXPECT_EQ(dxf, toUtf8(conversion.scratchFolder + L"\\" + c.dxf));
        EXPECT_EQ(error, "intacto");
        const std::string written = TempFolder::readFile(toWide(dxf));
        std::string args(1, '[');
        args += toUtf8(root / L"desenhos com espaco");
        args += "][";
        args += toUtf8(conversion.scratchFolder);
        args += "][ACAD2013][DXF][0][1][";
        args += toUtf8(c.dwg);
        args += ']';
        EXPECT_NE(written.find(args), std::string::npos) << written;
    }
}

TEST_F(DwgConversionTest, StaleDxfNeverPassesForANewOne) {
    install(conversion.search.programFolder + L"\\ODAFileConverter.exe");
    TempFolder::makeFolders(conversion.scratchFolder);
    TempFolder::writeFile(conversion.scratchFolder + L"\\velho.dxf", "0\nEOF\n");
    std::string dxf = "antes", error;
    EXPECT_FALSE(convertDwgToDxf(conversion, drawing(L"velho.dwg", "nada"), dxf, error));
    EXPECT_EQ(error, "o conversor nao gerou o DXF (arquivo DWG protegido ou corrompido?)");
    EXPECT_EQ(dxf, "antes");
    EXPECT_EQ(GetFileAttributesW((conversion.scratchFolder + L"\\velho.dxf").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DwgConversionTest, ConverterPastItsTimeLimitIsEnded) {
    install(conversion.search.programFolder + L"\\ODAFileConverter.exe");
    // Long enough for the stand-in to start and leave its id even on a loaded machine, where
    // starting a process can take most of a second.
    conversion.timeoutMs = 3000;
    std::string dxf, error;
    EXPECT_FALSE(convertDwgToDxf(conversion, drawing(L"lento.dwg", "demora"), dxf, error));
    EXPECT_EQ(error, "conversao do DWG demorou demais");
    const std::string pid = TempFolder::readFile(conversion.scratchFolder + L"\\demora.pid");
    ASSERT_FALSE(pid.empty());
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(std::stoul(pid)));
    if (process) {
        EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0) << "the converter still runs";
        CloseHandle(process);
    }
}

TEST_F(DwgConversionTest, MissingConverterOrDrawingIsExplained) {
    std::string dxf, error;
    EXPECT_FALSE(convertDwgToDxf(conversion, drawing(L"a.dwg", "ok"), dxf, error));
    EXPECT_EQ(error.rfind("instale o ODA File Converter (gratuito, ", 0), 0u) << error;
    EXPECT_NE(error.find(" (superficies e eixos: exporte LandXML)"), std::string::npos);

    install(conversion.search.programFolder + L"\\ODAFileConverter.exe");
    const std::string missing = toUtf8(root / L"nao existe.dwg");
    EXPECT_FALSE(convertDwgToDxf(conversion, missing, dxf, error));
    EXPECT_EQ(error, "arquivo DWG nao encontrado: " + missing);
}

} // namespace
} // namespace kz::test
