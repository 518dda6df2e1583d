#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/survey/commands/survey_report.h"
#include "core/survey/fieldbook/closing_sight.h"
#include "core/survey/fieldbook/field_book_csv.h"
#include "core/survey/traverse/traverse.h"
#include "support/peer_table.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "survey/six_formats.h"

namespace kztest {
namespace {

class TraverseReport : public SurveySession {
protected:
    // Runs RELPOLIGONAL on the command line; returns the PDF's bytes ("" when none was written).
    std::string run(const std::string& book, const std::string& compensation, const std::string& klass) {
        const std::string path = writeFile(dir, "campo.final.csv", book);
        const std::string pdf = dir / "rel.pdf";
        std::filesystem::remove(pdf);
        line("RELPOLIGONAL");
        line(path);
        line(compensation);
        line(klass);
        EXPECT_EQ(prompt(), "Arquivo PDF do relatorio");
        line(pdf);
        EXPECT_FALSE(running());
        return std::filesystem::exists(pdf) ? readFile(pdf) : std::string();
    }
    static std::string texts(const std::string& pdf) { return pdfPageTexts(pdf); }
    static bool has(const std::string& pdf, const std::string& text) {
        return texts(pdf).find(text) != std::string::npos;
    }
    TempFolder dir;
};

struct ClassCase {
    const char* lastLeg;
    const char* klass;
    bool within;
    const char* tolerance;
};

TEST_F(TraverseReport, VerdictFollowsTheClassChosen) {
    // 5 cm of misclosure on 400 m: 1:8000.
    const ClassCase cases[] = {
        {"100", "", true, "valores do desenho (CONFIGLEVANTAMENTO)"},
        {"100.05", "", false, "valores do desenho (CONFIGLEVANTAMENTO)"},
        {"100.05", "VP", true, "VP (expedito)"},
        {"100.05", "IIIP", false, "IIIP (levantamento)"},
    };
    for (const ClassCase& c : cases) {
        const size_t from = mark();
        const std::string pdf = run(squareBook(c.lastLeg), "", c.klass);
        ASSERT_FALSE(pdf.empty()) << c.lastLeg << " " << c.klass;
        // E1 never sights E4, so the angles do not close; the heights close, but no height
        // tolerance is set (LEV:TRIGK 0): both checks are named as not made, within or outside.
        const std::string unchecked = "nao verificado: angular (sem visada de fechamento do azimute) e nivelamento "
                                      "trigonometrico (tolerancia nao definida)).";
        EXPECT_TRUE(printedSince(from,
                                 "Relatorio da poligonal gravado: " + (dir / "rel.pdf") +
                                     (c.within ? " (dentro das tolerancias verificadas; " + unchecked
                                               : " (FORA das tolerancias; " + unchecked)))
            << c.klass;
        EXPECT_TRUE(has(pdf, kz::accentuate(c.tolerance))) << c.klass;
        EXPECT_EQ(has(pdf, " FORA "), !c.within) << c.klass; // the verdict cell of a failed row
        EXPECT_TRUE(has(pdf, kz::accentuate("RELATORIO DE AJUSTAMENTO DA POLIGONAL")));
        EXPECT_TRUE(has(pdf, "campo.final  (CSV)"));
        EXPECT_TRUE(has(pdf, "PONTOS IRRADIADOS"));
        EXPECT_TRUE(has(pdf, kz::accentuate("coordenadas do desenho")));
        EXPECT_TRUE(has(pdf, kz::accentuate("Responsavel tecnico")));
        EXPECT_TRUE(has(pdf, kz::todayText()));
    }
    EXPECT_TRUE(ed->doc.points.empty()); // the drawing is not changed
}

// The "Sistema" line names the drawing's own system, its datum included: a SAD69 or Corrego
// Alegre drawing is not reported as SIRGAS 2000.
TEST_F(TraverseReport, SystemLineNamesTheDrawingsOwnSystem) {
    const struct Case {
        int32_t datum, zone, kind;
        const char* named;
    } cases[] = {
        {1, 23, 0, "SAD69 / UTM fuso 23S (MC -45)"},
        {2, 23, 0, "Corrego Alegre / UTM fuso 23S (MC -45)"},
        {0, 22, 0, "SIRGAS 2000 / UTM fuso 22S (MC -51)"},
        {0, 0, 9, "coordenadas do desenho"},
    };
    for (const Case& c : cases) {
        kz::CrsDef crs;
        crs.kind = c.kind;
        crs.datum = c.datum;
        crs.zone = c.zone;
        crs.south = true;
        kz::setDrawingCrs(ed->doc, crs);
        const std::string pdf = run(openBook(), "T", "");
        ASSERT_FALSE(pdf.empty()) << c.named;
        EXPECT_TRUE(has(pdf, c.named)) << c.named;
        if (c.datum != 0) {
            EXPECT_FALSE(has(pdf, "SIRGAS")) << c.named;
        }
    }
}

TEST_F(TraverseReport, OpenTraverseHasTheSingleUncheckedRow) {
    ed->doc.utmZone = 23;
    ed->doc.memorial.technician = "Fulano";
    ed->doc.memorial.artTrt = "123";
    ed->doc.memorial.placeAndDate = "Goiania, 1 de maio";
    const size_t from = mark();
    const std::string pdf = run(openBook(), "T", "");
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(printedSince(
        from, "Relatorio da poligonal gravado: " + (dir / "rel.pdf") + " (sem verificacao: poligonal aberta)."));
    EXPECT_TRUE(has(pdf, kz::accentuate("Poligonal aberta: sem verificacao")));
    EXPECT_TRUE(has(pdf, kz::accentuate("Aberta (sem verificacao de fechamento)")));
    // Nothing was checked: no verdict, no compensation, and the report says so.
    EXPECT_FALSE(has(pdf, kz::accentuate("atende")));
    EXPECT_FALSE(has(pdf, "COMPENSADAS"));
    EXPECT_TRUE(has(pdf, kz::accentuate("nao aplicada (poligonal aberta)")));
    EXPECT_TRUE(has(pdf, kz::accentuate("COORDENADAS DAS ESTACOES (SEM COMPENSACAO)")));
    EXPECT_TRUE(has(pdf, kz::accentuate("Conclusao: poligonal aberta, sem verificacao de fechamento")));
    EXPECT_FALSE(has(pdf, "PONTOS IRRADIADOS"));
    EXPECT_TRUE(has(pdf, "SIRGAS 2000 / UTM fuso 23S"));
    EXPECT_FALSE(has(pdf, kz::accentuate("Transito"))); // the compensation asked for: none was made
    EXPECT_TRUE(has(pdf, "ART/TRT 123"));
    EXPECT_TRUE(has(pdf, "Goiania, 1 de maio"));
    EXPECT_TRUE(has(pdf, "Fulano"));
}

struct LevellingRowCase {
    double trigK; // LEV:TRIGK, mm x raiz(km)
    const char* tolerance;
    const char* verdict;
};

TEST_F(TraverseReport, TheTrigonometricLevellingRowSaysWhenNoCheckWasMade) {
    // The closed traverse of the six-format fixtures misses its start height by some millimetres.
    const std::string book = readFile(sixFormats("fechada.csv"));
    kz::FieldBook parsed;
    std::string error;
    ASSERT_TRUE(kz::readFieldBookCsv(book, parsed, error, true)) << error;
    kz::markClosingSight(parsed);
    kz::TraverseOptions options;
    options.trigK = 1000;
    const kz::TraverseResult r = kz::adjustTraverse(parsed, options);
    ASSERT_TRUE(r.heightTested);
    ASSERT_GT(std::fabs(r.heightError), 0.0005);
    const std::string error_mm = kz::formatComma(r.heightError * 1000, 1) + " mm";
    const std::string tolerance = kz::formatComma(r.heightTolerance * 1000, 1) + " mm";
    const LevellingRowCase cases[] = {
        {0, "não definida", "não verificada"}, // no tolerance: measured, checked against nothing
        {1000, tolerance.c_str(), "DENTRO"},
        {0.1, nullptr, "FORA"},
    };
    for (const LevellingRowCase& c : cases) {
        SCOPED_TRACE(c.trigK);
        ed->setNumSetting("LEV:TRIGK", c.trigK);
        const std::string pdf = run(book, "", "");
        ASSERT_FALSE(pdf.empty());
        const std::string t = texts(pdf);
        const std::string row = "Erro de nivelamento trigonométrico " + error_mm + " ";
        const size_t at = t.find(row);
        ASSERT_NE(at, std::string::npos) << t;
        const std::string rest = t.substr(at + row.size());
        if (c.tolerance) EXPECT_EQ(rest.rfind(std::string(c.tolerance) + " " + c.verdict, 0), 0u) << rest.substr(0, 60);
        else EXPECT_NE(rest.find(std::string(" mm ") + c.verdict), std::string::npos) << rest.substr(0, 60);
        EXPECT_EQ(rest.rfind("0.0 mm DENTRO", 0), std::string::npos);
    }
}

struct DrawingLimitCase {
    const char* name;
    const char* book;                         // "fechada", or "desnivel": the square, 17.6 m of height misclosure
    const char* linear;                       // LEV:LINREL
    const char* trig;                         // LEV:TRIGK
    const char* note;                         // the command line's verdict
    std::vector<const char*> present, absent; // texts of the PDF
};

// RELPOLIGONAL with the drawing's limits, some of them none: every verdict comes from a check
// made, and a check not made is named.
TEST_F(TraverseReport, AVerdictOnlyWhereACheckWasMade) {
    const std::string closed = readFile(sixFormats("fechada.csv"));
    // The square's last leg measured 10 degrees above the level: its horizontal length is still
    // 100 m, its height difference 17.6 m that nothing else accounts for.
    std::string risen = squareBook("101.5427");
    const std::string level = "E4;E1;270.0000;90.0000;101.5427";
    risen.replace(risen.find(level), level.size(), "E4;E1;270.0000;80.0000;101.5427");
    const DrawingLimitCase cases[] = {
        {"linear limit 0",
         "fechada",
         "0",
         "1000",
         " (dentro das tolerancias verificadas; nao verificado: linear (tolerancia nao definida)).",
         {"não definida não verificada", "Não verificado: linear (tolerância não definida)"},
         {"1:0 ", " FORA ", "atende às tolerâncias adotadas"}},
        {"linear limit negative",
         "fechada",
         "-10000",
         "1000",
         " (dentro das tolerancias verificadas; nao verificado: linear (tolerancia nao definida)).",
         {"linear não definida"},
         {"1:-10000", "atende às tolerâncias adotadas"}},
        {"every limit set",
         "fechada",
         "10000",
         "1000",
         " (dentro das tolerancias).",
         {"Conclusão: a poligonal atende às tolerâncias adotadas."},
         {"não verificad"}},
        {"17.6 m of height misclosure with no height limit",
         "desnivel",
         "10000",
         "0",
         " (dentro das tolerancias verificadas; nao verificado: angular (sem visada de fechamento do azimute) e "
         "nivelamento trigonometrico (tolerancia nao definida)).",
         {"Erro de nivelamento trigonométrico 17", "não definida não verificada",
          "nivelamento trigonométrico (tolerância não definida)"},
         {"atende às tolerâncias adotadas"}},
    };
    for (const DrawingLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.meta["LEV:LINREL"] = c.linear;
        ed->doc.meta["LEV:TRIGK"] = c.trig;
        const size_t from = mark();
        const std::string pdf = run(std::string(c.book) == "fechada" ? closed : risen, "", "");
        ASSERT_FALSE(pdf.empty());
        EXPECT_TRUE(printedSince(from, "Relatorio da poligonal gravado: " + (dir / "rel.pdf") + c.note));
        for (const char* text : c.present) EXPECT_TRUE(has(pdf, text)) << text << "\n" << texts(pdf);
        for (const char* text : c.absent) EXPECT_FALSE(has(pdf, text)) << text;
    }
}

struct LimitAsSetCase {
    const char* name;
    const char* angular, *linear, *trig; // LEV:ANGK, LEV:LINREL, LEV:TRIGK as stored
    bool heightless;                     // the control F1 given no height
    std::vector<const char*> present, absent;
    bool square = false; // the square closed 0.02 mm short over 400 m (1:20000000) read instead
};

// The limits are printed as they were set, whatever the decimals of the table they stand in, and
// the conclusion names only the checks that were made: a height limit with no height at either
// end of the traverse is a check not made, not one passed.
TEST_F(TraverseReport, LimitsAreSaidAsSetAndTheConclusionNamesTheChecksMade) {
    const std::string closed = readFile(sixFormats("fechada.csv"));
    std::string heightless = closed;
    const std::string control = "PC;F1;250300.000;7500500.000;712.000";
    heightless.replace(heightless.find(control), control.size(), "PC;F1;250300.000;7500500.000");
    const LimitAsSetCase cases[] = {
        {"angular 7.25", "7.25", "10000", "1000", false, {"angular 7,25\" x raiz(n)"}, {"7,2\" x", "7,3\" x"}},
        {"angular 0.000001", "0.000001", "10000", "1000", false, {"angular 0,000001\" x raiz(n)", "Erro angular 0°00'10,0\" 0°00'00,0000020\" FORA"},
         {"0°00'00,0\" FORA"}},
        {"linear 0.000001", "20", "0.000001", "1000", false, {"linear 1:0,000001", " 1:0,000001 DENTRO"}, {"1:0 ", "1:0;"}},
        {"trigonometric 0.000001", "20", "10000", "0.000001", false,
         {"trigonométrico 0,000001 mm x raiz(km)", " FORA"}, {"0,0 mm"}},
        {"height limit, no height at either end", "20", "10000", "50", true,
         {"trigonométrico 50 mm x raiz(km)",
          "Nivelamento trigonométrico (sem cota conhecida nas pontas) - - não verificada",
          "Conclusão: a poligonal atende às tolerâncias verificadas (angular e linear). Não verificado: nivelamento "
          "trigonométrico (sem cota conhecida nas pontas)."},
         {"atende às tolerâncias adotadas"}},
        // A limit above the precision is missed by its figure, never "sem erro" beside FORA.
        {"linear 1e9 against 1:20000000", "20", "1000000000", "0", false, {"1:1000000000 FORA"}, {"sem erro"}, true},
    };
    for (const LimitAsSetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.meta["LEV:ANGK"] = c.angular;
        ed->doc.meta["LEV:LINREL"] = c.linear;
        ed->doc.meta["LEV:TRIGK"] = c.trig;
        const std::string pdf = run(c.square ? squareBook("100.00002") : c.heightless ? heightless : closed, "", "");
        ASSERT_FALSE(pdf.empty());
        for (const char* text : c.present) EXPECT_TRUE(has(pdf, text)) << text << "\n" << texts(pdf);
        for (const char* text : c.absent) EXPECT_FALSE(has(pdf, text)) << text;
    }
}

TEST_F(TraverseReport, FailuresWriteNothing) {
    const size_t from = mark();
    line("RELPOLIGONAL");
    line(dir / "nada.gsi");
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Erro: nao foi possivel ler " + (dir / "nada.gsi")));
    const std::string pdf = run("E1;E2;0.0000;90.0000;100;1,5;1,5;;V\n", "", "");
    EXPECT_TRUE(pdf.empty());
    bool said = false;
    for (const std::string& l : since(from)) said = said || l.rfind("Poligonal nao calculada: ", 0) == 0;
    EXPECT_TRUE(said);
}

TEST_F(TraverseReport, SaveDialogProposesTheNameAndWrites) {
    DialogHost host;
    const std::string book = writeFile(dir, "c.csv", squareBook());
    host.answers = {book, dir / "dialogo.pdf"};
    ed->host = &host;
    line("RELPOLIGONAL");
    line("");
    line("");
    EXPECT_FALSE(running());
    ASSERT_EQ(host.titles.size(), 2u);
    EXPECT_EQ(host.titles[1], "Salvar relatorio da poligonal");
    EXPECT_TRUE(std::filesystem::exists(dir / "dialogo.pdf"));
    // Cancelled: no file, no message.
    host.answers = {book};
    const size_t from = mark();
    line("RELPOLIGONAL");
    line("");
    line("");
    EXPECT_FALSE(running());
    for (const std::string& l : since(from)) EXPECT_EQ(l.find("Relatorio"), std::string::npos) << l;
    ed->host = nullptr;
}

TEST_F(TraverseReport, ProposedNameBesideTheDrawing) {
    EXPECT_EQ(kz::reportPathBeside(ed->doc, "_poligonal"), "Desenho_poligonal.pdf");
    ed->doc.filePath = "/obras/a.b/lote.kzd";
    EXPECT_EQ(kz::reportPathBeside(ed->doc, "_poligonal"), "/obras/a.b/lote_poligonal.pdf");
    ed->doc.filePath = "/obras/a.b/lote";
    EXPECT_EQ(kz::reportPathBeside(ed->doc, ""), "/obras/a.b/lote.pdf");
}

TEST_F(TraverseReport, PeerToolsReadTheReport) {
#ifdef _WIN32
    GTEST_SKIP() << "qpdf and poppler are not reachable under Wine";
#else
    for (const char* t : {"qpdf", "pdftotext"})
        if (!haveTool(t)) GTEST_SKIP() << t << " not installed";
    // The user's texts, written without accents, stay as they were typed.
    ed->doc.memorial.propertyName = "SITIO SAO JOSE";
    ed->doc.memorial.owner = "Joao da Conceicao";
    ASSERT_FALSE(run(squareBook("100.05"), "", "").empty());
    const ToolRun check = runTool("qpdf --check " + quoted(dir / "rel.pdf"));
    EXPECT_EQ(check.status, 0) << check.out;
    const ToolRun text = runTool("pdftotext -layout " + quoted(dir / "rel.pdf") + " -");
    ASSERT_EQ(text.status, 0);
    // The report's own words accented, capitals included; the book's codes as they were typed.
    for (const char* s : {"RELATÓRIO DE AJUSTAMENTO DA POLIGONAL", "RESULTADO DO FECHAMENTO", "FORA",
                          "OBSERVAÇÕES DE CAMPO", "COORDENADAS COMPENSADAS DAS ESTAÇÕES",
                          "PONTOS IRRADIADOS", "Conclusão: a poligonal NÃO atende",
                          "Responsável técnico", "poste", "Página 1"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
    // The adjustment's own lines too: the program's words accented, figures as computed.
    for (const char* s : {"POLIGONAL fechada: 4 estações, 2 pontos irradiados, perímetro", "precisão 1:",
                          "Erro de nivelamento trigonométrico: 0,000 m; tolerância não definida: não verificado",
                          "FORA DA TOLERÂNCIA", "Compensação: Bowditch (proporcional às distâncias)"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
    for (const char* s : {"RELATORIO", "Pagina", "Conclusao", "estacoes", "trigonometrico", "TOLERANCIA", "Compensacao"})
        EXPECT_EQ(text.out.find(s), std::string::npos) << s;
    for (const char* s : {"Imóvel / obra", "Proprietário", "SITIO SAO JOSE", "Joao da Conceicao"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s;
#endif
}

} // namespace
} // namespace kztest
