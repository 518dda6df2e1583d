// Readers that run out of memory fail with a message and leave the drawing as it was. Memory
// running out is staged by this test program's own operator new, which refuses every allocation
// above a size while a FailAllocationsAbove is alive. The same limit shows that a small solid
// fill's triangulation takes memory sized to it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include "core/document/model/document.h"
#include "core/host/allocation_guard.h"
#include "core/io/clipboard/clipboard_text.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_write_fill.h"
#include "core/io/native/kzd_file.h"
#include "core/io/points/point_file.h"
#include "tests/support/temp_folder.h"

namespace {

std::atomic<size_t> failAbove{0};

} // namespace

// Kept out of line, so that the compiler never sees malloc and free paired with new and delete.
[[gnu::noinline]] void* operator new(std::size_t n) {
    const size_t limit = failAbove.load(std::memory_order_relaxed);
    if (limit != 0 && n > limit) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kz {
namespace {

// While alive, every allocation of more than a megabyte (or the size given) fails.
struct FailAllocationsAbove {
    explicit FailAllocationsAbove(size_t bytes = size_t(1) << 20) { failAbove = bytes; }
    ~FailAllocationsAbove() { failAbove = 0; }
};

bool outOfMemory(const std::string& error) { return error.find(kOutOfMemoryText) != std::string::npos; }

// A drawing with one line, to see that a failed read leaves it alone.
Document marked() {
    Document d;
    Entity e = makeEntity(EntLine, "MARCA");
    e.vertices = {{1, 2, 0}, {3, 4, 0}};
    d.addEntity(e);
    return d;
}

TEST(OutOfMemory, TheNativeReaderFailsWithTheLineAndLeavesTheTargetAlone) {
    std::string text = "VORLANDIX|1\nSURF|GRANDE|1|5|0|1|1|0|C-TOPO|200000|0|1|Padrao\n";
    for (int i = 0; i < 200000; ++i) text += std::to_string(i) + ".5 " + std::to_string(i % 7) + " 800\n";
    text += "END\n";
    Document target = marked();
    std::string error;
    KzdReadOptions options;
    options.source = "grande.kzd";
    bool ok = true;
    {
        FailAllocationsAbove limit;
        ok = readKZD(target, text, error, options);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(outOfMemory(error)) << error;
    EXPECT_EQ(error.rfind("grande.kzd:", 0), 0u) << error;
    EXPECT_EQ(target.entities.size(), 1u);
    EXPECT_TRUE(target.surfaces.empty());
}

TEST(OutOfMemory, TheDxfReaderFailsWithTheLineAndLeavesTheDrawingAlone) {
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20000; ++i) text += "0\nLINE\n8\nL\n10\n" + std::to_string(i) + "\n20\n0\n11\n1\n21\n1\n";
    text += "0\nENDSEC\n0\nEOF\n";
    Document doc = marked();
    std::string error;
    bool ok = true;
    {
        FailAllocationsAbove limit;
        ok = readDXFBytes(doc, text, "linhas.dxf", error, nullptr, 0, nullptr);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(outOfMemory(error)) << error;
    EXPECT_EQ(error.rfind("linhas.dxf:", 0), 0u) << error;
    EXPECT_EQ(doc.entities.size(), 1u);
    EXPECT_EQ(doc.findLayer("L"), nullptr);
}

TEST(OutOfMemory, APointFileIsReadWholeOrNotAtAll) {
    const kztest::TempFolder scratch;
    const std::filesystem::path& dir = scratch.path();
    const std::string path = (dir / "pontos.txt").string();
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 1; i <= 50000; ++i) out << i << " " << 7000000 + i << " " << 300000 + i << " 800 P\n";
    }
    std::vector<CogoPoint> points(1);
    std::string message;
    int32_t read = -1;
    {
        FailAllocationsAbove limit;
        read = readPointFile(path, "PNEZD", points, message);
    }
    EXPECT_EQ(read, 0);
    EXPECT_TRUE(outOfMemory(message)) << message;
    EXPECT_EQ(points.size(), 1u);
}

TEST(OutOfMemory, APasteThatStopsHalfWayLeavesTheDrawingAsItWas) {
    Document clip;
    clip.groups[4] = "Cerca";
    for (int i = 0; i < 20000; ++i) {
        Entity e = makeEntity(EntLine, i % 2 ? "NOVA" : "0");
        e.vertices = {{double(i), 0, 0}, {double(i), 1, 0}};
        e.group = 4;
        clip.addEntity(e);
    }
    clip.points.push_back({7, 1, 2, 3, "P", clip.nextId++});
    Document drawing = marked();
    const int32_t nextId = drawing.nextId;
    const size_t layers = drawing.layers.size();
    bool threw = false;
    {
        FailAllocationsAbove limit;
        try {
            pasteClipboardDocument(drawing, clip, {1, 1});
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(drawing.entities.size(), 1u);
    EXPECT_TRUE(drawing.points.empty());
    EXPECT_TRUE(drawing.groups.empty());
    EXPECT_EQ(drawing.layers.size(), layers);
    EXPECT_EQ(drawing.nextId, nextId);
    // With memory again the same paste goes through.
    EXPECT_EQ(pasteClipboardDocument(drawing, clip, {1, 1}).size(), 20001u);
}

// The writer triangulates every small solid fill of a drawing (a platform report has thousands:
// section cells, arrowheads); each sorted its points through a table of 65,536 digits, 256 KB
// filled four times over, whatever their number. A fill of a few points now needs no block of
// even 16 KB.
TEST(OutOfMemory, ASmallFillIsTriangulatedInMemorySizedToIt) {
    const std::vector<std::vector<Vec2>> loops[] = {
        {{{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 9}, {0, 9}}},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {6, 3}, {6, 6}, {3, 6}}},
        {{{600000.5, 7400000}, {600003, 7400000.25}, {600001, 7400002}, {600001.5, 7400001}}},
    };
    for (const auto& l : loops) {
        std::vector<DxfFillArea> areas;
        bool made = false, threw = false;
        {
            FailAllocationsAbove limit(size_t(16) << 10);
            try {
                made = dxfFillAreas(l, areas);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        EXPECT_FALSE(threw);
        EXPECT_TRUE(made);
    }
}

} // namespace
} // namespace kz
