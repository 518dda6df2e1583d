// Every command of the catalog, run once the way the program runs it, with a host that allows
// dialogs, on an empty drawing and on one with a terrain, an alignment with its grade and a
// selected line: each must show the user something (open its dialog, ask its first step, print
// a line, ask the platform for a file or a choice, or change the window as it says). A command
// that does nothing at all looks broken to the user.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/shell_fixture.h"
#include "core/commands/api/command_catalog.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/ui/palette/palette_state.h"

namespace kztest {
namespace {

// A platform with dialogs that writes down every question put to the user and answers none.
struct AskingHost : kz::Host {
    std::vector<std::string> asked;
    bool hasFileDialogs() override { return true; }
    std::string openFileDialog(const std::string& title, const std::string&) override {
        asked.push_back(title);
        return {};
    }
    std::string saveFileDialog(const std::string& title, const std::string&, const std::string&) override {
        asked.push_back(title);
        return {};
    }
    int askChoice(const std::string& title, const std::string&, const std::vector<std::string>&) override {
        asked.push_back(title);
        return -1;
    }
};

// A planar terrain, an alignment across it with a grade line, and a line that is selected.
void fillDrawing(kz::Editor& ed) {
    kz::Surface s;
    s.name = "TN";
    for (kz::Vec2 p : {kz::Vec2{0, -100}, kz::Vec2{400, -100}, kz::Vec2{400, 100}, kz::Vec2{0, 100}})
        s.vertices.push_back({p.x, p.y, 100 + 0.05 * p.y});
    s.triangles = {0, 1, 2, 0, 2, 3};
    s.buildBorder();
    ed.doc.surfaces.push_back(std::move(s));
    kz::Alignment a;
    a.name = "E1";
    a.pis = {{50, 0}, {350, 0}};
    a.rebuildElements();
    a.pvis = {{0, 100, 0}, {300, 103, 0}};
    ed.doc.alignments.push_back(std::move(a));
    kz::Entity l = kz::makeEntity(kz::EntLine, "0");
    l.vertices = {{10, 10, 0}, {60, 40, 0}};
    const int32_t id = ed.doc.addEntity(std::move(l)).id;
    ed.doc.assignIds();
    ed.selection = {id};
}

// What the window shows before a command, for the few commands whose whole answer is a change
// of the window itself.
struct WindowState {
    bool panel, palette;
    int32_t tabNumber;
    explicit WindowState(const kz::Editor& ed)
        : panel(ed.panel), palette(ed.commandPalette->open),
          tabNumber(ed.tabStrip.tabs.empty() ? 0 : ed.tabStrip.tabs[0].number) {}
};

struct WindowChange {
    const char* name;
    std::function<bool(const WindowState& before, const kz::Editor& after)> shown;
};

const WindowChange kWindowChanges[] = {
    {"PAINEL", [](const WindowState& b, const kz::Editor& e) { return e.panel != b.panel; }},
    {"BUSCARCOMANDO", [](const WindowState& b, const kz::Editor& e) { return e.commandPalette->open && !b.palette; }},
    // The only tab, unchanged, gives way to a new empty drawing with the next number.
    {"FECHARABA", [](const WindowState& b, const kz::Editor& e) { return e.tabStrip.tabs[0].number != b.tabNumber; }},
};

class EveryCommand : public Shell, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Shell::SetUp();
        kz::setTestCommandFactory({}); // the program's own commands only
    }
    AskingHost host;
};

TEST_P(EveryCommand, ShowsSomethingWhenDialogsAreAllowed) {
    std::vector<std::string> silent;
    for (const kz::CatalogRow& row : kz::catalogRows()) {
        const std::string name(row.name);
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
        if (GetParam()) fillDrawing(*ed);
        ASSERT_TRUE(ed->dialogsAllowed());
        ed->history.clear();
        host.asked.clear();
        const WindowState before(*ed);
        ed->runCommand(name);
        bool shown = !ed->dialogs.empty() || !ed->history.empty() || !host.asked.empty() ||
            (ed->activeCommand && !ed->activeCommand->done && !ed->activeCommand->prompt.empty());
        for (const WindowChange& w : kWindowChanges)
            if (name == w.name) shown = shown || w.shown(before, *ed);
        if (!shown) silent.push_back(name);
        ed->cancelCommand();
        ed->dialogs.clear();
        ed->host = nullptr;
    }
    std::string names;
    for (const std::string& s : silent) names += " " + s;
    EXPECT_TRUE(silent.empty()) << "commands that show nothing:" << names;
}

INSTANTIATE_TEST_SUITE_P(Drawings, EveryCommand, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "WithTerrain" : "Empty"; });

} // namespace
} // namespace kztest
