/*
 * Runs one table of commands from different groups through the session and looks for one exact
 * printed line in each. A case prepares the document through its own function and then types its
 * answers.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using PrintedFigures = CommandSession;

// The lines a command prints for a person carry the decimal comma in every figure, angles'
// seconds included; a position's figures are parted by "; " so that no comma reads twice.
TEST_F(PrintedFigures, CommandLinesCarryTheDecimalComma) {
    // The preparation is a function, not data, because it has to run after the loop has cleared
    // the document; an entity added while the table was being built would be erased.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::vector<std::string> typed;
        const char* printed;
    };
    // Figures are typed with a point and printed with a comma. LINHAAZ goes due east, so 1000.5 +
    // 100.25 gives E=1100,750 and N stays 2000,000.
    const Case cases[] = {
        {"LISTAR line", [&] { ed->selection = {addSegment({0, 0}, {3, 4})}; }, {"LISTAR"},
         "LINHA  camada 0  cor CAMADA  comprimento 5,000  vertices 2  azimute 36d52'11,6\""},
        {"LISTAR point", [&] { ed->selection = {addPoint({1.25, 2.5, 3.125})}; }, {"LISTAR"},
         "PONTO  camada 0  cor CAMADA  1,250; 2,500; 3,125"},
        {"LINHAAZ", [] {}, {"LINHAAZ", "1000.5,2000", "90", "100.25", ""},
         "Linha: Az 90d00'00,0\"  D=100,250  -> E=1100,750  N=2000,000"},
        {"LINHABALIZA", [] {}, {"LINHABALIZA", "0,0", "0,100", "u", "90", "10.5"},
         "Irradiacao: Az 90d00'00,0\"  D=10,500  -> E=10,500  N=0,000"},
        {"DISTTOPO",
         [&] {
             ed->doc.utmZone = 23;
             ed->doc.utmSouth = true;
         },
         {"DISTTOPO", "397514.834,7456130.761", "398514.834,7456130.761", ""},
         "Distancia UTM (plano de projecao): 1000,000 m   azimute de quadricula 90d00'00,0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may leave its command waiting for input, so that is cancelled first. Entities and
        // selection are cleared before setUp fills them. The UTM zone is not reset, so a case
        // added after DISTTOPO would inherit it.
        ed->cancelCommand();
        ed->doc.entities.clear();
        ed->selection.clear();
        c.setUp();
        const size_t from = mark();
        answer(c.typed);
        EXPECT_TRUE(printedSince(from, c.printed)) << (since(from).empty() ? std::string() : since(from).back());
    }
}

} // namespace
} // namespace kztest
