// An open of a drawing measures itself: the moment its reader finished the file's records, each part after
// them where it ran, and the end of the first frame after it, all on the program's clock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/commands/files/open_times.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/clock.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_disk.h"
#include "core/paint/null_painter.h"
#include "document/draw_test_support.h"
#include "support/temp_folder.h"

using namespace kz;

namespace {

// A clock that moves one millisecond at every reading: each part read it at its own moments.
std::atomic<int64_t> ticks{0};
double tickingClock() { return double(ticks.fetch_add(1) + 1); }

TEST(OpenTimes, TheOpenRecordsWhenItsRecordsWereReadAndTimesEachPartAfterThem) {
    kztest::TempFolder folder;
    const std::string path = (folder.path() / "superficie.kzd").string();
    {
        Document doc;
        doc.surfaces.push_back(test::surveySurface(40, 30));
        std::string error;
        ASSERT_TRUE(saveKZD(doc, path, error)) << error;
    }
    Editor ed;
    test::plainLayout(ed);
    setClockSource(&tickingClock);
    ASSERT_TRUE(ed.openDrawing(path));
    const OpenTimes opened = *ed.openTimes;
    EXPECT_EQ(opened.firstFrameEndMs, 0) << "no frame yet";
    NullPainter p;
    ed.paint(p);
    const OpenTimes t = *ed.openTimes;
    setClockSource(nullptr);
    resetProcessState();
    EXPECT_LT(t.startMs, t.recordsReadMs);
    EXPECT_LT(t.recordsReadMs, t.readerEndMs) << "the records are read before the surface's index is made";
    ASSERT_EQ(t.surfaces.size(), 1u);
    EXPECT_GT(t.surfaces[0].gridIndexMs, 0);
    EXPECT_GT(t.surfacesMs, 0);
    EXPECT_LE(t.recordsReadMs + t.surfacesMs, t.readerEndMs);
    EXPECT_GT(t.baselineMs, 0);
    EXPECT_LE(t.readerEndMs + t.liveTablesMs + t.baselineMs, t.installEndMs);
    EXPECT_GT(t.zoomMs, 0);
    EXPECT_LE(t.installEndMs + t.zoomMs, t.openedMs);
    EXPECT_LT(t.openedMs, t.firstFrameStartMs);
    EXPECT_LT(t.firstFrameStartMs, t.firstFrameEndMs);
    EXPECT_FALSE(ed.doc.surfaces.at(0).borderEdges.empty()) << "a small surface gets its border at once";
    // The next frame is not the first.
    NullPainter again;
    ed.paint(again);
    EXPECT_EQ(ed.openTimes->firstFrameEndMs, t.firstFrameEndMs);
}

} // namespace
