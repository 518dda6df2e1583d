/*
 * Drives a kz::LispEngine through start, answer and cancel and checks what its routines leave
 * behind. The fixture gathers console lines and evaluation results in one vector and registers
 * PERGUNTA, a builtin that holds the routine at a question until the test supplies text. The tests
 * read idle, request and the vector between calls without waiting or locking, because start and
 * answer come back once the routine has ended or stands at its next question.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/scripting/lisp/lisp_engine.h"

namespace kztest {
namespace {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.console = [this](const std::string& text) { out.push_back(text); };
        engine.defineBuiltin("PERGUNTA", [](kz::Lisp& lisp, kz::LispArgs& args) -> kz::LPtr {
            const kz::Input in = lisp.interact(kz::kStepPoint, kz::lispStringArg(args, 0, "PERGUNTA"), false, {});
            return kz::lispString(in.text);
        });
    }
    void run(const std::string& text) {
        // The text is captured by value because a routine that asks a question outlives this call.
        // The result is pushed after evalPrint returns, so a cancelled routine leaves no entry.
        engine.start([this, text] { out.push_back(engine.evalPrint(text)); });
    }
    kz::Input typed(const std::string& text) {
        kz::Input in;
        in.kind = kz::kInputText;
        in.text = text;
        return in;
    }
    // Declared before the engine and so destroyed after it: a routine that still waits when the
    // fixture goes away can unwind while the vector exists.
    std::vector<std::string> out;
    kz::LispEngine engine{nullptr};
};

TEST_F(EngineTest, ARoutineThatNeverAsksEndsBeforeStartReturns) {
    run("(+ 1 2)");
    EXPECT_TRUE(engine.idle());
    EXPECT_FALSE(engine.request().active);
    EXPECT_EQ(out, (std::vector<std::string>{"3"}));
    // Arguments are evaluated before CAR is entered, so the error is about NADA and not about the
    // call to CAR.
    run("(car 1 2 (nada))");
    EXPECT_EQ(out.back(), "; erro LISP: funcao nao definida: NADA");
    EXPECT_TRUE(engine.idle()) << "two routines in a row, the second joining the first";
}

TEST_F(EngineTest, RequestsAreAnsweredInTurn) {
    run("(strcat (pergunta \"Um: \") \"+\" (pergunta \"\\n  Dois :\"))");
    ASSERT_FALSE(engine.idle());
    EXPECT_TRUE(engine.request().active);
    EXPECT_EQ(engine.request().prompt, "Um");
    EXPECT_FALSE(engine.onLispThread());
    // A start while a routine waits is refused, not queued, and the pending question survives it:
    // the answer below still reaches "Um".
    EXPECT_THROW(engine.start([] {}), kz::LispError);
    engine.answer(typed("a"));
    EXPECT_EQ(engine.request().prompt, "Dois");
    engine.answer(typed("b"));
    EXPECT_TRUE(engine.idle());
    EXPECT_EQ(out.back(), "\"a+b\"");
}

TEST_F(EngineTest, CancelEndsTheRoutineSilentlyAndIdleCallsChangeNothing) {
    run("(pergunta \"x\") (setq depois 1)");
    engine.cancel();
    EXPECT_TRUE(engine.idle());
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(engine.globals.has("DEPOIS"));
    // With nothing waiting, cancel and answer are no-ops; the text "z" is not kept for a later
    // routine.
    engine.cancel();
    engine.answer(typed("z"));
    EXPECT_TRUE(engine.idle());
    EXPECT_TRUE(out.empty());
}

TEST_F(EngineTest, PromptTrimming) {
    // Pairs of raw prompt and trimmed prompt. Spaces, newlines and colons go from the ends, a tab
    // inside stays, and a trailing carriage return is not trimmed.
    const char* const prompts[][2] = {
        {"Ponto: ", "Ponto"}, {" \n:: \n", ""}, {"\n  a\tb :", "a\tb"}, {"x\r", "x\r"}, {"", ""}};
    for (const auto& p : prompts) {
        kz::LispRequest seen;
        engine.requestHandler = [&](const kz::LispRequest& r) {
            seen = r;
            return kz::Input();
        };
        // Called directly from the test's thread, outside any routine: the handler then answers on
        // the spot instead of the engine waiting for answer.
        engine.interact(kz::kStepText, p[0], true, {1, 2});
        EXPECT_EQ(seen.prompt, p[1]) << p[0];
        EXPECT_TRUE(seen.active);
        EXPECT_FALSE(seen.pause);
        EXPECT_TRUE(seen.hasBase);
        EXPECT_EQ(seen.kind, kz::kStepText);
    }
    engine.requestHandler = nullptr;
    EXPECT_THROW(engine.interact(kz::kStepPoint, "x", false, {}), kz::LispError);
}

// The routine's thread is recognised as such while it runs, and the count restarts per routine.
TEST_F(EngineTest, TheRoutineKnowsItsThreadAndHasItsOwnCount) {
    bool onThread = false;
    std::thread::id routineThread;
    engine.evalLimit = 1000;
    engine.start([&] {
        onThread = engine.onLispThread();
        routineThread = std::this_thread::get_id();
        engine.evalString("(repeat 100 1)");
    });
    EXPECT_TRUE(onThread);
    EXPECT_NE(routineThread, std::this_thread::get_id());
    // Five routines of 300 rounds make at least 1500 evaluations, more than the limit of 1000, so
    // a count carried from one routine to the next would fail here.
    for (int i = 0; i < 5; ++i) {
        engine.start([&] { out.push_back(engine.evalPrint("(repeat 300 1)")); });
        EXPECT_EQ(out.back(), "1") << i;
    }
}

// Destroying an engine whose routine waits ends the routine and joins its thread.
TEST(Engine, DestroyedWhileARoutineWaits) {
    auto engine = std::make_unique<kz::LispEngine>(nullptr);
    engine->defineBuiltin("PERGUNTA", [](kz::Lisp& lisp, kz::LispArgs&) -> kz::LPtr {
        lisp.interact(kz::kStepPoint, "x", false, {});
        return nullptr;
    });
    engine->start([&] { engine->evalString("(pergunta)"); });
    ASSERT_FALSE(engine->idle());
    // The routine is blocked inside interact at this point. Joining its thread without waking it
    // first would hang, so getting past this line is the whole check.
    engine.reset();
    SUCCEED();
}

} // namespace
} // namespace kztest
