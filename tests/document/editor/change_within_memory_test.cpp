#include "core/document/editor/change_within_memory.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/process_state.h"

using namespace kz;

namespace {

struct ChangeWithinMemoryTest : ::testing::Test {
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

void addLine(Editor& ed, double x) {
    Entity e = makeEntity(EntLine, "0");
    e.vertices = {{x, 0, 0}, {x + 1, 1, 0}};
    ed.doc.addEntity(e);
}

// Whatever ends a change half way takes the drawing back to its step, the step dropped and the
// redo list kept: memory running out with the message, any other failure thrown on to the
// command's handler (it was kept half made, the step standing, and "erro interno" said after it).
TEST_F(ChangeWithinMemoryTest, AChangeEndedHalfWayLeavesTheDrawingAsItWas) {
    const struct {
        const char* what;
        bool memory;
    } cases[] = {{"memory", true}, {"another failure", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        addLine(ed, 0);
        ed.pushUndo();
        addLine(ed, 10);
        ed.undo(); // one step to redo
        ed.modified = false;
        ed.doc.utmZone = 0;
        std::string error;
        bool done = false, threw = false;
        try {
            done = changeWithinMemory(ed, error, "a.csv: ", "memória insuficiente para X", [&] {
                ed.doc.utmZone = 23;
                for (int i = 0; i < 300; ++i) addLine(ed, 100 + i);
                if (c.memory) throw std::bad_alloc();
                throw std::runtime_error("falha");
            });
        } catch (const std::runtime_error&) {
            threw = true;
        }
        EXPECT_EQ(threw, !c.memory);
        EXPECT_FALSE(done);
        EXPECT_EQ(error, c.memory ? "a.csv: memória insuficiente para X" : "");
        EXPECT_EQ(ed.doc.entities.size(), 1u);
        EXPECT_EQ(ed.doc.utmZone, 0);
        EXPECT_TRUE(ed.undoStack.empty());
        EXPECT_EQ(ed.redoStack.size(), 1u);
        EXPECT_FALSE(ed.modified);
    }
}

} // namespace
