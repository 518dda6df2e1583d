#include "core/document/model/document.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/dxf/dxf_write_out.h"
#include "core/io/dxf/dxf_write_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <sstream>

using kz::DxfFlavour;
using kz::DxfOut;

TEST(DxfAnsi, ConvertsToCp1252WithCodesForTheRest) {
    struct Case {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"A\xC3\xA7\xC3\xA3o", "A\xE7\xE3o"}, // Ação: Latin-1 letters keep their byte
        {"\xE2\x82\xAC", "\x80"},             // euro sign
        {"\xE2\x80\x9C"
         "a\xE2\x80\x9D",
         "\x93"
         "a\x94"},                                // curly quotes
        {"\xE2\x80\x93\xE2\x80\x94", "\x96\x97"}, // en and em dash
        {"\xC5\x92\xC5\xA0", "\x8C\x8A"},         // Œ Š
        {"\xC5\x81", "\\U+0141"},                 // Ł: not in cp1252
        {"\xC2\x80", "\\U+0080"},                 // a C1 control is no cp1252 byte
        {"\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"}, // beyond the BMP: a surrogate pair
        {"ab\xC3", "ab?"},                        // cut sequence
        {"\x80\x80x", "?x"},                      // stray continuation bytes: one "?"
        {"\xC0\xAF", "?"},                        // overlong form
        {"a\nb\rc\td", "a b c\td"},               // no value breaks its line
        {"C:\\Projetos\\Pasta", "C:\\Projetos\\Pasta"}, // a backslash is plain text in DXF
        {"x\\U+0041", "x\\U+005CU+0041"},         // unless a reader would take it for a code
        {"x\\M+1", "x\\U+005CM+1"},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::toDxfAnsi(c.utf8), c.bytes) << c.utf8;
}

TEST(DxfAnsi, TextsWithBackslashesReadBackAsTyped) {
    kz::Document d;
    for (const char* typed : {"Arquivo em C:\\Projetos\\Pasta", "codigo \\U+0041 e \\M+1"}) {
        kz::Entity e = kz::makeEntity(kz::EntText, "0");
        e.vertices = {{0, 0, 0}};
        e.text = typed;
        d.addEntity(e);
    }
    for (int version : {0, 1}) {
        std::ostringstream out;
        if (version == 0) kz::writeDXF12Stream(d, out);
        else kz::writeDXF2000Stream(d, out);
        kz::Document back;
        std::string error;
        ASSERT_TRUE(kz::readDXFBytes(back, out.str(), "t.dxf", error, nullptr, 0, nullptr)) << error;
        ASSERT_EQ(back.entities.size(), 2u) << version;
        EXPECT_EQ(back.entities[0].text, d.entities[0].text) << version;
        EXPECT_EQ(back.entities[1].text, d.entities[1].text) << version;
    }
}

TEST(DxfNumbers, NumbersThatAreNotFiniteAreWrittenAsZeroAndReported) {
    kz::Document d;
    kz::Entity e = kz::makeEntity(kz::EntCircle, "0");
    e.vertices = {{1, 2, 0}};
    e.radius = std::numeric_limits<double>::infinity();
    d.addEntity(e);
    for (int version : {0, 1}) {
        std::ostringstream out;
        std::vector<std::string> notes;
        if (version == 0) kz::writeDXF12Stream(d, out, &notes);
        else kz::writeDXF2000Stream(d, out, &notes);
        ASSERT_EQ(notes.size(), 1u) << version;
        EXPECT_NE(notes[0].find(" numero(s) infinito(s) ou indefinido(s) gravado(s) como 0"), std::string::npos)
            << notes[0];
        std::vector<std::string> clean;
        kz::Document plain;
        std::ostringstream again;
        kz::writeDXF2000Stream(plain, again, &clean);
        EXPECT_TRUE(clean.empty());
    }
}

TEST(DxfNumbers, FixedAndGeneralAreLocaleFree) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"); // a decimal comma, when the locale exists
    char buf[400];
    struct Case {
        double v;
        const char* fixed;
        const char* general;
    } cases[] = {
        {0, "0.000000", "0"},
        {2.5, "2.500000", "2.5"},
        {1.6, "1.600000", "1.6"},
        {-3, "-3.000000", "-3"},
        {7654321.123456, "7654321.123456", "7654321.123"},
        {1e-5, "0.000010", "1e-05"},
        {1.0 / 0.0, "0.000000", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(buf, kz::dxfFixed6(buf, c.v)), c.fixed);
        EXPECT_EQ(std::string(buf, kz::dxfGeneral10(buf, c.v)), c.general);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DxfOut, PairsAndConversionByCode) {
    std::ostringstream s;
    {
        DxfOut o(DxfFlavour::R2000, &s);
        o.putReal(10, 0);
        o.putInt(370, -3);
        o.putText(8, "A\xC3\xA7\xC3\xA3o");
        o.putText(6, "\xC3\xA7");
        o.putText(100, "\xC3\xA7"); // markers and pointers go as given
    }
    EXPECT_EQ(s.str(), "10\n0\n370\n-3\n8\nA\xE7\xE3o\n6\n\xE7\n100\n\xC3\xA7\n");

    std::ostringstream r;
    kz::dxfPutReal(r, 10, 0);
    kz::dxfPutText(r, 6, "\xC3\xA7"); // names stay in the file's code page in R12 too
    EXPECT_EQ(r.str(), "10\n0.000000\n6\n\xE7\n");
}

TEST(DxfOut, HandlesAreUpperHexAndCountedWithoutAStream) {
    DxfOut o(DxfFlavour::R2000, nullptr, 0x20);
    EXPECT_TRUE(o.counting());
    EXPECT_EQ(o.newHandle(), "20");
    EXPECT_EQ(o.nextHandle(), 0x21u);
    o.putText(0, "LINE"); // nothing to write to; only the handles move
    EXPECT_EQ(kz::dxfHandleText(0x1000), "1000");
    EXPECT_EQ(kz::dxfHandleText(0xABC), "ABC");
}
