// What a field book drew, the drawing knows: the book read again, by CADERNETA or RELPOLIGONAL,
// finds its own points through their records whatever the user did to them since, never takes
// them for control, never draws them twice; real control stays control however close the open
// run lands to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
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

class FieldBookRecord : public SurveySession {
protected:
    kz::CogoPoint* described(const std::string& description) {
        for (kz::CogoPoint& p : ed->doc.points)
            if (p.description == description) return &p;
        return nullptr;
    }
    // The earlier job 500 m south, points 1..upTo at heights of their own.
    void earlierJob(int32_t upTo) {
        for (int32_t n = 1; n <= upTo; ++n) addCogoPoint(ed->doc, n, 250100 + 9.0 * n, 7499800, 690 + n, "obra antiga");
    }
    // The book's start control R and A in the drawing, typed as 1001 and 1002.
    void startControl(const kz::FieldBook& given) {
        int32_t number = 1001;
        for (const kz::KnownPoint& k : given.knownPoints)
            addCogoPoint(ed->doc, number++, k.east, k.north, k.hasHeight ? k.height : 0, k.name + " controle GNSS");
    }
    // The same control read by IMPPONTOS from a point file that names it R and A, no numbers.
    void startControlFromPointFile(const kz::FieldBook& given) {
        std::string text;
        char row[160];
        for (const kz::KnownPoint& k : given.knownPoints) {
            std::snprintf(row, sizeof row, "%s;%.6f;%.6f;%.6f\n", k.name.c_str(), k.north, k.east,
                          k.hasHeight ? k.height : 0.0);
            text += row;
        }
        line("IMPPONTOS");
        line(writeFile(dir, "controle.txt", text));
        line("PNEZ");
        ASSERT_FALSE(running());
    }
    // CADERNETA of the book, drawn at once; false when it asked before drawing.
    bool drawBook(const std::string& book) {
        line("CADERNETA");
        line(book);
        line("");
        return !running();
    }
    void report(const std::string& book) {
        line("RELPOLIGONAL");
        line(book);
        line("");
        line("");
        line(pdf());
        EXPECT_FALSE(running());
    }
    std::string pdf() const { return dir / "relatorio.pdf"; }
    std::string created(size_t n) const {
        return std::to_string(n) + " ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL.";
    }
    bool saidPrefix(size_t from, const std::string& prefix) const {
        for (const std::string& l : since(from))
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    TempFolder dir;
};

struct ReadCase {
    const char* name;
    bool controlInDrawing; // R and A in the drawing, the book holding no known point
    int32_t earlierJob;    // the drawing holds points 1..earlierJob of another job first
    bool controlFromPointFile = false; // that control read from a point file naming it R and A
};

// The open traverse of the six-format fixtures, read once, twice, and after the user moved its
// last station 1 cm, renumbered it and rewrote its description: every reading by CADERNETA and
// RELPOLIGONAL gives the one open report with no verdict, and only the first draws points.
TEST_F(FieldBookRecord, TheSameOpenTraverseGivesOneReportHoweverOftenItIsRead) {
    kz::FieldBook given;
    const kz::TraverseResult want = traverseAlone(*ed, "irradiada.csv", given);
    ASSERT_TRUE(want.ok) << want.error;
    ASSERT_EQ(want.kind, 0);
    const std::string openNote = "Relatorio da poligonal gravado: " + pdf() + kz::traverseVerdictNote(want);
    ASSERT_EQ(kz::traverseVerdictNote(want), " (sem verificacao: poligonal aberta).");
    const ReadCase cases[] = {
        {"control in the book", false, 0},
        {"control in the book, points 1..30 of another job", false, 30},
        {"control in the drawing", true, 0},
        {"control in the drawing, points 1..18 of another job", true, 18},
        {"control in the drawing, points 1..30 of another job", true, 30},
        {"control in the drawing from a point file, points 1..30 of another job", true, 30, true},
    };
    for (const char* ext : kBookFormats) {
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(std::string(ext) + " " + c.name);
            ed->doc = kz::Document();
            earlierJob(c.earlierJob);
            if (c.controlFromPointFile) startControlFromPointFile(given);
            else if (c.controlInDrawing) startControl(given);
            const std::string book = sixFormats((c.controlInDrawing ? "irradiada_desenho" : "irradiada") + std::string(ext));
            // Every station and side shot but a start the drawing holds already.
            const size_t made = want.points.size() + want.radiated.size() - (c.controlInDrawing ? 1 : 0);
            const size_t total = ed->doc.points.size() + made;

            const auto readsOpen = [&](const std::string& step, bool draws) {
                SCOPED_TRACE(step);
                size_t from = mark();
                report(book);
                EXPECT_TRUE(printedSince(from, openNote));
                from = mark();
                ASSERT_TRUE(drawBook(book));
                EXPECT_TRUE(printedSince(from, want.report.front())) << want.report.front();
                EXPECT_TRUE(printedSince(from, created(draws ? made : 0)));
                EXPECT_FALSE(saidPrefix(from, "POLIGONAL enquadrada"));
                EXPECT_EQ(ed->doc.points.size(), total);
            };
            readsOpen("first reading", true);
            readsOpen("read again", false);
            // The user moves the last station 1 cm, renumbers it and rewrites its description.
            kz::CogoPoint* b = described("B EST B");
            ASSERT_NE(b, nullptr);
            ed->pushUndo();
            b->easting += 0.01;
            b->number = 5000;
            b->description = "estaca movida";
            readsOpen("after the user moved, renumbered and renamed B", false);
            EXPECT_DOUBLE_EQ(described("estaca movida")->northing, want.points.back().north);
        }
    }
}

kz::CogoPoint* describedIn(kz::Document& doc, const std::string& description) {
    for (kz::CogoPoint& p : doc.points)
        if (p.description == description) return &p;
    return nullptr;
}

struct BetweenCase {
    const char* name;
    std::function<void(kz::Editor&, const std::string& folder)> act;
};

// What the book drew stays known through what the drawing goes through between two readings:
// save and open, undo and redo, a cut and a paste into a new drawing.
TEST_F(FieldBookRecord, TheRecordIsKeptBySavingUndoAndTheClipboard) {
    kz::FieldBook given;
    const kz::TraverseResult want = traverseAlone(*ed, "irradiada.csv", given);
    ASSERT_TRUE(want.ok);
    const BetweenCase cases[] = {
        {"saved and opened again",
         [](kz::Editor& e, const std::string& folder) {
             const std::string path = folder + "/desenho.kzd";
             ASSERT_TRUE(e.saveDrawing(path));
             e.doc = kz::Document();
             ASSERT_TRUE(e.openDrawing(path));
         }},
        {"moved, undone and redone",
         [](kz::Editor& e, const std::string&) {
             e.pushUndo();
             describedIn(e.doc, "B EST B")->easting += 0.01;
             e.undo();
             e.redo();
         }},
        {"cut and pasted into a new drawing",
         [](kz::Editor& e, const std::string&) {
             std::set<int32_t> ids;
             for (const kz::CogoPoint& p : e.doc.points) ids.insert(p.id);
             for (const kz::Entity& x : e.doc.entities) ids.insert(x.id);
             const std::string text = kz::clipboardText(kz::clipboardDocument(e.doc, ids), {0, 0});
             kz::Document clip;
             ASSERT_TRUE(kz::readClipboardText(text, clip, nullptr, nullptr));
             e.doc = kz::Document();
             kz::pasteClipboardDocument(e.doc, clip, {0, 0});
         }},
    };
    for (const char* ext : kBookFormats) {
        for (const BetweenCase& c : cases) {
            SCOPED_TRACE(std::string(ext) + " " + c.name);
            ed->doc = kz::Document();
            startControl(given);
            const std::string book = sixFormats("irradiada_desenho" + std::string(ext));
            ASSERT_TRUE(drawBook(book));
            const size_t total = ed->doc.points.size();
            c.act(*ed, dir.path().string());
            ASSERT_EQ(ed->doc.points.size(), total);
            size_t from = mark();
            report(book);
            EXPECT_TRUE(printedSince(from, "Relatorio da poligonal gravado: " + pdf() + kz::traverseVerdictNote(want)));
            from = mark();
            ASSERT_TRUE(drawBook(book));
            EXPECT_TRUE(printedSince(from, want.report.front()));
            EXPECT_TRUE(printedSince(from, created(0)));
            EXPECT_EQ(ed->doc.points.size(), total);
        }
    }
}

struct ControlCase {
    const char* name;
    double offset; // metres east of where the open run puts B and C
    bool imported; // B and C from a GNSS point list, not typed
};

// A precise tied traverse: the book holds R and A, the drawing B and C, where the open run lands
// within millimetres of them. Real control is control at any distance: the traverse is tied and
// its closure measured, whether B and C were typed or imported from a GNSS list.
TEST_F(FieldBookRecord, RealControlStaysControlAtAnyDistance) {
    const ControlCase cases[] = {
        {"typed, where the run lands", 0, false},
        {"typed, 1 mm away", 0.001, false},
        {"typed, 1.5 mm away", 0.0015, false},
        {"from a GNSS list, 1 mm away", 0.001, true},
        {"typed, 3 cm away", 0.03, false},
    };
    kz::FieldBook open;
    const kz::TraverseResult run = traverseAlone(*ed, "aberta.csv", open);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(run.kind, 0);
    const kz::Vec2 b{run.points.back().east, run.points.back().north};
    kz::Vec2 c{};
    for (const kz::RadiatedPoint& r : run.radiated)
        if (r.name == "C") c = {r.east, r.north};
    for (const ControlCase& k : cases) {
        // The book with B and C as the drawing's control: what every reading must report.
        kz::FieldBook tied = open;
        tied.knownPoints.push_back({"B", b.x + k.offset, b.y, 0, false, true});
        tied.knownPoints.push_back({"C", c.x + k.offset, c.y, 0, false, true});
        kz::markClosingSight(tied);
        const kz::TraverseResult want = kz::adjustTraverse(tied, ed->traverseParams(0));
        ASSERT_TRUE(want.ok) << want.error;
        ASSERT_EQ(want.kind, 2) << k.name;
        for (const char* ext : kBookFormats) {
            SCOPED_TRACE(std::string(ext) + " " + k.name);
            ed->doc = kz::Document();
            if (k.imported) {
                line("IMPGNSS");
                line(writeFile(dir, "controle.csv",
                               "Nome;E;N\nB;" + std::to_string(b.x + k.offset) + ";" + std::to_string(b.y) + "\nC;" +
                                   std::to_string(c.x + k.offset) + ";" + std::to_string(c.y) + "\n"));
                ASSERT_EQ(ed->doc.points.size(), 2u);
            } else {
                addCogoPoint(ed->doc, 1, b.x + k.offset, b.y, 0, "B marco");
                addCogoPoint(ed->doc, 2, c.x + k.offset, c.y, 0, "C marco");
            }
            const std::string book = sixFormats("aberta" + std::string(ext));
            for (int reading = 0; reading < 2; ++reading) {
                size_t from = mark();
                report(book);
                EXPECT_TRUE(printedSince(from, "Relatorio da poligonal gravado: " + pdf() + kz::traverseVerdictNote(want)))
                    << reading << kz::traverseVerdictNote(want);
                from = mark();
                line("CADERNETA");
                line(book);
                line("");
                if (running()) line("S"); // 3 cm on 575 m is outside 1:10000: drawn once asked
                EXPECT_FALSE(running());
                EXPECT_TRUE(printedSince(from, want.report.front())) << reading << ": " << want.report.front();
                // Which drawing points the traverse was tied to, and where they came from.
                const std::string from2 = k.imported ? ", de controle.csv" : ", sem arquivo de origem";
                EXPECT_TRUE(printedSince(from, "Controle tomado do desenho (partida, ré, chegada e vante de fechamento): B "
                                               "(ponto 1" + from2 + "), C (ponto 2" + from2 + ")."));
            }
        }
    }
}

struct SavedBeforeCase {
    const char* name;
    bool controlInDrawing; // the book irradiada_desenho drawn with its start R and A typed, else irradiada
    const char* answer;    // whether the old points are the book's earlier drawing
    bool routine;          // CADERNETA run by a routine that answers
};

// A drawing saved before points kept their source (written by the program's earlier writer:
// CADERNETA of irradiada.csv into a new drawing; or, made here the same way, irradiada_desenho
// drawn on its start R and A typed) opens, its points of unknown source. Read again in any
// format, the book finds points standing where it puts its last station and that one's closing
// sight: nothing recorded says whether they are control or what the book drew, and no distance
// judges it: CADERNETA and RELPOLIGONAL ask, naming them, their numbers and how far each stands
// from where the book puts it. Its earlier drawing: open, nothing drawn twice. Other points:
// tied to them, the rest drawn. A routine that answers is told which it took.
TEST_F(FieldBookRecord, ADrawingSavedBeforeAsksWhetherItsPointsAreTheBooksEarlierDrawing) {
    kz::FieldBook given;
    const kz::TraverseResult want = traverseAlone(*ed, "irradiada.csv", given);
    ASSERT_TRUE(want.ok);
    const SavedBeforeCase cases[] = {
        {"the book's start in the book, its earlier drawing", false, "Anterior", false},
        {"the book's start in the book, other points", false, "Outros", false},
        {"the book's start in the drawing, its earlier drawing", true, "Anterior", false},
        {"the book's start in the drawing, other points", true, "Outros", false},
        {"the book's start in the drawing, its earlier drawing, from a routine", true, "Anterior", true},
    };
    for (const char* ext : kBookFormats) {
        for (const SavedBeforeCase& c : cases) {
            SCOPED_TRACE(std::string(ext) + " " + c.name);
            ed->doc = kz::Document();
            ed->history.clear(); // the command line keeps its last lines only: each case reads its own
            if (c.controlInDrawing) {
                startControl(given);
                ASSERT_TRUE(drawBook(sixFormats("irradiada_desenho.csv")));
                // As a drawing saved before records existed reads: no point says where it came from.
                for (kz::CogoPoint& p : ed->doc.points) {
                    p.source = kz::kSourceUnknown;
                    p.record = 0;
                }
                ed->doc.pointSources.clear();
            } else {
                ASSERT_TRUE(ed->openDrawing(std::string(KZ_TEST_DATA) + "/native/good/caderneta_antiga.kzd"));
            }
            const size_t total = ed->doc.points.size();
            ASSERT_EQ(total, c.controlInDrawing ? 28u : 27u);
            const std::string book = sixFormats((c.controlInDrawing ? "irradiada_desenho" : "irradiada") + std::string(ext));
            const bool earlier = std::string(c.answer) == "Anterior";
            const std::string asked = "Pontos de um desenho salvo antes do registro de origem respondem a nomes que "
                                      "esta caderneta põe no desenho: B (ponto ";
            const std::string taken = earlier ? "Escolhido: o desenho anterior desta caderneta: "
                                              : "Escolhido: pontos de outra origem: ";

            size_t from = mark();
            line("RELPOLIGONAL");
            line(book);
            EXPECT_EQ(prompt().rfind(asked, 0), 0u) << prompt();
            EXPECT_NE(prompt().find(", a 0,000 m de onde a caderneta o põe), C (ponto "), std::string::npos) << prompt();
            line("");
            EXPECT_TRUE(printedSince(from, "Opcao invalida.")); // nothing is taken for the user
            line(c.answer);
            line("");
            line("");
            line(pdf());
            EXPECT_FALSE(running());
            EXPECT_TRUE(saidPrefix(from, taken));
            EXPECT_EQ(printedSince(from, "Relatorio da poligonal gravado: " + pdf() + kz::traverseVerdictNote(want)),
                      earlier);

            from = mark();
            if (c.routine) {
                // A routine cannot be asked: it gives no answer, and the run says what it took
                // (neither reading: no control, the book's points drawn).
                ed->lispEval("(command \"CADERNETA\" \"" + book + "\" \"\")");
                EXPECT_FALSE(running());
                EXPECT_TRUE(saidPrefix(from, "Sem pergunta (rotina ou script): Pontos de um desenho salvo antes do "
                                             "registro de origem respondem"))
                    << ::testing::PrintToString(since(from));
                EXPECT_TRUE(printedSince(from, "Aviso: pontos do desenho de origem não confirmada (a rotina não pode "
                                               "ser perguntada), não usados como controle: B, C."))
                    << ::testing::PrintToString(since(from));
                EXPECT_TRUE(saidPrefix(from, "POLIGONAL aberta"));
                EXPECT_EQ(ed->doc.points.size(), total + 26) << ::testing::PrintToString(since(from));
                continue;
            } else {
                line("CADERNETA");
                line(book);
                line(c.answer);
                line("");
            }
            if (running()) line("S");
            EXPECT_FALSE(running());
            EXPECT_TRUE(saidPrefix(from, taken));
            EXPECT_EQ(saidPrefix(from, "POLIGONAL aberta"), earlier);
            EXPECT_EQ(saidPrefix(from, "POLIGONAL enquadrada"), !earlier);
            if (earlier) {
                EXPECT_TRUE(printedSince(from, want.report.front()));
                EXPECT_TRUE(printedSince(from, created(0)));
                EXPECT_EQ(ed->doc.points.size(), total);
                // The answer is recorded on the points: read again, the book asks nothing.
                from = mark();
                line("CADERNETA");
                line(book);
                EXPECT_EQ(prompt().rfind("Compensacao", 0), 0u) << prompt();
                line("");
                EXPECT_FALSE(running());
                EXPECT_TRUE(printedSince(from, want.report.front()));
                EXPECT_TRUE(printedSince(from, created(0)));
            } else {
                // Tied to the old B: its stations T1 to T3 and its 21 side shots drawn.
                EXPECT_TRUE(printedSince(from, created(24)));
                EXPECT_EQ(ed->doc.points.size(), total + 24);
            }
        }
    }
}

// The bytes with the other line ends: CR LF where they were LF, LF where they were CR LF, as a
// copy through another system or an e-mail makes them.
std::string otherLineEnds(const std::string& bytes) {
    std::string out;
    const bool crlf = bytes.find("\r\n") != std::string::npos;
    for (char c : bytes) {
        if (crlf && c == '\r') continue;
        if (!crlf && c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct WhichBookCase {
    const char* name;
    // The book read the second time, given the path and the format of the first reading.
    std::function<std::string(const std::string& first, const std::string& ext)> second;
    const char* asked;  // how the question whether the drawn points are this book's begins, or null
    const char* answer; // the answer to it
    bool own;           // the drawing's points are that book's own
    size_t made;        // of the second reading, when the points are its own
    bool recordedByBytes = false; // the first reading recorded as before books were known by what they observed
};

// A book is what it observed: the same book copied with other line ends, moved or re-exported
// in another format is the one that drew the points, and closes on none of them; another day's
// book saved over its path is another book, which draws its points. A book that observed part of
// what the drawn one did (the same one edited since) may be either: the command asks, naming the
// file, how many observations the two share and its points. A drawing whose points recorded the
// book by its path and bytes (before books were known by what they observed) asks the same of
// the path that held other bytes.
TEST_F(FieldBookRecord, TheBookIsWhatItObserved) {
    kz::FieldBook given;
    ASSERT_TRUE(traverseAlone(*ed, "irradiada.csv", given).ok);
    const auto nextFormat = [](const std::string& ext) {
        for (size_t i = 0; i < std::size(kBookFormats); ++i)
            if (ext == kBookFormats[i]) return std::string(kBookFormats[(i + 1) % std::size(kBookFormats)]);
        return ext;
    };
    const std::string edited = "Pontos do desenho desenhados por obra";
    // The drawn book named by its whole path, as the system writes it.
    const std::string wholePath = "Pontos do desenho desenhados por " + (dir.path() / "campo").string();
    const WhichBookCase cases[] = {
        {"read again", [](const std::string& first, const std::string&) { return first; }, nullptr, nullptr, true, 0},
        {"copied with other line ends into another folder",
         [this](const std::string& first, const std::string& ext) {
             return writeFile(dir, "copia/obra" + ext, otherLineEnds(readFile(first)));
         },
         nullptr, nullptr, true, 0},
        {"moved to another folder under another name",
         [this](const std::string& first, const std::string& ext) {
             const std::string moved = (dir.path() / "movida" / ("levantamento" + ext)).string();
             std::filesystem::rename(first, moved);
             return moved;
         },
         nullptr, nullptr, true, 0},
        {"re-exported in another format",
         [&](const std::string&, const std::string& ext) { return sixFormats("irradiada_desenho" + nextFormat(ext)); },
         nullptr, nullptr, true, 0},
        {"another day's book saved over its path",
         [this](const std::string&, const std::string& ext) {
             return writeFile(dir, "campo/obra" + ext, readFile(sixFormats("irradiada_dia2_desenho" + ext)));
         },
         nullptr, nullptr, false, 0},
        {"edited where it was, said to be this book",
         [this](const std::string&, const std::string& ext) {
             return writeFile(dir, "campo/obra" + ext, readFile(sixFormats("irradiada_editada_desenho" + ext)));
         },
         "Pontos do desenho desenhados por obra", "Esta", true, 1},
        {"edited and moved, said to be this book",
         [this](const std::string&, const std::string& ext) {
             return writeFile(dir, "copia/obra" + ext, readFile(sixFormats("irradiada_editada_desenho" + ext)));
         },
         // Another obra in another folder: the drawn one named by its whole path.
         wholePath.c_str(), "Esta", true, 1},
        {"edited where it was, said to be another book",
         [this](const std::string&, const std::string& ext) {
             return writeFile(dir, "campo/obra" + ext, readFile(sixFormats("irradiada_editada_desenho" + ext)));
         },
         "Pontos do desenho desenhados por obra", "Outra", false, 0},
        {"recorded by its bytes, copied elsewhere",
         [this](const std::string& first, const std::string& ext) {
             return writeFile(dir, "copia/obra" + ext, readFile(first));
         },
         nullptr, nullptr, true, 0, true},
        {"recorded by its bytes, edited where it was, said to be this book",
         [this](const std::string&, const std::string& ext) {
             return writeFile(dir, "campo/obra" + ext, readFile(sixFormats("irradiada_editada_desenho" + ext)));
         },
         "26 ponto(s) do desenho foram desenhados por este arquivo (obra", "Esta", true, 1, true},
        {"recorded by its bytes, another day's book over its path, said to be another book",
         [this](const std::string&, const std::string& ext) {
             return writeFile(dir, "campo/obra" + ext, readFile(sixFormats("irradiada_dia2_desenho" + ext)));
         },
         "26 ponto(s) do desenho foram desenhados por este arquivo (obra", "Outra", false, 0, true},
    };
    for (const char* ext : kBookFormats) {
        for (const WhichBookCase& c : cases) {
            SCOPED_TRACE(std::string(ext) + " " + c.name);
            ed->doc = kz::Document();
            ed->history.clear(); // the command line keeps its last lines only: each case reads its own
            startControl(given);
            for (const char* folder : {"campo", "copia", "movida"}) std::filesystem::create_directories(dir.path() / folder);
            const std::string first =
                writeFile(dir, "campo/obra" + std::string(ext), readFile(sixFormats("irradiada_desenho" + std::string(ext))));
            ASSERT_TRUE(drawBook(first));
            const size_t total = ed->doc.points.size();
            if (c.recordedByBytes)
                for (std::shared_ptr<const kz::PointSource>& source : ed->doc.pointSources) {
                    auto before = std::make_shared<kz::PointSource>(*source);
                    before->observed.clear();
                    before->sights.clear();
                    source = std::move(before);
                }
            const std::string second = c.second(first, ext);
            // RELPOLIGONAL, then CADERNETA: the same question, the same book.
            for (const bool drawing : {false, true}) {
                SCOPED_TRACE(drawing ? "CADERNETA" : "RELPOLIGONAL");
                const size_t from = mark();
                line(drawing ? "CADERNETA" : "RELPOLIGONAL");
                line(second);
                if (c.asked) {
                    EXPECT_EQ(prompt().rfind(c.asked, 0), 0u) << prompt();
                    line(c.answer);
                }
                line("");
                if (drawing) {
                    if (running()) line("S");
                } else {
                    line("");
                    line(pdf());
                }
                EXPECT_FALSE(running());
                EXPECT_FALSE(saidPrefix(from, "Aviso: 26 ponto(s) do desenho foram desenhados por este arquivo"));
                if (!drawing) {
                    EXPECT_EQ(printedSince(from, "Relatorio da poligonal gravado: " + pdf() +
                                                     " (sem verificacao: poligonal aberta)."),
                              c.own);
                    continue;
                }
                EXPECT_EQ(saidPrefix(from, "POLIGONAL aberta"), c.own);
                EXPECT_EQ(saidPrefix(from, "POLIGONAL enquadrada"), !c.own);
                if (c.own) {
                    EXPECT_TRUE(printedSince(from, created(c.made)));
                    EXPECT_TRUE(printedSince(from, "26 ponto(s) desta caderneta já estão no desenho (registrados por "
                                                   "ela): não desenhados de novo."));
                    EXPECT_EQ(ed->doc.points.size(), total + c.made);
                    // What the user said is recorded: read again, the book asks nothing.
                    const size_t again = mark();
                    line("CADERNETA");
                    line(second);
                    EXPECT_EQ(prompt().rfind("Compensacao", 0), 0u) << prompt();
                    line("");
                    EXPECT_FALSE(running());
                    EXPECT_TRUE(printedSince(again, created(0)));
                } else {
                    // Another book draws its stations and side shots: all but the control it is
                    // tied to (R and A typed, B the first book's).
                    EXPECT_FALSE(printedSince(from, created(0)));
                    EXPECT_FALSE(saidPrefix(from, "26 ponto(s) desta caderneta"));
                    EXPECT_GT(ed->doc.points.size(), total + 20);
                }
            }
        }
    }
}

} // namespace
} // namespace kztest
