// QUADROCORREDOR's table as ezdxf reads it from the DXF writer's file, against the cells Python
// computes from the corridor's station rows (average-end volumes and running sums), digit for
// digit: tests/data/corridor/make_volume_table_peer.py made volume_table.ezdxf.txt from
// volume_table.dxf and volume_table_rows.csv, which this test writes (KZ_WRITE_PEER_TABLES=1
// replaces the three where ezdxf is installed).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/commands/api/command.h"
#include "core/io/dxf/dxf_write.h"
#include "tests/design/corridor/corridor_fixture.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace kztest {
namespace {

class CorridorTablePeer : public CorridorSession {
protected:
    // The table of a rebuilt corridor, drawn alone in a drawing of its own, and the station rows
    // it was made of.
    void make(std::string& dxf, std::string& rows) {
        // On the axis the ground is at 100, 101 and 102 for stations 0, 100 and 200, against grade
        // points of 99.5, 102.7 and 101.1: cut at both ends, fill in the middle.
        addGrid("TN", -20, -100, 220, 100, 10, [](double x, double y) { return 100 + 0.05 * y + 0.01 * x; });
        addAlignment("EIXO-1", {{0, 0}, {200, 0}}, {{0, 99.5}, {100, 102.7}, {200, 101.1}});
        ed->doc.alignments[0].stationInterval = 20;
        kz::Corridor& c = addCorridor("COR-1", "EIXO-1", "TN");
        c.sectionInterval = 20;
        std::string error;
        // A failed ASSERT leaves only make(), not the test that called it, and stations is then
        // still 0.
        ASSERT_TRUE(ed->rebuildCorridor(c, &error)) << error;
        // The corridor is copied after its rebuild, so it brings its station results along, while
        // the terrain stays out of the DXF.
        kz::Editor table;
        table.doc.alignments = ed->doc.alignments;
        table.doc.corridors = {c};
        kz::Input at;
        at.kind = kz::kInputPoint;
        at.point = {0, 0};
        table.insertCorridorVolumeTable(at);
        std::ostringstream out;
        kz::writeDXF2000Stream(table.doc, out);
        dxf = out.str();
        std::ostringstream csv;
        csv << "# station;cut area;fill area of COR-1 (corridor_table_peer_test.cpp)\n";
        for (const kz::CorridorStation& s : c.stations) {
            char line[128];
            // 17 significant digits bring a double back exactly, so Python computes from the same
            // values; three such numbers take at most 75 characters with their separators.
            std::snprintf(line, sizeof line, "%.17g;%.17g;%.17g\n", s.station, s.cutArea, s.fillArea);
            csv << line;
        }
        rows = csv.str();
        stations = c.stations.size();
    }
    size_t stations = 0;
};

// Lines are compared whole. The cell count grows by 7 a station: 11 stations would need the line
// "cells 82".
void check(const kztest::PeerTable& t, size_t stations) {
    auto has = [&](const std::string& l) { return std::find(t.lines.begin(), t.lines.end(), l) != t.lines.end(); };
    EXPECT_TRUE(has("audit errors 0"));
    EXPECT_TRUE(has("missing 0"));
    EXPECT_TRUE(has("cells " + std::to_string(7 * stations + 5)));
    EXPECT_TRUE(has("cell TOTAL"));
    EXPECT_TRUE(has("cell 0+0.00"));
}

// make() has to run first: it gives the DXF text that the committed table is held against and the
// station count that check() needs.
TEST_F(CorridorTablePeer, TheCommittedTableOfEzdxf) {
    std::string dxf, rows;
    make(dxf, rows);
    ASSERT_GE(stations, 2u);
    const kztest::PeerTable t = kztest::readPeerTable(kztest::dataPath("corridor/volume_table.ezdxf.txt"));
    ASSERT_TRUE(t.found);
    ASSERT_TRUE(kztest::tableSpeaksOf(t, dxf, "make_volume_table_peer.py"));
    check(t, stations);
}

#ifndef _WIN32
// Runs the script afresh on the files just made; a Python that cannot import ezdxf skips the test
// instead of failing it.
TEST_F(CorridorTablePeer, TheInstalledEzdxf) {
    if (kztest::runTool(std::string(kztest::debianPython()) + " -c 'import ezdxf'").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    std::string dxf, rows;
    make(dxf, rows);
    kztest::TempFolder folder;
    const std::filesystem::path dxfPath = folder.path() / "volume_table.dxf",
                                csvPath = folder.path() / "volume_table_rows.csv",
                                table = folder.path() / "volume_table.ezdxf.txt";
    // Each unnamed stream closes at the end of its statement, so both files are complete before
    // the script starts; binary mode keeps the bytes as they were made.
    std::ofstream(dxfPath, std::ios::binary) << dxf;
    std::ofstream(csvPath, std::ios::binary) << rows;
    const kztest::ToolRun run =
        kztest::runTool(std::string(kztest::debianPython()) + " " +
                        kztest::quoted(kztest::dataPath("corridor/make_volume_table_peer.py").string()) + " " +
                        kztest::quoted(dxfPath.string()) + " " + kztest::quoted(csvPath.string()) + " " +
                        kztest::quoted(table.string()));
    // Stops here with the script's output if it failed, before its table is read or a committed
    // file replaced.
    ASSERT_EQ(run.status, 0) << run.out;
    check(kztest::readPeerTable(table), stations);
    if (kztest::writePeerTables()) {
        // The table belongs to exactly this DXF and these rows, so the three are replaced
        // together, while the temporary folder still exists.
        for (const char* name : {"volume_table.dxf", "volume_table_rows.csv"})
            std::filesystem::copy_file(folder.path() / name, kztest::dataPath(std::string("corridor/") + name),
                                       std::filesystem::copy_options::overwrite_existing);
        kztest::keepFreshTable(table, "corridor/volume_table.ezdxf.txt");
    }
}
#endif

} // namespace
} // namespace kztest
