#include <memory>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Vec2;

class TypedPointCommands : public CommandSession {
protected:
    std::vector<const kz::Entity*> lines() const { return entitiesOfType(kz::EntLine); }
    kz::Vec3 lastEnd() const { return lines().empty() ? kz::Vec3{} : lines().back()->vertices[1]; }
};

// A number two points answer to (the point holding it, and a point its file recorded under that
// number, renumbered 31 because 5 was taken) is asked, naming both with where each came from;
// nothing is taken for the user; a routine, which cannot be asked, is told which it took. Both
// commands that pick points by typed number ask the same question.
TEST_F(TypedPointCommands, ANumberTwoPointsAnswerToIsAsked) {
    addCogo(1, 0, 0, 10);
    addCogo(5, 50, 0, 11, "poste de outra obra");
    ed->doc.pointSources.push_back(std::make_shared<kz::PointSource>(kz::PointSource{"/campo/coletora.csv", "", {}}));
    kz::CogoPoint mark;
    mark.number = 31;
    mark.easting = 0;
    mark.northing = 50;
    mark.source = 1;
    mark.record = 5; // the file named it 5
    ed->doc.points.push_back(mark);
    ed->doc.assignIds();
    const std::string question = "Mais de um ponto do desenho responde ao ponto digitado 5 (5: ponto 5, sem arquivo "
                                 "de origem; 31: ponto 31, de coletora.csv): qual é o ponto?";
    struct Case {
        const char* command;
        std::vector<std::string> typed; // up to the question
        const char* answer;             // nullptr: a routine's run
        Vec2 end;                       // where the chain ends
    } cases[] = {
        {"LINHAPTNUM", {"1", "5"}, "31", {0, 50}},
        {"LINHAPTNUM", {"1", "5"}, "5", {50, 0}},
        {"LINHAPTINT", {"1,5"}, "31", {0, 50}},
        {"LINHAPTINT", {"1,5"}, "5", {50, 0}},
        {"LINHAPTNUM", {"1", "5"}, nullptr, {50, 0}},
        {"LINHAPTINT", {"1,5"}, nullptr, {50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + (c.answer ? c.answer : "rotina"));
        ed->doc.entities.clear();
        if (!c.answer) {
            std::string call = "(command \"";
            call += c.command;
            call += '"';
            for (const std::string& t : c.typed) {
                call += " \"";
                call += t;
                call += '"';
            }
            call += " \"\")";
            ed->lispEval(call);
            EXPECT_EQ(running(), "");
            EXPECT_TRUE(printed("Sem pergunta (rotina ou script): " + question +
                                " -> tomado 5: ponto 5, sem arquivo de origem (o de número 5)."));
        } else {
            line(c.command);
            answer(c.typed);
            EXPECT_EQ(prompt(), question + " [5/31]");
            line("");
            EXPECT_TRUE(printed("Opcao invalida.")); // nothing taken for the user
            EXPECT_TRUE(lines().empty());
            line(c.answer);
            line("");
            EXPECT_EQ(running(), "");
        }
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lastEnd().x, c.end.x);
        EXPECT_EQ(lastEnd().y, c.end.y);
    }
}

// A copy the user pasted keeps its number and has no file: the two are said alike but for where
// each stands, which the question adds; a number typed twice in one list is asked once.
TEST_F(TypedPointCommands, APastedCopyIsToldByWhereItStandsAndAskedOnce) {
    addCogo(1, 0, 0, 10);
    addCogo(5, 50, 0, 11);
    addCogo(5, 60, 0, 11); // the pasted copy
    const std::string question = "Mais de um ponto do desenho responde ao ponto digitado 5 (A: ponto 5, sem arquivo "
                                 "de origem, em E 50,000 N 0,000; B: ponto 5, sem arquivo de origem, em E 60,000 N "
                                 "0,000): qual é o ponto? [A/B]";
    line("LINHAPTNUM");
    line("5");
    EXPECT_EQ(prompt(), question);
    line("B");
    line("1");
    line("");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines().back()->vertices[0].x, 60);

    ed->doc.entities.clear();
    line("LINHAPTINT");
    line("5,1,5");
    EXPECT_EQ(prompt(), question);
    line("A");
    EXPECT_EQ(prompt(), "Numeros de pontos (ex.: 1-10,15,20-18)"); // asked once for both
    line("");
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0]->vertices[0].x, 50);
    EXPECT_EQ(lastEnd().x, 50);
}

} // namespace
} // namespace kztest
