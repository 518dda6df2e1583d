// CADERNETA on books whose numbers no survey can give: an observation beyond the Earth's size
// is refused at its line, and a traverse whose computed coordinates leave the program's range
// (each leg within reach, far too many of them) draws nothing. Nothing reaches the drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "support/temp_folder.h"
#include "tests/survey/commands/survey_session.h"

namespace kztest {
namespace {

class FieldBookReach : public SurveySession {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Opens the book and answers the compensation question; what the command printed.
    std::vector<std::string> run(const std::string& path) {
        const size_t from = mark();
        line("CADERNETA");
        line(path);
        if (running()) line("");
        if (running()) line("S");
        return since(from);
    }
    TempFolder dir;
};

// Station i's name, "E" and the number.
std::string station(int i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'E');
    return name;
}

// A straight open traverse of `legs` legs of `length` metres southwards from E1.
std::string straightBook(int legs, const std::string& length) {
    std::string book = "PC;E1;1000;1000\nAZ;E1;E0;0.0000\n";
    for (int i = 1; i <= legs; ++i) {
        const std::string at = station(i), back = station(i - 1), ahead = station(i + 1);
        const std::string first = i == 1 ? std::string("50") : length;
        book.append(at).append(";").append(back).append(";0.0000;90.0000;").append(first).append(";1,5;1,5;;R\n");
        book.append(at).append(";").append(ahead).append(";180.0000;90.0000;").append(length).append(";1,5;1,5;;V\n");
    }
    return book;
}

bool printedIn(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l == text) return true;
    return false;
}

TEST_F(FieldBookReach, ADistanceBeyondTheEarthIsRefusedAtItsLine) {
    std::string book = straightBook(3, "100");
    const size_t second = book.find("E2;E3;180.0000;90.0000;100");
    book.replace(book.find(";100;", second), 5, ";1.42e191;");
    const size_t undo = ed->undoStack.size();
    const std::vector<std::string> said = run(write("imensa.csv", book));
    EXPECT_TRUE(printedIn(said, "Erro: linha 6: distancia além do tamanho da Terra (1,42e+191 m)")) << said.back();
    EXPECT_TRUE(ed->doc.points.empty());
    EXPECT_TRUE(ed->doc.entities.empty());
    EXPECT_EQ(ed->undoStack.size(), undo);
}

TEST_F(FieldBookReach, ComputedCoordinatesOutOfRangeNeverReachTheDrawing) {
    // 800 legs of 12,900 km: each one a length on the Earth, together 10^10 m south.
    const size_t undo = ed->undoStack.size();
    const std::vector<std::string> said = run(write("longa.csv", straightBook(800, "12900000")));
    bool refused = false;
    for (const std::string& l : said)
        refused = refused ||
            l.rfind("Poligonal nao calculada: coordenada calculada fora do alcance do programa (ponto E", 0) == 0;
    EXPECT_TRUE(refused) << said.back();
    // A traverse not computed is a failure its writer says: shown as a warning.
    EXPECT_EQ(kindOf("Poligonal nao calculada: coordenada calculada fora do alcance do programa (ponto E", true),
              kz::LineKind::Warning);
    EXPECT_TRUE(ed->doc.points.empty());
    EXPECT_TRUE(ed->doc.entities.empty());
    EXPECT_EQ(ed->undoStack.size(), undo);
    // The same traverse within range is drawn.
    run(write("curta.csv", straightBook(8, "12900000")));
    EXPECT_GE(ed->doc.points.size(), 8u); // its stations
}

// A book whose starting station has no coordinates is refused, said as the failure it is.
TEST_F(FieldBookReach, AStartWithoutCoordinatesIsAWarning) {
    std::string book = straightBook(3, "100");
    book.erase(0, book.find('\n') + 1); // no PC line: E1 has no coordinates
    run(write("sem_partida.csv", book));
    EXPECT_EQ(kindOf("Poligonal nao calculada: a estacao de partida E1 precisa de coordenadas", true),
              kz::LineKind::Warning);
    EXPECT_TRUE(ed->doc.points.empty());
}

} // namespace
} // namespace kztest
