// Entities made by ENTMAKE and by the library routines, written to DXF and read back by ezdxf
// (Debian python3-ezdxf) through tests/data/dxf/peer/make_tables.py. What ezdxf said is kept in
// tests/data/lisp/lisp_r2000.ezdxf.txt with the CRC-32 of the file it speaks of; where ezdxf is
// installed the file is read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/dxf/dxf_write.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/commands/shell/lisp/lisp_drawing_fixture.h"

namespace kztest {
namespace {

// Both tests build the same drawing and apply the same check; they differ only in where the ezdxf
// table comes from. The drawing has to come out byte for byte the same on each run, since the
// table is tied to it by CRC.
class LispDxfPeer : public LispDrawing {
protected:
    // The drawing: ENTMAKE of each supported type on two layers, a traverse drawn by POLIGONAL and
    // numbered texts placed by INCTXT.
    std::string drawingText() {
        // Adds a layer and no entity, so it shows up in the table as LAYER EIXO and in none of the
        // counts.
        eval("(entmake '((0 . \"LAYER\") (2 . \"EIXO\") (62 . 1)))");
        eval("(entmake '((0 . \"LINE\") (10 1.5 2.5 0) (11 10 20 3) (8 . \"EIXO\")))");
        eval("(entmake '((0 . \"CIRCLE\") (10 5 5) (40 . 2)))");
        eval("(entmake '((0 . \"ARC\") (10 0 0) (40 . 3) (50 . 0) (51 . 1.5)))");
        eval("(entmake '((0 . \"TEXT\") (10 3 4) (40 . 1.25) (1 . \"Divisa\") (50 . 0.5) (8 . \"EIXO\")))");
        eval("(entmake '((0 . \"POINT\") (10 7 8 9)))");
        eval("(entmake '((0 . \"LWPOLYLINE\") (10 0 0) (10 4 0) (10 4 3) (70 . 1)))");
        // A start point, then pairs of azimuth and distance, then Enter to finish. From 100,100
        // azimuth 90 for 10 reaches 110,100, and azimuth 180 for 5 reaches 110,95: the two lines
        // expected on layer 0.
        line("POLIGONAL");
        for (const char* a : {"100,100", "90", "10", "180", "5", ""}) line(a);
        // Prefix, first number, Enter for the default increment, two positions, Enter to finish.
        // This gives E-7 and E-8.
        line("INCTXT");
        for (const char* a : {"E-", "7", "", "50,50", "60,50", ""}) line(a);
        std::ostringstream out;
        kz::writeDXF2000Stream(ed->doc, out);
        return out.str();
    }
    static bool has(const std::vector<std::string>& ls, const std::string& l) {
        return std::find(ls.begin(), ls.end(), l) != ls.end();
    }
    // Only the first two lines have a fixed place; the others are looked up anywhere in the table.
    // The size is asserted first because got[0] and got[1] are read without a further test. The
    // whole table is printed with any failure.
    static void check(const std::vector<std::string>& got) {
        std::string all;
        for (const std::string& l : got) all += l + "\n";
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0], "ERRORS 0") << all;
        EXPECT_EQ(got[1], "FIXES 0") << all;
        for (const char* l : {"COUNT LINE EIXO 1", "COUNT LINE 0 2", "COUNT CIRCLE 0 1", "COUNT ARC 0 1",
                              "COUNT TEXT EIXO 1", "COUNT TEXT 0 2", "COUNT POINT 0 1", "COUNT LWPOLYLINE 0 1",
                              "LAYER EIXO", "LINE 1.500000 2.500000 0.000000 10.000000 20.000000 3.000000",
                              "LINE 100.000000 100.000000 0.000000 110.000000 100.000000 0.000000",
                              "LINE 110.000000 100.000000 0.000000 110.000000 95.000000 0.000000",
                              "POINT 7.000000 8.000000 9.000000", "TEXT Divisa", "TEXT E-7", "TEXT E-8"})
            EXPECT_TRUE(has(got, l)) << l << "\n" << all;
    }
};

TEST_F(LispDxfPeer, TheCommittedEzdxfTable) {
    const std::string text = drawingText();
    const PeerTable table = readPeerTable(dataPath("lisp/lisp_r2000.ezdxf.txt"));
    ASSERT_TRUE(table.found);
    // Compared before the lines are checked, because a table made from another drawing would say
    // nothing about this one.
    ASSERT_EQ(table.crc, hex8(crc32(text)))
        << "the drawing or the writer changed since the table was made: where ezdxf is installed, "
           "KZ_WRITE_PEER_TABLES=1 test_commands --gtest_filter='LispDxfPeer.*' remakes it";
    check(table.lines);
}

TEST_F(LispDxfPeer, TheInstalledEzdxf) {
#ifdef _WIN32
    GTEST_SKIP() << "ezdxf is not reachable under Wine; the committed table stands for it";
#else
    if (runTool(std::string(debianPython()) + " -c 'import ezdxf'").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const TempFolder folder;
    const std::string text = drawingText();
    {
        // Binary mode keeps the bytes equal to the string, which the CRC comparison below relies
        // on. The enclosing block closes the stream, so the file is complete before the script
        // reads it.
        std::ofstream out(folder.path() / "lisp_r2000.dxf", std::ios::binary);
        out << text;
    }
    // The script is given the folder, not the file, and leaves its table in that same folder.
    const ToolRun made = runTool(std::string(debianPython()) + " " +
                                 quoted(dataPath("dxf/peer/make_tables.py").string()) + " " + quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::filesystem::path fresh = folder.path() / "lisp_r2000.ezdxf.txt";
    const PeerTable table = readPeerTable(fresh);
    ASSERT_TRUE(table.found);
    // Shows that the table speaks of the drawing just written.
    EXPECT_EQ(table.crc, hex8(crc32(text)));
    check(table.lines);
    keepFreshTable(fresh, "lisp/lisp_r2000.ezdxf.txt");
#endif
}

} // namespace
} // namespace kztest
