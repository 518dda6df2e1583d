#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "commands/shell_fixture.h"
#include "core/document/model/document.h"
#include "core/host/process_ids.h"
#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"
#include "support/temp_folder.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

bool noOtherProcessRuns(int64_t) { return false; }

class SaveLeftovers : public kztest::Shell {
protected:
    kztest::TempFolder scratch; // one of its own per test
    fs::path dir;
    void SetUp() override {
        Shell::SetUp();
        dir = scratch.path();
        kz::setProcessRunning(noOtherProcessRuns);
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    // What a save killed long enough ago left: its temporary and its backup copy's.
    void leaveKilledSave(const std::string& drawing) {
        for (const std::string& name : {drawing + ".31337-1.tmp", drawing + ".bak.31337-2.tmp"}) {
            kztest::writeFileBytes(dir / name, "meio desenho");
            fs::last_write_time(dir / name,
                                fs::file_time_type::clock::now() - kz::kStaleTemporaryAge - std::chrono::seconds(5));
        }
    }
    bool leftovers(const std::string& drawing) const {
        return fs::exists(dir / (drawing + ".31337-1.tmp")) || fs::exists(dir / (drawing + ".bak.31337-2.tmp"));
    }
};

// The temporaries a killed save left beside a drawing go when the drawing is next saved, as a
// native drawing or as DXF, or opened; the drawing itself is saved and opened as ever.
TEST_F(SaveLeftovers, GoWhenTheDrawingIsNextSavedOrOpened) {
    addLine();
    ASSERT_TRUE(ed->saveDrawing(at("planta.kzd")));
    leaveKilledSave("planta.kzd");
    leaveKilledSave("planta.dxf");
    ASSERT_TRUE(ed->saveDrawing(at("planta.kzd")));
    EXPECT_FALSE(leftovers("planta.kzd"));
    EXPECT_TRUE(leftovers("planta.dxf")) << "another file's stay";
    EXPECT_TRUE(fs::exists(dir / "planta.kzd.bak"));

    ASSERT_TRUE(ed->saveDrawing(at("planta.dxf")));
    EXPECT_FALSE(leftovers("planta.dxf"));

    leaveKilledSave("planta.kzd");
    ASSERT_TRUE(ed->openDrawing(at("planta.kzd")));
    EXPECT_FALSE(leftovers("planta.kzd"));
    EXPECT_EQ(ed->doc.entities.size(), 1u);
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

} // namespace
