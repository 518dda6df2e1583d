#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/io/native/kzd_file.h"
#include "support/temp_folder.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

// Terrain points of 720 to 728,463 m on a 5 x 5 grid, and two control points a control file
// gives without a height (0: the program's "no height"), one inside the grid and one beside it.
std::string terrainWithControl() {
    std::string text;
    int32_t n = 1;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const double z = 720 + 0.35 * i + 0.3 * j + (i == 4 && j == 4 ? 0.463 + 8 - 0.35 * 4 - 0.3 * 4 : 0);
            char line[128];
            std::snprintf(line, sizeof line, "%d;%.3f;%.3f;%.3f;TN\n", n++, 7460000.0 + 10 * j, 714000.0 + 10 * i, z);
            text += line;
        }
    text += "901;7460015.000;714015.000;0.000;MARCO AZIMUTE\n";
    text += "902;7460055.000;714020.000;0;MARCO AZIMUTE\n";
    return text;
}

class ZeroHeights : public CommandSession {
protected:
    void importAndBuild() {
        const std::string path = dir / "campo.csv";
        std::ofstream(path, std::ios::binary) << terrainWithControl();
        // What the import's form runs when it builds its surface by default.
        answer({"-IMPPONTOS", path, "PNEZD"});
        answer({"-SUPERFICIE", "TN", "0", ""});
    }
    const kz::Surface& tn() const { return ed->doc.surfaces.front(); }
    double lowest() const {
        double z = 1e300;
        for (const kz::Vec3& v : tn().vertices) z = std::min(z, v.z);
        return z;
    }
    TempFolder dir;
};

struct BuilderCase {
    const char* what;
    // What follows the default build: nothing, a rebuild after a point edit, after a levelling,
    // or the drawing saved by an older program and reopened.
    int after;
    bool asked; // the user asked for the points without a height ("Ignorar pontos com cota 0" off)
};

// Points without a height stay out of the surface whatever builds it, and the build says how
// many it left out; the user asking for them is the only way in.
TEST_F(ZeroHeights, PointsWithoutAHeightStayOutOfEverySurfaceUnlessAsked) {
    const BuilderCase cases[] = {
        {"IMPPONTOS e SUPERFICIE", 0, false},           {"reconstruida ao mover um ponto", 1, false},
        {"reconstruida pelo NIVGEOMETRICO", 2, false},  {"desenho antigo reaberto e reconstruido", 3, false},
        {"o usuario pede os pontos sem cota", 1, true},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document();
        const size_t from = mark();
        importAndBuild();
        ASSERT_EQ(ed->doc.surfaces.size(), 1u);
        EXPECT_TRUE(printedSince(from, "Superficie TN: 25 pontos, 32 triangulos, cotas 720,000 a 728,463"))
            << (since(from).empty() ? "" : since(from).back());
        EXPECT_TRUE(printedSince(from,
                                 "Aviso: 2 ponto(s) sem cota (cota 0) deixados de fora da superfície; para "
                                 "incluí-los, desmarque \"Ignorar pontos com cota 0\" em PROPSUP."));
        if (c.asked) ed->doc.surfaces.front().ignoreZeroElevation = false;
        if (c.after == 1) {
            ed->doc.points[0].elevation += 0.01;
            ASSERT_EQ(ed->refreshSurfaces(), 1);
        } else if (c.after == 2) {
            const std::string book = dir / "niv.csv";
            std::ofstream(book, std::ios::binary) << "1;1.500;;;0\n2;;1.200;;10\n";
            answer({"NIVGEOMETRICO", book, "", ""});
        } else if (c.after == 3) {
            // A surface written before the choice was recorded: its zero-height flag off, as the
            // default then was.
            std::string text;
            kz::writeKZD(ed->doc, text);
            const size_t opt = text.find("\nSURFOPT|");
            ASSERT_NE(opt, std::string::npos);
            const size_t end = text.find('\n', opt + 1);
            std::string record = text.substr(opt + 1, end - opt - 1);
            record = record.substr(0, record.rfind('|')); // without the field that records the choice
            size_t bar = 0;
            for (int k = 0; k < 8; ++k) bar = record.find('|', bar) + 1;
            record[bar] = '0';
            text.replace(opt + 1, end - opt - 1, record);
            const std::string path = dir / "antigo.kzd";
            std::ofstream(path, std::ios::binary) << text;
            ASSERT_TRUE(ed->openDrawing(path));
            ed->refreshSurfaces(); // the stamp of the points as opened
            ed->doc.points[0].elevation += 0.01;
            ASSERT_EQ(ed->refreshSurfaces(), 1);
        }
        EXPECT_EQ(tn().vertices.size(), c.asked ? 27u : 25u);
        EXPECT_EQ(lowest() == 0, c.asked);
        EXPECT_EQ(tn().withoutHeight, c.asked ? 0 : 2);
        // The contours every metre of 720 to 728,463, not of 0 to 728.
        EXPECT_EQ(tn().contours.size() > 100, c.asked);
    }
}

} // namespace
} // namespace kztest
