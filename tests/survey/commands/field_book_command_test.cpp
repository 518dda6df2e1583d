#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/survey/fieldbook/field_book.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

const std::string kSquare = squareBook();

class FieldBookCommand : public SurveySession {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const kz::CogoPoint* point(int32_t number) const {
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.number == number) return &p;
        return nullptr;
    }
    void addPoint(int32_t number, double e, double n, double z, const std::string& description) {
        kz::CogoPoint p;
        p.number = number;
        p.easting = e;
        p.northing = n;
        p.elevation = z;
        p.description = description;
        p.id = ed->doc.nextId++;
        ed->doc.points.push_back(p);
    }
    const kz::Entity* polyline() const {
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntPolyline && e.layer == "LEV-POLIGONAL") return &e;
        return nullptr;
    }
    TempFolder dir;
};

TEST_F(FieldBookCommand, DrawsTheClosedTraverseItsPointsAndTables) {
    const std::string path = write("obra.v2.csv", kSquare);
    addPoint(40, 0, 0, 0, "M3 marco");
    const size_t from = mark();
    line("CADERNETA");
    line(path);
    EXPECT_TRUE(printedSince(from, path + ": 10 observacoes, 3 pontos de coordenada conhecida (caderneta + desenho)."));
    EXPECT_EQ(prompt().rfind("Compensacao", 0), 0u) << prompt();
    const size_t undoBefore = ed->undoStack.size();
    line("");
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->undoStack.size(), undoBefore + 1);
    // E1 is the book's known first station: no point. E2, E3, E4 come after the highest, 40.
    const std::pair<int32_t, const char*> made[] = {{41, "E2 EST E2"}, {42, "E3 EST E3"}, {43, "E4 EST E4"},
                                                    {44, "P1 poste"},  {5, "arvore"}};
    for (const auto& [number, description] : made) {
        const kz::CogoPoint* p = point(number);
        ASSERT_NE(p, nullptr) << number;
        EXPECT_EQ(p->description, description);
    }
    EXPECT_EQ(ed->doc.points.size(), 6u);
    EXPECT_NEAR(point(41)->easting, 1100, 1e-6);
    EXPECT_NEAR(point(44)->northing, 1010, 1e-6);
    const kz::Entity* pl = polyline();
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->closed);
    EXPECT_EQ(pl->vertices.size(), 4u);
    EXPECT_EQ(pl->color, 256);
    ASSERT_NE(ed->doc.findLayer("LEV-POLIGONAL"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("LEV-POLIGONAL")->color, 1);
    ASSERT_NE(ed->doc.findLayer("LEV-TABELAS"), nullptr);
    EXPECT_EQ(ed->doc.meta["LEV:ULTIMA"].rfind("POLIGONAL ", 0), 0u);
    EXPECT_TRUE(printedSince(from, "5 ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL."));
    bool group = false;
    for (const auto& [id, name] : ed->doc.groups) group = group || name == "Poligonal obra.v2";
    EXPECT_TRUE(group);
    EXPECT_EQ(pl->group != 0, true);
    // The tables' titles are drawn on LEV-TABELAS.
    bool title = false, closure = false;
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.layer != "LEV-TABELAS") continue;
        title = title || e.text == "POLIGONAL - obra.v2";
        closure = closure || e.text == "FECHAMENTO";
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(closure);
    ed->undo();
    EXPECT_EQ(ed->doc.points.size(), 1u);
    EXPECT_EQ(polyline(), nullptr);
}

TEST_F(FieldBookCommand, StationsNamedByTheDrawingMakeNoPoint) {
    const std::string path = write("b.csv", kSquare);
    addPoint(7, 1100, 1000, 0, "E2");    // whole description
    addPoint(12, 500, 500, 0, "E3 pino"); // first word only: E3 is still made (under 13)
    line("CADERNETA");
    line(path);
    line("T");
    EXPECT_FALSE(running());
    EXPECT_EQ(point(13)->description, "E3 EST E3");
    EXPECT_EQ(point(14)->description, "E4 EST E4");
    for (const kz::CogoPoint& p : ed->doc.points) EXPECT_NE(p.description, "E2 EST E2");
}

TEST_F(FieldBookCommand, DrawingPointsBecomeKnownPointsUnderNumberAndFirstWord) {
    addPoint(7, 10, 20, 3, "E2 canto");
    addPoint(8, 11, 21, 4, "");
    kz::FieldBook book;
    book.knownPoints.push_back({"E2", 1, 2, 0, false});
    ed->addDrawingPointsToFieldBook(book);
    ASSERT_EQ(book.knownPoints.size(), 3u);
    EXPECT_EQ(book.knownPoints[1].name, "7");
    EXPECT_EQ(book.knownPoints[2].name, "8");
    EXPECT_TRUE(book.knownPoints[1].hasHeight);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].east, 1);
}

struct NumberCase {
    const char* name;
    const char* description;
    int32_t number;
    const char* stored;
};

TEST_F(FieldBookCommand, SurveyPointNumbering) {
    addPoint(40, 0, 0, 0, "");
    addPoint(3, 0, 0, 0, "");
    const NumberCase cases[] = {
        {"1", "EST 1", 1, "EST 1"},     {"3", "x", 41, "x"},         {"E1", "EST E1", 42, "E1 EST E1"},
        {"E1", "E1", 43, "E1"},         {"E1", "", 44, "E1"},         {"0", "", 45, "0"},
        {"100000000", "a", 46, "100000000 a"}, {"99999999", "a", 99999999, "a"}, {"", "so", 100000000, "so"},
    };
    for (const NumberCase& c : cases) {
        const int32_t n = ed->addSurveyPoint(c.name, 1, 2, 3, c.description);
        EXPECT_EQ(n, c.number) << c.name;
        EXPECT_EQ(ed->doc.points.back().description, c.stored) << c.name;
        EXPECT_NE(ed->doc.points.back().id, 0);
    }
}

TEST_F(FieldBookCommand, NoTakenNumberOnceTheLargestIsTaken) {
    // The largest number there is leaves no "highest + 1": the free numbers from 1 up are taken.
    addPoint(2147483647, 0, 0, 0, "");
    addPoint(1, 0, 0, 0, "");
    addPoint(2, 0, 0, 0, "");
    addPoint(5, 0, 0, 0, "M5"); // the book's side shot 5 sights this known point
    const std::string path = write("maior.csv", kSquare);
    const size_t from = mark();
    line("CADERNETA");
    line(path);
    line("");
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "4 ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL."));
    const std::pair<int32_t, const char*> made[] = {{3, "E2 EST E2"}, {4, "E3 EST E3"}, {6, "E4 EST E4"}, {7, "P1 poste"}};
    for (const auto& [number, description] : made) {
        const kz::CogoPoint* p = point(number);
        ASSERT_NE(p, nullptr) << number;
        EXPECT_EQ(p->description, description);
    }
    ASSERT_EQ(ed->doc.points.size(), 8u);
    std::vector<int32_t> numbers;
    for (const kz::CogoPoint& p : ed->doc.points) numbers.push_back(p.number);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()); // no number twice
    // A name that spells a taken number takes the next free one as well.
    EXPECT_EQ(ed->addSurveyPoint("3", 1, 2, 3, "x"), 8);
    EXPECT_EQ(ed->addSurveyPoint("", 1, 2, 3, "y"), 9);
}

TEST_F(FieldBookCommand, BadBooksPrintTheReaderErrorAndChangeNothing) {
    const size_t from = mark();
    line("CADERNETA");
    line(dir / "falta.gsi");
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Erro: nao foi possivel ler " + (dir / "falta.gsi")));
    // A book whose first station has no coordinates cannot be computed: no undo step.
    const std::string path = write("sem.csv", "E1;E2;0.0000;90.0000;100;1,5;1,5;;V\n");
    const size_t undo = ed->undoStack.size();
    line("CADERNETA");
    line(path);
    line("");
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_TRUE(ed->doc.points.empty());
    bool said = false;
    for (const std::string& l : since(from)) said = said || l.rfind("Poligonal nao calculada: ", 0) == 0;
    EXPECT_TRUE(said);
}

TEST_F(FieldBookCommand, AClosedTraverseClosesFromEveryFormat) {
    for (const char* ext : {".gsi", ".sdr", ".raw", ".rw5", ".jxl", ".csv"}) {
        SCOPED_TRACE(ext);
        ed->doc = kz::Document();
        const size_t from = mark();
        line("CADERNETA");
        line(std::string(KZ_TEST_DATA) + "/traverse/seis_formatos/fechada" + ext);
        line("");
        EXPECT_FALSE(running());
        bool title = false, angular = false, linear = false;
        for (const std::string& l : since(from)) {
            title = title || l.rfind("POLIGONAL fechada: 4 estacoes, 4 pontos irradiados", 0) == 0;
            angular = angular || l.rfind("Erro angular: ", 0) == 0;
            linear = linear || l.rfind("Erro linear: ", 0) == 0;
        }
        EXPECT_TRUE(title && angular && linear);
        ASSERT_NE(polyline(), nullptr);
        EXPECT_TRUE(polyline()->closed);
    }
}

TEST_F(FieldBookCommand, ABookOfAnotherProgramIsRefusedNamingTheFormatsRead) {
    const std::string path = write("campo.fbk", "NEZ 1 1000.000 2000.000 100.000\nSTN 1 1.550\n"
                                                "F1 VA 2 100.000 90.0000 45.0000\n");
    const size_t from = mark(), undo = ed->undoStack.size();
    line("CADERNETA");
    line(path);
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Erro: " + path +
                                       ": formato de caderneta nao reconhecido (.fbk); formatos lidos: GSI (.gsi), "
                                       "JobXML (.jxl, .jobxml), SDR33 (.sdr), RW5 (.rw5), Nikon RAW (.raw) e CSV "
                                       "(.csv, .txt)"));
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_TRUE(ed->doc.points.empty());
}

TEST_F(FieldBookCommand, DialogHostOpensTheBook) {
    DialogHost host;
    host.answers = {write("d.csv", kSquare)};
    ed->host = &host;
    line("CADERNETA");
    ASSERT_EQ(host.titles.size(), 1u);
    EXPECT_EQ(host.titles[0], "Abrir caderneta de estacao total");
    EXPECT_EQ(prompt().rfind("Compensacao", 0), 0u);
    line("B");
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->doc.points.size(), 5u);
    ed->host = nullptr;
}

} // namespace
} // namespace kztest
