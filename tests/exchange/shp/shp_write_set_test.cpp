// A shapefile is one data set in five files: none replaces its old copy unless every one was
// written whole, so a disk that fills up on the .dbf never leaves a new .shp beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/document/model/document.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/exchange/shp/shp_read.h"
#include "core/host/process_state.h"
#include "support/temp_folder.h"
#include "tests/support/file_bytes.h"

namespace kztest {
namespace {

TEST(ShpWriteSet, AFailedMemberLeavesEveryOldFile) {
    TempFolder folder;
    const std::string base = (folder.path() / "lotes").string();
    const char* suffixes[] = {".shp", ".shx", ".dbf", ".cpg", ".prj"};
    for (const char* s : suffixes) writeFileBytes(base + s, std::string("antigo ") + s);
    // A small .shp and .shx, a .dbf of wide names: the disk fills up on the .dbf.
    std::vector<kz::ShpRecord> points(10);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].point = {500000.0 + double(i), 7400000};
        points[i].attributes = {std::string(250, 'n')};
    }
    const std::vector<kz::DbfField> fields = {{"NOME", 'C', 254, 0}};
    kz::resetProcessState();
    kz::processState().saveFaultAfterBytes = 1000;
    std::string error;
    EXPECT_FALSE(kz::writeShapefileSet(base, kz::kShapePoint, points, fields, "PROJCS[]", error));
    kz::resetProcessState();
    EXPECT_EQ(error, "nao foi possivel gravar " + base + ".dbf (disco cheio)");
    for (const char* s : suffixes) EXPECT_EQ(fileBytes(base + s), std::string("antigo ") + s) << s;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, points, fields, "PROJCS[]", error)) << error;
    EXPECT_EQ(fileBytes(base + ".prj"), "PROJCS[]");
}

std::vector<kz::ShpRecord> pointRecords(size_t count, double east) {
    std::vector<kz::ShpRecord> points(count);
    for (size_t i = 0; i < count; ++i) {
        points[i].point = {east + double(i), 7400000};
        points[i].attributes = {std::to_string(i)};
    }
    return points;
}

// A rename refused halfway (the .dbf another program holds open, here a folder standing under
// its name) puts the old files of the members already switched back: the set stays the old one
// whole, never a new .shp beside the old .dbf.
TEST(ShpWriteSet, ARenameRefusedHalfwayPutsTheOldFilesBack) {
    TempFolder folder;
    const std::string base = (folder.path() / "lotes").string();
    const std::vector<kz::DbfField> fields = {{"NOME", 'C', 10, 0}};
    std::string error;
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(1000, 500000), fields, "", error)) << error;
    const std::string oldShp = fileBytes(base + ".shp"), oldShx = fileBytes(base + ".shx");
    const std::string oldDbf = fileBytes(base + ".dbf");
#ifdef _WIN32
    // Another program holds the .dbf open without letting it be renamed or replaced.
    const HANDLE held = CreateFileW((folder.path() / "lotes.dbf").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(1001, 600000), fields, "", error));
    CloseHandle(held);
    EXPECT_EQ(error.rfind("nao foi possivel gravar " + base + ".dbf (", 0), 0u) << error;
    EXPECT_EQ(fileBytes(base + ".dbf"), oldDbf);
#else
    std::filesystem::remove(base + ".dbf");
    std::filesystem::create_directories(base + ".dbf/dentro");
    EXPECT_FALSE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(1001, 600000), fields, "", error));
    EXPECT_EQ(error.rfind("nao foi possivel gravar " + base + ".dbf (", 0), 0u) << error;
    EXPECT_TRUE(std::filesystem::is_directory(base + ".dbf/dentro"));
#endif
    EXPECT_EQ(fileBytes(base + ".shp"), oldShp);
    EXPECT_EQ(fileBytes(base + ".shx"), oldShx);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    (void)oldDbf;
}

// A .dbf another program holds open (a spreadsheet: on Windows it can be read and given a second
// name, never replaced, renamed or removed; here the test seam holds it so) refuses the set before
// anything of it is switched: the old set stays whole and is said to, and no second name of the
// held file stays behind. The save said "os arquivos anteriores do conjunto não puderam ser todos
// restaurados" with the old set whole (IMPSHP read 1000 of 1000) and left the second name as *.tmp.
TEST(ShpWriteSet, AHeldDbfLeavesTheOldSetWholeAndSaysSo) {
    TempFolder folder;
    const std::string base = (folder.path() / "lotes").string();
    const std::vector<kz::DbfField> fields = {{"NOME", 'C', 10, 0}};
    std::string error;
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(1000, 500000), fields, "", error)) << error;
    const char* suffixes[] = {".shp", ".shx", ".dbf", ".cpg"};
    std::vector<std::string> before;
    for (const char* s : suffixes) before.push_back(fileBytes(base + s));
    kz::resetProcessState();
#ifdef _WIN32
    const HANDLE held = CreateFileW((folder.path() / "lotes.dbf").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
    kz::processState().heldOpenForTest = base + ".dbf";
#endif
    const bool written = kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(1001, 600000), fields, "", error);
#ifdef _WIN32
    CloseHandle(held);
#endif
    kz::resetProcessState();
    EXPECT_FALSE(written);
    EXPECT_EQ(error,
              "nao foi possivel gravar " + base +
                  ".dbf (arquivo em uso por outro programa); 4 arquivo(s) anterior(es) do conjunto ficaram "
                  "como estavam");
    for (size_t k = 0; k < std::size(suffixes); ++k) EXPECT_EQ(fileBytes(base + suffixes[k]), before[k]) << suffixes[k];
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    // The old set reads whole: 1000 points, 1000 records of the table and of the index, one write.
    const kz::Document doc;
    kz::ShpImport read;
    ASSERT_TRUE(kz::parseShpFile(doc, base + ".shp", read, error)) << error;
    EXPECT_EQ(read.pointCount, 1000);
    EXPECT_TRUE(read.notes.empty()) << read.notes.front();
    // Once the file is let go, the set is written.
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(1001, 600000), fields, "", error)) << error;
    ASSERT_TRUE(kz::parseShpFile(doc, base + ".shp", read, error)) << error;
    EXPECT_EQ(read.pointCount, 1001);
}

// The reader says when a set's files are not of one write: a .shp beside the .dbf and .shx of
// another (what a save killed between its renames leaves), even with their counts alike; a set
// of one write, or another program's (no mark), is said to be nothing.
TEST(ShpWriteSet, AReaderSaysWhenTheSetsFilesAreOfAnotherWrite) {
    TempFolder folder;
    const std::string base = (folder.path() / "lotes").string();
    const std::vector<kz::DbfField> fields = {{"NOME", 'C', 10, 0}};
    std::string error;
    const kz::Document doc;
    const auto notes = [&] {
        kz::ShpImport read;
        std::string why;
        EXPECT_TRUE(kz::parseShpFile(doc, base + ".shp", read, why)) << why;
        std::string all;
        for (const std::string& n : read.notes) all += n + "\n";
        return all;
    };
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(100, 500000), fields, "", error)) << error;
    EXPECT_EQ(notes(), "");
    const std::string oldDbf = fileBytes(base + ".dbf"), oldShx = fileBytes(base + ".shx");
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(100, 600000), fields, "", error)) << error;
    writeFileBytes(base + ".dbf", oldDbf);
    EXPECT_EQ(notes(), "lotes.dbf não é da mesma gravação que lotes.shp (marca do conjunto diferente): o conjunto "
                       "mistura arquivos de gravações diferentes\n");
    writeFileBytes(base + ".shx", oldShx);
    const std::string both = notes();
    EXPECT_NE(both.find("lotes.shx não é da mesma gravação que lotes.shp"), std::string::npos) << both;
    // An index of another number of records, and one whose entries point elsewhere.
    std::vector<kz::ShpRecord> lines(3);
    for (size_t i = 0; i < lines.size(); ++i) lines[i].parts = {{{0, 0}, {1, double(i)}}};
    std::string index;
    const std::string shp = kz::encodeShp(kz::kShapePolyline, lines, &index);
    writeFileBytes(base + ".shp", shp);
    std::filesystem::remove(base + ".dbf");
    writeFileBytes(base + ".shx", index.substr(0, index.size() - 8));
    EXPECT_EQ(notes(), "lotes.shx indexa 2 registro(s) e lotes.shp tem 3\n");
    std::string moved = index;
    moved[100 + 8 + 3] = char(moved[100 + 8 + 3] + 2); // the second entry's offset two words on
    writeFileBytes(base + ".shx", moved);
    EXPECT_EQ(notes(), "lotes.shx: 1 entrada(s) que não apontam para os registros de lotes.shp (a primeira do "
                       "registro 2)\n");
    writeFileBytes(base + ".shx", index);
    EXPECT_EQ(notes(), "");
}

// The set's mark is its files' CRC-32s: a byte of one of its files changed since it was written
// (a record rewritten in place by another program, a damaged copy) is said, the record read as it
// now stands; the files of that write were read as one set with no word.
TEST(ShpWriteSet, AFileChangedSinceItsWriteIsSaid) {
    TempFolder folder;
    const std::string base = (folder.path() / "lotes").string();
    const std::vector<kz::DbfField> fields = {{"NOME", 'C', 10, 0}};
    std::string error;
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, pointRecords(100, 500000), fields, "", error)) << error;
    const std::string shp = fileBytes(base + ".shp"), shx = fileBytes(base + ".shx"), dbf = fileBytes(base + ".dbf");
    const struct {
        const char* what;
        const char* file;
        size_t at; // the byte flipped
        const char* note;
    } cases[] = {
        {"untouched", ".shp", 0, ""},
        {"the third point's easting", ".shp", 100 + 2 * 28 + 8 + 4 + 3,
         "lotes.shp mudou depois de gravado (o CRC-32 da marca do conjunto não confere)\n"},
        {"the fifth record's name", ".dbf", 32 + 32 + 1 + 4 * 11 + 1,
         "lotes.shx ou lotes.dbf mudou depois de gravado (o CRC-32 da marca do conjunto não confere)\n"},
    };
    const kz::Document doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(base + ".shp", shp);
        writeFileBytes(base + ".shx", shx);
        writeFileBytes(base + ".dbf", dbf);
        if (*c.note) {
            std::string changed = fileBytes(base + c.file);
            changed[c.at] = char(changed[c.at] ^ 0x01);
            writeFileBytes(base + c.file, changed);
        }
        kz::ShpImport read;
        ASSERT_TRUE(kz::parseShpFile(doc, base + ".shp", read, error)) << error;
        EXPECT_EQ(read.pointCount, 100);
        std::string all;
        for (const std::string& n : read.notes) all += n + "\n";
        EXPECT_EQ(all, c.note);
    }
}

} // namespace
} // namespace kztest
