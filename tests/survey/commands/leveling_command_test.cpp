#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/geometry/tin/surface.h"
#include "core/tables/insert_table.h"
#include "support/table_cells.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

// A loop from benchmark 100 through A and B back to 100 closing within 2 mm.
const char* kLoop = "ponto;re;vante;intermediaria;distancia\n"
                    "100;1.500;;;0\n"
                    "A;1.200;0.900;;50\n"
                    "B;1.000;1.100;;50\n"
                    "100;;1.698;;50\n";

// An open line: it does not come back to 100.
const char* kOpen = "100;1.500;;;0\nA;1.200;0.900;;50\nC;;1.100;;50\n";

class Leveling : public SurveySession {
protected:
    const kz::CogoPoint& point(size_t i) const { return ed->doc.points[i]; }
    bool printedPrefix(size_t from, const std::string& prefix) const {
        for (const std::string& l : since(from))
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    TempFolder dir;
};

TEST_F(Leveling, StartingElevationComesFromThePointNumbered) {
    addCogoPoint(ed->doc, 100, 0, 0, 812.35, "RN");
    line("NIVGEOMETRICO");
    line(writeFile(dir, "n.csv", kLoop));
    EXPECT_EQ(prompt(), "Cota da RN de partida <812.350>");
    line("");
    EXPECT_EQ(prompt(), "Cota conhecida da chegada (Enter = volta a RN ou nivelamento aberto)");
    line("");
    EXPECT_FALSE(running());
}

TEST_F(Leveling, UpdatesByNumberOrDescriptionAndDrawsTables) {
    addCogoPoint(ed->doc, 100, 0, 0, 500, "RN");
    addCogoPoint(ed->doc, 7, 10, 0, 0, "A");  // by description
    addCogoPoint(ed->doc, 8, 20, 0, 0, "B x"); // not the whole description: left
    addCogoPoint(ed->doc, 9, 10, 10, 501, "X"); // the surface's third point with a height
    kz::Surface s;
    s.name = "TN";
    s.fromPoints = true;
    s.autoRebuild = true;
    ed->doc.surfaces.push_back(s);
    const size_t undo = ed->undoStack.size();
    const size_t from = mark();
    line("NIVGEOMETRICO");
    line(writeFile(dir, "loop.csv", kLoop));
    line("");
    line("");
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_NEAR(point(1).elevation, 500.6, 0.002);
    EXPECT_DOUBLE_EQ(point(2).elevation, 0);
    EXPECT_NEAR(point(0).elevation, 500, 1e-9);
    EXPECT_TRUE(printedSince(from, "2 ponto(s) COGO do desenho com a cota atualizada (mesmo numero ou descricao)."));
    EXPECT_TRUE(printedPrefix(from, "Erro de fechamento"));
    EXPECT_FALSE(ed->doc.surfaces[0].vertices.empty()); // rebuilt from the three points with a height
    bool title = false, closure = false;
    for (const kz::Entity& e : ed->doc.entities) {
        title = title || (e.layer == "LEV-TABELAS" && e.text == "NIVELAMENTO GEOM\xC3\x89TRICO - loop");
        closure = closure || (e.layer == "LEV-TABELAS" && e.text == "FECHAMENTO DO NIVELAMENTO");
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(closure);
    // Both tables hold their title and every line of the closure inside their frames.
    const std::vector<kz::TableEntry> drawn = kz::listTables(*ed);
    ASSERT_EQ(drawn.size(), 2u);
    for (const kz::TableEntry& t : drawn) {
        kz::TableSpec table;
        ASSERT_TRUE(kz::storedTable(*ed, t.id, table));
        EXPECT_EQ(textsPastTheirCells(table), std::vector<std::string>()) << table.title;
    }
}

struct ArrivalCase {
    const char* book;
    const char* answer;
    const char* reportPrefix;
    bool outside; // 0.5 m off the arrival: asked before anything is written, and answered Sim
};

TEST_F(Leveling, ArrivalAnswers) {
    const ArrivalCase cases[] = {
        {kOpen, "", "Nivelamento aberto", false},
        {kOpen, "abc", "Nivelamento aberto", false},
        {kOpen, "100.2", "Erro de fechamento", true},
        {kLoop, "", "Erro de fechamento", false},
    };
    for (const ArrivalCase& c : cases) {
        const size_t from = mark();
        line("NIVGEOMETRICO");
        line(writeFile(dir, "c.csv", c.book));
        line("100");
        line(c.answer);
        EXPECT_EQ(running(), c.outside) << c.answer;
        if (c.outside) line("Sim");
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedPrefix(from, c.reportPrefix)) << c.answer;
        EXPECT_TRUE(printedSince(from, "0 ponto(s) COGO do desenho com a cota atualizada (mesmo numero ou descricao)."));
    }
    // A drawing without entities before the first run: the first table's title sits near (0, 0).
}

// From RN1 (727,0000) forward to RN2, whose known height is 727,9527: the line alone gives RN2
// 727,9488, 3,9 mm short over 200 m.
const char* kToRn2 = "RN1;1.500;;;0\nA;1.200;0.900;;100\nRN2;;0.8512;;100\n";

struct KnownArrivalCase {
    const char* what;
    double rn2;           // the drawing's height of RN2 (0: none)
    const char* prompt;   // at the arrival
    const char* answer;   // to it
    bool closed;          // a closure was measured against the arrival
    double rn2After;      // the height RN2 holds afterwards
    const char* replaced; // what the open run says it wrote over, or nullptr
};

// The arrival benchmark's known height is offered as the start's is, and Enter closes the
// levelling on it; an open run asked for by name still writes its heights, but says which known
// height it replaced and by what.
TEST_F(Leveling, TheKnownArrivalIsOfferedAndNeverReplacedSilently) {
    const char* known = "Cota conhecida da chegada <727.9527> (Enter = cota de RN2 no desenho; A = nivelamento "
                        "aberto)";
    const char* plain = "Cota conhecida da chegada (Enter = volta a RN ou nivelamento aberto)";
    const char* said = "ATENÇÃO: nivelamento aberto, sem verificação de fechamento: 1 cota(s) conhecida(s) do desenho "
                       "substituída(s) por cotas não verificadas (ponto 2 727,9527 -> 727,9488).";
    const KnownArrivalCase cases[] = {
        {"Enter na chegada conhecida", 727.9527, known, "", true, 727.9527, nullptr},
        {"a cota digitada", 727.9527, known, "727.9527", true, 727.9527, nullptr},
        {"aberto pedido", 727.9527, known, "A", false, 727.9488, said},
        {"chegada sem cota no desenho", 0, plain, "", false, 727.9488, nullptr},
    };
    for (const KnownArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document();
        addCogoPoint(ed->doc, 1, 0, 0, 727.0, "RN1");
        addCogoPoint(ed->doc, 2, 200, 0, c.rn2, "RN2");
        addCogoPoint(ed->doc, 3, 100, 0, 0, "A");
        const size_t from = mark();
        line("NIVGEOMETRICO");
        line(writeFile(dir, "rn.csv", kToRn2));
        EXPECT_EQ(prompt(), "Cota da RN de partida <727>");
        line("");
        EXPECT_EQ(prompt(), c.prompt);
        line(c.answer);
        EXPECT_FALSE(running());
        EXPECT_EQ(printedPrefix(from, "Erro de fechamento -3,9 mm"), c.closed);
        EXPECT_EQ(printedPrefix(from, "Nivelamento aberto"), !c.closed);
        EXPECT_NEAR(ed->doc.points[1].elevation, c.rn2After, 1e-9);
        bool warned = false;
        for (const std::string& l : since(from)) warned = warned || l.rfind("ATENÇÃO: nivelamento aberto", 0) == 0;
        EXPECT_EQ(warned, c.replaced != nullptr);
        if (c.replaced) {
            EXPECT_TRUE(printedSince(from, c.replaced));
        }
    }
}

struct HeightColumnCase {
    const char* book;
    const char* column; // the heights' column of the table drawn
};

// The table calls its heights compensated only where a closure was measured and shared out.
TEST_F(Leveling, HeightsAreCompensatedOnlyWhereTheLevellingCloses) {
    const HeightColumnCase cases[] = {
        {kLoop, "Cota compensada (m)"},
        {kOpen, "Cota sem compensação (m)"},
    };
    for (const HeightColumnCase& c : cases) {
        SCOPED_TRACE(c.column);
        ed->doc = kz::Document();
        line("NIVGEOMETRICO");
        line(writeFile(dir, "t.csv", c.book));
        line("100");
        line("");
        EXPECT_FALSE(running());
        std::vector<std::string> headers;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == "LEV-TABELAS" && e.text.rfind("Cota", 0) == 0) headers.push_back(e.text);
        EXPECT_EQ(headers, std::vector<std::string>{c.column});
    }
}

struct OutsideCase {
    const char* answer;
    bool written;
};

TEST_F(Leveling, ANotebookOutsideItsToleranceWritesOnlyWhenTheUserSaysSo) {
    // The loop closes within 2 mm; 1 mm x raiz(0.15 km) allows 0.4 mm.
    const OutsideCase cases[] = {{"", false}, {"nao", false}, {"s", true}};
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.answer);
        ed->doc = kz::Document();
        ed->setNumSetting("LEV:NIVK", 1);
        addCogoPoint(ed->doc, 100, 0, 0, 500, "RN");
        addCogoPoint(ed->doc, 7, 10, 0, 0, "A");
        const size_t from = mark(), undo = ed->undoStack.size();
        line("NIVGEOMETRICO");
        line(writeFile(dir, "fora.csv", kLoop));
        line("");
        line("");
        EXPECT_TRUE(printedPrefix(from, "Erro de fechamento"));
        EXPECT_TRUE(printedSince(from, "ATENCAO: fechamento do nivelamento fora da tolerancia (CONFIGLEVANTAMENTO "
                                       "ajusta o limite)."));
        ASSERT_TRUE(running());
        EXPECT_EQ(prompt(), "Fechamento fora da tolerancia: gravar as cotas mesmo assim? [Nao/Sim] <Nao>");
        line(c.answer);
        EXPECT_FALSE(running());
        EXPECT_EQ(printedSince(from, "Nada foi alterado no desenho."), !c.written);
        EXPECT_EQ(ed->undoStack.size(), undo + (c.written ? 1 : 0));
        EXPECT_EQ(std::fabs(ed->doc.points[1].elevation - 500.6) < 0.002, c.written);
        EXPECT_EQ(ed->doc.entities.empty(), !c.written); // the tables
    }
}

TEST_F(Leveling, EmptyDrawingPlacesTheTablesAtTheOrigin) {
    line("NIVGEOMETRICO");
    line(writeFile(dir, "o.csv", kOpen));
    line("");
    line("");
    double xmin = 1e300, ymax = -1e300;
    for (const kz::Entity& e : ed->doc.entities)
        for (const kz::Vec3& v : e.vertices) {
            xmin = std::min(xmin, v.x);
            ymax = std::max(ymax, v.y);
        }
    EXPECT_NEAR(xmin, 0, 1e-9);
    EXPECT_NEAR(ymax, 0, 1e-9);
}

TEST_F(Leveling, BadNotebooksChangeNothing) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Erro: nao foi possivel ler o arquivo"},
        {"RN;1.5\n", "Erro: caderneta de nivelamento com menos de 2 linhas (ponto;re;vante;intermediaria;distancia)"},
        {"RN;;1.5\nA;;1.2\n", "Erro: a primeira linha (RN de partida) precisa da leitura de re"},
    };
    for (const auto& [text, message] : cases) {
        const size_t from = mark();
        line("NIVGEOMETRICO");
        line(text.empty() ? dir / "falta.csv" : writeFile(dir, "m.csv", text));
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from, message)) << message;
    }
    // Backsight without foresight on the last line: not computed, no undo step.
    const size_t undo = ed->undoStack.size();
    const size_t from = mark();
    line("NIVGEOMETRICO");
    line(writeFile(dir, "r.csv", "RN;1.5\nA;;1.0\nB;1.2\n"));
    line("");
    line("");
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_TRUE(printedPrefix(from, "Nivelamento nao calculado: "));
    EXPECT_TRUE(ed->doc.entities.empty());
}

} // namespace
} // namespace kztest
