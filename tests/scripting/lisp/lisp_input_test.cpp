/*
 * Checks the GET functions, which ask the user for points, numbers, text and keywords. Scripted
 * replaces the user: its request handler records the question and hands out the next prepared
 * answer, so a test can compare the returned value, the questions asked and the console lines. A
 * question whose answer is refused is asked again within the same call, which is why the number of
 * requests is checked along with the value.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/scripting/lisp/lisp.h"

namespace kztest {
namespace {

// An interpreter whose questions are answered from a script, each request kept.
struct Scripted {
    kz::Lisp lisp;
    std::deque<kz::Input> answers;
    std::vector<kz::LispRequest> asked;
    std::vector<std::string> out;
    Scripted() {
        // Both callbacks capture this, so a Scripted has to stay where it was built; a copy would
        // go on writing to the original.
        lisp.console = [this](const std::string& t) { out.push_back(t); };
        lisp.requestHandler = [this](const kz::LispRequest& r) {
            asked.push_back(r);
            // An exhausted script answers with a default Input, the same as enter(). A question
            // repeated more often than planned therefore ends instead of looping, and the request
            // count shows the difference.
            if (answers.empty()) return kz::Input();
            kz::Input in = answers.front();
            answers.pop_front();
            return in;
        };
    }
    Scripted& point(double x, double y) {
        kz::Input in;
        in.kind = kz::kInputPoint;
        in.point = {x, y};
        answers.push_back(in);
        return *this;
    }
    Scripted& text(const std::string& t) {
        kz::Input in;
        in.kind = kz::kInputText;
        in.text = t;
        answers.push_back(in);
        return *this;
    }
    Scripted& enter() {
        answers.push_back(kz::Input());
        return *this;
    }
    std::string run(const std::string& expr) {
        try {
            return kz::Lisp::print(lisp.evalString(expr), 0);
        } catch (const kz::LispError& e) {
            return std::string("ERR: ") + e.what();
        }
    }
};

struct InputCase {
    const char* expr;
    std::vector<kz::Input> answers;
    const char* expected;
    // How many questions the expression must ask, counting those repeated after a refused answer.
    size_t requests;
};

kz::Input pt(double x, double y) {
    kz::Input in;
    in.kind = kz::kInputPoint;
    in.point = {x, y};
    return in;
}
kz::Input tx(const char* t) {
    kz::Input in;
    in.kind = kz::kInputText;
    in.text = t;
    return in;
}
const kz::Input kEnter;

TEST(LispInput, AnswerKinds) {
    // Without a base point GETDIST asks for two points, but typed text settles it in one question,
    // and a comma serves as decimal mark: "12,5" is 12.5. Typed angles are in degrees, so 90
    // becomes 1.5708. GETREAL refuses text that overflows or is not finite and asks again, hence
    // four requests up to "3". GETINT takes 3.0 but not 2.5, and accepts the 32-bit range to its
    // very end: -2147483648 passes, one less is asked again. GETPOINT returns typed text as a
    // string, whereas GETCORNER gives nil.
    const std::vector<InputCase> cases = {
        {"(getpoint '(0 0) \"P\")", {pt(10, 5)}, "(10.0 5.0 0.0)", 1},
        {"(getpoint)", {tx("abc")}, "\"abc\"", 1},
        {"(getpoint)", {kEnter}, "nil", 1},
        {"(getcorner '(1 1))", {pt(2, 3)}, "(2.0 3.0 0.0)", 1},
        {"(getcorner '(1 1))", {tx("2,3")}, "nil", 1},
        {"(getcorner)", {}, "ERR: GETCORNER: poucos argumentos", 0},
        {"(getcorner 5)", {}, "ERR: ponto esperado", 0},
        {"(getdist)", {pt(0, 0), kEnter}, "nil", 2},
        {"(getdist)", {pt(0, 0), pt(3, 4)}, "5.0", 2},
        {"(getdist)", {tx("12,5")}, "12.5", 1},
        {"(getdist)", {tx("abc")}, "nil", 1},
        {"(getdist '(0 0))", {pt(0, 2)}, "2.0", 1},
        {"(getangle '(0 0))", {pt(0, -1)}, "4.71239", 1},
        {"(getangle)", {tx("90")}, "1.5708", 1},
        {"(getorient '(1 1))", {pt(0, 1)}, "3.14159", 1},
        {"(getreal)", {tx("x"), tx("2,5")}, "2.5", 2},
        {"(getreal)", {tx("1e400"), tx("nan"), tx("inf"), tx("3")}, "3.0", 4},
        {"(getreal)", {kEnter}, "nil", 1},
        {"(getint)", {tx("2.5"), tx("3.0")}, "3", 2},
        {"(getint)", {tx("3000000000"), tx("-2147483648")}, "-2147483648", 2},
        {"(getint)", {tx("-2147483649"), tx("7")}, "7", 2},
        {"(getstring T \"Nome\")", {tx("Ana Maria")}, "\"Ana Maria\"", 1},
        {"(getstring \"Nome\")", {kEnter}, "\"\"", 1},
        {"(getstring)", {pt(1, 1)}, "\"\"", 1},
    };
    for (const InputCase& c : cases) {
        Scripted s;
        for (const kz::Input& a : c.answers) s.answers.push_back(a);
        EXPECT_EQ(s.run(c.expr), c.expected) << c.expr;
        EXPECT_EQ(s.asked.size(), c.requests) << c.expr;
    }
}

TEST(LispInput, RequestsCarryKindPromptAndBase) {
    Scripted s;
    // Five answers for four calls: GETDIST has no base and uses two, so its questions are at
    // positions 1 and 2 and the strings at 3 and 4.
    s.point(1, 1).point(2, 2).text("x").text("y").text("z");
    s.run("(getpoint '(3 4) \"  Ponto:  \")");
    s.run("(getdist)");
    s.run("(getstring T \"Nome\")");
    s.run("(getstring \"Nome\")");
    // Fatal on purpose, since the lines below index up to the fifth request.
    ASSERT_EQ(s.asked.size(), 5u);
    EXPECT_EQ(s.asked[0].kind, kz::kStepPoint);
    EXPECT_TRUE(s.asked[0].hasBase);
    EXPECT_EQ(s.asked[0].base.x, 3);
    EXPECT_EQ(s.asked[0].prompt, "Ponto");
    EXPECT_EQ(s.asked[1].prompt, "Distancia");
    EXPECT_FALSE(s.asked[1].hasBase);
    EXPECT_EQ(s.asked[2].prompt, "Segundo ponto");
    EXPECT_TRUE(s.asked[2].hasBase);
    // The second question of GETDIST carries the first answer, the point (2, 2), as its base.
    EXPECT_EQ(s.asked[2].base.y, 2);
    EXPECT_EQ(s.asked[3].kind, kz::kStepText) << "spaces allowed";
    EXPECT_EQ(s.asked[4].kind, kz::kStepNumber) << "a space ends the word";
}

TEST(LispInput, RepeatedQuestionsSayWhy) {
    Scripted s;
    s.text("abc").text("1");
    EXPECT_EQ(s.run("(getreal)"), "1.0");
    s.text("2.5").text("4");
    EXPECT_EQ(s.run("(getint)"), "4");
    // One line is printed for each refused answer and none for an accepted one, so two refusals in
    // two calls give exactly two lines.
    EXPECT_EQ(s.out, (std::vector<std::string>{"Requer um numero.", "Requer um inteiro."}));
}

TEST(LispInput, Keywords) {
    struct Case {
        const char* keywords;
        const char* answer;
        const char* expected;
    };
    // The capitals of a keyword are its short form, so "x" selects "eiXo", and case in the answer
    // does not matter. "dir" fits both Direita and DIReita, and the earlier in the list wins. An
    // answer that fits no keyword, even one that merely runs on past it like "simm", comes back in
    // upper case. An empty answer gives nil.
    const Case cases[] = {
        {"Sim Nao", "s", "\"Sim\""},    {"Sim Nao", "x", "\"X\""},           {"Sim Nao", "NAO", "\"Nao\""},
        {"Esquerda Direita DIReita", "dir", "\"Direita\""}, {"eiXo", "x", "\"eiXo\""},
        {"Sim Nao", "", "nil"},          {"Sim Nao", "simm", "\"SIMM\""},
    };
    for (const Case& c : cases) {
        Scripted s;
        s.text(c.answer);
        s.run(std::string("(initget 1 \"") + c.keywords + "\")");
        EXPECT_EQ(s.run("(getkword)"), c.expected) << c.keywords << " / " << c.answer;
        EXPECT_EQ(s.run("*initget-kw*"), "nil") << "keywords serve one GETKWORD";
    }
    Scripted s;
    // The same answer twice: the first GETKWORD uses up the keywords and gives "Sim", the second
    // has none left and gives the plain upper-case "S".
    s.text("s").text("s");
    s.run("(initget 1 \"Sim Nao\")");
    EXPECT_EQ(s.run("(getkword \"Continuar?\")"), "\"Sim\"");
    EXPECT_EQ(s.run("(getkword)"), "\"S\"");
    EXPECT_EQ(s.asked[0].prompt, "Continuar?");
    EXPECT_EQ(s.asked[1].prompt, "Opcao");
    // An empty keyword string counts as no keywords, not as a list with one empty word.
    EXPECT_EQ(s.run("(progn (initget \"\") *initget-kw*)"), "nil");
}

TEST(LispInput, WithoutHandlerInteractionIsRefused) {
    kz::Lisp lisp;
    // A bare interpreter with no request handler must fail with an error it can report, whichever
    // of these functions asks, instead of waiting for an answer that cannot come.
    for (const char* e : {"(getpoint)", "(getreal)", "(getkword)", "(getstring)", "(getdist)"}) {
        try {
            lisp.evalString(e);
            ADD_FAILURE() << e;
        } catch (const kz::LispError& err) {
            EXPECT_STREQ(err.what(), "funcao interativa indisponivel neste contexto") << e;
        }
    }
}

} // namespace
} // namespace kztest
