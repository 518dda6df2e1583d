// Every angle a field book holds is read whole by the one rule of angle texts or refused at its
// line: the CSV book's Hz "15O.1143" (the letter O) read 15°00'07" and moved side shot PA 41 m,
// "1.1a" and "1e9" read 1°10' and 1°09', a Z of "1e9" 1°09'; the RW5, SDR and RAW readers took
// "90 x" for 90 and a packed "1e9" for a billion degrees. Each reader of the six formats, each
// angle it reads, each kind of damage: a letter inside, an exponent, "nan", a blank inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/survey/fieldbook/book_readers.h"

namespace {

using Reader = kztest::BookReader;
using kztest::readCsv;

bool readCsvPacked(std::string_view text, kz::FieldBook& book, std::string& error) {
    return kz::readFieldBookCsv(text, book, error, true);
}

// A field of an SDR V03 record, padded to its width.
std::string sdr(const std::string& s, size_t width) {
    return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

// The book of one reader around one angle text: the line the angle is on and what its refusal says.
struct Book {
    const char* what;
    Reader read;
    std::string (*text)(const std::string& angle);
    int line;
    std::string refusal;
};

const Book kBooks[] = {
    {"CSV Hz", readCsv, [](const std::string& a) { return "E1;E0;0;90;100\nE1;PA;" + a + ";90;41\n"; }, 2,
     "angulo horizontal invalido"},
    {"CSV Hz DMS", readCsvPacked, [](const std::string& a) { return "E1;E0;0;90;100\nE1;PA;" + a + ";90;41\n"; }, 2,
     "angulo horizontal invalido"},
    {"CSV Z", readCsv, [](const std::string& a) { return "E1;E0;0;90;100\nE1;PA;10;" + a + ";22\n"; }, 2,
     "angulo zenital invalido"},
    {"CSV azimute", readCsvPacked, [](const std::string& a) { return "AZ;E1;E0;" + a + "\nE1;E0;0;90;100\n"; }, 1,
     "azimute invalido"},
    {"RW5 AR", kz::readRw5,
     [](const std::string& a) {
         return "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1.800\nTR,OPA,FPB,AR" + a + ",ZE90.0000,SD25.000\n";
     },
     4, "angulo horizontal invalido (AR)"},
    {"RW5 ZE", kz::readRw5,
     [](const std::string& a) {
         return "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1.800\nTR,OPA,FPB,AR90.0000,ZE" + a + ",SD25.000\n";
     },
     4, "angulo zenital invalido (ZE)"},
    {"RW5 BS", kz::readRw5,
     [](const std::string& a) {
         return "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nBK,OPA,BPB,BS" + a + "\nTR,OPA,FPB,AR90.0000,ZE90.0000,SD25.000\n";
     },
     3, "azimute invalido (BS)"},
    {"SDR Hz", kz::readSdr,
     [](const std::string& a) {
         return "00NMSDR20 V03-05\n01NM DMS\n02TPST1 1000.000  2000.000  50.000    1.450\n09F1ST1 P1  " +
             sdr("20.000", 10) + sdr("85.2500", 10) + sdr(a, 10) + "poste\n";
     },
     4, "angulo horizontal invalido"},
    {"SDR Z", kz::readSdr,
     [](const std::string& a) {
         return "00NMSDR20 V03-05\n02TPST1 1000.000  2000.000  50.000    1.450\n09F1ST1 P1  " + sdr("20.000", 10) +
             sdr(a, 10) + sdr("123.456", 10) + "poste\n";
     },
     3, "angulo zenital invalido"},
    {"SDR azimute", kz::readSdr,
     [](const std::string& a) {
         return "00NMSDR20 V03-05\n02TPST1 1000.000  2000.000  50.000    1.450\n07TPST1 BS1 " + sdr(a, 10) +
             "\n09F1ST1 P1  " + sdr("20.000", 10) + sdr("85.250", 10) + sdr("123.456", 10) + "poste\n";
     },
     3, "azimute invalido"},
    {"RAW Hz", kz::readNikonRaw,
     [](const std::string& a) {
         return "CO,Angle Units: DDDMMSS\nST,A,,Z,,1.500,100.0000,\nSS,Z,1.700,80.000," + a + ",100.0000,,\n";
     },
     3, "angulo horizontal invalido"},
    {"RAW Z gon", kz::readNikonRaw,
     [](const std::string& a) {
         return "CO,Angle Units: Gon\nST,A,,Z,,1.500,100.0000,\nSS,Z,1.700,80.000,10.0000," + a + ",,\n";
     },
     3, "angulo zenital invalido"},
    {"RAW azimute", kz::readNikonRaw,
     [](const std::string& a) { return "ST,A,,Z,,1.500," + a + ",\nSS,Z,1.700,80.000,0.0000,100.0000,,\n"; }, 1,
     "azimute invalido"},
    {"JobXML Hz", kz::readJobXml,
     [](const std::string& a) {
         return "<JOBFile>\n<FieldBook>\n<StationRecord ID=\"1\"><StationName>E1</StationName><TheodoliteHeight>1.5"
                "</TheodoliteHeight></StationRecord>\n<PointRecord ID=\"2\"><Name>P1</Name><StationID>1</StationID>\n"
                "<Circle><HorizontalCircle>" +
             a +
             "</HorizontalCircle><VerticalCircle>90</VerticalCircle><EDMDistance>30</EDMDistance></Circle>"
             "</PointRecord>\n</FieldBook>\n</JOBFile>\n";
     },
     4, "PointRecord 2: HorizontalCircle invalido"},
    {"GSI Hz", kz::readGsi,
     [](const std::string& a) {
         return "*110001+00000000000000E1 84..10+0000000000100000 85..10+0000000000200000 88..10+0000000000001500\n"
                "*110001+00000000000000P1 21.322+" +
             a + " 22.322+0000000010000000 31..00+0000000000010000\n";
     },
     2, "angulo horizontal invalido (WI 21)"},
};

// What an angle text reads as in every book: Hz of GSI words are sixteen digits (a blank ends a
// GSI word, so it has no blank inside).
struct Damage {
    const char* text;
    const char* gsiWord;
};
const Damage kDamages[] = {
    {"15O.1143", "000000015O114300"}, // the letter O for a zero
    {"1.1a", "0000000001.1a000"},     // a letter after the number
    {"1e9", "0000000000001e15"},      // an exponent: 1°09' or a billion degrees
    {"nan", "nan"},
    {"nan 30 00", nullptr}, // a word before the numbers
    {"90 x", nullptr},      // a blank, then a word
    {"9 0 0 0", nullptr},   // a fourth number
    {"12.5 g", nullptr},    // a unit no reader knows
    {"90 m", nullptr},      // a metre, which a length may carry and an angle never
    {"-", nullptr},         // what a spreadsheet writes for no value
    {"#N/D", nullptr},      // and what it writes for a failed formula
    {"O", nullptr},         // the letter O alone
    {"12..5", "00000000012..500"},
    {"0x10", "0000000000000x10"}, // a hexadecimal form
    {"inf", "inf"},
    {"12d30m", nullptr}, // "m" is the metre, no mark of minutes
};

TEST(AngleFields, EveryReaderRefusesADamagedAngleAtItsLine) {
    for (const Book& b : kBooks) {
        for (const Damage& d : kDamages) {
            const bool gsi = b.read == kz::readGsi;
            if (gsi && !d.gsiWord) continue;
            const std::string angle = gsi ? d.gsiWord : d.text;
            SCOPED_TRACE(std::string(b.what) + " '" + angle + "'");
            kz::FieldBook book;
            std::string error;
            EXPECT_FALSE(b.read(b.text(angle), book, error));
            EXPECT_EQ(error, "linha " + std::to_string(b.line) + ": " + b.refusal);
        }
    }
}

// The same books with a sound angle in its place read, so that the refusals above are the
// angle's and nothing else's.
TEST(AngleFields, TheSameBooksReadWithASoundAngle) {
    for (const Book& b : kBooks) {
        SCOPED_TRACE(b.what);
        const bool gsi = b.read == kz::readGsi;
        kz::FieldBook book;
        std::string error;
        EXPECT_TRUE(b.read(b.text(gsi ? "0000000005000000" : "45.3015"), book, error)) << error;
        EXPECT_FALSE(book.observations.empty());
    }
}

// RW5 parts its fields with commas: a decimal comma cut "AR1,5" into AR1 and a field "5" of no tag,
// and 1 degree was read. A field that begins with a figure is refused at its line, whatever the
// tag before it; the same record with its point reads.
TEST(AngleFields, AnRw5NumberCutByADecimalCommaIsRefused) {
    const std::string head = "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1.800\n";
    const struct {
        const char* record;
        const char* refusal;
    } cases[] = {
        {"TR,OPA,FPB,AR1,5,ZE90.0000,SD25.000",
         "linha 4: campo sem codigo \"5\" depois de \"AR1\": a virgula parte um numero"},
        {"TR,OPA,FPB,AR1.5,ZE90,5,SD25.000",
         "linha 4: campo sem codigo \"5\" depois de \"ZE90\": a virgula parte um numero"},
        {"TR,OPA,FPB,AR1.5,ZE90.0000,SD25,125",
         "linha 4: campo sem codigo \"125\" depois de \"SD25\": a virgula parte um numero"},
        {"TR,OPA,FPB,AR1.5,ZE90.0000,SD25.125", nullptr},
        {"TR,OPA,FPB,AR1.5,ZE90.0000,SD25.125,--poste 3", nullptr},
    };
    for (const auto& c : cases) {
        kz::FieldBook book;
        std::string error;
        EXPECT_EQ(kz::readRw5(head + c.record + "\n", book, error), c.refusal == nullptr) << c.record;
        EXPECT_EQ(error, c.refusal ? c.refusal : "") << c.record;
    }
}

// RAW parts its fields with commas too: a decimal comma in a height, a distance or an angle shifts
// the fields after it, and "SS,P1,1.700,80,5,10.0000,90.0000" read a distance of 80 m, a
// horizontal angle of 5 and a zenith of 10 without a word. The field after the zenith is the time
// or empty; a number there is refused at its line.
TEST(AngleFields, ARawNumberCutByADecimalCommaIsRefused) {
    const std::string head = "CO,Angle Units: DDDMMSS\nST,A,,Z,,1.500,100.0000,\n";
    const struct {
        const char* record;
        const char* refusal;
    } cases[] = {
        {"SS,P1,1.700,80,5,10.0000,90.0000,,",
         "linha 3: hora \"90.0000\" é um número: uma vírgula parte um número "
         "do registro e desloca seus campos"},
        {"SS,P1,1,7,80.000,10.0000,90.0000,,",
         "linha 3: hora \"90.0000\" é um número: uma vírgula parte um número "
         "do registro e desloca seus campos"},
        {"SS,P1,1.700,80.000,10,3015,90.0000,,",
         "linha 3: hora \"90.0000\" é um número: uma vírgula parte um "
         "número do registro e desloca seus campos"},
        {"SS,P1,1.700,80.000,10.0000,90,0000,,",
         "linha 3: hora \"0000\" é um número: uma vírgula parte um número do registro e desloca seus campos"},
        {"SS,P1,1.700,80.000,10.0000,90.0000,,", nullptr},
        {"SS,P1,1.700,80.000,10.0000,90.0000,10:08:00,poste", nullptr},
        {"SS,P1,1.700,80.000,10.0000,90.0000", nullptr},
    };
    for (const auto& c : cases) {
        kz::FieldBook book;
        std::string error;
        EXPECT_EQ(kz::readNikonRaw(head + c.record + "\n", book, error), c.refusal == nullptr) << c.record;
        EXPECT_EQ(error, c.refusal ? c.refusal : "") << c.record;
    }
}

} // namespace
