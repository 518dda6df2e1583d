/*
 * Feeds hatch pattern text to the .pat reader and checks what ends up in one Document, what is
 * refused with a note, and what survives a save and reload. Text enters through loadPatFile, which
 * takes a path, or readPatText, which takes the text and a label that starts its notes. Both fill
 * a PatLoad with the number of patterns taken and the notes. The results are then looked up by
 * name, through the drawing or through the program's library alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/io/native/kzd_file.h"
#include "core/io/pat/pat_file.h"
#include "support/temp_folder.h"

using namespace kz;

namespace {

std::string write(const kztest::TempFolder& dir, const std::string& name, const std::string& text) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(PatFile, PatternsBelongToTheDrawingAndDroppedLinesAreNamed) {
    kztest::TempFolder dir;
    const std::string path = write(dir, "meus.pat",
                                   "*ANSI31, minha versao\n45,0,0,0,9\n*XADREZ, meu\n0,0,0,0,1,1,-1\n1,2,3\n"
                                   "*\n0,0,0,0,1\n*SOLID, linhas\n0,0,0,0,1\n*user\n0,0,0,0,1\n");
    Document doc, other;
    PatLoad load;
    std::string error;
    ASSERT_TRUE(loadPatFile(doc, path, load, error)) << error;
    EXPECT_EQ(load.taken, 2);
    ASSERT_EQ(load.notes.size(), 4u);
    EXPECT_EQ(load.notes[0], path + ":5: linha de familia com menos de 5 numeros ignorada");
    EXPECT_EQ(load.notes[1], path + ": padrao sem nome ignorado");
    EXPECT_EQ(load.notes[2], path + ": SOLID e um padrao do programa e nao foi substituido");
    EXPECT_EQ(load.notes[3], path + ": USER e um padrao do programa e nao foi substituido");
    // The library stays as it was; the drawing has its own (its ANSI31 among them), the other
    // drawing nothing.
    EXPECT_EQ(findPattern("ANSI31")->lines[0].deltaY, 0.125);
    ASSERT_EQ(drawingPatterns(doc).size(), 2u);
    EXPECT_EQ(drawingPatterns(doc)[0].name, "ANSI31");
    EXPECT_EQ(drawingPatterns(doc)[1].name, "XADREZ");
    EXPECT_TRUE(drawingPatterns(other).empty());
    // This lookup is given no document, so it can only answer from the library, where XADREZ must
    // not appear.
    EXPECT_EQ(findPattern("XADREZ"), nullptr);
}

// A .pat file that redefines a pattern of the program replaces it in that drawing: its hatches
// are drawn with the file's lines, saved with the drawing and read back so; another drawing keeps
// the program's.
TEST(PatFile, ALibraryNameIsRedefinedForThatDrawingOnly) {
    Document doc, other;
    PatLoad load;
    std::string error;
    ASSERT_TRUE(readPatText(doc, "*ANSI31, metrico\n45,0,0,0,3.175\n", "iso.pat", load, error));
    EXPECT_EQ(load.taken, 1);
    EXPECT_TRUE(load.notes.empty());
    Entity h = makeEntity(EntHatch, "0");
    h.text = "ANSI31";
    // The height acts as the pattern's scale: 3.175 * 2 gives the 6.35 expected for doc, and the
    // library's 0.125 * 2 the 0.25 for other.
    h.height = 2;
    h.loops = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    ASSERT_EQ(hatchLines(h, &doc).size(), 1u);
    EXPECT_DOUBLE_EQ(hatchLines(h, &doc)[0].deltaY, 6.35);
    EXPECT_DOUBLE_EQ(hatchLines(h, &other)[0].deltaY, 0.25);
    EXPECT_NE(patternRevision(&doc, "ANSI31"), patternRevision(&other, "ANSI31"));
    // ANSI31 is listed once.
    const std::vector<std::string> names = patternNames(&doc);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("ANSI31")), 1);

    std::ostringstream out;
    ASSERT_TRUE(writeKZD(doc, out));
    Document back;
    ASSERT_TRUE(readKZD(back, out.str(), error)) << error;
    // The hatch was never added to doc; only the pattern went through the file, and h finds it in
    // back by name.
    EXPECT_DOUBLE_EQ(hatchLines(h, &back)[0].deltaY, 6.35);
}

TEST(PatFile, SavedWithTheDrawing) {
    kztest::TempFolder dir;
    Document doc;
    PatLoad load;
    std::string error;
    ASSERT_TRUE(readPatText(doc, "*XADREZ, meu\n0,0,0,0,1,1,-1\n", "x.pat", load, error));
    std::ostringstream out;
    ASSERT_TRUE(writeKZD(doc, out));
    Document back;
    ASSERT_TRUE(readKZD(back, out.str(), error)) << error;
    // Declared beside p, so that whatever the lookup puts in it lives as long as the pointer.
    HatchPattern storage;
    const HatchPattern* p = lookupPattern(&back, "XADREZ", storage);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lines.size(), 1u);
}

TEST(PatFile, ANameThatWouldNotReadBackIsLeftOut) {
    Document doc;
    PatLoad load;
    std::string error;
    // The carriage return inside the name makes it invalid. The call still succeeds with nothing
    // taken, unlike text without a single "*" line, which is an error.
    ASSERT_TRUE(readPatText(doc, "*CR\r, x\n0,0,0,0,1\n", "c.pat", load, error));
    EXPECT_EQ(load.taken, 0);
    ASSERT_EQ(load.notes.size(), 1u);
    EXPECT_EQ(load.notes[0], "c.pat: nome de padrao invalido ignorado");
    EXPECT_TRUE(doc.meta.empty());
}

TEST(PatFile, Errors) {
    kztest::TempFolder dir;
    Document doc;
    PatLoad load;
    std::string error;
    const std::string missing = (dir.path() / "nao.pat").string();
    EXPECT_FALSE(loadPatFile(doc, missing, load, error));
    EXPECT_EQ(error, "nao foi possivel abrir " + missing);
    // The family line follows no "*" line, so it belongs to no pattern and the file counts as
    // having none.
    const std::string empty = write(dir, "vazio.pat", "; so comentarios\n45,0,0,0,1\n");
    EXPECT_FALSE(loadPatFile(doc, empty, load, error));
    EXPECT_EQ(error, "nenhum padrao (*NOME) encontrado em " + empty);
    EXPECT_TRUE(doc.meta.empty());
}

} // namespace
