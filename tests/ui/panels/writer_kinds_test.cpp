// What a command's writer says of a line is its kind: a refusal of what was typed or asked, or
// nothing to act on, warns; an ordinary result stays plain, whatever words either holds.
#include "core/document/editor/editor.h"
#include "tests/support/editor_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::test {
namespace {

class WriterKinds : public kztest::EditorSession {};

TEST_F(WriterKinds, EachLineTakesTheKindItsWriterGivesIt) {
    const struct {
        std::vector<std::string> typed; // lines entered, in order
        const char* line;               // the line the writer printed (its opening words)
        kz::LineKind kind;
    } cases[] = {
        {{"VISTA", "XYZ"}, "Vista desconhecida.", kz::LineKind::Warning},
        {{"VISTA", "PLANTA"}, "Vista: planta", kz::LineKind::Plain},
        {{"VPMIN"}, "Nenhuma vista aberta no modelo.", kz::LineKind::Warning},
        {{"COMANDOQUENAOEXISTE"}, "Comando desconhecido", kz::LineKind::Warning},
        {{"-MAPCORD", "LTM", "200"}, "Meridiano central fora de -180 a 180 graus.", kz::LineKind::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.front() + " -> " + c.line);
        ed->history.clear();
        ed->historyMarks.clear();
        for (const std::string& t : c.typed) line(t);
        const auto kind = kindOf(c.line, true);
        ASSERT_TRUE(kind.has_value()) << "not printed; last line: " << lastLine();
        EXPECT_EQ(*kind, c.kind);
    }
}

} // namespace
} // namespace kz::test
