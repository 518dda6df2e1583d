#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/extents.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/survey/commands/book_control.h"
#include "core/survey/fieldbook/field_book.h"
#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/memorial/vertex_height.h"
#include "core/survey/traverse/traverse.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "survey/six_formats.h"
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
    // A book of the six-format fixtures, changed by edit when given, and its traverse adjusted
    // with the drawing's tolerances.
    kz::TraverseResult adjustedFixture(const std::string& name, kz::FieldBook& book,
                                       const std::function<void(kz::FieldBook&)>& edit = {}) {
        std::string error;
        EXPECT_TRUE(kz::loadFieldBook(sixFormats(name), book, error)) << error;
        if (edit) edit(book);
        const kz::TraverseResult r = kz::adjustTraverse(book, ed->traverseParams(0));
        EXPECT_TRUE(r.ok) << r.error;
        return r;
    }
    // A fresh drawing holding the known points of `given` as control (numbered from 1, a point
    // the book gives no height at `noHeight`), and CADERNETA of the book without them in the
    // format of ext, drawn at once; the mark of the history before it.
    size_t drawWithControl(const kz::FieldBook& given, double noHeight, const std::string& ext) {
        ed->doc = kz::Document();
        int32_t number = 1;
        for (const kz::KnownPoint& k : given.knownPoints)
            addPoint(number++, k.east, k.north, k.hasHeight ? k.height : noHeight, k.name + " controle GNSS");
        const size_t from = mark();
        line("CADERNETA");
        line(sixFormats("poligonal_desenho" + ext));
        line("");
        return from;
    }
    const kz::Entity* polyline() const {
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntPolyline && e.layer == "LEV-POLIGONAL") return &e;
        return nullptr;
    }
    TempFolder dir;
};

// The same book read twice: the second traverse's tables go below the first's, covering none.
TEST_F(FieldBookCommand, ASecondBooksTablesKeepOffTheFirstsTables) {
    const std::string path = write("obra.csv", kSquare);
    for (int i = 0; i < 2; ++i) {
        line("CADERNETA");
        line(path);
        line("");
        ASSERT_FALSE(running());
    }
    std::map<int32_t, kz::Box> tables;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.layer == "LEV-TABELAS" && e.group != 0 && ed->doc.meta.count("TABELA:" + std::to_string(e.group)))
            tables[e.group].add(kz::entityExtents(e));
    ASSERT_EQ(tables.size(), 4u); // two traverse tables, two closure tables
    for (auto a = tables.begin(); a != tables.end(); ++a)
        for (auto b = std::next(a); b != tables.end(); ++b)
            EXPECT_FALSE(a->second.intersects(b->second)) << a->first << " " << b->first;
}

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
    // The stations, the book's known first one E1 included, come after the highest, 40.
    const std::pair<int32_t, const char*> made[] = {{41, "E1 EST E1"}, {42, "E2 EST E2"}, {43, "E3 EST E3"},
                                                    {44, "E4 EST E4"}, {45, "P1 poste"},  {5, "arvore"}};
    for (const auto& [number, description] : made) {
        const kz::CogoPoint* p = point(number);
        ASSERT_NE(p, nullptr) << number;
        EXPECT_EQ(p->description, description);
    }
    EXPECT_EQ(ed->doc.points.size(), 7u);
    EXPECT_NEAR(point(41)->easting, 1000, 1e-6);
    EXPECT_NEAR(point(41)->elevation, 500, 1e-6);
    EXPECT_NEAR(point(42)->easting, 1100, 1e-6);
    EXPECT_NEAR(point(45)->northing, 1010, 1e-6);
    const kz::Entity* pl = polyline();
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->closed);
    EXPECT_EQ(pl->vertices.size(), 4u);
    EXPECT_EQ(pl->color, 256);
    ASSERT_NE(ed->doc.findLayer("LEV-POLIGONAL"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("LEV-POLIGONAL")->color, 1);
    ASSERT_NE(ed->doc.findLayer("LEV-TABELAS"), nullptr);
    EXPECT_EQ(ed->doc.meta["LEV:ULTIMA"].rfind("POLIGONAL ", 0), 0u);
    EXPECT_TRUE(printedSince(from, "6 ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL."));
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

// Points of the drawing named E2 (where the book puts it) and E3 (elsewhere) are no drawing of
// the book and no control of a station in the middle of its traverse: the book draws every
// station it observed, and leaves the drawing's points as they were.
TEST_F(FieldBookCommand, StationsNamedByTheDrawingAreStillDrawn) {
    const std::string path = write("b.csv", kSquare);
    addPoint(7, 1100, 1000, 0, "E2");    // whole description, where the book puts E2
    addPoint(12, 500, 500, 0, "E3 pino"); // first word only, elsewhere
    line("CADERNETA");
    line(path);
    line("T");
    EXPECT_FALSE(running());
    EXPECT_EQ(point(13)->description, "E1 EST E1");
    EXPECT_EQ(point(14)->description, "E2 EST E2");
    EXPECT_EQ(point(15)->description, "E3 EST E3");
    EXPECT_EQ(point(16)->description, "E4 EST E4");
    EXPECT_EQ(point(7)->description, "E2");
    EXPECT_EQ(point(12)->description, "E3 pino");
}

TEST_F(FieldBookCommand, DrawingPointsBecomeKnownPointsUnderNumberAndFirstWord) {
    addPoint(7, 10, 20, 3, "E2 canto");
    addPoint(8, 11, 21, 4, "");
    kz::FieldBook book;
    book.knownPoints.push_back({"E2", 1, 2, 0, false});
    kz::survey::BookControl control;
    control.begin(ed->doc, book, {}, ed->traverseParams(0));
    EXPECT_TRUE(control.questions().empty());
    control.apply(ed->doc, book);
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
        {"1", "EST 1", 1, "EST 1"},
        {"3", "x", 41, "3 x"},
        {"E1", "EST E1", 42, "E1 EST E1"},
        {"E1", "E1", 43, "E1"},
        {"E1", "", 44, "E1"},
        {"0", "", 45, "0"},
        {"100000000", "a", 100000000, "a"}, // a name keeps any 32-bit number it spells, as every import does
        {"99999999", "a", 99999999, "a"},
        {"", "so", 100000001, "so"},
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
    // A point 5 of another job, far from the book's side shot 5: that shot is still made, under a
    // free number, its name kept ahead of its code.
    addPoint(5, 0, 0, 0, "M5");
    const std::string path = write("maior.csv", kSquare);
    const size_t from = mark();
    line("CADERNETA");
    line(path);
    line("");
    EXPECT_FALSE(running());
    EXPECT_TRUE(
        printedSince(from, "6 ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL."));
    EXPECT_TRUE(printedSince(from,
                             "Aviso: 1 ponto(s) renumerado(s): o numero ja estava em uso; o nome original esta "
                             "na descricao."));
    const std::pair<int32_t, const char*> made[] = {{3, "E1 EST E1"}, {4, "E2 EST E2"}, {6, "E3 EST E3"},
                                                    {7, "E4 EST E4"}, {8, "P1 poste"},  {9, "5 arvore"}};
    for (const auto& [number, description] : made) {
        const kz::CogoPoint* p = point(number);
        ASSERT_NE(p, nullptr) << number;
        EXPECT_EQ(p->description, description);
    }
    ASSERT_EQ(ed->doc.points.size(), 10u);
    std::vector<int32_t> numbers;
    for (const kz::CogoPoint& p : ed->doc.points) numbers.push_back(p.number);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()); // no number twice
    // A name that spells a taken number takes the next free one as well.
    EXPECT_EQ(ed->addSurveyPoint("3", 1, 2, 3, "x"), 10);
    EXPECT_EQ(ed->doc.points.back().description, "3 x");
    EXPECT_EQ(ed->addSurveyPoint("", 1, 2, 3, "y"), 11);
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
        line(sixFormats(std::string("fechada") + ext));
        line("");
        EXPECT_FALSE(running());
        bool title = false, angular = false, linear = false;
        for (const std::string& l : since(from)) {
            title = title || l.rfind("POLIGONAL fechada: 4 estações, 4 pontos irradiados", 0) == 0;
            angular = angular || l.rfind("Erro angular: ", 0) == 0;
            linear = linear || l.rfind("Erro linear: ", 0) == 0;
        }
        EXPECT_TRUE(title && angular && linear);
        // A closure within its tolerance is a figure, never a warning, though its line opens with "Erro".
        for (size_t i = from; i < ed->history.size(); ++i)
            if (ed->history[i].rfind("Erro ", 0) == 0) {
                EXPECT_EQ(ed->historyMarks[i].kind, kz::LineKind::Plain) << ed->history[i];
            }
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
    EXPECT_EQ(ed->doc.points.size(), 6u);
    ed->host = nullptr;
}

struct StandingCase {
    const char* name;
    double e, n; // of a drawing point M1, 0 0 for none
    bool firstMade;
};

// Every station the book observed or fixes is a point, whatever point of another name stands
// next to it: nothing is left out for a distance.
TEST_F(FieldBookCommand, EveryStationIsAPointWhateverStandsNextToIt) {
    // E1 is fixed by the book at (1000, 1000), height 500.
    const StandingCase cases[] = {
        {"nothing there", 0, 0, true},
        {"a point of another name 4 mm from E1", 1000, 1000.004, true},
        {"a point of another name at E1", 1000, 1000, true},
        {"a point 6 mm away", 1000, 1000.006, true},
    };
    for (const StandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc = kz::Document();
        if (c.e != 0) addPoint(90, c.e, c.n, 0, "M1 marco");
        line("CADERNETA");
        line(write("e.csv", kSquare));
        line("");
        EXPECT_FALSE(running());
        const kz::CogoPoint* first = nullptr;
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.description == "E1 EST E1") first = &p;
        ASSERT_EQ(first != nullptr, c.firstMade);
        if (first) {
            EXPECT_NEAR(first->easting, 1000, 1e-9);
            EXPECT_NEAR(first->northing, 1000, 1e-9);
            EXPECT_NEAR(first->elevation, 500, 1e-9);
        }
        EXPECT_EQ(ed->doc.points.size(), (c.e != 0 ? 1u : 0u) + (c.firstMade ? 6u : 5u));
    }
    // Drawn twice, the traverse finds the stations and side shots it made by their records,
    // under numbers that are not their names: nothing twice.
    ed->doc = kz::Document();
    for (int run = 0; run < 2; ++run) {
        line("CADERNETA");
        line(write("e.csv", kSquare));
        line("");
        EXPECT_FALSE(running());
    }
    EXPECT_EQ(ed->doc.points.size(), 6u);
}

struct ConfirmCase {
    const char* answer;
    bool drawn;
    const char* said;
};

TEST_F(FieldBookCommand, ABookOutsideItsToleranceDrawsOnlyWhenTheUserSaysSo) {
    // 5 cm of misclosure on 400 m: 1:8000, below the 1:10000 asked.
    const ConfirmCase cases[] = {
        {"", false, "Nada foi alterado no desenho."},
        {"n", false, "Nada foi alterado no desenho."},
        {"S", true, "6 ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL."},
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.answer);
        ed->doc = kz::Document();
        const size_t from = mark(), undo = ed->undoStack.size();
        line("CADERNETA");
        line(write("fora.csv", squareBook("100.05")));
        line("");
        EXPECT_TRUE(printedSince(from, "ATENCAO: fechamento fora da tolerancia (CONFIGLEVANTAMENTO ajusta os limites "
                                       "conforme a classe da NBR 13133)."));
        bool verdict = false;
        for (const std::string& l : since(from)) verdict = verdict || l.find("FORA DA TOLERÂNCIA") != std::string::npos;
        EXPECT_TRUE(verdict);
        // The command says which closure failed where it measured it: that line warns, a passed one does not.
        for (size_t i = from; i < ed->history.size(); ++i) {
            const std::string& l = ed->history[i];
            if (l.rfind("Erro ", 0) != 0 && l.rfind("ATENCAO", 0) != 0) continue;
            const bool failed = l.find("FORA DA") != std::string::npos || l.rfind("ATENCAO", 0) == 0;
            EXPECT_EQ(ed->historyMarks[i].kind, failed ? kz::LineKind::Warning : kz::LineKind::Plain) << l;
        }
        ASSERT_TRUE(running());
        EXPECT_EQ(prompt(), "Fechamento fora da tolerancia: criar os pontos e a poligonal mesmo assim? [Nao/Sim] <Nao>");
        EXPECT_TRUE(ed->doc.points.empty());
        line("talvez");
        EXPECT_TRUE(running());
        EXPECT_TRUE(printedSince(from, "Opcao invalida."));
        line(c.answer);
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from, c.said));
        EXPECT_EQ(ed->doc.points.size(), c.drawn ? 6u : 0u);
        EXPECT_EQ(polyline() != nullptr, c.drawn);
        EXPECT_EQ(ed->undoStack.size(), undo + (c.drawn ? 1 : 0));
        EXPECT_EQ(ed->doc.meta.count("LEV:ULTIMA"), c.drawn ? 1u : 0u);
    }
}

// The tied traverse of the six-format fixtures with no point in the book and its control (R, A,
// B, C) in the drawing: every format draws the stations and side shots the book with the same
// control gives, the closing sight to C recognised in each.
TEST_F(FieldBookCommand, ControlInTheDrawingTiesTheTraverseFromEveryFormat) {
    kz::FieldBook given;
    const kz::TraverseResult want = adjustedFixture("poligonal.csv", given);
    ASSERT_TRUE(want.ok) << want.error;
    ASSERT_EQ(want.kind, 2);
    ASSERT_TRUE(want.angularTested);
    for (const char* ext : {".csv", ".jxl", ".gsi", ".sdr", ".raw", ".rw5"}) {
        SCOPED_TRACE(ext);
        const size_t from = drawWithControl(given, 700, ext);
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from, want.report.front())) << want.report.front();
        const auto made = [&](const std::string& description) -> const kz::CogoPoint* {
            for (const kz::CogoPoint& p : ed->doc.points)
                if (p.description == description) return &p;
            return nullptr;
        };
        size_t stations = 0;
        for (const kz::TraversePoint& t : want.points) {
            const kz::CogoPoint* p = made(t.name + " EST " + t.name);
            if (!p) continue; // A and B stand in the drawing, under descriptions longer than their names
            ++stations;
            EXPECT_NEAR(p->easting, t.east, 1e-6) << t.name;
            EXPECT_NEAR(p->northing, t.north, 1e-6) << t.name;
            EXPECT_NEAR(p->elevation, t.height, 1e-6) << t.name;
        }
        EXPECT_EQ(stations, want.points.size() - 2);
        for (const kz::RadiatedPoint& r : want.radiated) {
            const kz::CogoPoint* p = made(r.name + " " + r.description);
            ASSERT_NE(p, nullptr) << r.name;
            EXPECT_NEAR(p->easting, r.east, 1e-6) << r.name;
            EXPECT_NEAR(p->northing, r.north, 1e-6) << r.name;
            EXPECT_NEAR(p->elevation, r.height, 1e-6) << r.name;
        }
        EXPECT_EQ(ed->doc.points.size(), 4 + stations + want.radiated.size());
    }
}

} // namespace
} // namespace kztest

namespace kztest {
namespace {

struct EarlierJobCase {
    const char* name;
    int32_t upTo;        // the drawing holds points 1..upTo of another job
    uint64_t renumbered; // side shots whose number is so taken
};

// The open traverse of the six-format fixtures with its side shots numbered 1..21: a point of
// another job that shares a side shot's number is no control and no reason to leave the shot
// out. Whatever the drawing holds, every format gives the same open traverse, draws every
// station and side shot (a shot whose number is taken under a free one, its name kept) and says
// how many were renumbered; drawn again, nothing is made twice.
TEST_F(FieldBookCommand, NumberedSideShotsGiveOneResultWhateverTheDrawingHolds) {
    kz::FieldBook alone;
    const kz::TraverseResult want = adjustedFixture("irradiada.csv", alone);
    ASSERT_TRUE(want.ok) << want.error;
    ASSERT_EQ(want.kind, 0);
    ASSERT_EQ(want.points.size(), 5u);
    ASSERT_EQ(want.radiated.size(), 22u); // 1..21 and B's sight of C
    const size_t made = want.points.size() + want.radiated.size();
    const EarlierJobCase cases[] = {{"empty drawing", 0, 0}, {"points 1..18", 18, 18}, {"points 1..30", 30, 21}};
    for (const char* ext : {".csv", ".jxl", ".gsi", ".sdr", ".raw", ".rw5"}) {
        for (const EarlierJobCase& c : cases) {
            SCOPED_TRACE(std::string(ext) + " " + c.name);
            ed->doc = kz::Document();
            // The earlier job lies 500 m south of this one, its points at heights of their own.
            for (int32_t n = 1; n <= c.upTo; ++n) addPoint(n, 250100 + 9.0 * n, 7499800, 690 + n, "obra antiga");
            const std::string book = sixFormats(std::string("irradiada") + ext);

            size_t from = mark();
            const std::string pdf = dir / "irradiada.pdf";
            line("RELPOLIGONAL");
            line(book);
            line("");
            line("");
            line(pdf);
            EXPECT_FALSE(running());
            EXPECT_TRUE(
                printedSince(from, "Relatorio da poligonal gravado: " + pdf + " (sem verificacao: poligonal aberta)."));

            from = mark();
            line("CADERNETA");
            line(book);
            line("");
            EXPECT_FALSE(running());
            EXPECT_TRUE(printedSince(from, want.report.front())) << want.report.front();
            EXPECT_TRUE(printedSince(from,
                                     std::to_string(made) +
                                         " ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada "
                                         "LEV-POLIGONAL."));
            const std::string renumbered = "Aviso: " + std::to_string(c.renumbered) +
                " ponto(s) renumerado(s): o numero ja estava em uso; o nome original esta na descricao.";
            EXPECT_EQ(printedSince(from, renumbered), c.renumbered > 0);
            ASSERT_EQ(ed->doc.points.size(), size_t(c.upTo) + made);
            // Each side shot where the book alone puts it, under its own number when that was free.
            std::vector<kz::Vec2> places;
            for (const kz::RadiatedPoint& r : want.radiated) places.push_back({r.east, r.north});
            const std::vector<const kz::CogoPoint*> at = kz::pointsAt(ed->doc, places);
            for (size_t i = 0; i < want.radiated.size(); ++i) {
                const kz::RadiatedPoint& r = want.radiated[i];
                ASSERT_NE(at[i], nullptr) << r.name;
                EXPECT_NEAR(at[i]->elevation, r.height, 1e-6) << r.name;
                const int32_t own = r.name == "C" ? 0 : std::stoi(r.name);
                if (own > c.upTo) {
                    EXPECT_EQ(at[i]->number, own);
                    EXPECT_EQ(at[i]->description, r.description);
                } else {
                    EXPECT_GT(at[i]->number, 21) << r.name;
                    EXPECT_EQ(at[i]->description, r.description.empty() ? r.name : r.name + " " + r.description)
                        << r.name;
                }
            }
            // The earlier job's points are as they were.
            for (int32_t n = 1; n <= c.upTo; ++n) {
                ASSERT_NE(point(n), nullptr);
                EXPECT_EQ(point(n)->description, "obra antiga");
                EXPECT_DOUBLE_EQ(point(n)->northing, 7499800);
            }

            // The same book again: every station and shot stands where it goes already.
            from = mark();
            line("CADERNETA");
            line(book);
            line("");
            EXPECT_FALSE(running());
            EXPECT_TRUE(printedSince(from,
                                     "0 ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada "
                                     "LEV-POLIGONAL."));
            EXPECT_EQ(ed->doc.points.size(), size_t(c.upTo) + made);
        }
    }
}

} // namespace
} // namespace kztest

namespace kztest {
namespace {

struct NoHeightCase {
    const char* name;
    const char* without; // the control point the drawing holds at elevation 0
    const char* said;    // the report line saying where the heights run from, or null
};

// The tied traverse with its control in the drawing, one control point at elevation 0 (no height,
// as the survey commands store it): it fixes the traverse's position, not a height of 0. The
// heights run from the control that has one, as if the book gave that point without a height.
TEST_F(FieldBookCommand, AControlPointWithoutHeightGivesNoHeight) {
    const NoHeightCase cases[] = {
        {"closing station", "B", nullptr},
        {"first station", "A", "Cotas a partir de B: a estação de partida A não tem cota conhecida."},
    };
    for (const NoHeightCase& c : cases) {
        kz::FieldBook given;
        const kz::TraverseResult want = adjustedFixture("poligonal.csv", given, [&c](kz::FieldBook& book) {
            for (kz::KnownPoint& k : book.knownPoints)
                if (k.name == c.without) k.hasHeight = false;
        });
        ASSERT_TRUE(want.ok) << want.error;
        ASSERT_FALSE(want.heightTested);
        for (const char* ext : {".csv", ".jxl", ".gsi", ".sdr", ".raw", ".rw5"}) {
            SCOPED_TRACE(std::string(c.name) + " " + ext);
            const size_t from = drawWithControl(given, 0, ext);
            EXPECT_FALSE(running()); // drawn without asking: nothing is outside a tolerance
            EXPECT_TRUE(printedSince(from, want.report.front())) << want.report.front();
            EXPECT_TRUE(printedSince(from,
                                     "Nivelamento trigonométrico não verificado (sem cota conhecida " +
                                         std::string(*c.without == 'A' ? "na partida)" : "no fechamento)")));
            if (c.said) {
                EXPECT_TRUE(printedSince(from, c.said));
            }
            size_t stations = 0;
            for (const kz::TraversePoint& t : want.points) {
                ASSERT_TRUE(t.hasHeight) << t.name;
                EXPECT_GT(t.height, 700) << t.name; // the survey's heights are 702 to 715 m
                EXPECT_LT(t.height, 720) << t.name;
                for (const kz::CogoPoint& p : ed->doc.points) {
                    if (p.description != t.name + " EST " + t.name) continue;
                    ++stations;
                    EXPECT_NEAR(p.elevation, t.height, 1e-6) << t.name;
                }
            }
            EXPECT_EQ(stations, want.points.size() - 2); // A and B stand in the drawing
            for (const kz::RadiatedPoint& r : want.radiated) {
                const kz::CogoPoint* p = nullptr;
                for (const kz::CogoPoint& q : ed->doc.points)
                    if (q.description == r.name + " " + r.description) p = &q;
                ASSERT_NE(p, nullptr) << r.name;
                EXPECT_NEAR(p->elevation, r.height, 1e-6) << r.name;
            }
        }
    }
}

struct DrawnBeforeCase {
    const char* name;
    const char* book;      // of the six-format fixtures, without its extension
    bool controlInDrawing; // R, A, B and C of the tied fixture put into the drawing first
    bool rounded;          // the drawn points kept to the millimetre, as a DXF of ten digits keeps them
    const char* leftOut;   // the warning that the book's own points are not its control, or null
};

// What a book drew is no control for that book: its open traverse, drawn once, stays open when
// CADERNETA reads it again and when RELPOLIGONAL reports it, although the drawing then holds its
// last station and the point that station sighted; it is never checked against itself. A tied
// traverse whose control the drawing holds stays tied against that control.
TEST_F(FieldBookCommand, WhatABookDrewIsNoControlForIt) {
    const DrawnBeforeCase cases[] = {
        {"open traverse", "aberta", false, false,
         "Aviso: pontos que esta caderneta desenhou (registrados no desenho), não usados como controle: B, C."},
        {"open traverse, saved to the millimetre", "aberta", false, true,
         "Aviso: pontos que esta caderneta desenhou (registrados no desenho), não usados como controle: B, C."},
        {"numbered side shots", "irradiada", false, false,
         "Aviso: pontos que esta caderneta desenhou (registrados no desenho), não usados como controle: B, C."},
        {"control in the drawing", "poligonal_desenho", true, false, nullptr},
    };
    kz::FieldBook control;
    const kz::TraverseResult tied = adjustedFixture("poligonal.csv", control);
    ASSERT_EQ(tied.kind, 2);
    for (const DrawnBeforeCase& c : cases) {
        kz::FieldBook alone;
        const kz::TraverseResult want =
            c.controlInDrawing ? tied : adjustedFixture(std::string(c.book) + ".csv", alone);
        ASSERT_TRUE(want.ok) << want.error;
        for (const char* ext : {".csv", ".jxl", ".gsi", ".sdr", ".raw", ".rw5"}) {
            SCOPED_TRACE(std::string(c.name) + " " + ext);
            const std::string book = sixFormats(c.book + std::string(ext));
            ed->doc = kz::Document();
            int32_t number = 1;
            if (c.controlInDrawing)
                for (const kz::KnownPoint& k : control.knownPoints)
                    addPoint(number++, k.east, k.north, k.hasHeight ? k.height : 700, k.name + " controle GNSS");
            for (int run = 0; run < 2; ++run) {
                const size_t from = mark();
                line("CADERNETA");
                line(book);
                line("");
                EXPECT_FALSE(running()) << run;
                EXPECT_TRUE(printedSince(from, want.report.front())) << run << ": " << want.report.front();
                EXPECT_EQ(c.leftOut && run == 1 && printedSince(from, c.leftOut), c.leftOut && run == 1) << run;
                if (c.rounded)
                    for (kz::CogoPoint& p : ed->doc.points) {
                        p.easting = std::round(p.easting * 1000) / 1000;
                        p.northing = std::round(p.northing * 1000) / 1000;
                    }
            }
            const std::string pdf = dir / "relatorio.pdf";
            const size_t from = mark();
            line("RELPOLIGONAL");
            line(book);
            line("");
            line("");
            line(pdf);
            EXPECT_FALSE(running());
            EXPECT_TRUE(printedSince(from, "Relatorio da poligonal gravado: " + pdf + kz::traverseVerdictNote(want)))
                << kz::traverseVerdictNote(want);
            if (c.leftOut) {
                EXPECT_TRUE(printedSince(from, c.leftOut));
            }
        }
    }
}

} // namespace
} // namespace kztest
