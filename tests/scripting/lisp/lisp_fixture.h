#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scripting/lisp/lisp.h"

namespace kztest {

// A bare interpreter whose console lines are kept, with one-call evaluation helpers.
class LispTest : public ::testing::Test {
protected:
    void SetUp() override {
        lisp.console = [this](const std::string& text) { out.push_back(text); };
    }
    // The PRIN1 form of the value of the text's last expression; a LispError gives "ERR: " and
    // its message.
    std::string run(const std::string& text) {
        try {
            return kz::Lisp::print(lisp.evalString(text), 0);
        } catch (const kz::LispError& e) {
            return std::string("ERR: ") + e.what();
        }
    }
    kz::Lisp lisp;
    std::vector<std::string> out;
};

// One expression and what it must give, as run() reports it.
struct LispCase {
    const char* text;
    const char* expected;
};

// Runs every case in a fresh interpreter of the fixture's kind, naming the failing text.
inline void expectCases(const std::vector<LispCase>& cases) {
    for (const LispCase& c : cases) {
        kz::Lisp lisp;
        lisp.console = [](const std::string&) {};
        std::string got;
        try {
            got = kz::Lisp::print(lisp.evalString(c.text), 0);
        } catch (const kz::LispError& e) {
            got = std::string("ERR: ") + e.what();
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

} // namespace kztest
