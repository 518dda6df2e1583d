// Readers that run out of memory fail with a message and leave the drawing as it was. Memory
// running out is staged by this test program's own operator new, which refuses every allocation
// above a size while a FailAllocationsAbove is alive. The same limit shows that a small solid
// fill's triangulation takes memory sized to it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <random>
#include <string>

#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/allocation_guard.h"
#include "core/io/clipboard/clipboard_text.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/kml/kml_import.h"
#include "core/exchange/landxml/landxml_import.h"
#include "core/exchange/zip/zip_archive.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_read_notes.h"
#include "core/io/dxf/dxf_write_fill.h"
#include "core/io/native/kzd_file.h"
#include "core/io/points/point_file.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/exchange/shp/shp_read.h"
#include "core/survey/geoid/geoid_reader.h"
#include "core/survey/levelling/level_book.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_disk.h"
#include "document/draw_test_support.h"
#include "support/editor_session.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace {

std::atomic<size_t> failAbove{0};
// While non-zero: every allocation that would hold more than this many bytes in all fails, as
// under a process's memory cap.
std::atomic<size_t> failHoldingAbove{0};
// After the first refusal, refuse every allocation: a system with nothing more to give.
std::atomic<bool> failAllAfterFirst{false}, failedOnce{false};
// Bytes held through operator new, and the most held since the peak was last reset.
std::atomic<size_t> heldBytes{0}, peakBytes{0};

// What the allocator gave for a block, as its own count of it.
size_t usableSize(void* p) {
#ifdef _WIN32
    return _msize(p);
#else
    return malloc_usable_size(p);
#endif
}

} // namespace

// Kept out of line, so that the compiler never sees malloc and free paired with new and delete.
[[gnu::noinline]] void* operator new(std::size_t n) {
    const size_t limit = failAbove.load(std::memory_order_relaxed);
    if (failAllAfterFirst.load(std::memory_order_relaxed) && failedOnce.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (limit != 0 && n > limit) {
        failedOnce = true;
        throw std::bad_alloc();
    }
    const size_t cap = failHoldingAbove.load(std::memory_order_relaxed);
    if (cap != 0 && heldBytes.load(std::memory_order_relaxed) + n > cap) {
        failedOnce = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) {
        const size_t now =
            heldBytes.fetch_add(usableSize(p), std::memory_order_relaxed) + usableSize(p);
        size_t peak = peakBytes.load(std::memory_order_relaxed);
        while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p) heldBytes.fetch_sub(usableSize(p), std::memory_order_relaxed);
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace kz {
namespace {

// While alive, every allocation of more than a megabyte (or the size given) fails; with
// everyAfter, every allocation after the first that failed fails too.
struct FailAllocationsAbove {
    explicit FailAllocationsAbove(size_t bytes = size_t(1) << 20, bool everyAfter = false) {
        failedOnce = false;
        failAllAfterFirst = everyAfter;
        failAbove = bytes;
    }
    ~FailAllocationsAbove() {
        failAbove = 0;
        failAllAfterFirst = false;
        failedOnce = false;
    }
};

// While alive, an allocation fails when the bytes held in all would pass those held when it was
// made by more than `more`: a memory cap, where what is freed may be taken again.
struct FailHoldingMoreThan {
    explicit FailHoldingMoreThan(size_t more) {
        failedOnce = false;
        failHoldingAbove = heldBytes.load() + more;
    }
    ~FailHoldingMoreThan() {
        failHoldingAbove = 0;
        failedOnce = false;
    }
};

// The same cap, made only once the command takes its undo step (the step pushed says so through
// the window title's hook): the shortage then falls inside the change itself, after a reading
// that may need more than the change does.
std::atomic<size_t> capFromTheStep{0};
void capAtTheStep(Editor& editor) {
    if (const size_t more = capFromTheStep.exchange(0)) {
        failedOnce = false;
        failHoldingAbove = heldBytes.load() + more;
    }
    editor.updateTitle();
}
struct FailHoldingMoreThanFromTheStep {
    explicit FailHoldingMoreThanFromTheStep(size_t more) {
        capFromTheStep = more;
        editorHooks().updateTitle.install(capAtTheStep);
    }
    ~FailHoldingMoreThanFromTheStep() {
        capFromTheStep = 0;
        failHoldingAbove = 0;
        failedOnce = false;
        editorHooks().updateTitle.install([](Editor& editor) { editor.updateTitle(); });
    }
};

// The most bytes held at once while run() ran, beyond those held before it.
template <class Run> size_t peakOf(Run&& run) {
    const size_t before = heldBytes.load();
    peakBytes = before;
    run();
    return peakBytes.load() - before;
}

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

// Memory running out while the file's inserts are settled into the drawing (an anonymous block
// exploded into thousands of entities) is caught like any other: the drawing is left as it was,
// nothing of the file in it.
TEST(OutOfMemory, SettlingADxfsInsertsLeavesTheDrawingAsItWas) {
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n*U1\n10\n0\n20\n0\n";
    for (int i = 0; i < 500; ++i) text += "0\nLINE\n8\nNOVA\n10\n" + std::to_string(i) + "\n20\n0\n11\n1\n21\n1\n";
    text += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 200; ++i) text += "0\nINSERT\n8\nNOVA\n2\n*U1\n10\n" + std::to_string(1000 * i) + "\n20\n0\n";
    text += "0\nLINE\n8\nOUTRA\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
    Document doc = marked();
    const size_t layers = doc.layers.size();
    const int32_t nextId = doc.nextId;
    std::string error;
    bool ok = true, threw = false;
    {
        FailAllocationsAbove limit(size_t(4) << 20); // the file stages in less; its 100,000 lines do not fit
        try {
            ok = readDXFBytes(doc, text, "blocos.dxf", error, nullptr, 0, nullptr);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_FALSE(threw);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(outOfMemory(error)) << error;
    EXPECT_EQ(error.rfind("blocos.dxf:", 0), 0u) << error;
    EXPECT_EQ(doc.entities.size(), 1u);
    EXPECT_EQ(doc.layers.size(), layers);
    EXPECT_EQ(doc.findLayer("NOVA"), nullptr);
    EXPECT_EQ(doc.nextId, nextId);
    // With memory again the same file goes in whole.
    ASSERT_TRUE(readDXFBytes(doc, text, "blocos.dxf", error, nullptr, 0, nullptr)) << error;
    EXPECT_EQ(doc.entities.size(), 1u + 200u * 500u + 1u);
}

// When memory runs out and the system then gives nothing more, the failure itself needs none:
// the staged file is free before the message is made, and the message is made in room taken
// before the read (10^7 nested blocks made the out-of-memory path throw again: an abort).
TEST(OutOfMemory, TheFailureNeedsNoMemoryOfItsOwn) {
    std::string text = "0\nSECTION\n2\nBLOCKS\n";
    for (int i = 0; i < 2000; ++i)
        text += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" + std::to_string(i + 1) + "\n0\nENDBLK\n";
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20000; ++i) text += "0\nLINE\n8\nL\n10\n" + std::to_string(i) + "\n20\n0\n11\n1\n21\n1\n";
    text += "0\nENDSEC\n0\nEOF\n";
    Document doc = marked();
    std::string error;
    bool ok = true;
    {
        FailAllocationsAbove limit(size_t(256) << 10, true);
        ok = readDXFBytes(doc, text, "aninhados.dxf", error, nullptr, 0, nullptr);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(outOfMemory(error)) << error;
    EXPECT_EQ(error.rfind("aninhados.dxf:", 0), 0u) << error;
    EXPECT_EQ(doc.entities.size(), 1u);
    EXPECT_TRUE(doc.blocks.empty());
}

// Memory that runs out as the guard begins, with room for the place it names but not for the
// message beside it (IMPLAS under a cap once printed "Erro: " and nothing else): the place is
// given back and the message is made in its stead.
TEST(OutOfMemory, AGuardWithNoRoomToBeginStillSaysSo) {
    const std::string place = "/dados/levantamento/nuvem.las: ";
    for (const size_t more : {size_t(64), size_t(80), size_t(96)}) {
        SCOPED_TRACE(more);
        std::string error;
        bool ok = true, ran = false;
        {
            FailHoldingMoreThan cap(more);
            ok = readWithinMemory(error, [&] { return place; }, [&] { return ran = true; });
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(outOfMemory(error)) << error;
    }
}

// The LandXML reader runs under the guard too: a file of many points that does not fit says so
// (10^8 points ended the program with an uncaught bad_alloc).
TEST(OutOfMemory, TheLandXmlReaderFailsWithAMessage) {
    const kztest::TempFolder scratch;
    const std::string path = (scratch.path() / "pontos.xml").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<LandXML><CgPoints>\n";
        for (int i = 1; i <= 60000; ++i)
            out << "<CgPoint name=\"" << i << "\">" << 7400000 + i << " " << 300000 + i << " 800</CgPoint>\n";
        out << "</CgPoints></LandXML>\n";
    }
    Document doc = marked();
    std::string error;
    int32_t surfaces = -1, points = -1;
    bool ok = true, threw = false;
    {
        FailAllocationsAbove limit(size_t(4) << 20);
        try {
            ok = readLandXML(doc, path, surfaces, points, error);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_FALSE(threw);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, path + ": " + kOutOfMemoryText);
    EXPECT_TRUE(doc.points.empty());
    EXPECT_EQ(doc.entities.size(), 1u);
    ASSERT_TRUE(readLandXML(doc, path, surfaces, points, error)) << error;
    EXPECT_EQ(points, 60000);
}

// A KMZ entry is unpacked once and becomes the text read where it stands: never its bytes and
// a copy of them at once (one entry of 1 GiB of blanks peaked at 2.1 GB).
TEST(OutOfMemory, AKmzEntryIsNeverHeldTwice) {
    constexpr size_t kEntry = size_t(16) << 20;
    std::vector<ZipEntry> entries(1);
    entries[0].name = "doc.kml";
    entries[0].data.assign(kEntry, ' ');
    const std::vector<uint8_t> zip = writeZipDeflated(entries);
    std::vector<ZipEntry>().swap(entries);
    const std::string kmz(zip.begin(), zip.end());
    Document doc;
    KmlImport read;
    std::string error;
    bool ok = true;
    const size_t peak = peakOf([&] { ok = parseKml(doc, kmz, "brancos.kmz", read, error); });
    EXPECT_FALSE(ok); // nothing but blanks: no geometry
    EXPECT_LT(peak, kEntry + kEntry / 2) << "peak " << peak << " bytes for an entry of " << kEntry;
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

// A header that asks for more than its file holds is refused before any room is made for it: an
// ESRI geoid grid of a hundred bytes that says 20,000,000 rows of 9 (made room for 720 MB before).
TEST(OutOfMemory, AGeoidGridsHeaderIsHeldToItsBytesBeforeAnyRoomIsMade) {
    const std::string text = "ncols 9\nnrows 20000000\nxllcorner -50\nyllcorner -24\ncellsize 0.5\n"
                             "1 2 3 4 5 6 7 8 9\n1 2 3 4 5 6 7 x\n";
    GeoidGrid grid;
    std::string error;
    bool ok = true;
    size_t peak = 0;
    {
        FailAllocationsAbove limit;
        peak = peakOf([&] { ok = parseGeoidGrid(text, grid, error); });
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.rfind("grade ESRI: o cabeçalho (linhas 1 a 5) pede 20000000 x 9", 0), 0u) << error;
    EXPECT_LT(peak, size_t(1) << 20);
}

// A levelling notebook of many lines that does not fit says so, through NIVGEOMETRICO as well:
// the reading ended the command with "erro interno: std::bad_alloc".
class OutOfMemoryCommand : public kztest::EditorSession {
protected:
    // A levelling notebook of 40001 lines written in the folder: its path.
    static std::string writeLongNotebook(const kztest::TempFolder& scratch) {
        const std::string path = (scratch.path() / "nivelamento.csv").string();
        std::ofstream out(path, std::ios::binary);
        out << "RN;1,500;;;0\n";
        for (int i = 1; i <= 40000; ++i) out << "P" << i << ";1,2;1,3;;30\n";
        return path;
    }
    // A new drawing on UTM zone `zone` S, no undo, holding point 7 "P7" at 3.25 m.
    void drawingWithPoint7(int32_t zone) {
        ed->doc = Document{};
        ed->undoStack.clear();
        ed->redoStack.clear();
        ed->doc.utmZone = zone;
        ed->doc.utmSouth = true;
        CogoPoint named;
        named.number = 7;
        named.description = "P7";
        named.elevation = 3.25;
        ed->doc.points.push_back(named);
        ed->doc.assignIds();
    }
};

TEST_F(OutOfMemoryCommand, TheLevellingNotebookFailsWithAMessage) {
    const kztest::TempFolder scratch;
    const std::string path = writeLongNotebook(scratch);
    std::vector<LevelLine> lines;
    std::string error;
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    bool ok = true, threw = false;
    {
        FailAllocationsAbove limit;
        try {
            ok = parseLevelBook(text, lines, error);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_FALSE(threw);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, kOutOfMemoryText);
    // The command says it too, and changes nothing.
    line("NIVGEOMETRICO");
    {
        FailAllocationsAbove limit;
        line(path);
    }
    EXPECT_EQ(ed->activeCommand, nullptr);
    EXPECT_TRUE(printed(std::string("Erro: ") + kOutOfMemoryText)) << lastLine();
    for (const std::string& l : ed->history) EXPECT_EQ(l.find("erro interno"), std::string::npos) << l;
    EXPECT_TRUE(ed->doc.entities.empty());
}

// Commands that draw tables as long as the file they read: a levelling notebook that reads and
// adjusts in the memory there is, a GNSS list that reads, whose tables do not fit (NIVGEOMETRICO
// on 10 M lines under a 3 GB cap threw std::bad_alloc while it drew its table: "; erro interno:
// std::bad_alloc", with the heights already written), say memory ran out and leave the drawing,
// its points' heights and its undo history as they were; with memory again they draw.
TEST_F(OutOfMemoryCommand, TablesThatDoNotFitChangeNothing) {
    const kztest::TempFolder scratch;
    const std::string notebook = writeLongNotebook(scratch);
    const std::string list = (scratch.path() / "coletora.csv").string();
    {
        std::ofstream out(list, std::ios::binary);
        out << "Nome;Codigo;Latitude;Longitude;Altura elipsoidal;Sigma E;Sigma N;Sigma h;Solucao\n";
        for (int i = 1; i <= 10000; ++i)
            out << "G" << i << ";MARCO;-22," << 900000 + i << ";-47,06;650,5;0,3;0,4;0,05;FIXED\n";
    }
    const struct {
        const char* what;
        std::vector<std::string> typed; // the last one under the limit
        std::string said;
    } cases[] = {
        {"NIVGEOMETRICO",
         {"NIVGEOMETRICO", notebook, "100", ""},
         "Erro: " + notebook +
             ": memória insuficiente para gravar as cotas e desenhar as tabelas do nivelamento: o desenho ficou como "
             "estava"},
        {"IMPGNSS",
         {"IMPGNSS", list},
         "Erro: " + list +
             ": memória insuficiente para criar os pontos e desenhar a tabela GNSS: o desenho ficou como estava"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawingWithPoint7(23);
        for (const bool capped : {true, false}) {
            ed->history.clear();
            for (size_t k = 0; k + 1 < c.typed.size(); ++k) line(c.typed[k]);
            bool threw = false;
            {
                // The file's lines and heights take under 4 MB each; the tables' entities do not.
                FailAllocationsAbove limit(capped ? size_t(4) << 20 : 0); // 0: no limit
                try {
                    line(c.typed.back());
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
            }
            EXPECT_FALSE(threw);
            EXPECT_EQ(ed->activeCommand, nullptr);
            for (const std::string& l : ed->history) EXPECT_EQ(l.find("erro interno"), std::string::npos) << l;
            if (capped) {
                EXPECT_EQ(lastLine(), c.said); // nothing said of the change undone
                EXPECT_TRUE(ed->doc.entities.empty());
                EXPECT_EQ(ed->doc.points.size(), 1u);
                EXPECT_EQ(ed->doc.points.front().elevation, 3.25);
                EXPECT_TRUE(ed->undoStack.empty());
            } else {
                EXPECT_FALSE(ed->doc.entities.empty());
                EXPECT_EQ(ed->undoStack.size(), 1u);
            }
        }
    }
}

// Every command that changes the drawing by as much as the file it read, run under a memory cap
// at 24 heights from a twenty-fifth of what it takes to the whole less one: wherever memory runs
// out (reading, computing, taking the undo step, drawing the points and tables, or taking the
// drawing back), the command says so and leaves the drawing as it was, its zone and undo history
// included, or its change stands whole with its one step; never "erro interno" nor an exception
// out of the command. At some cap the shortage falls inside the change itself and says so.
TEST_F(OutOfMemoryCommand, EveryShortageLeavesTheDrawingWholeOrChangedWhole) {
    const kztest::TempFolder scratch;
    const auto file = [&](const char* name, const std::string& text) {
        const std::string path = (scratch.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    std::string notebook = "RN;1,500;;;0\n", gnss = "Nome;Latitude;Longitude;h\n";
    for (int i = 1; i <= 3000; ++i) notebook += "P" + std::to_string(i) + ";1,2;1,3;;30\n";
    for (int i = 1; i <= 2000; ++i)
        gnss += "G" + std::to_string(i) + ";-22," + std::to_string(900000 + i) + ";-47,06;650\n";
    std::string book = "estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo\nPC;E1;1000;1000;500\nAZ;E1;E0;0.0000\n"
                       "E1;E0;0.0000;90.0000;50;1,5;1,5;;R\nE1;E2;90.0000;90.0000;100;1,5;1,5;;V\n"
                       "E2;E1;0.0000;90.0000;100;1,5;1,5;;R\n";
    for (int i = 1; i <= 2000; ++i) // side shots from E2
        book += "E2;R" + std::to_string(i) + ";" + std::to_string(i % 360) + ".0000;90.0000;" +
            std::to_string(5 + i % 40) + ";1,5;1,5;poste;I\n";
    book += "E2;E3;270.0000;90.0000;100;1,5;1,5;;V\nE3;E2;0.0000;90.0000;100;1,5;1,5;;R\n"
            "E3;E4;270.0000;90.0000;100;1,5;1,5;;V\nE4;E3;0.0000;90.0000;100;1,5;1,5;;R\n"
            "E4;E1;270.0000;90.0000;100;1,5;1,5;;V\n";
    std::string kml = "<?xml version=\"1.0\"?><kml><Document>";
    for (int i = 1; i <= 2000; ++i)
        kml += "<Placemark><name>K" + std::to_string(i) + "</name><Point><coordinates>-47.0" +
            std::to_string(1000 + i) + ",-22.9" + std::to_string(1000 + i) + ",0</coordinates></Point></Placemark>";
    kml += "<Placemark><LineString><coordinates>-47.01,-22.91 -47.02,-22.92</coordinates></LineString></Placemark>"
           "</Document></kml>";
    std::string landxml = "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" "
                          "version=\"1.2\"><CgPoints name=\"L\">";
    for (int i = 1; i <= 1500; ++i)
        landxml += "<CgPoint name=\"X" + std::to_string(i) + "\">" + std::to_string(7400000 + i) + " " +
            std::to_string(500000 + i % 50) + " 5</CgPoint>";
    landxml += "</CgPoints><Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>";
    for (int i = 0; i < 1600; ++i)
        landxml += "<P id=\"" + std::to_string(i + 1) + "\">" + std::to_string(7400000 + i / 40) + " " +
            std::to_string(500000 + i % 40) + " " + std::to_string(i % 7) + "</P>";
    landxml += "</Pnts></Definition></Surface></Surfaces></LandXML>\n";
    const std::string shp = (scratch.path() / "pontos").string();
    {
        std::vector<ShpRecord> records(2000);
        for (size_t i = 0; i < records.size(); ++i) records[i].point = {500000.0 + double(i), 7400000.0};
        std::string error;
        ASSERT_TRUE(writeShapefileSet(shp, kShapePoint, records, {}, "", error)) << error;
    }
    const std::string nb = file("nivelamento.csv", notebook), list = file("coletora.csv", gnss),
                      fb = file("caderneta.csv", book), km = file("pontos.kml", kml), lx = file("terreno.xml", landxml);
    const std::string las = kztest::TempFolder::utf8(kztest::dataPath("las/peer_f1_v12.las"));
    const std::string dem = kztest::TempFolder::utf8(kztest::dataPath("dem/good/geographic.tif"));
    const std::string read = "memória insuficiente para pôr no desenho o que foi lido: o desenho ficou como estava";
    const struct {
        const char* what;
        std::vector<std::string> typed; // the last one under the cap
        std::string said;                // when the shortage falls inside the change
        int32_t zone;                    // the drawing's before the command (0: none)
    } cases[] = {
        {"NIVGEOMETRICO",
         {"NIVGEOMETRICO", nb, "100", ""},
         "Erro: " + nb +
             ": memória insuficiente para gravar as cotas e desenhar as tabelas do nivelamento: o desenho ficou como "
             "estava",
         23},
        {"IMPGNSS",
         {"IMPGNSS", list},
         "Erro: " + list +
             ": memória insuficiente para criar os pontos e desenhar a tabela GNSS: o desenho ficou como estava",
         0},
        {"CADERNETA",
         {"CADERNETA", fb, ""},
         "Erro: " + fb +
             ": memória insuficiente para criar os pontos e desenhar a poligonal e as tabelas: o desenho ficou como "
             "estava",
         23},
        {"IMPKML", {"IMPKML", km}, "Erro: " + km + ": " + read, 0},
        {"IMPSHP", {"IMPSHP", shp + ".shp"}, "Erro: " + shp + ".shp: " + read, 23},
        {"IMPLANDXML", {"IMPLANDXML", lx}, "Erro: " + lx + ": " + read, 23},
        {"IMPLAS",
         {"IMPLAS", las, "1", "Menor"},
         "Erro: " + las + ": memória insuficiente para triangular os pontos lidos: o desenho ficou como estava",
         23},
        {"IMPMDT",
         {"IMPMDT", dem, "1"},
         "Erro: " + dem + ": memória insuficiente para triangular os pontos lidos: o desenho ficou como estava",
         0},
    };
    const auto fresh = [&](int32_t zone) {
        drawingWithPoint7(zone);
        ed->modified = false;
        ed->history.clear();
    };
    constexpr size_t kSteps = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(c.zone);
        for (size_t k = 0; k + 1 < c.typed.size(); ++k) line(c.typed[k]);
        const size_t whole = peakOf([&] { line(c.typed.back()); });
        ASSERT_EQ(ed->undoStack.size(), 1u) << lastLine();
        size_t inside = 0;
        for (size_t k = 1; k < 2 * kSteps; ++k) {
            const bool fromTheStep = k >= kSteps;
            const size_t more = whole * (k % kSteps) / kSteps;
            SCOPED_TRACE(std::to_string(more) + " bytes more than held " +
                         (fromTheStep ? "at the undo step" : "at the line") + " (of " + std::to_string(whole) + ")");
            fresh(c.zone);
            for (size_t j = 0; j + 1 < c.typed.size(); ++j) line(c.typed[j]);
            bool threw = false;
            {
                std::optional<FailHoldingMoreThan> cap;
                std::optional<FailHoldingMoreThanFromTheStep> capAtStep;
                if (fromTheStep) capAtStep.emplace(more);
                else cap.emplace(more);
                try {
                    line(c.typed.back());
                } catch (const std::exception&) {
                    threw = true;
                }
            }
            EXPECT_FALSE(threw);
            if (threw) {
                ed = std::make_unique<Editor>(); // the next cap meets a fresh editor
                continue;
            }
            EXPECT_EQ(ed->activeCommand, nullptr);
            for (const std::string& l : ed->history) EXPECT_EQ(l.find("erro interno"), std::string::npos) << l;
            if (!ed->undoStack.empty()) {
                EXPECT_EQ(ed->undoStack.size(), 1u); // the change stands whole
                continue;
            }
            inside += lastLine() == c.said;
            // Said where it ran short: the reading, the adjustment, the change.
            EXPECT_NE(lastLine().find(" insuficiente para "), std::string::npos) << lastLine();
            EXPECT_FALSE(ed->modified);
            EXPECT_TRUE(ed->doc.entities.empty());
            EXPECT_TRUE(ed->doc.surfaces.empty());
            ASSERT_EQ(ed->doc.points.size(), 1u);
            EXPECT_EQ(ed->doc.points.front().elevation, 3.25);
            EXPECT_EQ(ed->doc.utmZone, c.zone);
            EXPECT_TRUE(ed->redoStack.empty());
        }
        EXPECT_GT(inside, 0u) << "no cap fell inside the change";
    }
}

// A shapefile whose shapes do not fit beside the drawing says so (IMPSHP on a set of 1.5 GB
// ended with "erro interno: std::bad_alloc"), and reads whole with memory again.
TEST(OutOfMemory, AShapefileFailsWithAMessage) {
    const kztest::TempFolder scratch;
    const std::string base = (scratch.path() / "pontos").string();
    std::vector<ShpRecord> points(100000);
    for (size_t i = 0; i < points.size(); ++i) points[i].point = {500000.0 + double(i), 7400000.0};
    std::string error;
    ASSERT_TRUE(writeShapefileSet(base, kShapePoint, points, {}, "", error)) << error;
    std::vector<ShpRecord>().swap(points);
    const Document doc;
    ShpImport read;
    bool ok = true, threw = false;
    {
        FailAllocationsAbove limit(size_t(4) << 20); // the 2.8 MB of the .shp fit; its 100,000 points do not
        try {
            ok = parseShpFile(doc, base + ".shp", read, error);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_FALSE(threw);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "pontos.shp: " + std::string(kOutOfMemoryText));
    EXPECT_TRUE(read.points.empty());
    ASSERT_TRUE(parseShpFile(doc, base + ".shp", read, error)) << error;
    EXPECT_EQ(read.points.size(), 100000u);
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

// Memory running out while the background thread makes a large surface's border and contours
// after an open: the next edit does not wait for them for ever. It makes them itself, and the
// surface has them as a reading makes them at once.
TEST(OutOfMemory, PartsTheBackgroundThreadCouldNotMakeAreMadeByTheNextEdit) {
    const kztest::TempFolder scratch;
    const std::string path = (scratch.path() / "superficie.kzd").string();
    {
        Document doc;
        doc.surfaces.push_back(test::surveySurface(70, 60));
        std::string error;
        ASSERT_TRUE(saveKZD(doc, path, error)) << error;
    }
    Document atOnce;
    {
        std::string error;
        ASSERT_TRUE(openKZD(atOnce, path, error)) << error;
    }
    std::mutex lock;
    std::condition_variable changed;
    bool held = false, open = false;
    auto ed = std::make_unique<Editor>();
    ed->surfaceParts->fromTriangles = 2;
    FrameWorker& worker = ed->backgroundFrames->worker;
    worker.setBeforeJob([&](uint64_t, bool) {
        std::unique_lock<std::mutex> locked(lock);
        held = true;
        changed.notify_all();
        changed.wait_for(locked, std::chrono::seconds(60), [&] { return open; });
    });
    ASSERT_TRUE(ed->openDrawing(path));
    ASSERT_TRUE(surfacePartsPending(*ed));
    {
        std::unique_lock<std::mutex> locked(lock);
        ASSERT_TRUE(changed.wait_for(locked, std::chrono::seconds(60), [&] { return held; }));
    }
    {
        // The job starts once let go and runs out of memory at its first large block.
        FailAllocationsAbove limit(size_t(16) << 10);
        {
            std::lock_guard<std::mutex> locked(lock);
            open = true;
            changed.notify_all();
        }
        ASSERT_TRUE(worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    }
    worker.setBeforeJob(nullptr);
    // The edit, on a thread of its own so that a wait for ever shows as a failure.
    std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread edit([&] {
        ed->pushUndo();
        std::lock_guard<std::mutex> locked(doneLock);
        done = true;
        doneChanged.notify_all();
    });
    bool ended = false;
    {
        std::unique_lock<std::mutex> locked(doneLock);
        ended = doneChanged.wait_for(locked, std::chrono::seconds(20), [&] { return done; });
    }
    if (!ended) {
        // Let the edit go, so that the test ends: the job says it finished.
        for (const std::shared_ptr<SurfacePartsJob>& job : ed->surfaceParts->pending) {
            std::lock_guard<std::mutex> locked(job->lock);
            job->finished = true;
            job->came.notify_all();
        }
    }
    edit.join();
    EXPECT_TRUE(ended) << "the edit ended within the deadline";
    EXPECT_FALSE(surfacePartsPending(*ed));
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    const Surface &s = ed->doc.surfaces[0], &fresh = atOnce.surfaces[0];
    EXPECT_EQ(s.borderEdges, fresh.borderEdges);
    ASSERT_EQ(s.contours.size(), fresh.contours.size());
    for (size_t i = 0; i < s.contours.size(); ++i) EXPECT_EQ(s.contours[i].points, fresh.contours[i].points);
    ed.reset();
    resetProcessState();
}

// An open that runs out of memory anywhere fails with the message and leaves the editor's drawing
// as it was, or opens the drawing whole, every surface with its border and contours; never an
// exception out of the open.
TEST(OutOfMemory, AnOpenOfSurfacesFailsWithTheMessageOrOpensWhole) {
    const kztest::TempFolder scratch;
    const std::string path = (scratch.path() / "superficies.kzd").string();
    {
        Document doc;
        doc.surfaces.push_back(test::surveySurface(90, 80));
        std::string error;
        ASSERT_TRUE(saveKZD(doc, path, error)) << error;
    }
    Document atOnce;
    {
        std::string error;
        ASSERT_TRUE(openKZD(atOnce, path, error)) << error;
    }
    size_t whole = 0;
    {
        Editor ed;
        whole = peakOf([&] { EXPECT_TRUE(ed.openDrawing(path)); });
        ed.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    }
    ASSERT_GT(whole, 0u);
    size_t failed = 0, opened = 0;
    for (int k = 1; k <= 24; ++k) {
        const size_t cap = whole / 25 * size_t(k);
        SCOPED_TRACE(cap);
        Editor ed;
        ed.doc = marked();
        bool ok = false, threw = false;
        {
            FailHoldingMoreThan limit(cap);
            try {
                ok = ed.openDrawing(path);
            } catch (const std::bad_alloc&) {
                threw = true;
            } catch (const std::length_error&) {
                threw = true;
            }
        }
        EXPECT_FALSE(threw) << "no exception out of the open";
        if (ok) {
            ++opened;
            ASSERT_EQ(ed.doc.surfaces.size(), 1u);
            EXPECT_EQ(ed.doc.surfaces[0].borderEdges, atOnce.surfaces[0].borderEdges);
            EXPECT_EQ(ed.doc.surfaces[0].contours.size(), atOnce.surfaces[0].contours.size());
        } else if (!threw) {
            ++failed;
            EXPECT_EQ(ed.doc.entities.size(), 1u) << "the drawing as it was";
            EXPECT_TRUE(ed.doc.surfaces.empty());
        }
        ed.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    }
    EXPECT_GT(failed, 0u);
    resetProcessState();
}

} // namespace
} // namespace kz
