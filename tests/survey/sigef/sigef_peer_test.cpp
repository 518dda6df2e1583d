// The program's own SIGEF spreadsheet and a filled copy of the model as independent tools read
// them: unzip (mimetype first and stored), xmllint, LibreOffice's CSV export of every sheet and
// python3-odf's value types and values, through tests/data/sigef/read_sigef_ods.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/survey/sigef/sigef_sheet.h"
#include "core/survey/sigef/sigef_template.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "survey/sigef/sigef_model.h"

namespace {

// Sample values picked for what happens to them on the way out. The owner's name has quotes, angle
// brackets and an ampersand, which must survive both XML escaping and CSV quoting. The dotted
// registration stays the text "1.234.567" in the own sheet but becomes the number 1234567 in the
// filled model.
kz::SigefHeader header() {
    kz::SigefHeader h;
    h.serviceNature = "Particular";
    h.personType = "Fisica";
    h.ownerName = "Maria \"Lia\" <Souza> & filhos";
    h.denomination = "Sitio Sao Jose";
    h.situation = "Imovel Registrado";
    h.areaNature = "Particular";
    h.sncrCode = "950.111.222.333-4";
    h.registryCns = "12.345-6";
    h.registration = "1.234.567";
    h.municipality = "Campinas/SP";
    return h;
}

// One parcel whose corners run clockwise from the northernmost, latitude -22.9, so codes 1 to 4
// are expected in that order down the rows.
std::vector<kz::SigefParcel> parcels() {
    kz::SigefParcel p;
    p.denomination = "Sitio Sao Jose";
    p.number = "001";
    p.side = "Externo";
    // The last corner has a fraction that must be rounded to thousandths of a second: 0.0612345 of
    // a degree is 220.4442 seconds, shown as 47 03 40,444 W.
    const double lon[] = {-47.06, -47.05, -47.05, -47.0612345};
    const double lat[] = {-22.9, -22.9001, -22.91, -22.9087654};
    for (int i = 0; i < 4; ++i) {
        kz::SigefVertex v;
        v.code = "ABCD-M-" + std::to_string(i + 1);
        v.longitude = lon[i];
        v.latitude = lat[i];
        // 650.125 and the steps of 10 are exact in binary, so the heights are true halfway cases,
        // where the two outputs round differently.
        v.height = 650.125 + 10 * i;
        v.sigmaLongitude = 0.0125 * (i + 1);
        v.sigmaLatitude = 0.02;
        v.sigmaHeight = 0.035;
        // Given in lower case; both outputs are expected to show PG1.
        v.method = "pg1";
        v.limitType = "LA1";
        v.description = i == 3 ? "Rua \"Nova\"" : "Jose";
        p.vertices.push_back(v);
    }
    return {p};
}

// Leaves propria.ods behind in the folder, and the installed-tools test counts on that, since its
// script reads the file from there. EXPECT is used because a gtest ASSERT cannot stand in a
// function that returns a value.
std::string ownBytes(const kztest::TempFolder& dir) {
    std::string error;
    EXPECT_TRUE(kz::writeSigefOds(dir / "propria.ods", header(), parcels(), error)) << error;
    return kztest::readWhole(dir / "propria.ods");
}

std::string filledBytes() {
    std::vector<std::string> warnings;
    std::string error;
    std::vector<uint8_t> out;
    kztest::SigefModelOptions o;
    // More old rows than the four new vertices, so a fill that merely overwrote rows would leave
    // two OLD-M- codes in place.
    o.filledRows = 6;
    EXPECT_TRUE(kz::fillSigefTemplateBytes(kztest::sigefModelBytes(o), header(), parcels(), warnings, error, out));
    return std::string(out.begin(), out.end());
}

// Compares whole lines, so an expected text must include the commas of empty trailing columns, as
// in the municipality rows.
bool has(const kztest::PeerTable& t, const std::string& line) {
    return std::find(t.lines.begin(), t.lines.end(), line) != t.lines.end();
}

// The checks that hold for both outputs. A failed ASSERT leaves this function only; the caller
// still runs its own checks.
void commonChecks(const kztest::PeerTable& t, const std::string& bytes) {
    ASSERT_TRUE(t.found);
    // Ties the table to the exact bytes it was made from, so a table left over from a different
    // output fails here.
    ASSERT_EQ(t.crc, kztest::hex8(kztest::crc32(bytes))) << "the output changed; KZ_WRITE_PEER_TABLES=1 test_survey "
                                                            "--gtest_filter='SigefPeers.*Installed*'";
    // For the filled copy this also shows a reordering, as the model's archive starts with
    // content.xml.
    EXPECT_EQ(t.lines.front(), "ZIP mimetype stor");
    EXPECT_TRUE(has(t, "XMLLINT content.xml ok"));
    EXPECT_TRUE(has(t, "SHEET identificacao"));
    EXPECT_TRUE(has(t, "SHEET perimetro_1"));
    // Rows and columns count from zero: row 11 is the first vertex, below eleven heading rows, and
    // column 2 its longitude sigma, 0.0125 rounded to 0.01. Row 14 is then the fourth vertex.
    EXPECT_TRUE(has(t, "ODF perimetro_1 11 2 float 0.01"));
    EXPECT_TRUE(has(t, "ODF perimetro_1 14 0 string ABCD-M-4"));
}

void checkOwn(const kztest::PeerTable& t, const std::string& bytes) {
    commonChecks(t, bytes);
    EXPECT_TRUE(has(t, "ROW \"Nome:\",\"Maria \"\"Lia\"\" <Souza> & filhos\""));
    EXPECT_TRUE(has(t, "ROW \"Natureza do servico:\",\"Servi\xC3\xA7o particular\""));
    EXPECT_TRUE(has(t, "ROW \"Campinas/SP\","));
    // Texts quoted, numbers bare: the own sheet writes its numbers as "%.2f" does (650.125 is
    // 650.12 in binary's halfway case), the description as stored.
    EXPECT_TRUE(has(
        t, "ROW \"ABCD-M-1\",\"47 03 36,000 W\",0.01,\"22 54 00,000 S\",0.02,650.12,0.04,\"PG1\",\"LA1\",,,\"Jose\""));
    EXPECT_TRUE(has(t,
                    "ROW \"ABCD-M-4\",\"47 03 40,444 W\",0.05,\"22 54 31,555 S\",0.02,680.12,0.04,\"PG1\",\"LA1\",,,"
                    "\"Rua \"\"Nova\"\"\""));
    EXPECT_TRUE(has(t, "ODF perimetro_1 14 5 float 680.12"));
    EXPECT_TRUE(has(t, "ODF identificacao 14 1 string 1.234.567"));
}

void checkFilled(const kztest::PeerTable& t, const std::string& bytes) {
    commonChecks(t, bytes);
    EXPECT_TRUE(has(t, "XMLLINT styles.xml ok"));
    // The model held the text "modelo" in this cell; the dots of the registration are dropped and
    // the value is stored as a number.
    EXPECT_TRUE(has(t, "ROW \"Matr\xC3\xAD\x63ula:\",1234567"));
    EXPECT_TRUE(has(t, "ODF identificacao 14 1 float 1234567"));
    EXPECT_TRUE(has(t, "ROW \"Campinas-SP\","));
    // The model said UTM here. The trailing commas bring the row to twelve columns, the width of
    // the vertex rows.
    EXPECT_TRUE(has(t,
                    "ROW \"Tipo de Coordenada:\",\"Geogr\xC3\xA1"
                    "fica\",,,,,,,,,,"));
    // The model's numbers are rounded half away from zero, the description trimmed of quotes.
    EXPECT_TRUE(has(
        t, "ROW \"ABCD-M-1\",\"47 03 36,000 W\",0.01,\"22 54 00,000 S\",0.02,650.13,0.04,\"PG1\",\"LA1\",,,\"Jose\""));
    // Only the closing quote of Rua "Nova" is at an end of the text, so it is trimmed while the
    // inner one stays.
    EXPECT_TRUE(has(t,
                    "ROW \"ABCD-M-4\",\"47 03 40,444 W\",0.05,\"22 54 31,555 S\",0.02,680.13,0.04,\"PG1\",\"LA1\",,,"
                    "\"Rua \"\"Nova\""));
    EXPECT_TRUE(has(t, "ODF perimetro_1 14 5 float 680.13"));
    // The leftover rows of the earlier fill (six of them) are gone.
    for (const std::string& l : t.lines) EXPECT_EQ(l.find("OLD-M-"), std::string::npos) << l;
}

} // namespace

// Needs none of the tools, but does need both outputs to be byte for byte those the committed
// tables were made from.
TEST(SigefPeers, ReadByTheToolsByTheCommittedTables) {
    const kztest::TempFolder dir;
    checkOwn(kztest::readPeerTable(kztest::dataPath("sigef/propria.peers.txt")), ownBytes(dir));
    checkFilled(kztest::readPeerTable(kztest::dataPath("sigef/preenchido.peers.txt")), filledBytes());
}

TEST(SigefPeers, ReadByTheInstalledTools) {
#ifdef _WIN32
    GTEST_SKIP() << "LibreOffice is not reachable under Wine; the committed tables stand for it";
#else
    for (const char* tool : {"soffice", "xmllint", "unzip"})
        if (!kztest::haveTool(tool)) GTEST_SKIP() << tool << " not installed";
    if (kztest::runTool(std::string(kztest::debianPython()) + " -c 'import odf'").status != 0)
        GTEST_SKIP() << "python3-odf not installed";
    const kztest::TempFolder dir;
    // Must come before the script runs, because this call is what puts propria.ods in the folder.
    const std::string own = ownBytes(dir);
    const std::string filled = filledBytes();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the script opens it.
    std::ofstream(dir / "preenchido.ods", std::ios::binary) << filled;
    const kztest::ToolRun made = kztest::runTool(std::string(kztest::debianPython()) + " " +
                                                 kztest::quoted(kztest::dataPath("sigef/read_sigef_ods.py").string()) +
                                                 " " + kztest::quoted(dir.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    checkOwn(kztest::readPeerTable(dir / "propria.peers.txt"), own);
    checkFilled(kztest::readPeerTable(dir / "preenchido.peers.txt"), filled);
    // Reached even when checks above have failed, since those failures return only from the
    // helpers. The names passed are the ones the committed-table test reads.
    kztest::keepFreshTable(dir / "propria.peers.txt", "sigef/propria.peers.txt");
    kztest::keepFreshTable(dir / "preenchido.peers.txt", "sigef/preenchido.peers.txt");
#endif
}
