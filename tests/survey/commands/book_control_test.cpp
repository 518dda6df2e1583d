// How a field book meets the drawing's points where the drawing cannot say by itself: control an
// import brought is control, whatever file it came from; a control name two points answer to is
// asked, naming both; and nothing the book observed is left out for standing next to another
// point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/coords/transverse_mercator.h"
#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/geometry/base/geom2d.h"
#include "core/io/clipboard/clipboard_text.h"
#include "core/survey/fieldbook/closing_sight.h"
#include "core/survey/fieldbook/field_book.h"
#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/traverse/traverse.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "survey/six_formats.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

class BookMeetsDrawing : public SurveySession {
protected:
    const kz::CogoPoint* described(const std::string& description) const {
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.description == description) return &p;
        return nullptr;
    }
    // CADERNETA of the book, each question answered in turn, then the compensation; a traverse
    // outside its tolerance drawn once asked.
    void drawBook(const std::string& book, const std::vector<std::string>& answers = {}) {
        line("CADERNETA");
        line(book);
        for (const std::string& a : answers) line(a);
        line("");
        if (running()) line("S");
        EXPECT_FALSE(running());
    }
    bool saidPrefix(size_t from, const std::string& prefix) const {
        for (const std::string& l : since(from))
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::string created(size_t n) const {
        return std::to_string(n) + " ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL.";
    }
    std::string pdf() const { return dir / "relatorio.pdf"; }
    TempFolder dir;
};

// The control points B and C as an import brings them, written by `write` into a file of its
// format (named by the returned path), or typed; B and C named so by the file.
struct ImportCase {
    const char* name;
    const char* command; // the import command typed, then the file; null: typed into the drawing
    std::function<std::string(const TempFolder&, kz::Vec2 b, kz::Vec2 c)> write;
    const char* format = nullptr; // the point file's layout, asked by IMPPONTOS
};

std::string dxfPairs(const std::vector<std::pair<int, std::string>>& pairs) {
    std::string out;
    for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// A point block of a DXF: its number tag PN names it, COTA gives no height.
std::string dxfPoint(const std::string& name, kz::Vec2 at) {
    return dxfPairs({{0, "INSERT"},   {8, "PTS"},    {2, "MARCO"}, {66, "1"},      {10, fixed(at.x, 6)},
                     {20, fixed(at.y, 6)}, {30, "0"}, {0, "ATTRIB"}, {2, "PN"},    {1, name},
                     {10, "0"},       {20, "0"},     {40, "1"},    {0, "ATTRIB"},  {2, "COTA"},
                     {1, "0"},        {10, "0"},     {20, "0"},    {40, "1"},      {0, "SEQEND"}});
}

// Longitude and latitude of a point of the drawing's zone, 23 south.
std::string lonLat(kz::Vec2 at) {
    double lat = 0, lon = 0;
    kz::utmInverseOnDatum(0, 23, true, at.x, at.y, lat, lon);
    return fixed(lon, 11) + "," + fixed(lat, 11) + ",0";
}

// A precise tied traverse (the book holds R and A, its open run lands 1 mm from B and C) whose
// control B and C came from each import the program has, from a point file, a GNSS list, or
// typed: control is control, the traverse is tied and its closure measured, and CADERNETA says
// which points it took and the file each came from. An import recorded no file before, so its
// points were judged by the 2 mm rule and the traverse said open.
TEST_F(BookMeetsDrawing, ControlFromEveryImportIsControl) {
    kz::FieldBook open;
    const kz::TraverseResult run = traverseAlone(*ed, "aberta.csv", open);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(run.kind, 0);
    kz::Vec2 b{run.points.back().east + 0.001, run.points.back().north};
    kz::Vec2 c{};
    for (const kz::RadiatedPoint& r : run.radiated)
        if (r.name == "C") c = {r.east + 0.001, r.north};
    const ImportCase cases[] = {
        {"typed", nullptr, {}},
        {"IMPLANDXML", "IMPLANDXML",
         [](const TempFolder& d, kz::Vec2 pb, kz::Vec2 pc) {
             return writeFile(d, "controle.xml",
                              "<LandXML><CgPoints><CgPoint name=\"B\" desc=\"marco\">" + fixed(pb.y, 6) + " " +
                                  fixed(pb.x, 6) + " 0</CgPoint><CgPoint name=\"C\" desc=\"marco\">" + fixed(pc.y, 6) +
                                  " " + fixed(pc.x, 6) + " 0</CgPoint></CgPoints></LandXML>");
         }},
        {"IMPKML", "IMPKML",
         [](const TempFolder& d, kz::Vec2 pb, kz::Vec2 pc) {
             return writeFile(d, "controle.kml",
                              "<kml><Document><Placemark><name>B</name><Point><coordinates>" + lonLat(pb) +
                                  "</coordinates></Point></Placemark><Placemark><name>C</name><Point><coordinates>" +
                                  lonLat(pc) + "</coordinates></Point></Placemark></Document></kml>");
         }},
        {"IMPSHP", "IMPSHP",
         [](const TempFolder& d, kz::Vec2 pb, kz::Vec2 pc) {
             std::vector<kz::ShpRecord> records(2);
             records[0].point = pb;
             records[0].attributes = {"B"};
             records[1].point = pc;
             records[1].attributes = {"C"};
             std::string error;
             EXPECT_TRUE(kz::writeShapefileSet(d / "controle", kz::kShapePoint, records, {{"NOME", 'C', 20, 0}}, "",
                                               error))
                 << error;
             return d / "controle.shp";
         }},
        {"IMPDXF", "IMPDXF",
         [](const TempFolder& d, kz::Vec2 pb, kz::Vec2 pc) {
             return writeFile(d, "controle.dxf",
                              "0\nSECTION\n2\nBLOCKS\n" +
                                  dxfPairs({{0, "BLOCK"}, {2, "MARCO"}, {10, "0"}, {20, "0"}, {0, "CIRCLE"},
                                            {40, "0.5"}, {0, "ENDBLK"}}) +
                                  "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + dxfPoint("B", pb) + dxfPoint("C", pc) +
                                  "0\nENDSEC\n0\nEOF\n");
         }},
        {"IMPPONTOS", "IMPPONTOS",
         [](const TempFolder& d, kz::Vec2 pb, kz::Vec2 pc) {
             return writeFile(d, "controle.txt",
                              "B;" + fixed(pb.y, 6) + ";" + fixed(pb.x, 6) + ";0\nC;" + fixed(pc.y, 6) + ";" +
                                  fixed(pc.x, 6) + ";0\n");
         },
         "PNEZ"},
        {"IMPGNSS", "IMPGNSS",
         [](const TempFolder& d, kz::Vec2 pb, kz::Vec2 pc) {
             return writeFile(d, "controle.csv",
                              "Nome;E;N\nB;" + fixed(pb.x, 6) + ";" + fixed(pb.y, 6) + "\nC;" + fixed(pc.x, 6) + ";" +
                                  fixed(pc.y, 6) + "\n");
         }},
    };
    for (const ImportCase& k : cases) {
        for (const char* ext : kBookFormats) {
            SCOPED_TRACE(std::string(k.name) + " " + ext);
            ed->doc = kz::Document();
            ed->history.clear(); // the command line keeps its last lines only
            ed->doc.utmZone = 23;
            ed->doc.utmSouth = true;
            std::string file;
            if (k.command) {
                line(k.command);
                file = k.write(dir, b, c);
                line(file);
                if (k.format) line(k.format);
                ASSERT_FALSE(running());
            } else {
                addCogoPoint(ed->doc, 1, b.x, b.y, 0, "B marco");
                addCogoPoint(ed->doc, 2, c.x, c.y, 0, "C marco");
            }
            ASSERT_EQ(ed->doc.points.size(), 2u);
            // What the book must report: tied to B and C where the import put them.
            kz::FieldBook tied = open;
            for (const kz::CogoPoint& p : ed->doc.points)
                tied.knownPoints.push_back({p.number == ed->doc.points[0].number ? "B" : "C", p.easting, p.northing, 0,
                                            false, true});
            kz::markClosingSight(tied);
            const kz::TraverseResult want = kz::adjustTraverse(tied, ed->traverseParams(0));
            ASSERT_TRUE(want.ok) << want.error;
            ASSERT_EQ(want.kind, 2);
            const std::string book = sixFormats("aberta" + std::string(ext));
            const std::string from2 = file.empty() ? ", sem arquivo de origem" : ", de " + std::filesystem::path(file).filename().string();
            for (int reading = 0; reading < 2; ++reading) {
                SCOPED_TRACE(reading);
                size_t from = mark();
                line("RELPOLIGONAL");
                line(book);
                line("");
                line("");
                line(pdf());
                EXPECT_FALSE(running());
                EXPECT_TRUE(printedSince(from, "Relatorio da poligonal gravado: " + pdf() + kz::traverseVerdictNote(want)))
                    << kz::traverseVerdictNote(want);
                from = mark();
                drawBook(book);
                EXPECT_TRUE(printedSince(from, want.report.front())) << want.report.front();
                EXPECT_TRUE(printedSince(from, "Controle tomado do desenho (partida, ré, chegada e vante de fechamento): "
                                               "B (ponto " +
                                                   std::to_string(ed->doc.points[0].number) + from2 + "), C (ponto " +
                                                   std::to_string(ed->doc.points[1].number) + from2 + ")."));
                EXPECT_FALSE(saidPrefix(from, "Aviso: pontos do desenho"));
            }
        }
    }
}

struct TwoPointsCase {
    const char* name;
    // Puts into the drawing the second point the start names R and A answer to (the typed
    // control being the first), at 300 m east of the true place.
    std::function<void(kz::Editor&, TempFolder&)> second;
    const char* from; // how the question names the second point's origin
};

// The traverse irradiada_desenho starts from A oriented on R, typed as control. A second point
// answers to each name: another book's side shots recorded under the names R and A, a point
// file's records, or a copy the user pasted. Nothing recorded tells which the book stands on:
// CADERNETA and RELPOLIGONAL ask for each name, naming both points, their numbers and where each
// came from, and the traverse stands where the answer puts it. Before, a recorded name was taken
// over the typed control silently and the traverse drawn 300 m off.
TEST_F(BookMeetsDrawing, AControlNameTwoPointsAnswerToIsAsked) {
    kz::FieldBook given;
    const kz::TraverseResult want = traverseAlone(*ed, "irradiada.csv", given);
    ASSERT_TRUE(want.ok);
    const auto shifted = [&given](const std::string& name) {
        const kz::KnownPoint* k = given.findPoint(name);
        return kz::Vec2{k->east + 300, k->north};
    };
    const TwoPointsCase cases[] = {
        {"another book's side shots named R and A",
         [&](kz::Editor&, TempFolder& d) {
             // Its own station 50 m south of where it names A, oriented north, whose side shots it
             // names A and R.
             const kz::Vec2 r = shifted("R"), a = shifted("A"), e1{a.x, a.y - 50};
             const auto sight = [&e1](kz::Vec2 to) {
                 double az = std::atan2(to.x - e1.x, to.y - e1.y) * 180 / kz::kPi;
                 if (az < 0) az += 360;
                 const long s = std::lround(az * 3600);
                 char text[32];
                 std::snprintf(text, sizeof text, "%ld.%02ld%02ld", s / 3600, s % 3600 / 60, s % 60);
                 return std::string(text) + ";90.0000;" + fixed(std::hypot(to.x - e1.x, to.y - e1.y), 3);
             };
             const std::string dia1 = writeFile(d, "dia1.csv",
                                                "PC;E1;" + fixed(e1.x, 3) + ";" + fixed(e1.y, 3) +
                                                    "\nAZ;E1;E0;0.0000\nE1;E0;0.0000;90.0000;50;0;0;;R\nE1;A;" +
                                                    sight(a) + ";0;0;marco;I\nE1;R;" + sight(r) + ";0;0;marco;I\n");
             drawBook(dia1);
         },
         "de dia1.csv"},
        {"a point file's records of R and A",
         [&](kz::Editor&, TempFolder& d) {
             const kz::Vec2 r = shifted("R"), a = shifted("A");
             line("IMPPONTOS");
             line(writeFile(d, "vizinho.txt",
                              "R;" + fixed(r.y, 3) + ";" + fixed(r.x, 3) + ";0\nA;" + fixed(a.y, 3) + ";" +
                                  fixed(a.x, 3) + ";702\n"));
             line("PNEZ");
         },
         "de vizinho.txt"},
        {"a copy of the typed control pasted 300 m east",
         [&](kz::Editor& e, TempFolder&) {
             std::set<int32_t> ids;
             for (const kz::CogoPoint& p : e.doc.points) ids.insert(p.id);
             const std::string text = kz::clipboardText(kz::clipboardDocument(e.doc, ids), {0, 0});
             kz::Document clip;
             ASSERT_TRUE(kz::readClipboardText(text, clip, nullptr, nullptr));
             kz::pasteClipboardDocument(e.doc, clip, {300, 0});
         },
         "sem arquivo de origem"},
    };
    for (const TwoPointsCase& c : cases) {
        for (const char* ext : kBookFormats) {
            for (const bool typedChosen : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " " + ext + (typedChosen ? ", the typed control chosen" : ", the other chosen"));
                ed->doc = kz::Document();
                ed->history.clear(); // the command line keeps its last lines only
                addCogoPoint(ed->doc, 1001, given.findPoint("R")->east, given.findPoint("R")->north, 0, "R controle");
                addCogoPoint(ed->doc, 1002, given.findPoint("A")->east, given.findPoint("A")->north, 702, "A controle");
                c.second(*ed, dir);
                ASSERT_FALSE(running());
                // The second point of each name, and the answers to the two questions.
                std::vector<std::string> answers;
                std::vector<std::string> asked;
                for (const char* name : {"A", "R"}) {
                    const kz::CogoPoint* other = nullptr;
                    const kz::Vec2 at = shifted(name);
                    for (const kz::CogoPoint& p : ed->doc.points)
                        if (std::hypot(p.easting - at.x, p.northing - at.y) < 0.01) other = &p;
                    ASSERT_NE(other, nullptr) << name;
                    const std::string typed = name == std::string("A") ? "1002" : "1001";
                    const std::string second = std::to_string(other->number);
                    // A point whose record gives the name is named first, then the others (a point
                    // file's name that is no number is its description) in drawing order.
                    const bool recorded = !kz::recordName(ed->doc, *other).empty();
                    const std::string first = recorded ? second : typed, next = recorded ? typed : second;
                    const auto candidate = [&](const std::string& n) {
                        return n + ": ponto " + n + ", " + (n == typed ? std::string("sem arquivo de origem") : c.from);
                    };
                    asked.push_back(std::string("Mais de um ponto do desenho responde ao nome ") + name +
                                    ", controle desta caderneta (" + candidate(first) + "; " + candidate(next) +
                                    "): qual é o " + name + "? [" + first + "/" + next + "]");
                    answers.push_back(typedChosen ? typed : second);
                }
                const std::string book = sixFormats("irradiada_desenho" + std::string(ext));
                size_t from = mark();
                // A routine cannot be asked: it takes neither point of a name as control, and says
                // so, naming both; the drawing is left as it was.
                const size_t points = ed->doc.points.size();
                ed->lispEval("(command \"CADERNETA\" \"" + book + "\" \"\")");
                if (running()) line("");
                EXPECT_FALSE(running());
                for (const std::string& q : asked)
                    EXPECT_TRUE(printedSince(from, "Sem pergunta (rotina ou script): " + q.substr(0, q.rfind(" [")) +
                                                       " -> nenhum tomado (controle de que a rotina não pode ser "
                                                       "perguntada: nenhum dos pontos é tomado como controle)."))
                        << ::testing::PrintToString(since(from));
                EXPECT_FALSE(saidPrefix(from, "POLIGONAL enquadrada")) << ::testing::PrintToString(since(from));
                if (ed->doc.points.size() != points) ed->undo();
                EXPECT_EQ(ed->doc.points.size(), points);
                from = mark();
                line("RELPOLIGONAL");
                line(book);
                for (size_t i = 0; i < answers.size(); ++i) {
                    EXPECT_EQ(prompt(), asked[i]);
                    line(answers[i]);
                }
                line("");
                line("");
                line(pdf());
                EXPECT_FALSE(running());
                EXPECT_TRUE(printedSince(from, "Relatorio da poligonal gravado: " + pdf() + kz::traverseVerdictNote(want)));

                from = mark();
                line("CADERNETA");
                line(book);
                for (size_t i = 0; i < answers.size(); ++i) {
                    EXPECT_EQ(prompt(), asked[i]);
                    if (i == 0) {
                        line(""); // nothing is taken for the user
                        EXPECT_TRUE(printedSince(from, "Opcao invalida."));
                    }
                    line(answers[i]);
                    EXPECT_TRUE(saidPrefix(from, std::string("Escolhido: ") + (i == 0 ? "A" : "R") + ": ponto " + answers[i]));
                }
                line("");
                EXPECT_FALSE(running());
                EXPECT_TRUE(printedSince(from, want.report.front()));
                // T1 where the chosen control puts it: the book's own run, or 300 m east of it (to
                // the millimetre the other book's side shots were read to).
                const kz::CogoPoint* t1 = described("T1 EST T1");
                ASSERT_NE(t1, nullptr);
                EXPECT_NEAR(t1->easting, want.points[1].east + (typedChosen ? 0 : 300), typedChosen ? 1e-6 : 1e-3);
                EXPECT_NEAR(t1->northing, want.points[1].north, typedChosen ? 1e-6 : 1e-3);
            }
        }
    }
}

// The case as a surveyor meets it with numbered marks: the start A and its backsight R are
// marks 101 and 102, typed as points of those numbers; an earlier book drew side shots it
// named 101 and 102, 300 m east, under other numbers. Both answer to each name: asked, the
// typed marks chosen, the traverse stands on them.
TEST_F(BookMeetsDrawing, ATypedNumberAndAnotherBooksRecordedNameAreAsked) {
    kz::FieldBook given;
    const kz::TraverseResult want = traverseAlone(*ed, "irradiada.csv", given);
    ASSERT_TRUE(want.ok);
    // irradiada_desenho with A named 101 and R named 102.
    std::string numbered;
    {
        std::string text = readFile(sixFormats("irradiada_desenho.csv"));
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            std::string row = text.substr(at, end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            std::string out;
            size_t field = 0, from = 0;
            for (size_t i = 0; i <= row.size(); ++i) {
                if (i < row.size() && row[i] != ';') continue;
                const std::string f = row.substr(from, i - from);
                const bool name = field < 2; // the station and the sighted point
                out += (field > 0 ? ";" : "") + (name && f == "A" ? std::string("101") : name && f == "R" ? "102" : f);
                ++field;
                from = i + 1;
            }
            numbered += out + "\n";
        }
    }
    const std::string book = writeFile(dir, "marcos.csv", numbered);
    const kz::KnownPoint& a = *given.findPoint("A");
    const kz::KnownPoint& r = *given.findPoint("R");
    addCogoPoint(ed->doc, 101, a.east, a.north, 702, "marco");
    addCogoPoint(ed->doc, 102, r.east, r.north, 0, "marco");
    // The earlier book: one station 50 m south of 300 m east of 101, its side shots 101 (north,
    // 50 m) and 102.
    const kz::Vec2 e1{a.east + 300, a.north - 50}, r2{r.east + 300, r.north};
    double az = std::atan2(r2.x - e1.x, r2.y - e1.y) * 180 / kz::kPi;
    if (az < 0) az += 360;
    const long sec = std::lround(az * 3600);
    char hz[32];
    std::snprintf(hz, sizeof hz, "%ld.%02ld%02ld", sec / 3600, sec % 3600 / 60, sec % 60);
    drawBook(writeFile(dir, "dia1.csv",
                       "PC;E1;" + fixed(e1.x, 3) + ";" + fixed(e1.y, 3) +
                           "\nAZ;E1;E0;0.0000\nE1;E0;0.0000;90.0000;50;0;0;;R\nE1;101;0.0000;90.0000;50.000;0;0;marco;I\n"
                           "E1;102;" + hz + ";90.0000;" + fixed(std::hypot(r2.x - e1.x, r2.y - e1.y), 3) +
                           ";0;0;marco;I\n"));
    std::vector<int32_t> earlier;
    for (const kz::CogoPoint& p : ed->doc.points)
        if (!kz::recordName(ed->doc, p).empty() && kz::recordName(ed->doc, p).size() == 3) earlier.push_back(p.number);
    ASSERT_EQ(earlier.size(), 2u);
    const size_t from = mark();
    line("CADERNETA");
    line(book);
    EXPECT_EQ(prompt(), "Mais de um ponto do desenho responde ao nome 101, controle desta caderneta (" +
                            std::to_string(earlier[0]) + ": ponto " + std::to_string(earlier[0]) +
                            ", de dia1.csv; 101: ponto 101, sem arquivo de origem): qual é o 101? [" +
                            std::to_string(earlier[0]) + "/101]");
    line("101");
    EXPECT_EQ(prompt(), "Mais de um ponto do desenho responde ao nome 102, controle desta caderneta (" +
                            std::to_string(earlier[1]) + ": ponto " + std::to_string(earlier[1]) +
                            ", de dia1.csv; 102: ponto 102, sem arquivo de origem): qual é o 102? [" +
                            std::to_string(earlier[1]) + "/102]");
    line("102");
    line("");
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Controle tomado do desenho (partida, ré, chegada e vante de fechamento): 101 "
                                   "(ponto 101, sem arquivo de origem), 102 (ponto 102, sem arquivo de origem)."));
    const kz::CogoPoint* t1 = described("T1 EST T1");
    ASSERT_NE(t1, nullptr);
    EXPECT_NEAR(t1->easting, want.points[1].east, 1e-6);
    EXPECT_NEAR(t1->northing, want.points[1].north, 1e-6);
}

// The book drawn once, then a copy of its last station and the point it sights pasted into the
// same drawing (a paste keeps no record a point of the drawing holds): both the book's B and the
// copy answer to B. Read again, the book asks which is B; its own drawing keeps it open and draws
// nothing twice, the copy closes it on itself, as the user said.
TEST_F(BookMeetsDrawing, APastedCopyOfTheBooksPointIsAsked) {
    kz::FieldBook given;
    const kz::TraverseResult want = traverseAlone(*ed, "irradiada.csv", given);
    ASSERT_TRUE(want.ok);
    for (const char* ext : kBookFormats) {
        for (const bool ownChosen : {true, false}) {
            SCOPED_TRACE(std::string(ext) + (ownChosen ? ", the book's own B" : ", the pasted copy"));
            ed->doc = kz::Document();
            ed->history.clear(); // the command line keeps its last lines only
            addCogoPoint(ed->doc, 1001, given.findPoint("R")->east, given.findPoint("R")->north, 0, "R controle");
            addCogoPoint(ed->doc, 1002, given.findPoint("A")->east, given.findPoint("A")->north, 702, "A controle");
            const std::string book = sixFormats("irradiada_desenho" + std::string(ext));
            drawBook(book);
            const kz::CogoPoint* b = described("B EST B");
            ASSERT_NE(b, nullptr);
            const int32_t own = b->number;
            std::set<int32_t> ids{b->id};
            const std::string text = kz::clipboardText(kz::clipboardDocument(ed->doc, ids), {0, 0});
            kz::Document clip;
            ASSERT_TRUE(kz::readClipboardText(text, clip, nullptr, nullptr));
            kz::pasteClipboardDocument(ed->doc, clip, {0, 0});
            const int32_t copy = ed->doc.points.back().number;
            ASSERT_NE(copy, own);
            const size_t total = ed->doc.points.size();
            const size_t from = mark();
            line("CADERNETA");
            line(book);
            EXPECT_EQ(prompt(), "Mais de um ponto do desenho responde ao nome B, controle desta caderneta (" +
                                    std::to_string(copy) + ": ponto " + std::to_string(copy) +
                                    ", sem arquivo de origem; " + std::to_string(own) + ": ponto " +
                                    std::to_string(own) + ", desenhado por esta caderneta): qual é o B? [" +
                                    std::to_string(copy) + "/" + std::to_string(own) + "]");
            line(std::to_string(ownChosen ? own : copy));
            line("");
            if (running()) line("S");
            EXPECT_FALSE(running());
            EXPECT_EQ(saidPrefix(from, "POLIGONAL aberta"), ownChosen);
            if (ownChosen) {
                EXPECT_TRUE(printedSince(from, want.report.front()));
                EXPECT_TRUE(printedSince(from, created(0)));
                EXPECT_EQ(ed->doc.points.size(), total);
            }
        }
    }
}

struct NearCase {
    const char* name;
    const char* shot; // the side shot or station another job's point stands next to
    double offset;    // metres east of where the book puts it
};

// Another job's points standing 3 mm, 4 mm and 0 mm from a side shot and from stations of the
// book: each is a point of its own, and the book draws every station and side shot it observed;
// read again, it draws none twice (its own, by their records). Before, a point within 5 mm of
// where a shot goes kept the shot from being drawn, without a word.
TEST_F(BookMeetsDrawing, NothingTheBookObservedIsLeftOutForStandingNextToAPoint) {
    kz::FieldBook given;
    const kz::TraverseResult want = traverseAlone(*ed, "irradiada.csv", given);
    ASSERT_TRUE(want.ok);
    const size_t all = want.points.size() + want.radiated.size();
    const NearCase cases[] = {
        {"3 mm from side shot 7", "7", 0.003},
        {"where side shot 12 goes", "12", 0},
        {"4 mm from station T2", "T2", 0.004},
        {"where the first station A is", "A", 0},
    };
    for (const char* ext : kBookFormats) {
        SCOPED_TRACE(ext);
        ed->doc = kz::Document();
        ed->history.clear(); // the command line keeps its last lines only
        int32_t number = 900;
        for (const NearCase& c : cases) {
            kz::Vec2 at{};
            for (const kz::TraversePoint& s : want.points)
                if (s.name == c.shot) at = {s.east, s.north};
            for (const kz::RadiatedPoint& s : want.radiated)
                if (s.name == c.shot) at = {s.east, s.north};
            addCogoPoint(ed->doc, number++, at.x + c.offset, at.y, 600, "obra vizinha");
        }
        const std::string book = sixFormats("irradiada" + std::string(ext));
        size_t from = mark();
        drawBook(book);
        EXPECT_TRUE(printedSince(from, created(all)));
        EXPECT_EQ(ed->doc.points.size(), std::size(cases) + all);
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.number >= 900 && p.number < 900 + int32_t(std::size(cases))) {
                EXPECT_EQ(p.description, "obra vizinha");
            }
        from = mark();
        drawBook(book);
        EXPECT_TRUE(printedSince(from, created(0)));
        EXPECT_TRUE(printedSince(from, std::to_string(all) +
                                           " ponto(s) desta caderneta já estão no desenho (registrados por ela): não "
                                           "desenhados de novo."));
        EXPECT_EQ(ed->doc.points.size(), std::size(cases) + all);
    }
}

} // namespace
} // namespace kztest
