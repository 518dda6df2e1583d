// IMPPONTOS with its default AUTO on 50 PNEZD lines whose line 31 has no elevation: it said
// "Formato detectado: NEZD" and imported all 50 points with E = the northing, N = the point
// number and Z = the easting, naming no line. The layout is the whole lines', and line 31 is
// named as with PNEZD typed.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "support/temp_folder.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using ImportLayout = CommandSession;

TEST_F(ImportLayout, AutoDetectionNamesTheDamagedLineAsATypedLayoutDoes) {
    TempFolder folder;
    const std::string path = folder / "pontos.txt";
    {
        std::ofstream out(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
        for (int i = 1; i <= 50; ++i)
            out << i << ';' << 7412346 + i << ".125;" << 312345 + i << ".250;" << (i == 31 ? "" : "812.5") << ";P" << i
                << '\n';
    }
    for (const char* format : {"", "PNEZD"}) {
        SCOPED_TRACE(*format ? format : "AUTO");
        ed->doc.points.clear();
        const size_t from = mark();
        answer({"-IMPPONTOS", path, format});
        EXPECT_EQ(!*format,
                  printedSince(from,
                               "Formato detectado: PNEZD (coordenadas UTM: 1a coluna = Norte, com "
                               "numero/nome do ponto; 1 linha(s) sem número onde as demais têm "
                               "ficaram fora da escolha)."));
        EXPECT_TRUE(printedSince(from, "49 pontos importados (PNEZD). Use SUPERFICIE para gerar o MDT."));
        EXPECT_TRUE(printedSince(from, ";   linha 31: 31;7412377.125;312376.250;;P31"));
        ASSERT_EQ(ed->doc.points.size(), 49u);
        EXPECT_DOUBLE_EQ(ed->doc.points[0].northing, 7412347.125);
        EXPECT_DOUBLE_EQ(ed->doc.points[0].easting, 312346.25);
        EXPECT_DOUBLE_EQ(ed->doc.points[0].elevation, 812.5);
    }
}

} // namespace
} // namespace kztest
