/*
 * Checks the text form of VolAxisParams: key=value pairs joined by semicolons, written from a
 * record and read back into one. The first test fixes the order of keys, the number format and the
 * escaping, then compares the whole record after a round trip. The second gives hand-written texts
 * to the reader alone. The last runs both directions under a decimal-comma locale, which is
 * process-wide state that it has to put back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/document/records/vol_axis_params.h"

using namespace kz;

TEST(VolAxisParams, WritesAllKeysInOrderAndReadsThemBack) {
    VolAxisParams p;
    p.axis = 12;
    p.z0 = 101.25;
    p.slope = -0.5;
    // These two values lie on either side of the switch to an exponent: step is expected as
    // 0.0001, secExt as 1e-05.
    p.step = 0.0001;
    p.secExt = 0.00001;
    p.an0 = "EIXO-PLATO-3";
    // A bare semicolon would end the pair and the backslash is the escape sign, so both are
    // written with a backslash before them.
    p.sheetName = "Folha;renomeada\\1";
    p.cross = 3;
    p.xs = 2.5;
    p.side = 2;
    p.txtH = 1.2;
    const std::string text = writeVolAxisParams(p);
    EXPECT_EQ(text.rfind("axis=12;left=0;right=0;rev=0;lines=0;z0=101.25;slope=-0.5;wl=10;wr=10;step=0.0001;", 0), 0u);
    EXPECT_NE(text.find(";secExt=1e-05;"), std::string::npos);
    EXPECT_NE(text.find(";secBandInt=0;tCut=1.5;tFill=2;style=0;"), std::string::npos);
    EXPECT_NE(text.find(";sheetName=Folha\\;renomeada\\\\1;an0=EIXO-PLATO-3;"), std::string::npos);
    EXPECT_TRUE(text.size() > 5 && text.compare(text.size() - 5, 5, "xs=2.5;side=2;txtH=1.2") != 0);
    EXPECT_NE(text.find(";contour=0;cross=3;xs=2.5;side=2;txtH=1.2"), std::string::npos);
    // Starts at one because no semicolon follows the last pair: 48 separators make 49 pairs. The
    // escaped semicolon in sheetName is passed over.
    size_t pairs = 1;
    for (size_t i = 0; i < text.size(); ++i) pairs += text[i] == ';' && (i == 0 || text[i - 1] != '\\');
    EXPECT_EQ(pairs, 49u);
    EXPECT_EQ(readVolAxisParams(text), p);
}

// A number is read as far as it goes: 12.5m gives 12.5, and abc gives 0, not the default 10. Whole
// numbers drop the fraction (-2.7 gives -2) and stop at the 32-bit maximum.
TEST(VolAxisParams, ReadingRules) {
    struct Case {
        const char* text;
        bool (*check)(const VolAxisParams&);
    } cases[] = {
        {"", [](const VolAxisParams& p) { return !p.secFit && p.wl == 10 && p.slope == 1; }},
        {"wl=3;;junk;wr=4", [](const VolAxisParams& p) { return p.wl == 3 && p.wr == 4; }},
        {"talude=0.5;profile=0.5", [](const VolAxisParams& p) { return !p.talude && !p.profile; }},
        {"style=1.9;cross=-2.7", [](const VolAxisParams& p) { return p.style == 1 && p.cross == -2; }},
        {"z0=5;z0=7", [](const VolAxisParams& p) { return p.z0 == 7; }},
        {"z0=  12.5m;wl=abc;wr=+3", [](const VolAxisParams& p) { return p.z0 == 12.5 && p.wl == 0 && p.wr == 3; }},
        {"an0=A=B;secFit=1", [](const VolAxisParams& p) { return p.an0 == "A=B" && p.secFit; }},
        {"idx=99999999999", [](const VolAxisParams& p) { return p.idx == 2147483647; }},
        // An older record with a plain backslash keeps it.
        {"sheetName=C:\\folhas;an1=X",
         [](const VolAxisParams& p) { return p.sheetName == "C:\\folhas" && p.an1 == "X"; }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.check(readVolAxisParams(c.text))) << c.text;
}

// The decimal point stays "." whatever the locale says.
TEST(VolAxisParams, LocaleFree) {
    const char* was = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = was ? was : "C";
    // A failed setlocale changes nothing, so the skip leaves the locale as it was.
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8") && !std::setlocale(LC_ALL, "pt_BR.utf8") &&
        !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    VolAxisParams p;
    p.z0 = 1234.5678;
    const std::string text = writeVolAxisParams(p);
    const VolAxisParams back = readVolAxisParams(text);
    // Restored before the checks, so a failing one cannot leave the comma locale to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(text.find("z0=1234.5678;"), std::string::npos);
    EXPECT_EQ(back.z0, 1234.5678);
}
