#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/entity.h"
#include "core/document/text/accents.h"
#include "core/exchange/text/sigef_text.h"
#include "core/geometry/tin/surface.h"
#include "core/survey/commands/sigef_vertices.h"
#include "core/survey/memorial/memorial_text.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/survey/sigef/height_kind.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "survey/sigef/sigef_model.h"
#include "survey/sigef/sigef_ods_read.h"

namespace kztest {
namespace {

constexpr double kE = 290000, kN = 7465000; // UTM 23 S, near Campinas

class Sigef : public SurveySession {
protected:
    void SetUp() override {
        SurveySession::SetUp();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
    }
    // A quadrilateral drawn counter-clockwise, its last vertex repeating the first.
    int32_t perimeter() {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = {{kE, kN, 0}, {kE + 100, kN, 0}, {kE + 100, kN + 100, 0}, {kE, kN + 120, 0}, {kE, kN, 0}};
        return ed->doc.addEntity(std::move(e)).id;
    }
    // Runs the command without dialogs, all defaults but the ones given, writing `out`.
    void run(int32_t id, const std::string& out, const std::vector<std::string>& answers = {"", "", "", "", ""}) {
        line("PLANILHASIGEF");
        pick(id);
        this->answer(answers);
        EXPECT_EQ(prompt(), "Arquivo .ods de saida");
        line(out);
        EXPECT_FALSE(running());
    }
    // A surface "TN" of two triangles over the box, level at z.
    void flatSurface(double x0, double y0, double x1, double y1, double z) {
        kz::Surface s;
        s.name = "TN";
        s.vertices = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
        s.triangles = {0, 1, 2, 0, 2, 3};
        ed->doc.surfaces.push_back(s);
        ed->doc.surfaces.back().buildBorder(); // the grid index heights are read through
    }
    TempFolder dir;
};

TEST_F(Sigef, RefusesADrawingWithoutZone) {
    ed->doc.utmZone = 0;
    line("PLANILHASIGEF");
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Defina antes o fuso UTM do desenho (MAPCORD, ou ao importar KML/SHP).");
}

// Codes the official sheet would not take are refused at their step, with the reason, before
// anything is written; the step asks again and keeps the value it had.
TEST_F(Sigef, RefusesCredentialTypeAndNumberTheOfficialSheetDoesNotTake) {
    const struct Case {
        int step; // 0 credential, 1 type, 2 first number
        const char* typed;
        const char* refusal; // empty: accepted
    } cases[] = {
        {0, "ABCDE", "Codigo do credenciado invalido (ABCDE): o SIGEF aceita o codigo dado pelo INCRA no "
                     "credenciamento, 3 ou 4 letras ou algarismos (ex.: ABCD)."},
        {0, "AB", "Codigo do credenciado invalido (AB): o SIGEF aceita o codigo dado pelo INCRA no credenciamento, 3 "
                  "ou 4 letras ou algarismos (ex.: ABCD)."},
        {0, "AB-1", "Codigo do credenciado invalido (AB-1): o SIGEF aceita o codigo dado pelo INCRA no "
                    "credenciamento, 3 ou 4 letras ou algarismos (ex.: ABCD)."},
        {0, "AB.C", "Codigo do credenciado invalido (AB.C): o SIGEF aceita o codigo dado pelo INCRA no "
                    "credenciamento, 3 ou 4 letras ou algarismos (ex.: ABCD)."},
        {0, "ab12", ""},
        {0, "ABC", ""},
        {1, "AB12", "Tipo de vertice invalido (AB12): use M (marco), P (ponto) ou V (virtual)."},
        {1, "X", "Tipo de vertice invalido (X): use M (marco), P (ponto) ou V (virtual)."},
        {1, "marco", "Tipo de vertice invalido (marco): use M (marco), P (ponto) ou V (virtual)."},
        {1, "p", ""},
        {2, "0", "Numero do primeiro vertice invalido: use um inteiro de 1 a 999999999."},
        {2, "-3", "Numero do primeiro vertice invalido: use um inteiro de 1 a 999999999."},
        {2, "5000000000", "Numero do primeiro vertice invalido: use um inteiro de 1 a 999999999."},
        {2, "7,9", ""},
    };
    for (const Case& c : cases) {
        const int32_t id = perimeter();
        line("PLANILHASIGEF");
        pick(id);
        for (int k = 0; k < c.step; ++k) line("");
        const std::string before = prompt();
        // Each prompt asks for what its check takes, its whole-number default as a whole number.
        if (c.step == 0) {
            EXPECT_EQ(before, "Codigo do credenciado INCRA (3 ou 4 caracteres) <XXXX>");
        } else if (c.step == 2) {
            EXPECT_EQ(before, "Numero do primeiro vertice <1>");
        }
        const size_t from = mark();
        line(c.typed);
        if (*c.refusal) {
            EXPECT_TRUE(printedSince(from, c.refusal)) << c.typed;
            EXPECT_EQ(prompt(), before) << c.typed;
        } else {
            for (const std::string& l : since(from)) EXPECT_EQ(l.find("invalido"), std::string::npos) << l;
            EXPECT_NE(prompt(), before) << c.typed;
        }
        ed->cancelCommand();
        EXPECT_FALSE(running());
    }
}

// The codes written follow the answers: credential upper-cased, type letter, numbers from the first.
TEST_F(Sigef, CodesFromAcceptedAnswers) {
    const int32_t id = perimeter();
    const std::string out = dir / "codes.ods";
    run(id, out, {" abc ", "p", "7,9", "", ""});
    const OdsRows rows = odsSheets(readFile(out))["perimetro_1"];
    ASSERT_EQ(rows.size(), 15u);
    for (size_t j = 0; j < 4; ++j) EXPECT_EQ(rows[11 + j][0], "ABC-P-" + std::to_string(7 + j)) << j;
}

TEST_F(Sigef, PickAsksForAClosedPolyline) {
    kz::Entity open = kz::makeEntity(kz::EntPolyline, "0");
    open.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const int32_t id = ed->doc.addEntity(std::move(open)).id;
    line("PLANILHASIGEF");
    pick(id);
    EXPECT_EQ(lastLine(), "Selecione uma polilinha fechada.");
    EXPECT_EQ(prompt(), "Selecione a polilinha fechada do perimetro do imovel");
    line("");
    EXPECT_FALSE(running());
}

TEST_F(Sigef, WritesVerticesClockwiseWithCodesHeightsSigmasAndNeighbours) {
    const int32_t id = perimeter();
    ed->doc.memorial.neighbours = "V1-V2: Rua das Flores\nV2-V3: Joao\nV3-V4:   Maria\nV4-V1: Corrego Fundo";
    ed->doc.memorial.owner = "Jose";
    ed->doc.memorial.municipality = "Campinas";
    ed->doc.memorial.state = "SP";
    ed->doc.meta["GEOIDE:NMEDIO"] = "-5.2";
    // The point of vertex 2 gives both its height and its precisions; a second point, also
    // within 5 mm but farther, neither.
    addCogoPoint(ed->doc, 10, kE + 100.003, kN, 812.40, "M1");
    addCogoPoint(ed->doc, 11, kE + 100.004, kN, 999, "M1b");
    giveSigmas(ed->doc, 10, 0.012, 0.015, 0.031);
    giveSigmas(ed->doc, 11, 0.4, 0.4, 0.4);
    addCogoPoint(ed->doc, 12, kE + 100.006, kN + 100, 777, "far"); // 6 mm: not used
    const std::string out = dir / "lote.ods";
    const size_t from = mark();
    run(id, out, {"", "", "7.9", "", ""});
    ASSERT_TRUE(std::filesystem::exists(out)) << (since(from).empty() ? "" : since(from).back());
    EXPECT_TRUE(printedSince(from,
                             "Planilha SIGEF gravada: " + out +
                                 " (4 vertices, sentido horario a partir do mais ao norte, coordenadas "
                                 "geograficas SIRGAS 2000, h = cota + N -5,200 m)."));
    EXPECT_TRUE(printedSince(from,
                             "1 vertice(s) com as precisoes do GNSS (IMPGNSS); os demais com os sigmas do "
                             "CONFIGLEVANTAMENTO."));
    // Nothing recorded ties the vertex to either point: found by distance, and the two within
    // reach named, never one taken silently.
    EXPECT_TRUE(printedSince(from,
                             "Vértices ligados a pontos COGO só pela distância (o ponto mais próximo a até 5 mm; "
                             "nada registrado os liga), altura e precisões tomadas deles: 1 vértice(s). Aviso: mais de "
                             "um ponto a até 5 mm de 1 vértice(s), tomado o mais próximo: ponto 10, sem arquivo de "
                             "origem, a 0,003 m (também a até 5 mm: ponto 11, sem arquivo de origem, a 0,004 m)."))
        << ::testing::PrintToString(since(from));
    for (int k = 7; k <= 10; ++k)
        EXPECT_TRUE(printedSince(from,
                                 "Aviso SIGEF: XXXX-M-" + std::to_string(k) +
                                     ": troque XXXX pelo codigo do credenciado antes de enviar."));
    EXPECT_EQ(lastLine(),
              "Para preencher o modelo oficial do SIGEF direto, escolha o arquivo do modelo quando for "
              "pedido (o caminho fica guardado no desenho). Valide no menu Sigef do LibreOffice.");
    auto sheets = odsSheets(readFile(out));
    ASSERT_EQ(sheets.count("identificacao"), 1u);
    EXPECT_EQ(sheets["identificacao"][5], (std::vector<std::string>{"Nome:", "Jose"}));
    EXPECT_EQ(sheets["identificacao"][16], (std::vector<std::string>{"Campinas/SP"}));
    const OdsRows& rows = sheets["perimetro_1"];
    ASSERT_EQ(rows.size(), 15u);
    // Clockwise from the northernmost: (0,120), (100,100), (100,0), (0,0).
    const std::vector<kz::Vec2> expected = {{kE, kN + 120}, {kE + 100, kN + 100}, {kE + 100, kN}, {kE, kN}};
    // Each side keeps the neighbour the memorial gives the side leaving the same corner.
    const std::vector<kz::MemorialVertex> memorial = kz::memorialVertices(ed->doc, id);
    for (size_t j = 0; j < 4; ++j) {
        const std::vector<std::string>& r = rows[11 + j];
        ASSERT_GE(r.size(), 9u);
        EXPECT_EQ(r[0], "XXXX-M-" + std::to_string(7 + j));
        double lat = 0, lon = 0;
        ASSERT_TRUE(kz::drawingToGeo(ed->doc, expected[j].x, expected[j].y, lat, lon));
        EXPECT_EQ(r[1], kz::sigefDmsText(lon, true));
        EXPECT_EQ(r[3], kz::sigefDmsText(lat, false));
        EXPECT_EQ(r[7], "PG1");
        EXPECT_EQ(r[8], "LA1");
        std::string neighbour = "<none>";
        for (const kz::MemorialVertex& m : memorial)
            if (std::hypot(m.e - expected[j].x, m.n - expected[j].y) < 1e-9)
                neighbour = m.neighbour.substr(m.neighbour.find(':') + 1);
        neighbour.erase(0, neighbour.find_first_not_of(' '));
        EXPECT_EQ(r.size() > 11 ? r[11] : "", neighbour) << j;
    }
    EXPECT_EQ(rows[13][2], "0,01");   // sigma E of the point's GNSS precisions (0.012)
    EXPECT_EQ(rows[13][4], "0,01");   // 0.015 is a little under 0.015 in binary
    EXPECT_EQ(rows[13][5], "807,20"); // 812.40 + N
    EXPECT_EQ(rows[13][6], "0,03");
    EXPECT_EQ(rows[12][2], "0,05"); // the survey's default sigmas
    EXPECT_EQ(rows[12][6], "0,10");
    EXPECT_EQ(rows[12].size() > 5 ? rows[12][5] : "", ""); // no height anywhere there: left empty, not 0 + N
}

// Each SIGEF row carries the neighbour of the side it starts in SIGEF's clockwise order, however
// the pentagon was drawn and whichever way and from whichever vertex the memorial runs.
TEST_F(Sigef, EveryNeighbourStaysWithItsSideWhicheverWayTheMemorialRuns) {
    // Clockwise from the northernmost, the order of the rows.
    const std::vector<kz::Vec2> rowsAt = {
        {kE + 50, kN + 140}, {kE + 130, kN + 80}, {kE + 100, kN}, {kE, kN}, {kE - 30, kN + 80}};
    const struct Case {
        bool drawnClockwise, memorialClockwise;
        int32_t firstVertex;
    } cases[] = {{true, true, 1},  {false, true, 1},  {true, false, 1}, {false, false, 1},
                 {true, false, 3}, {false, false, 4}, {true, true, 5},  {false, true, 2}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = std::string(c.drawnClockwise ? "drawn cw" : "drawn ccw") +
            (c.memorialClockwise ? ", memorial cw" : ", memorial ccw") + ", first " + std::to_string(c.firstVertex);
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        for (const kz::Vec2& p : rowsAt) e.vertices.push_back({p.x, p.y, 0});
        e.closed = true;
        if (!c.drawnClockwise) std::reverse(e.vertices.begin(), e.vertices.end());
        const int32_t id = ed->doc.addEntity(std::move(e)).id;
        ed->doc.memorial.clockwise = c.memorialClockwise;
        ed->doc.memorial.firstVertex = c.firstVertex;
        ed->doc.memorial.neighbours = "Lado A\nLado B\nLado C\nLado D\nLado E";
        const std::string out = dir / ("p" + std::to_string(n++) + ".ods");
        run(id, out);
        const OdsRows rows = odsSheets(readFile(out))["perimetro_1"];
        ASSERT_EQ(rows.size(), 16u) << what;
        const std::vector<kz::MemorialVertex> memorial = kz::memorialVertices(ed->doc, id);
        ASSERT_EQ(memorial.size(), 5u);
        auto at = [](const kz::MemorialVertex& m, kz::Vec2 p) { return std::hypot(m.e - p.x, m.n - p.y) < 1e-9; };
        for (size_t j = 0; j < 5; ++j) {
            const kz::Vec2 a = rowsAt[j], b = rowsAt[(j + 1) % 5];
            std::string side = "<no side>";
            for (size_t k = 0; k < 5; ++k) {
                const kz::MemorialVertex &p = memorial[k], &q = memorial[(k + 1) % 5];
                if ((at(p, a) && at(q, b)) || (at(p, b) && at(q, a))) side = p.neighbour;
            }
            const std::vector<std::string>& r = rows[11 + j];
            EXPECT_EQ(r.size() > 11 ? r[11] : "", side) << what << ", row " << j;
        }
    }
}

// The memorial and the spreadsheet read a neighbour line the same way, the labels the memorial
// dialog writes included.
TEST_F(Sigef, NeighbourLinesReadAsTheMemorialReadsThem) {
    const struct Case {
        const char* prefix;
        const char* line;
        const char* neighbour;
    } cases[] = {
        {"V", "V1-V2: Rua das Flores", "Rua das Flores"},
        {"ABCD-M-", "ABCD-M-1-ABCD-M-2: Rua das Flores", "Rua das Flores"},
        {"FAZENDA-SAO-JOSE-M-", "FAZENDA-SAO-JOSE-M-12-FAZENDA-SAO-JOSE-M-13:  Joao da Silva  ", "Joao da Silva"},
        {"V", "Rua A   ", "Rua A"},
        {"V", "Estrada Municipal: km 3", "Estrada Municipal: km 3"},
        {"V", "Frente: Avenida Brasil", "Avenida Brasil"},
        {"V", "V1-V2:Sitio: gleba 2", "Sitio: gleba 2"},
        {"V", "   ", ""},
    };
    for (const Case& c : cases) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = {{kE, kN + 100, 0}, {kE + 100, kN, 0}, {kE, kN, 0}}; // clockwise, northernmost first
        const int32_t id = ed->doc.addEntity(std::move(e)).id;
        ed->doc.memorial.vertexPrefix = c.prefix;
        ed->doc.memorial.neighbours = c.line;
        const std::vector<kz::MemorialVertex> memorial = kz::memorialVertices(ed->doc, id);
        ASSERT_EQ(memorial.size(), 3u);
        EXPECT_EQ(memorial[0].neighbour, c.neighbour) << c.line;
        size_t withGnss = 0;
        const std::vector<kz::SigefVertex> rows =
            kz::survey::sigefVerticesOf(ed->doc, *ed->doc.findEntity(id), "M", "PG1", "LA1", 0.05, 0.1, withGnss);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].description, c.neighbour) << c.line;
    }
}

// A ring that passes one spot twice (two lobes touching at a vertex): every side keeps the
// neighbour the memorial gives it, the side leaving the second visit included, whichever way the
// ring is drawn and the memorial runs.
TEST_F(Sigef, ARingThatVisitsAVertexTwiceKeepsEveryNeighbour) {
    const std::vector<kz::Vec2> ring = {{kE, kN + 100}, {kE + 50, kN + 50}, {kE + 100, kN + 100},
                                        {kE + 100, kN}, {kE + 50, kN + 50}, {kE, kN}};
    for (const bool reversed : {false, true})
        for (const bool clockwise : {true, false})
            for (const int32_t first : {1, 2, 5}) {
                const std::string what = std::string(reversed ? "reversed" : "as drawn") +
                    (clockwise ? ", cw" : ", ccw") + ", first " + std::to_string(first);
                kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
                for (const kz::Vec2& p : ring) e.vertices.push_back({p.x, p.y, 0});
                if (reversed) std::reverse(e.vertices.begin(), e.vertices.end());
                e.closed = true;
                const int32_t id = ed->doc.addEntity(std::move(e)).id;
                ed->doc.memorial.clockwise = clockwise;
                ed->doc.memorial.firstVertex = first;
                ed->doc.memorial.neighbours = "Lado A\nLado B\nLado C\nLado D\nLado E\nLado F";
                size_t withGnss = 0;
                const std::vector<kz::SigefVertex> rows = kz::survey::sigefVerticesOf(
                    ed->doc, *ed->doc.findEntity(id), "M", "PG1", "LA1", 0.05, 0.1, withGnss);
                ASSERT_EQ(rows.size(), 6u) << what;
                const std::vector<kz::MemorialVertex> memorial = kz::memorialVertices(ed->doc, id);
                const std::vector<size_t> places = kz::memorialRingPlaces(ed->doc, id);
                ASSERT_EQ(places.size(), 6u) << what;
                std::vector<std::string> want(6);
                for (size_t k = 0; k < 6; ++k) {
                    const size_t a = places[k], b = places[(k + 1) % 6];
                    want[(a + 1) % 6 == b ? a : b] = memorial[k].neighbour;
                }
                for (size_t i = 0; i < 6; ++i) {
                    EXPECT_FALSE(rows[i].description.empty()) << what << ", row " << i;
                    EXPECT_EQ(rows[i].description, want[i]) << what << ", row " << i;
                }
            }
}

TEST_F(Sigef, VertexElevationsFromTheSurfaceUnlessAPointIsThere) {
    const int32_t id = perimeter();
    flatSurface(kE - 50, kN - 50, kE + 200, kN + 200, 700);
    addCogoPoint(ed->doc, 3, kE + 100, kN + 100.006, 650, "6 mm away"); // not the vertex's point
    const std::string out = dir / "s.ods";
    run(id, out);
    const OdsRows rows = odsSheets(readFile(out))["perimetro_1"];
    for (size_t j = 11; j < 15; ++j) EXPECT_EQ(rows[j][5], "700,00") << j;
}

struct HeightCase {
    const char* name;
    double vertexZ;    // of the vertex at (kE + 100, kN + 100)
    double pointZ;     // of a COGO point there; NaN for none
    double pointShift; // its distance north of the vertex
    double want;
};

TEST_F(Sigef, AVertexTakesItsOwnHeightWhenItHasOne) {
    flatSurface(kE - 50, kN - 50, kE + 200, kN + 200, 700);
    const double none = std::nan("");
    const HeightCase cases[] = {
        {"the surface", 0, none, 0, 700},
        {"the vertex's own", 712.5, none, 0, 712.5},
        {"the point's surveyed height", 0, 650, 0.004, 650},
        {"the point's over the vertex's", 712.5, 650, 0, 650},
        // A point stored without a height (0) is no height of the vertex.
        {"a point without height", 0, 0, 0, 700},
        {"a point without height on a vertex with one", 712.5, 0, 0, 712.5},
        {"a point 6 mm away", 0, 650, 0.006, 700},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.points.clear();
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.closed = true;
        e.vertices = {{kE, kN, 0}, {kE + 100, kN, 0}, {kE + 100, kN + 100, c.vertexZ}, {kE, kN + 120, 0}};
        const int32_t id = ed->doc.addEntity(std::move(e)).id;
        if (!std::isnan(c.pointZ)) addCogoPoint(ed->doc, 3, kE + 100, kN + 100 + c.pointShift, c.pointZ, "M3");
        size_t withGnss = 0;
        const std::vector<kz::SigefVertex> rows =
            kz::survey::sigefVerticesOf(ed->doc, *ed->doc.findEntity(id), "M", "PG1", "LA1", 0.05, 0.1, withGnss);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_NEAR(rows[2].height, c.want, 1e-9);
        EXPECT_NEAR(rows[0].height, 700, 1e-9);
        // The memorial states the same altitude of the vertex.
        size_t same = 0;
        for (const kz::MemorialVertex& m : kz::memorialVertices(ed->doc, id))
            if (m.e == kE + 100 && m.n == kN + 100) {
                EXPECT_NEAR(m.z, c.want, 1e-9);
                ++same;
            }
        EXPECT_EQ(same, 1u);
    }
}

struct MissingHeightCase {
    const char* name;
    double surfaceTop; // the north edge of the 700 m surface; the vertex at kN + 120 lies above 110
    double vertexZ;    // the polyline's own z there
    double pointZ;     // of a COGO point standing there; NaN for none
    const char* cell;  // its height cell in the sheet
    bool warned;       // the command names it as a vertex without height
};

// A vertex with no height (off the terrain surface, no surveyed point, no z of its own) is
// written with its height cell empty and named, never with 0,00 (or 0 + N); the memorial leaves
// its altitude out the same way, while the others keep theirs.
TEST_F(Sigef, AVertexWithoutHeightIsNamedAndItsCellLeftEmpty) {
    const double none = std::nan("");
    const MissingHeightCase cases[] = {
        {"every vertex on the surface", kN + 200, 0, none, "700,00", false},
        {"a vertex off the surface", kN + 110, 0, none, "", true},
        {"off the surface with a z of its own", kN + 110, 716.34, none, "716,34", false},
        {"off the surface on a surveyed point", kN + 110, 0, 708.87, "708,87", false},
        {"off the surface on a point without height", kN + 110, 0, 0, "", true},
    };
    for (const MissingHeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.points.clear();
        ed->doc.surfaces.clear();
        flatSurface(kE - 50, kN - 50, kE + 200, c.surfaceTop, 700);
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.closed = true;
        e.vertices = {{kE, kN, 0}, {kE + 100, kN, 0}, {kE + 100, kN + 100, 0}, {kE, kN + 120, c.vertexZ}};
        const int32_t id = ed->doc.addEntity(std::move(e)).id;
        if (!std::isnan(c.pointZ)) addCogoPoint(ed->doc, 3, kE, kN + 120, c.pointZ, "M3");
        const std::string out = dir / "alt.ods";
        const size_t from = mark();
        run(id, out, {"ABCD", "", "", "", ""});
        const OdsRows rows = odsSheets(readFile(out))["perimetro_1"];
        ASSERT_EQ(rows.size(), 15u);
        // Clockwise from the northernmost: the vertex at kN + 120 is the first row.
        EXPECT_EQ(rows[11][0], "ABCD-M-1");
        EXPECT_EQ(rows[11].size() > 5 ? rows[11][5] : "", c.cell);
        for (size_t j = 12; j < 15; ++j) EXPECT_EQ(rows[j][5], "700,00") << j;
        EXPECT_EQ(printedSince(from, "ATENCAO: 1 vertice(s) sem altitude (sem ponto com cota, sem cota na polilinha e "
                                     "fora da superficie do terreno): ABCD-M-1. A celula da altitude ficou vazia; "
                                     "informe a altitude antes de enviar ao SIGEF."),
                  c.warned);
        // As the command line shows it: the program's words with their accents, the warning's
        // colour kept by its plain first word.
        for (size_t k = from; c.warned && k < ed->history.size(); ++k)
            if (ed->history[k].starts_with("ATENCAO: 1 vertice(s) sem altitude")) {
                EXPECT_EQ(kz::accentuate(ed->history[k]),
                          "ATENÇÃO: 1 vértice(s) sem altitude (sem ponto com cota, sem cota na polilinha e fora da "
                          "superfície do terreno): ABCD-M-1. A célula da altitude ficou vazia; informe a altitude "
                          "antes de enviar ao SIGEF.");
            }
        // The SIGEF memorial: no altitude for it, the others' as in the sheet.
        ed->doc.memorial.model = 2;
        const kz::MemorialData m = kz::memorialText(ed->doc, kz::memorialVertices(ed->doc, id));
        ASSERT_TRUE(m.error.empty()) << m.error;
        EXPECT_EQ(m.description.find("Altitude 0,00"), std::string::npos);
        EXPECT_EQ(m.description.find("nan"), std::string::npos);
        size_t altitudes = 0;
        for (size_t at = m.description.find("Altitude"); at != std::string::npos;
             at = m.description.find("Altitude", at + 1))
            ++altitudes;
        EXPECT_EQ(altitudes, c.warned ? 3u : 4u);
        ed->doc.memorial.model = 0;
    }
}

// The traverse's first station, fixed by the book at 500.000, becomes a point of the drawing, so
// the SIGEF row and the memorial of that vertex of the traverse polyline state the surveyed
// height, not the surface's 500.22 around it.
TEST_F(Sigef, ATraverseStationKeepsItsSurveyedHeight) {
    flatSurface(900, 900, 1200, 1200, 500.22);
    line("CADERNETA");
    line(writeFile(dir, "quadrado.csv", squareBook()));
    line("");
    EXPECT_FALSE(running());
    const kz::Entity* traverse = nullptr;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.type == kz::EntPolyline && e.layer == "LEV-POLIGONAL") traverse = &e;
    ASSERT_NE(traverse, nullptr);
    size_t withGnss = 0;
    const std::vector<kz::SigefVertex> rows =
        kz::survey::sigefVerticesOf(ed->doc, *traverse, "M", "PG1", "LA1", 0.05, 0.1, withGnss);
    ASSERT_EQ(rows.size(), 4u);
    for (const kz::SigefVertex& v : rows) EXPECT_NEAR(v.height, 500, 1e-9); // every station surveyed at 500
    const std::vector<kz::MemorialVertex> memorial = kz::memorialVertices(ed->doc, traverse->id);
    ASSERT_EQ(memorial.size(), 4u);
    for (const kz::MemorialVertex& m : memorial) EXPECT_NEAR(m.z, 500, 1e-9) << m.name; // and so says the memorial
}

TEST_F(Sigef, EllipsoidalDrawingsTakeTheElevationAsIs) {
    const int32_t id = perimeter();
    ed->doc.meta["GEOIDE:NMEDIO"] = "-5.2";
    kz::setDrawingHeightKind(ed->doc, kz::HeightKind::Ellipsoidal);
    addCogoPoint(ed->doc, 10, kE + 100, kN, 812.40, "M1");
    const std::string out = dir / "lote";
    const size_t from = mark();
    run(id, out, {"abcd", "p", "", "PG6", "la2"});
    EXPECT_TRUE(printedSince(from,
                             "Planilha SIGEF gravada: " + out +
                                 " (4 vertices, sentido horario a partir do mais ao norte, coordenadas "
                                 "geograficas SIRGAS 2000, h = cota (altitudes elipsoidais))."));
    const OdsRows rows = odsSheets(readFile(out))["perimetro_1"];
    EXPECT_EQ(rows[11][0], "ABCD-P-1");
    EXPECT_EQ(rows[13][5], "812,40");
    EXPECT_EQ(rows[13][7], "PG6");
    EXPECT_EQ(rows[13][8], "LA2");
}

TEST_F(Sigef, ModelFilledBesideTheSheetAndRemembered) {
    DialogHost host;
    ed->host = &host;
    const int32_t id = perimeter();
    const std::string model = dir / "modelo.ods";
    std::ofstream(model, std::ios::binary) << sigefModelBytes();
    const std::string out = dir / "obra.v2.ods";
    host.answers = {out, model};
    line("PLANILHASIGEF");
    pick(id);
    answer({"", "", "", "", ""});
    EXPECT_FALSE(running());
    EXPECT_EQ(host.titles,
              (std::vector<std::string>{"Gravar planilha SIGEF",
                                        "Modelo oficial do SIGEF para preencher (Cancelar = nao usar)"}));
    const std::string copy = dir / "obra.v2_modelo.ods";
    EXPECT_TRUE(printed("Modelo oficial preenchido: " + copy + ". Abra no LibreOffice e valide no menu Sigef."));
    EXPECT_EQ(ed->doc.meta["SIGEF:MODELO"], model);
    EXPECT_EQ(odsSheets(readFile(copy))["perimetro_1"][11][0], "XXXX-M-1");
    EXPECT_TRUE(printed("Aviso: Codigo do imovel (SNCR) vazio na aba identificacao."));

    // Cancelling the model dialog fills nothing and keeps the remembered path.
    std::filesystem::remove(copy);
    host.answers = {out};
    line("PLANILHASIGEF");
    pick(id);
    answer({"", "", "", "", ""});
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(ed->doc.meta["SIGEF:MODELO"], model);
    // Without dialogs the remembered model is filled.
    line("-PLANILHASIGEF");
    pick(id);
    answer({"", "", "", "", "", out});
    EXPECT_TRUE(std::filesystem::exists(copy)) << [&] {
        std::string s;
        for (auto& l : ed->history) s += l + "\n";
        return s;
    }();
}

TEST_F(Sigef, ARememberedModelIsNeitherFollowedOntoTheNetworkNorOverwritten) {
    const int32_t id = perimeter();
    ed->doc.meta["SIGEF:MODELO"] = "\\\\servidor\\modelos\\sigef.ods";
    const std::string out = dir / "a.ods";
    run(id, out);
    EXPECT_EQ(lastLine(),
              "Modelo oficial nao preenchido (o caminho guardado no desenho aponta para a rede: "
              "\\\\servidor\\modelos\\sigef.ods; escolha o modelo de novo para usa-lo). A planilha propria "
              "foi gravada normalmente.");
    EXPECT_FALSE(std::filesystem::exists(dir / "a_modelo.ods"));
    const std::string model = dir / "modelo.ods";
    const std::string bytes = sigefModelBytes();
    std::ofstream(model, std::ios::binary) << bytes;
    ed->doc.meta["SIGEF:MODELO"] = model;
    run(id, model);
    EXPECT_EQ(lastLine(), "Erro: a planilha nao pode ser gravada sobre o modelo oficial do SIGEF (" + model + ").");
    EXPECT_EQ(readFile(model), bytes);
}

TEST_F(Sigef, AFailedWriteIsReported) {
    const int32_t id = perimeter();
    const std::string out = dir.text() + "/falta/a.ods";
    run(id, out);
    EXPECT_EQ(lastLine().rfind("Erro: nao foi possivel gravar " + out, 0), 0u) << lastLine();
}

} // namespace
} // namespace kztest
