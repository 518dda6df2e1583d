#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/point_origin_text.h"
#include "core/document/model/point_source.h"
#include "core/io/files/same_path.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

// A file is named by its name, and by its whole path where another file of that name (letter case
// aside) would read the same: one the drawing's points came from, or one named beside it.
TEST(SourceFileText, TheWholePathWhereTwoFilesShareAName) {
    kz::Document doc;
    kz::addPointSource(doc, "/obra/a/obra.csv", "fnv64:1");
    struct Case {
        const char* file;
        std::vector<std::string> beside;
        const char* said;
    } cases[] = {
        {"/obra/a/obra.csv", {}, "obra.csv"},
        {"/obra/a/obra.csv", {"/obra/b/OBRA.csv"}, "/obra/a/obra.csv"},
        {"/obra/a/obra.csv", {"/obra/a/./obra.csv"}, "obra.csv"}, // the same file
        {"/obra/b/obra.csv", {}, "/obra/b/obra.csv"},             // another of the drawing's name
        {"/obra/b/campo.csv", {"/obra/a/obra.csv"}, "campo.csv"},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::sourceFileText(doc, c.file, c.beside), c.said) << c.file;
}

class SourceNames : public SurveySession {
protected:
    void SetUp() override {
        SurveySession::SetUp();
        std::filesystem::create_directories(dir / "controle");
        std::filesystem::create_directories(dir / "campo");
    }
    TempFolder dir;
};

struct NamingCase {
    const char* what;
    const char* bookName; // the file read, in another folder than the control list obra.csv
    bool wholePath;       // the control's file is named by its whole path
};

// Where the control came from is named so that it cannot be taken for the book being read: a
// book of the control list's name in another folder makes that list named by its whole path,
// by CADERNETA and by NIVGEOMETRICO alike.
TEST_F(SourceNames, ABookOfTheControlsFileNameMakesItNamedByItsPath) {
    const NamingCase cases[] = {
        {"caderneta de outro nome", "campo.csv", false},
        {"caderneta de mesmo nome em outra pasta", "obra.csv", true},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document(); // a local system: the list's E and N are the drawing's
        // The start station E1 of an open traverse and the benchmarks RN1 and RN2, from a list.
        const std::string control =
            writeFile(dir, "controle/obra.csv", "Nome;E;N;h\nE1;1000;1000;500\nRN1;1100;1000;501\nRN2;1200;1000;502\n");
        line("IMPGNSS");
        line(control);
        ASSERT_EQ(ed->doc.points.size(), 3u);
        const std::string named = c.wholePath ? kz::absolutePath(control) : "obra.csv";

        std::string book = openBook();
        book.erase(0, book.find('\n') + 1); // E1 is the drawing's
        size_t from = mark();
        line("CADERNETA");
        line(writeFile(dir, std::string("campo/") + c.bookName, book));
        for (int k = 0; k < 3 && running(); ++k) line("");
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from,
                                 "Controle tomado do desenho (partida, ré, chegada e vante de fechamento): E1 "
                                 "(ponto 1, de " +
                                     named + ")."))
            << ::testing::PrintToString(since(from));

        from = mark();
        line("NIVGEOMETRICO");
        line(writeFile(dir, std::string("campo/") + c.bookName, "RN1;1.500;;;0\nRN2;;0.500;;100\n"));
        line("");
        line("");
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from,
                                 "2 ponto(s) COGO do desenho com a cota atualizada: 2 pelo nome registrado do "
                                 "arquivo que os desenhou (" +
                                     named + ")."))
            << ::testing::PrintToString(since(from));
    }
}

} // namespace
} // namespace kztest
