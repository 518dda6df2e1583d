#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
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
                                   "*ANSI31, tentativa de trocar\n45,0,0,0,9\n*XADREZ, meu\n0,0,0,0,1,1,-1\n1,2,3\n"
                                   "*\n0,0,0,0,1\n");
    Document doc, other;
    PatLoad load;
    std::string error;
    ASSERT_TRUE(loadPatFile(doc, path, load, error)) << error;
    EXPECT_EQ(load.taken, 1);
    ASSERT_EQ(load.notes.size(), 3u);
    EXPECT_EQ(load.notes[0], path + ":5: linha de familia com menos de 5 numeros ignorada");
    EXPECT_EQ(load.notes[1], path + ": ANSI31 e um padrao do programa e nao foi substituido");
    EXPECT_EQ(load.notes[2], path + ": padrao sem nome ignorado");
    // The library stays as it was; the drawing has its own, the other drawing nothing.
    EXPECT_EQ(findPattern("ANSI31")->lines[0].deltaY, 0.125);
    ASSERT_EQ(drawingPatterns(doc).size(), 1u);
    EXPECT_EQ(drawingPatterns(doc)[0].name, "XADREZ");
    EXPECT_TRUE(drawingPatterns(other).empty());
    EXPECT_EQ(findPattern("XADREZ"), nullptr);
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
    HatchPattern storage;
    const HatchPattern* p = lookupPattern(&back, "XADREZ", storage);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lines.size(), 1u);
}

TEST(PatFile, ANameThatWouldNotReadBackIsLeftOut) {
    Document doc;
    PatLoad load;
    std::string error;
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
    const std::string empty = write(dir, "vazio.pat", "; so comentarios\n45,0,0,0,1\n");
    EXPECT_FALSE(loadPatFile(doc, empty, load, error));
    EXPECT_EQ(error, "nenhum padrao (*NOME) encontrado em " + empty);
    EXPECT_TRUE(doc.meta.empty());
}

} // namespace
