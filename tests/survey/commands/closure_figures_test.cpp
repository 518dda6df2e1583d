#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

class ClosureFigures : public SurveySession {
protected:
    // The first line printed since `from` the pattern finds, with its two figures read back (the
    // decimal comma a point); false when none.
    bool figures(size_t from, const std::string& pattern, double& closure, double& tolerance, std::string& said) {
        const std::regex re(pattern);
        for (const std::string& l : since(from)) {
            std::smatch m;
            if (!std::regex_search(l, m, re)) continue;
            said = l;
            closure = readBack(m[1].str());
            tolerance = readBack(m[2].str());
            return true;
        }
        return false;
    }
    static double readBack(std::string text) {
        for (char& c : text)
            if (c == ',') c = '.';
        return std::stod(text);
    }
    TempFolder dir;
};

struct FigureCase {
    const char* what;
    const char* limitKey; // the limit set absurdly small
    std::function<void()> run;
    const char* pattern; // finds the closure and the tolerance in what the command says
};

// A closure judged outside a tolerance reads larger than it, in every command that says one:
// a sub-millimetre closure against a limit of 0,000001 is never "0,000 m ... FORA", in the field
// book's report, the levelling's, and the traverse report's PDF.
TEST_F(ClosureFigures, AClosureOutsideItsToleranceReadsLargerThanIt) {
    // E1 -> E2 read 1" above the horizon, its reciprocal level: the height closes 0,24 mm off.
    std::string book = squareBook();
    book.replace(book.find("E1;E2;90.0000;90.0000;"), 22, "E1;E2;90.0000;89.5959;");
    const std::string bookPath = writeFile(dir, "campo.csv", book);
    const FigureCase cases[] = {
        {"CADERNETA", "LEV:TRIGK",
         [&] {
             line("CADERNETA");
             line(bookPath);
             for (int k = 0; k < 3 && running(); ++k) line("");
         },
         "^Erro de nivelamento trigonométrico: (-?[0-9,]+) m  tolerância ([0-9,]+)  FORA DA TOLERÂNCIA"},
        {"NIVGEOMETRICO", "LEV:NIVK",
         [&] {
             line("NIVGEOMETRICO");
             line(writeFile(dir, "nivel.csv", "RN1;1.500;;;0\nRN2;;0.500;;100\n"));
             line("100");
             line("101.00003");
             if (running()) line("Nao");
         },
         "^Erro de fechamento (-?[0-9,]+) mm; tolerância .* = ([0-9,]+) mm FORA DA TOLERÂNCIA"},
        {"RELPOLIGONAL", "LEV:TRIGK",
         [&] {
             const std::string pdf = dir / "rel.pdf";
             line("RELPOLIGONAL");
             line(bookPath);
             line("");
             line("");
             line(pdf);
             ed->print(pdfPageTexts(readFile(pdf))); // the page's texts, to read like the lines
         },
         "Erro de nivelamento trigonométrico (-?[0-9,]+) mm ([0-9,]+) mm FORA"},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document();
        ed->setNumSetting(c.limitKey, 0.000001);
        const size_t from = mark();
        c.run();
        EXPECT_FALSE(running());
        double closure = 0, tolerance = 0;
        std::string said;
        ASSERT_TRUE(figures(from, c.pattern, closure, tolerance, said)) << ::testing::PrintToString(since(from));
        EXPECT_GT(std::fabs(closure), tolerance) << said;
        EXPECT_GT(tolerance, 0) << said;
    }
}

} // namespace
} // namespace kztest
