/*
 * Checks the written descriptions of lots, first as text from kz::lotMemorialsText and then as the
 * file that the typed commands write. The text is compared literally, including the coordinates,
 * azimuths, distances and the neighbour named for each side. The command tests answer the file
 * prompt with a path in a temporary folder and look at the raw bytes, or at the absence of a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/lots/lot_memorials.h"
#include "core/lots/lot_records.h"
#include "lots/lot_fixture.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

class LotMemorials : public LotSession {};

TEST_F(LotMemorials, GoldenTextOfTwoNeighbours) {
    const int32_t a = addLot({{0, 0}, {20, 0}, {20, 30}, {0, 30}});
    // The second lot is 7.5 m wide and shares the whole side at x = 20 with the first, so each
    // must be named as the other's neighbour on that side. It has no record and appears by its id.
    const int32_t b = addLot({{20, 0}, {27.5, 0}, {27.5, 30}, {20, 30}});
    ed->doc.meta[kz::lotRecordKey(a)] = "B;7";
    const std::string text = kz::lotMemorialsText(*ed, {a, b}, "19/12/2026");
    // Kept apart from the text because a hex escape takes in every hex digit after it: followed by
    // "00" in the same literal, it would be read as one longer escape.
    const std::string deg = "\xC2\xB0";
    // The walk begins at the north-west corner (0,30), although the polyline starts at (0,0), and
    // goes clockwise against the drawn direction. Azimuths count from north, so the four sides
    // give 90, 180, 270 and 0.
    const std::string expected =
        "MEMORIAIS DESCRITIVOS DOS LOTES\nSistema de coordenadas: " + kz::drawingCrsText(ed->doc) +
        "\nData: 19/12/2026\n\n"
        "Lote 7 da Quadra B\n"
        "Area: 600,00 m2   Perimetro: 100,00 m\n"
        "Inicia-se no vertice V1, de coordenadas E 0,000 m e N 30,000 m; deste segue com azimute 90" + deg +
        "00'00\" e distancia de 20,00 m, confrontando com via publica / limite da quadra, ate o vertice V2;\n"
        "Do vertice V2, de coordenadas E 20,000 m e N 30,000 m; deste segue com azimute 180" + deg +
        "00'00\" e distancia de 30,00 m, confrontando com Lote #" + std::to_string(b) + ", ate o vertice V3;\n"
        "Do vertice V3, de coordenadas E 20,000 m e N 0,000 m; deste segue com azimute 270" + deg +
        "00'00\" e distancia de 20,00 m, confrontando com via publica / limite da quadra, ate o vertice V4;\n"
        "Do vertice V4, de coordenadas E 0,000 m e N 0,000 m; deste segue com azimute 0" + deg +
        "00'00\" e distancia de 30,00 m, confrontando com via publica / limite da quadra, ate o vertice V1, ponto "
        "inicial da descricao deste perimetro.\n\n";
    ASSERT_GE(text.size(), expected.size());
    // Only the start is compared, since the second lot's description follows; the searches below
    // pick out its heading and its neighbour.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_NE(text.find("Lote #" + std::to_string(b) + "\nArea: 225,00 m2   Perimetro: 75,00 m\n"), std::string::npos);
    EXPECT_NE(text.find("confrontando com Lote 7 da Quadra B, ate"), std::string::npos);
    // With only one lot of the run, every side is the public way.
    EXPECT_EQ(kz::lotMemorialsText(*ed, {a}, "x").find("confrontando com Lote"), std::string::npos);
}

TEST_F(LotMemorials, CommandTypedWritesTheFileWithItsMark) {
    addLot({{0, 0}, {20, 0}, {20, 30}, {0, 30}});
    TempFolder folder;
    // The name has no extension on purpose: the file must appear under exactly the path typed,
    // with nothing added.
    const std::string path = (folder.path() / "memoriais").string();
    line("MEMORIALLOTES");
    EXPECT_EQ(prompt(), "Arquivo .txt de saida");
    line(path);
    EXPECT_EQ(lastLine(), "Memoriais de 1 lote(s) gravados em " + path +
                              " (confrontantes: lotes vizinhos ou via publica). Confira antes de registrar.");
    const std::string bytes = readWhole(path);
    // The file opens with the UTF-8 byte order mark and ends its lines with a bare line feed on
    // every platform.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFMEMORIAIS DESCRITIVOS DOS LOTES\n", 0), 0u);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
}

TEST_F(LotMemorials, NoLotsWritesNothing) {
    TempFolder folder;
    const std::string path = (folder.path() / "m.txt").string();
    line("MLOTES");
    // The path is still asked for when the drawing has no lots; the refusal comes afterwards and
    // must not leave an empty file behind.
    line(path);
    EXPECT_EQ(lastLine(), kz::kNoLots);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace kztest
