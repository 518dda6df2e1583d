/*
 * Pins the text form of the drainage records and the small lookups and formatters beside them. A
 * configuration, a reach and a node are written as key=value pieces separated by semicolons, and
 * reading goes the other way over a record that already holds values, so a missing or refused
 * piece leaves the old value standing. The tables therefore compare far more of the record than
 * the key a text names. Later tests cover the change of section type, the answers for out-of-range
 * codes, and the labels built from a reach.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "core/design/drainage/drn_records.h"
#include "core/design/drainage/drn_vocabulary.h"

namespace {

using kz::DrnConfig;
using kz::DrnReach;

// The strings fix the order and spelling of the keys as well as the values, so a renamed,
// reordered or added key fails here. A default reach writes C and cov as -1, not as 0.
TEST(DrnRecords, DefaultTextsAreTheLoaderDefaults) {
    EXPECT_EQ(kz::drainageConfigToText(DrnConfig{}),
              "K=5726.64;a=0.159;b=41;c=1.041;T=10;tc0=10;C=0.7;Smin=0.5;cov=1;Dmin=0.4;yD=0.85;yO=0.8;vmin=0.6;esp=80;"
              "snap=0.5;ex=10;auto=1");
    EXPECT_EQ(kz::drainageReachToText(DrnReach{}),
              "t=6;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=");
    kz::DrnNode node;
    // Coordinates are written with four fixed decimals, -3.5 as -3.5000, while s keeps its short
    // form 1.2.
    node.x = 712000.123456;
    node.y = -3.5;
    node.t = 2;
    node.s = 1.2;
    // A semicolon in a name would end the piece when the text is read, so it is written as a
    // blank, and the equals sign likewise.
    node.nm = "PV;1=a";
    EXPECT_EQ(kz::drainageNodeToText(node), "x=712000.1235;y=-3.5000;t=2;s=1.2;nm=PV 1 a");
}

// Criteria texts read over the defaults: what each key gives, and what is left alone.
TEST(DrnRecords, CriteriaTexts) {
    struct Case {
        const char* text;
        double K, c, C, Smin, snap;
        bool autoSize;
    };
    const Case cases[] = {
        {"c=2;C=0.3", 5726.64, 2, 0.3, 0.5, 0.5, true}, // keys are case-sensitive
        {"Smin=0,5", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"Smin=1,5", 5726.64, 1.041, 0.7, 0.5, 0.5, true},  // a decimal comma is no number here
        {"Smin= 1.5", 5726.64, 1.041, 0.7, 1.5, 0.5, true}, // a leading blank is allowed
        {"Smin=\t1.5", 5726.64, 1.041, 0.7, 1.5, 0.5, true},
        {"Smin=1.5x", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"Smin=1.5 ", 5726.64, 1.041, 0.7, 0.5, 0.5, true}, // a trailing blank is not
        {"K=1;K=2", 2, 1.041, 0.7, 0.5, 0.5, true},         // the later repeat wins
        {";;K=3;", 3, 1.041, 0.7, 0.5, 0.5, true},
        {"K;snap=2", 5726.64, 1.041, 0.7, 0.5, 2, true}, // a piece without "=" is ignored
        {"K=nan;c=inf;C=-inf", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"K=NAN;snap=Infinity", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"K=1e400;snap=-1e400", 5726.64, 1.041, 0.7, 0.5, 0.5, true}, // overflow keeps the default
        {"K=0x10", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"K=1e-400", 0, 1.041, 0.7, 0.5, 0.5, true}, // underflow is a finite zero
        {"K=+12.5e1", 125, 1.041, 0.7, 0.5, 0.5, true},
        {"auto=0", 5726.64, 1.041, 0.7, 0.5, 0.5, false},
        {"auto=2", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"auto=", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"Auto=0", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
        {"snap=", 5726.64, 1.041, 0.7, 0.5, 0.5, true},
    };
    for (const Case& c : cases) {
        // A new configuration for each text, so a refused value shows up as the default and
        // nothing carries over from the row before.
        DrnConfig cfg;
        cfg.fromText(c.text);
        EXPECT_DOUBLE_EQ(cfg.K, c.K) << c.text;
        EXPECT_DOUBLE_EQ(cfg.c, c.c) << c.text;
        EXPECT_DOUBLE_EQ(cfg.C, c.C) << c.text;
        EXPECT_DOUBLE_EQ(cfg.Smin, c.Smin) << c.text;
        EXPECT_DOUBLE_EQ(cfg.snap, c.snap) << c.text;
        EXPECT_EQ(cfg.autoSize, c.autoSize) << c.text;
    }
    // In the table the flag starts true, so an empty value that is ignored looks the same as one
    // read as true. Starting from false tells the two apart.
    DrnConfig off;
    off.autoSize = false;
    off.fromText("auto=");
    EXPECT_FALSE(off.autoSize);
}

// Reach texts read over a record: clamps, truncation and the name, then written back.
TEST(DrnRecords, ReachTextsAndBack) {
    struct Case {
        const char* text;
        const char* back;
    };
    // Whole-number fields are cut toward zero and held in range: t=3.9 gives 3, rv=-0.5 gives 0,
    // inv=-7.9 gives -7. Both t and rv stay within 0 to 7, and el=1e300 stops at 2147483647, the
    // largest int32_t, since converting such a double directly is undefined in C++. Reals are
    // written to ten significant figures, so 812.123456789012 comes back as 812.1234568.
    const Case cases[] = {
        {"t=9", "t=7;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=old"},
        {"t=-2;rv=12", "t=0;D=0.6;b=0.5;h=0.5;z=1;rv=7;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=old"},
        {"t=3.9;rv=-0.5", "t=3;D=0.6;b=0.5;h=0.5;z=1;rv=0;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=old"},
        {"t=1e300;inv=-7.9;el=1e300",
         "t=7;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=-7;el=2147483647;zi=0;zf=0;cov=-1;nm=old"},
        {"D=0,8;b=nan;h=1e400;A=2.5;C=0.35;Qx=12",
         "t=6;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=2.5;C=0.35;Qx=12;inv=0;el=0;zi=0;zf=0;cov=-1;nm=old"},
        {"zi=812.123456789012;zf=-0.000001",
         "t=6;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=812.1234568;zf=-1e-06;cov=-1;nm=old"},
        {"nm=a=b", "t=6;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=a b"},
        {"nm=", "t=6;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm="},
        {"NM=x;T=2", "t=6;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=old"},
        {"t=2;t=4", "t=4;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=old"},
    };
    for (const Case& c : cases) {
        DrnReach r;
        // A name other than the default separates a text without nm, which keeps "old", from an
        // empty nm=, which clears the name.
        r.nm = "old";
        r.fromText(c.text);
        EXPECT_EQ(kz::drainageReachToText(r), c.back) << c.text;
        // The written text must be a fixed point: read into a default reach and written again, it
        // gives the same characters.
        DrnReach again;
        again.fromText(c.back);
        EXPECT_EQ(kz::drainageReachToText(again), c.back) << c.text;
    }
}

TEST(DrnRecords, NamesLoseTheirSeparators) {
    DrnReach r;
    // Separators and line ends are replaced one for one, so the carriage return leaves a trailing
    // blank that must survive the reading too.
    r.nm = "T;1=x|y\nz\r";
    const std::string text = kz::drainageReachToText(r);
    EXPECT_EQ(text.substr(text.find("nm=")), "nm=T 1 x y z ");
    DrnReach back;
    back.fromText(text);
    EXPECT_EQ(back.nm, "T 1 x y z ");
}

TEST(DrnRecords, NodeTexts) {
    // The refused nan and 1e400 leave y and s at 0, and 9.7 is brought down to 7. The text has no
    // piece for top or outReach, which come back as NaN and -1; NaN differs from itself, hence
    // isnan in place of a comparison.
    const kz::DrnNode n = kz::drainageNodeFromText("x=10.5;y=nan;t=9.7;s=1e400;nm=CX 1");
    EXPECT_DOUBLE_EQ(n.x, 10.5);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.t, 7);
    EXPECT_EQ(n.s, 0);
    EXPECT_EQ(n.nm, "CX 1");
    EXPECT_EQ(n.kind, 7);
    EXPECT_TRUE(std::isnan(n.top));
    EXPECT_EQ(n.outReach, -1);
    EXPECT_EQ(kz::drainageNodeFromText("t=-3").t, 0);
}

// The texts are those of the C locale, whatever locale the process runs in.
TEST(DrnRecords, TextsIgnoreTheLocale) {
    const char* was = std::setlocale(LC_NUMERIC, nullptr);
    // Copied before the switch, because the next setlocale call may overwrite the string the
    // pointer refers to.
    const std::string saved = was ? was : "C";
    const bool switched = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    DrnConfig cfg;
    cfg.fromText("K=1234.5;Smin=0.75");
    const std::string text = kz::drainageConfigToText(cfg);
    // The numeric locale belongs to the whole process, so it goes back as soon as the reading and
    // the writing are done.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(cfg.K, 1234.5);
    EXPECT_DOUBLE_EQ(cfg.Smin, 0.75);
    // Seven characters reach just as far as the decimal mark, where a comma would show.
    EXPECT_EQ(text.substr(0, 7), "K=1234.");
    (void)switched; // without a comma locale on the machine the texts are checked in the C locale only
}

TEST(DrnRecords, SectionTypeDefaults) {
    struct Case {
        int32_t t;
        double D, b, h, z;
        int32_t rv;
    };
    // Expected values after a change that starts from a default reach. Type 5 lifts b and h from
    // 0.5 to 1, type 2 brings D down from 0.6 to 0.4, and type 6 leaves all five as they were.
    const Case cases[] = {
        {0, 0.6, 0.4, 0.4, 1, 3}, {1, 0.6, 0.5, 0.3, 2, 3}, {2, 0.4, 0.5, 0.5, 1, 0}, {3, 0.6, 0.4, 0.4, 1, 0},
        {4, 0.6, 0.4, 0.4, 1, 0}, {5, 0.6, 1.0, 1.0, 1, 0}, {6, 0.6, 0.5, 0.5, 1, 1}, {7, 0.6, 0.5, 0.15, 12.5, 0},
    };
    for (const Case& c : cases) {
        DrnReach r;
        // Set away from their defaults to show what a change of type clears: n returns to 0, while
        // vx and A are kept.
        r.n = 0.02;
        r.vx = 3;
        r.A = 2;
        r.setSectionType(c.t);
        EXPECT_EQ(r.t, c.t);
        EXPECT_DOUBLE_EQ(r.D, c.D) << c.t;
        EXPECT_DOUBLE_EQ(r.b, c.b) << c.t;
        EXPECT_DOUBLE_EQ(r.h, c.h) << c.t;
        EXPECT_DOUBLE_EQ(r.z, c.z) << c.t;
        EXPECT_EQ(r.rv, c.rv) << c.t;
        EXPECT_EQ(r.n, 0);
        EXPECT_EQ(r.vx, 3);
        EXPECT_EQ(r.A, 2);
    }
    // Sizes that are already larger survive: type 5 keeps b at 2, but h, which went in as 0.4,
    // ends at 1.
    DrnReach big;
    big.D = 1.2;
    big.b = 2;
    big.h = 0.4;
    big.setSectionType(6);
    EXPECT_DOUBLE_EQ(big.D, 1.2);
    big.setSectionType(5);
    EXPECT_DOUBLE_EQ(big.b, 2);
    EXPECT_DOUBLE_EQ(big.h, 1);
}

TEST(DrnRecords, LiningsAndVocabulary) {
    DrnReach r;
    r.rv = 3;
    EXPECT_DOUBLE_EQ(r.vmax(), 1.8);
    r.vx = 2.5;
    EXPECT_DOUBLE_EQ(r.vmax(), 2.5);
    // Assigned directly, without the clamp that reading a text applies, so manning() itself has to
    // answer for values outside 0 to 7.
    r.rv = 9;
    EXPECT_DOUBLE_EQ(r.manning(), 0.024);
    r.rv = -4;
    EXPECT_DOUBLE_EQ(r.manning(), 0.015);
    r.n = 0.011;
    EXPECT_DOUBLE_EQ(r.manning(), 0.011);

    EXPECT_EQ(kz::drnSectionName(5), "Galeria celular (aduela)");
    // Codes outside the tables get a fallback: "?" for names, DRN-REDE for the layer and N for the
    // node code.
    EXPECT_EQ(kz::drnSectionShortName(8), "?");
    EXPECT_EQ(kz::drnSectionLayer(-1), "DRN-REDE");
    EXPECT_EQ(kz::drnSectionLayer(1), "DRN-VALETA");
    EXPECT_EQ(kz::drnNodeTypeCode(2), "PV");
    EXPECT_EQ(kz::drnNodeTypeCode(12), "N");
    EXPECT_EQ(kz::drnNodeTypeName(8), "?");
    EXPECT_EQ(kz::drnSectionKeywords[1], "TRIangular");
    EXPECT_EQ(kz::drnCalcColumns[15], "Situacao");
    EXPECT_EQ(kz::fmtComma(1234.5, 2), "1234,50");
    EXPECT_EQ(kz::fmtPercent(0.005), "0,50%");
}

// One rounding of a diameter in every text: whole centimetres of the decimal value, halves up.
TEST(DrnRecords, DiameterTexts) {
    struct Case {
        double D;
        const char* cm;
    };
    // The double nearest 0.145 lies just below it, so rounding the binary value would give 14
    // where 15 is expected. 0.125 is exact, and its 12.5 must go to 13, not to the even 12.
    const Case cases[] = {{0.6, "60"}, {0.125, "13"}, {0.145, "15"}, {0.135, "14"}, {0.1249, "12"}, {1.75, "175"}};
    for (const Case& c : cases) EXPECT_EQ(kz::drnDiameterCm(c.D), c.cm) << c.D;
    DrnReach pipe;
    pipe.D = 0.125;
    EXPECT_EQ(kz::drnSectionLabel(pipe), "TUBO D13");
    pipe.t = 2;
    EXPECT_EQ(kz::drnSectionLabel(pipe), "MEIA-CANA D13");
    DrnReach ditch;
    ditch.t = 0;
    ditch.b = 0.5;
    ditch.h = 0.4;
    EXPECT_EQ(kz::drnSectionLabel(ditch), "VALETA TRAP. 0,50x0,40");
    ditch.t = 1;
    EXPECT_EQ(kz::drnSectionLabel(ditch), "VALETA TRIANG. h=0,40");
    ditch.t = 7;
    EXPECT_EQ(kz::drnSectionLabel(ditch), "SARJETA h=0,40");
}

} // namespace
