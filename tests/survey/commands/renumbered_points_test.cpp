#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

class RenumberedPoints : public SurveySession {
protected:
    const kz::CogoPoint* point(int32_t number) const {
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.number == number) return &p;
        return nullptr;
    }
    TempFolder dir;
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
