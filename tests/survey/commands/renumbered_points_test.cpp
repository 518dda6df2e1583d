#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/commands/files/file_commands.h"
#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

class RenumberedPoints : public SurveySession {
public:
    // Types the command and the file's path, and Enter at any step after.
    void importLine(const std::string& command, const std::string& path) {
        line(command);
        line(path);
        for (int k = 0; k < 4 && running(); ++k) line("");
    }
    using SurveySession::ed;
    using SurveySession::mark;
    TempFolder dir;

protected:
    const kz::CogoPoint* point(int32_t number) const {
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.number == number) return &p;
        return nullptr;
    }
};

struct RenumberCase {
    const char* command;
    const char* file;
    std::string text;
    const char* said; // the line that counts the renumbered points
};

// Every command that adds named points counts, one way, the points whose name spelled a number
// another point held: a name of ten characters ("0000000003") spells 3 as "3" does.
TEST_F(RenumberedPoints, EveryImportCountsTheNamesWhoseNumberWasTaken) {
    std::string book = squareBook();
    // The side shots named 3 and 5, both numbers the drawing holds: the first by ten characters.
    book.replace(book.find("E2;P1;"), 6, "E2;0000000003;");
    const RenumberCase cases[] = {
        {"IMPGNSS", "coletora.csv",
         "Nome;Codigo;Latitude;Longitude;Altura elipsoidal;Sigma E;Sigma N;Sigma h;Solucao\n"
         "0000000003;MARCO;-22,9;-47,06;650,5;0,3;0,4;0,05;FIXED\n"
         "5;MARCO;-22,901;-47,061;651;0,3;0,41;;FIXED\n"
         "7;CERCA;-22,902;-47,062;652;;;;FIXED\n",
         "ATENCAO: 2 ponto(s) renumerado(s): o numero ja estava em uso; o nome original esta na descricao."},
        {"CADERNETA", "campo.csv", book,
         "Aviso: 2 ponto(s) renumerado(s): o numero ja estava em uso; o nome original esta na descricao."},
    };
    for (const RenumberCase& c : cases) {
        SCOPED_TRACE(c.command);
        ed->doc = kz::Document();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        addCogoPoint(ed->doc, 3, 0, 0, 0, "ocupado");
        addCogoPoint(ed->doc, 5, 0, 1, 0, "ocupado");
        const std::string path = writeFile(dir, c.file, c.text);
        const size_t from = mark();
        line(c.command);
        line(path);
        if (running()) line("");
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from, c.said)) << [&] {
            std::string all;
            for (const std::string& l : since(from)) all += l + "\n";
            return all;
        }();
        // The ten-character name went ahead of the description of the point that took its place.
        bool named = false;
        for (const kz::CogoPoint& p : ed->doc.points)
            named = named || (p.number != 3 && p.description.rfind("0000000003", 0) == 0);
        EXPECT_TRUE(named);
    }
}

// The names a file gives its points, as each import's own file says them; each file puts the
// first name at a place of its own near Campinas (UTM 23 S).
struct ImportFormat {
    const char* command;
    std::function<void(RenumberedPoints&, const std::vector<std::string>&)> run;
};

std::string dxfOf(const std::vector<std::string>& names) {
    const auto pairs = [](const std::vector<std::pair<int, std::string>>& list) {
        std::string out;
        for (const auto& [code, value] : list) out += std::to_string(code) + "\n" + value + "\n";
        return out;
    };
    std::string dxf = "0\nSECTION\n2\nBLOCKS\n" +
        pairs({{0, "BLOCK"}, {2, "MARCO"}, {10, "0"}, {20, "0"}, {0, "CIRCLE"}, {40, "0.5"}, {0, "ENDBLK"}}) +
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (size_t i = 0; i < names.size(); ++i)
        dxf += pairs({{0, "INSERT"},   {8, "PTS"}, {2, "MARCO"},  {66, "1"},     {10, std::to_string(290000 + 10 * i)},
                      {20, "7465000"}, {30, "0"},  {0, "ATTRIB"}, {2, "PN"},     {1, names[i]},
                      {10, "0"},       {20, "0"},  {40, "1"},     {0, "ATTRIB"}, {2, "COTA"},
                      {1, "12"},       {10, "0"},  {20, "0"},     {40, "1"},     {0, "SEQEND"}});
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

// CADERNETA's square book with its side shots named as given (two or three of them).
std::string bookOf(const std::vector<std::string>& names) {
    std::string book = squareBook();
    book.replace(book.find("E2;P1;"), 6, "E2;" + names[0] + ";");
    book.replace(book.find("E3;5;"), 5, "E3;" + names[1] + ";");
    if (names.size() > 2) {
        const std::string after = "E4;E3;0.0000;90.0000;100;1,5;1,5;;R\n";
        book.insert(book.find(after) + after.size(), "E4;" + names[2] + ";180.0000;90.0000;10;1,5;1,5;marco;I\n");
    }
    return book;
}

const ImportFormat kFormats[] = {
    {"IMPGNSS",
     [](RenumberedPoints& t, const std::vector<std::string>& names) {
         std::string csv = "Nome;Codigo;Latitude;Longitude;Altura elipsoidal\n";
         for (size_t i = 0; i < names.size(); ++i)
             csv += names[i] + ";MARCO;-22,9;-47,06" + std::to_string(i) + ";650\n";
         t.importLine("IMPGNSS", writeFile(t.dir, "coletora.csv", csv));
     }},
    {"CADERNETA",
     [](RenumberedPoints& t, const std::vector<std::string>& names) {
         t.importLine("CADERNETA", writeFile(t.dir, "campo.csv", bookOf(names)));
     }},
    {"IMPLANDXML",
     [](RenumberedPoints& t, const std::vector<std::string>& names) {
         std::string xml = "<LandXML><CgPoints>";
         for (size_t i = 0; i < names.size(); ++i)
             xml += "<CgPoint name=\"" + names[i] + "\" desc=\"marco\">7465000 " + std::to_string(290000 + 10 * i) +
                 " 12</CgPoint>";
         kz::importLandXmlFile(*t.ed, writeFile(t.dir, "a.xml", xml + "</CgPoints></LandXML>"));
     }},
    {"IMPKML",
     [](RenumberedPoints& t, const std::vector<std::string>& names) {
         std::string kml = "<kml><Document>";
         for (size_t i = 0; i < names.size(); ++i)
             kml += "<Placemark><name>" + names[i] + "</name><Point><coordinates>-47.06" + std::to_string(i) +
                 ",-22.9,12</coordinates></Point></Placemark>";
         kz::importKmlFile(*t.ed, writeFile(t.dir, "a.kml", kml + "</Document></kml>"));
     }},
    {"IMPDXF",
     [](RenumberedPoints& t, const std::vector<std::string>& names) {
         kz::importDxfInto(*t.ed, writeFile(t.dir, "a.dxf", dxfOf(names)));
     }},
};

struct CountCase {
    const char* what;
    std::vector<int32_t> taken;
    std::vector<std::string> names;
    uint64_t renumbered;
    int32_t keeps; // a number the last name keeps
};

// Every import numbers named points by one rule and counts them one way: a name that spells a
// number another point holds is renumbered and counted, a ten-character name and the largest
// number alike, and a point whose name spells no number takes a free one only once every name
// has kept its own.
TEST_F(RenumberedPoints, EveryImportCountsTheSameNamesTheSame) {
    const CountCase cases[] = {
        {"0000000003, 5 e 2147483647 ocupados", {3, 5, 2147483647}, {"0000000003", "5", "2147483647"}, 3, 0},
        {"M1 antes do 7 livre", {1, 2, 3, 4, 5, 6}, {"M1", "7"}, 0, 7},
    };
    for (const ImportFormat& f : kFormats)
        for (const CountCase& c : cases) {
            SCOPED_TRACE(std::string(f.command) + ": " + c.what);
            ed->doc = kz::Document();
            ed->doc.utmZone = 23;
            ed->doc.utmSouth = true;
            for (size_t i = 0; i < c.taken.size(); ++i)
                addCogoPoint(ed->doc, c.taken[i], 280000 + double(i), 7400000, 0, "ocupado");
            const size_t from = mark();
            f.run(*this, c.names);
            EXPECT_FALSE(running());
            bool counted = false, otherCount = false;
            for (const std::string& l : since(from)) {
                counted = counted || l.find(kz::renumberedText(c.renumbered)) != std::string::npos;
                otherCount = otherCount || l.find(" ponto(s) renumerado(s)") != std::string::npos;
            }
            EXPECT_EQ(counted, c.renumbered > 0) << ::testing::PrintToString(since(from));
            EXPECT_EQ(otherCount, c.renumbered > 0) << ::testing::PrintToString(since(from));
            if (c.keeps != 0) {
                ASSERT_NE(point(c.keeps), nullptr);
                EXPECT_NE(point(c.keeps)->description, "ocupado");
            }
        }
}

// A point file's numbers are its points' own: IMPPONTOS keeps them, renumbering none, and says
// how many another point holds already, the drawing's or one earlier in the file.
TEST_F(RenumberedPoints, APointFileSaysWhichOfItsNumbersAreHeld) {
    const struct {
        const char* what;
        const char* text;
        const char* said; // nullptr: nothing said of held numbers
    } cases[] = {
        {"0000000003, 5 e 2147483647 ocupados", "0000000003;1;1;1;a\n5;2;2;2;b\n2147483647;3;3;3;c\n",
         "Aviso: 3 ponto(s) com número já usado por outro ponto do desenho ou do arquivo: mantido o número do "
         "arquivo, nenhum renumerado."},
        {"7 duas vezes no arquivo", "7;1;1;1;a\n7;2;2;2;b\n",
         "Aviso: 1 ponto(s) com número já usado por outro ponto do desenho ou do arquivo: mantido o número do "
         "arquivo, nenhum renumerado."},
        {"numeros livres", "8;1;1;1;a\n9;2;2;2;b\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document();
        for (int32_t n : {3, 5, 2147483647}) addCogoPoint(ed->doc, n, 0, 0, 0, "ocupado");
        const size_t from = mark();
        answer({"-IMPPONTOS", writeFile(dir, "pontos.txt", c.text), "PNEZD"});
        EXPECT_FALSE(running());
        bool held = false;
        for (const std::string& l : since(from)) held = held || l.find("número já usado") != std::string::npos;
        EXPECT_EQ(held, c.said != nullptr) << ::testing::PrintToString(since(from));
        if (c.said) {
            EXPECT_TRUE(printedSince(from, c.said));
        }
    }
}

// A name that spells a free number keeps it, however many leading zeros spell it.
TEST_F(RenumberedPoints, ALongNameOfAFreeNumberKeepsIt) {
    ed->doc.utmZone = 23;
    ed->doc.utmSouth = true;
    const std::string path = writeFile(dir, "coletora.csv",
                                       "Nome;Codigo;Latitude;Longitude;Altura elipsoidal\n"
                                       "0000000004;MARCO;-22,9;-47,06;650,5\n");
    line("IMPGNSS");
    line(path);
    EXPECT_FALSE(running());
    ASSERT_NE(point(4), nullptr);
    EXPECT_EQ(point(4)->description, "MARCO");
}

} // namespace
} // namespace kztest
