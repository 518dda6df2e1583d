/*
 * Types the VISTA and EXAGERO3D commands into an editor session and checks the 3D view state and
 * the history text they leave. Each test runs its commands in sequence on one editor, so later
 * expectations build on what earlier answers left.
 */
#include <gtest/gtest.h>

#include "tests/commands/draw_fixture.h"

namespace kztest {
namespace {

class View3dCommands : public DrawSession {};

TEST_F(View3dCommands, VistaTakesTheTypedName) {
    line("VISTA");
    EXPECT_EQ(prompt(), "Vista [PLANTA/SO/SE/NE/NO/N/S/L/O/TOPO]");
    line("3d");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->view3dActive);
    EXPECT_NEAR(ed->cam3dPitch, 0.6154797086703873, 1e-12);
    EXPECT_TRUE(printed("Vista 3D 3D."));
    line("VISTA");
    line("planta");
    EXPECT_FALSE(ed->view3dActive);
    line("VISTA");
    // An unknown name must leave the view as the PLANTA answer set it.
    line("XX");
    EXPECT_FALSE(ed->view3dActive);
    EXPECT_TRUE(printed("Vista desconhecida. Use PLANTA, SO, SE, NE, NO, N, S, L, O ou TOPO."));
}

TEST_F(View3dCommands, ExaggerationEntersTheViewOrRefits) {
    line("EXAGERO3D");
    // A value outside the range is refused with it, as the form refuses it, and asked again.
    const double before = ed->cam3dExaggeration;
    for (const char* typed : {"0", "-1", "1e10", "x"}) {
        const size_t from = ed->history.size();
        line(typed);
        EXPECT_TRUE(ed->activeCommand) << typed;
        // A refusal has to add at least two history lines, so a single added line would not pass.
        EXPECT_GT(ed->history.size(), from + 1) << typed << ": refused without a word";
        EXPECT_EQ(ed->cam3dExaggeration, before) << typed;
    }
    EXPECT_EQ(ed->history.back(), "Valor invalido em \"Exagero vertical\": \"x\" nao e um numero.");
    line("0");
    EXPECT_EQ(ed->history.back(),
              "Valor fora do intervalo em \"Exagero vertical\": 0 (maior que 0 e menor que 10 000 000 000).");
    // The comma is a decimal sign here, and accepting the value also switches the 3D view on.
    line("2,5");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_DOUBLE_EQ(ed->cam3dExaggeration, 2.5);
    EXPECT_TRUE(ed->view3dActive);
    EXPECT_TRUE(printed("Vista 3D SO."));
}

} // namespace
} // namespace kztest
