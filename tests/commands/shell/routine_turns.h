#pragma once
// A shell whose Lisp routines take turns with the command line, real engine or stand-in: the
// routine MISTO, run a thousand times, asks for a point, a number and a selection ("erro" as the
// number makes it fail) and is answered, cancelled or made to fail in turn.
#include <gtest/gtest.h>

#include "core/scripting/lisp/lisp_turns.h"
#include "tests/commands/shell_fixture.h"

namespace kztest {

class RoutineTurns : public Shell {
protected:
    // Each run ends, its thread joined, and leaves the engine idle with nothing pending.
    void runMixedRoutines(const kz::LispTurnEngine& engine) {
        for (int i = 0; i < 1000; ++i) {
            line("MISTO");
            ASSERT_EQ(running(), "LISP") << i;
            switch (i % 4) {
            case 0:
                line("1,2");
                line("3");
                line("");
                line("4,4");
                break;
            case 1:
                line("1,2");
                key(kz::Key::Esc);
                break;
            case 2:
                line("1,2");
                line("erro");
                break;
            default: key(kz::Key::Esc); break;
            }
            if (ed->activeCommand) key(kz::Key::Esc);
            ASSERT_TRUE(engine.idle()) << i;
            ASSERT_FALSE(ed->lisp.requestPending) << i;
            ASSERT_FALSE(ed->deferredCall) << i;
        }
    }
};

} // namespace kztest
