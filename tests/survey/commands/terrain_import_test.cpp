/*
 * Runs the IMPLAS and IMPMDT commands by feeding answers to a survey session, then checks the
 * surfaces they add to the document, the lines they print and the depth of the undo stack. A test
 * takes a mark of the output before a command and searches only what was printed since, so the
 * mark has to come before the answers. Surfaces pile up in the session's document while a test
 * runs, so loops compare counts with the one taken just before the command. Coordinates are
 * checked against reference point files, matched vertex by vertex in order. The automatic sampling
 * step is tested directly, without a session.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/geometry/tin/surface.h"
#include "core/survey/commands/survey_builders.h"
#include "support/peer_table.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "survey/pointcloud/las_fixture.h"

namespace kztest {
namespace {

// Gives the path as UTF-8 text, because the tests type it as an answer to a command or append an
// extension-specific name to it.
std::string data(const std::string& relative) { return TempFolder::utf8(dataPath(relative)); }

// Adds to the session the checks for output whose tail is not pinned and for vertices compared
// with a reference file.
class TerrainImport : public SurveySession {
protected:
    // For lines whose beginning is fixed but whose end is not, such as the reason after "Erro: ".
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // starts-with test.
    bool printedPrefix(size_t from, const std::string& prefix) const {
        for (const std::string& l : since(from))
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // The "E N Z" lines of a table, or of an XYZ file with no-data -9999 left out.
    static std::vector<kz::Vec3> readPoints(const std::string& path) {
        // A file that cannot be opened yields an empty list, not an error; the size check in
        // expectVertices is what then fails.
        std::vector<kz::Vec3> out;
        std::ifstream in(path);
        std::string l;
        while (std::getline(in, l)) {
            std::istringstream s(l);
            kz::Vec3 p;
            // A line that does not begin with three numbers is skipped silently. The exact
            // comparison with -9999 is sound because a whole number of that size parses to exactly
            // that value.
            if (s >> p.x >> p.y >> p.z && p.z != -9999) out.push_back(p);
        }
        return out;
    }
    // Every expected point has a vertex within 1 mm in plan and height.
    void expectVertices(const kz::Surface& s, const std::vector<kz::Vec3>& want) {
        // The fatal check leaves this helper before the loop can index past the end of the
        // vertices, but the calling test carries on. Points are paired by index, so the importer
        // must also keep the order of the reference file.
        ASSERT_EQ(s.vertices.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const kz::Vec3& v = s.vertices[i];
            EXPECT_NEAR(v.x, want[i].x, 1e-3) << i;
            EXPECT_NEAR(v.y, want[i].y, 1e-3) << i;
            EXPECT_NEAR(v.z, want[i].z, 1e-3) << i;
        }
    }
};

TEST(TerrainImportStep, AutomaticStepKeepsAbout400000Samples) {
    // The expected steps fit the smallest whole step that brings the samples down to 400000. For
    // 4000 x 3000, 12000000 samples over 5 x 5 leave 480000, too many, while 6 x 6 leaves about
    // 333333. The last two pairs straddle the limit: 632 x 633 is 400056 and needs step 2, 632 x
    // 632 is 399424 and keeps 1. An empty model still gets 1, never 0.
    const std::pair<std::pair<int64_t, int64_t>, int32_t> cases[] = {
        {{4000, 3000}, 6}, {{23, 17}, 1}, {{0, 0}, 1}, {{20000, 20000}, 32}, {{632, 633}, 2}, {{632, 632}, 1}};
    for (const auto& [size, step] : cases)
        EXPECT_EQ(kz::survey::demAutomaticStep(size.first, size.second), step) << size.first << "x" << size.second;
}

TEST_F(TerrainImport, LasThreeTimesMakesThreeSurfaces) {
    const std::string las = data("las/peer_f1_v12.las");
    const char* names[] = {"peer_f1_v12", "peer_f1_v12 (2)", "peer_f1_v12 (3)"};
    // The same file is imported into the same drawing each time, so the second and third surfaces
    // must take a numbered suffix instead of repeating or replacing a name.
    for (const char* name : names) {
        const size_t from = mark();
        line("IMPLAS");
        line(las);
        line("2.5");
        line("Menor");
        EXPECT_FALSE(running());
        // Fatal, because the checks below call back(), which is undefined on an empty vector.
        ASSERT_FALSE(ed->doc.surfaces.empty());
        EXPECT_EQ(ed->doc.surfaces.back().name, name);
        EXPECT_EQ(ed->doc.surfaces.back().vertices.size(), 192u);
        EXPECT_FALSE(ed->doc.surfaces.back().triangles.empty());
        EXPECT_NE(ed->doc.surfaces.back().id, 0);
        bool said = false;
        // Only the head and the tail of the line are compared, leaving the counts between them
        // free. The cell typed as 2.5 is printed as 2,50.
        for (const std::string& l : since(from))
            said = said ||
                (l.rfind("LAS 1.2 formato 1: ", 0) == 0 &&
                 l.find(" -> 192 vertices na superficie " + std::string(name) +
                        " (celula 2,50 m, menor cota da celula).") != std::string::npos);
        EXPECT_TRUE(said) << name;
    }
    EXPECT_EQ(ed->doc.surfaces.size(), 3u);
}

TEST_F(TerrainImport, LasGroundAndMeanModes) {
    const std::string las = data("las/peer_f6_v14.las");
    size_t from = mark();
    answer({"IMPLAS", las, "2.5", "Solo"});
    // Ten vertices fewer than the mean mode gives below for the same file and cell: a cell without
    // a class 2 record gets no vertex here.
    EXPECT_EQ(ed->doc.surfaces.back().vertices.size(), 182u);
    bool ground = false;
    for (const std::string& l : since(from))
        ground = ground ||
            (l.rfind("LAS 1.4 formato 6: ", 0) == 0 && l.find(" de solo (classe 2)") != std::string::npos &&
             l.find(", so solo).") != std::string::npos);
    EXPECT_TRUE(ground);
    // The mark is taken again so that the line of the ground import, which also names class 2,
    // cannot satisfy the check on the mean import.
    from = mark();
    answer({"IMPLAS", las, "2.5", "Media"});
    EXPECT_EQ(ed->doc.surfaces.back().vertices.size(), 192u);
    bool mean = false;
    for (const std::string& l : since(from))
        mean = mean || (l.find(" de solo (classe 2)") != std::string::npos && l.find(", media).") != std::string::npos);
    EXPECT_TRUE(mean);
}

// A cloud whose grid at 1 m has one cell more than IMPLAS takes: refused as soon as the reading
// reaches that cell, with the drawing untouched.
TEST_F(TerrainImport, LasGridPastTheLimitIsRefusedWhileReading) {
    TempFolder dir;
    // 3000001 points in rows of 2000 fill 1500 rows and put a single point in the next one. That
    // lone point is the cell past the limit, and it is why the box below is 1501 m high.
    const int64_t cells = 3000001, across = 2000;
    lasfixture::Cloud c;
    c.format = 0;
    c.minX = 500000;
    c.minY = 7400000;
    c.maxX = 500000 + across;
    c.maxY = 7400000 + double(cells / across + 1);
    // The records are appended by hand further down, so the header has to be told their number.
    c.countOverride = cells;
    std::string bytes = lasfixture::build(c);
    const size_t start = bytes.size();
    // Point format 0 takes 20 bytes a record. Growing the buffer once with zeros leaves the fields
    // not set below at zero.
    bytes.resize(start + size_t(cells) * 20, '\0');
    for (int64_t i = 0; i < cells; ++i) {
        char* r = &bytes[start + size_t(i) * 20];
        // Neighbours are 100 units apart and shifted by 50, which puts each point in the middle of
        // its own cell. The last one, i = 3000000, has column 0 and row 1500, so it is stored as
        // 50 and 150050.
        const int32_t xyz[3] = {int32_t(i % across * 100 + 50), int32_t(i / across * 100 + 50), 1000};
        // Copied as bytes because a record in the buffer need not be aligned for 32-bit integers.
        // LAS stores them little-endian, so this relies on a host of the same byte order.
        std::memcpy(r, xyz, sizeof xyz);
        // Byte 15 of a format 0 record is the classification, and 1 means unclassified.
        r[15] = 1;
    }
    const std::string las = writeFile(dir, "denso.las", bytes);
    // Taken before the command, so that a refusal leaving an undo step behind would show.
    const size_t undo = ed->undoStack.size();
    const size_t from = mark();
    answer({"IMPLAS", las, "1", "Media"});
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Grade com mais de 3000000 pontos: aumente o tamanho da celula."));
    EXPECT_TRUE(ed->doc.surfaces.empty());
    EXPECT_EQ(ed->undoStack.size(), undo);
}

// Points a LAS header declares and its file does not hold are said beside what was read.
TEST_F(TerrainImport, LasPointsDeclaredAndMissingAreSaid) {
    const size_t from = mark();
    answer({"IMPLAS", data("las/broken/pontos_faltando.las"), "1", "Menor"});
    EXPECT_FALSE(running());
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    EXPECT_EQ(ed->doc.surfaces.back().vertices.size(), 400u);
    EXPECT_TRUE(printedSince(from,
                             "Aviso: o cabecalho LAS declara 1000 pontos e o arquivo tem 400: 600 ponto(s) "
                             "declarado(s) nao estao no arquivo."));
    // A second mark separates the refusal from the warning of the first import, whose surface is
    // still in the drawing and accounts for the one counted at the end.
    const size_t refused = mark();
    answer({"IMPLAS", data("las/broken/registro_curto.las"), "1", "Menor"});
    EXPECT_TRUE(printedSince(refused,
                             "Erro: cabecalho LAS: tamanho de ponto incoerente (o cabecalho diz 20 bytes, o "
                             "formato 3 tem 34)"));
    EXPECT_EQ(ed->doc.surfaces.size(), 1u);
}

// Headers that lie about the records' length, their offset or their scale draw nothing; a box
// that misses points and a record the end of the file cut are said beside what was drawn.
TEST_F(TerrainImport, LasHeadersThatLieAreRefusedOrSaid) {
    // The byte counts in the first two messages come from 1065 records of 34 bytes, 36210 in all.
    // Read as 35-byte records they do not divide evenly, and starting one byte late leaves 36209,
    // which 34 does not divide either.
    const struct {
        const char* file;
        const char* said;
        bool drawn;
    } cases[] = {
        {"simples_registro_35.las",
         "Erro: cabecalho LAS incoerente com os pontos: os 36210 bytes de pontos a partir do byte 227 nao sao "
         "registros inteiros de 35 bytes e 1003 ponto(s) caem fora dos limites do cabecalho (tamanho de registro ou "
         "deslocamento dos pontos errado)",
         false},
        {"simples_deslocamento_mais_1.las",
         "Erro: cabecalho LAS incoerente com os pontos: os 36209 bytes de pontos a partir do byte 228 nao sao "
         "registros inteiros de 34 bytes e 1064 ponto(s) caem fora dos limites do cabecalho (tamanho de registro "
         "ou deslocamento dos pontos errado)",
         false},
        {"simples_escala_negativa.las", "Erro: cabecalho LAS: fator de escala X invalido (-0,01)", false},
        {"simples_caixa_estreita.las",
         "Aviso: 51 de 1065 registro(s) LAS lido(s) fora dos limites que o cabeçalho declara (além de um passo da "
         "escala), contados todos, usados ou não na superfície.",
         true},
        {"simples_cortado.las",
         "Aviso: o arquivo LAS termina dentro de um registro (14 bytes dele): o registro cortado ficou de fora.", true},
        // The variable-length records against the offset of the points, the 1.4 counts against each
        // other: a surface of 91 points made of a record's bytes was drawn, the rest read unsaid.
        {"simples_vlr_deslocamento_cedo.las",
         "Erro: cabeçalho LAS incoerente com os pontos: os registros de comprimento variável terminam no byte 381, "
         "depois do início dos pontos (byte 321), e 1065 de 1065 ponto(s) caem fora dos limites do cabeçalho "
         "(deslocamento dos pontos ou comprimento de um registro variável errado)",
         false},
        {"simples_vlr_mais_longo.las",
         "Aviso: os 1 registro(s) de comprimento variável que o cabeçalho LAS conta terminam no byte 441, depois do "
         "início dos pontos (byte 381): os pontos foram lidos a partir do byte 381, dentro dos limites do cabeçalho.",
         true},
        {"simples_vlr_contagem_3.las",
         "Aviso: os 3 registro(s) de comprimento variável que o cabeçalho LAS conta terminam no byte 435, depois do "
         "início dos pontos (byte 381): os pontos foram lidos a partir do byte 381, dentro dos limites do cabeçalho.",
         true},
        {"simples_14_contagem_antiga.las",
         "Aviso: o cabeçalho LAS conta 1065 pontos no campo de 64 bits e 1000 no campo antigo de 32 bits; o arquivo "
         "tem 1065 registro(s) inteiro(s), todos lidos.",
         true},
        {"simples_14_contagem_longa.las",
         "Aviso: o cabeçalho LAS conta 2000 pontos no campo de 64 bits e 1065 no campo antigo de 32 bits; o arquivo "
         "tem 1065 registro(s) inteiro(s), todos lidos.",
         true},
    };
    // The drawing is shared by all the cases, so the surface count and the mark are taken again
    // for each one.
    for (const auto& c : cases) {
        const size_t surfaces = ed->doc.surfaces.size();
        const size_t from = mark();
        answer({"IMPLAS", data(std::string("las/broken/") + c.file), "1", "Menor"});
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from, c.said)) << c.file;
        EXPECT_EQ(ed->doc.surfaces.size(), surfaces + (c.drawn ? 1 : 0)) << c.file;
    }
}

// A LAS whose X scale is ten times the records' counts the records off the header's box, every one
// of them, whatever the mode keeps: the ground mode said 638 (the ground records it kept) where the
// lowest and the mean said 957.
TEST_F(TerrainImport, LasRecordsOffTheBoxAreCountedInEveryMode) {
    for (const char* mode : {"Solo", "Menor", "Media"}) {
        const size_t from = mark();
        answer({"IMPLAS", data("las/broken/simples_escala_x10.las"), "1", mode});
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from,
                                 "Aviso: 957 de 1065 registro(s) LAS lido(s) fora dos limites que o cabeçalho declara "
                                 "(além de um passo da escala), contados todos, usados ou não na superfície."))
            << mode;
    }
}

// An elevation model whose last strip the end of the file cut short, or whose strip does not
// decode, makes its surface of the rest and says how many blocks were left out; one with a tag
// past the end of the file says it was ignored.
TEST_F(TerrainImport, DemBlocksLeftOutAreSaid) {
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {"tiff/broken/mdt_deflate_cortado.tif",
         "Aviso: 1 bloco(s) do MDT sem dados ou incompleto(s) no arquivo: suas celulas ficaram sem pontos."},
        {"tiff/broken/mdt_deflate_danificado.tif",
         "Aviso: 1 bloco(s) do MDT que nao decodificam inteiros (falha no Deflate (fluxo danificado)): suas celulas "
         "ficaram sem pontos."},
        // A tile zero-filled inside the file (a download hole) decodes to zeros until its data
        // runs out: none of its cells gets a height of 0 m.
        {"tiff/broken/dem_lzw_blocos_zerado.tif",
         "Aviso: 1 bloco(s) do MDT que nao decodificam inteiros (LZW interrompido antes do fim do bloco (422 de "
         "2048 bytes)): suas celulas ficaram sem pontos."},
        // Its GeoKeyDirectory past the end of the file: read without it, and said.
        {"tiff/broken/mdt_geochaves_fora.tif",
         "Aviso: MDT com 1 tag(s) com valores fora do arquivo ignorada(s) (34735)."},
    };
    for (const auto& c : cases) {
        const size_t surfaces = ed->doc.surfaces.size();
        const size_t from = mark();
        answer({"IMPMDT", data(c.file), "1"});
        EXPECT_FALSE(running());
        EXPECT_EQ(ed->doc.surfaces.size(), surfaces + 1) << c.file;
        EXPECT_TRUE(printedSince(from, c.said)) << c.file;
        // Checked for all the files, so none of these models may hold a genuine height of exactly
        // 0.
        for (const kz::Vec3& v : ed->doc.surfaces.back().vertices) EXPECT_NE(v.z, 0.0) << c.file;
    }
}

TEST_F(TerrainImport, BadFilesAddNothingAndNoUndoStep) {
    TempFolder dir;
    const std::string junk = writeFile(dir, "lixo.las", "isto nao e LAS");
    const std::string notTiff = writeFile(dir, "lixo.tif", "isto nao e TIFF");
    // One depth covers the four failing commands below; a step left by any of them would show at
    // the end.
    const size_t undo = ed->undoStack.size();
    size_t from = mark();
    answer({"IMPLAS", junk, "1", ""});
    EXPECT_TRUE(printedSince(from, "Erro: nao e um arquivo LAS"));
    from = mark();
    answer({"IMPMDT", notTiff, "0"});
    // Only the prefix is compared, which leaves the wording of the reason free. The same file is
    // tried again with an explicit step, which must fail likewise.
    EXPECT_TRUE(printedPrefix(from, "Erro: "));
    from = mark();
    answer({"IMPMDT", notTiff, "3"});
    EXPECT_TRUE(printedPrefix(from, "Erro: "));
    from = mark();
    answer({"IMPMDT", dir / "falta.tif", "0"});
    EXPECT_TRUE(printedSince(from, "Erro: nao foi possivel ler " + (dir / "falta.tif")));
    EXPECT_FALSE(running());
    EXPECT_TRUE(ed->doc.surfaces.empty());
    EXPECT_EQ(ed->undoStack.size(), undo);
}

TEST_F(TerrainImport, ProjectedModelAgreesWithGdal) {
    // EPSG 31983 is SIRGAS 2000 / UTM zone 23S, so the drawing matches the model and no warning
    // may appear. Step 0 asks for the automatic one, which is 1 for 23 x 17 samples.
    ed->doc.utmZone = 23;
    ed->doc.utmSouth = true;
    const size_t from = mark();
    answer({"IMPMDT", data("dem/good/f64_deflate_p3.tif"), "0"});
    EXPECT_FALSE(running());
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    expectVertices(ed->doc.surfaces[0], readPoints(data("dem/good/f64_deflate_p3.xyz")));
    EXPECT_TRUE(printedPrefix(from, "MDT 23 x 17 pixels (EPSG 31983), passo 1 -> superficie f64_deflate_p3 com "));
    EXPECT_FALSE(printedPrefix(from, "Atencao: "));
    // The drawing in zone 22S: the samples come unchanged, with the warning.
    ed->doc.utmZone = 22;
    const size_t again = mark();
    // A step of 2.9 is reported as 2: the fraction is dropped, not rounded.
    answer({"IMPMDT", data("dem/good/f64_deflate_p3.tif"), "2.9"});
    EXPECT_EQ(ed->doc.surfaces.back().name, "f64_deflate_p3 (2)");
    EXPECT_TRUE(printedPrefix(again, "MDT 23 x 17 pixels (EPSG 31983), passo 2 -> "));
    EXPECT_TRUE(printedSince(again,
                             "Atencao: o MDT esta no fuso 23S (EPSG 31983) e o desenho no fuso 22S: use "
                             "CONVERTERDATUM."));
}

TEST_F(TerrainImport, GeographicModelSetsTheZoneInsideTheUndoStep) {
    // The test depends on a drawing with no zone yet, since an existing zone is kept instead of
    // being taken from the model.
    ASSERT_EQ(ed->doc.utmZone, 0);
    const size_t undo = ed->undoStack.size();
    const size_t from = mark();
    // A negative step is reported as 1 here, the same as the automatic step for a model this
    // small. Of its 391 samples 388 become points.
    answer({"IMPMDT", data("dem/good/geographic.tif"), "-1"});
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    EXPECT_EQ(ed->doc.utmZone, 23);
    EXPECT_TRUE(ed->doc.utmSouth);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 23);
    EXPECT_NE(ed->doc.meta.find("CRS:DEF"), ed->doc.meta.end());
    EXPECT_TRUE(printedPrefix(from,
                              "MDT 23 x 17 pixels (EPSG 4674, geografico -> UTM 23S), passo 1 -> superficie "
                              "geographic com 388 pontos."));
    // The samples as PROJ's cs2cs projects them (tests/data/dem/projected/make_projected.sh).
    expectVertices(ed->doc.surfaces[0], readPoints(data("dem/projected/geographic_31983.enz")));
    // The surface, the zone and the stored reference system must share one undo step, so that the
    // single undo below takes back all three.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    ed->undo();
    EXPECT_EQ(ed->doc.utmZone, 0);
    EXPECT_EQ(ed->doc.meta.find("CRS:DEF"), ed->doc.meta.end());
    EXPECT_TRUE(ed->doc.surfaces.empty());
}

TEST_F(TerrainImport, GeographicModelKeepsAnExistingZone) {
    ed->doc.utmZone = 22;
    ed->doc.utmSouth = true;
    const size_t from = mark();
    answer({"IMPMDT", data("dem/good/geographic.tif"), "0"});
    EXPECT_EQ(ed->doc.utmZone, 22);
    EXPECT_TRUE(printedPrefix(from, "MDT 23 x 17 pixels (EPSG 4674, geografico -> UTM 22S), passo 1 -> "));
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    // UTM gives the central meridian an easting of 500000, so a larger value lies east of it, as
    // ground from zone 23 must when projected in zone 22.
    EXPECT_GT(ed->doc.surfaces[0].vertices[0].x, 500000); // west of zone 22's central meridian by less
}

TEST_F(TerrainImport, DialogHostOpensTheFiles) {
    DialogHost host;
    host.answers = {data("las/peer_f1_v12.las")};
    ed->host = &host;
    answer({"IMPLAS"});
    // The path came from the dialog, so the command goes straight on to the cell size. The empty
    // answer given next accepts the default mode.
    EXPECT_EQ(prompt(), "Tamanho da celula da grade (m) <1>");
    answer({"2.5", ""});
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->doc.surfaces.size(), 1u);
    host.answers = {data("dem/good/i16_lzw_p2.tif")};
    answer({"IMPMDT", ""});
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->doc.surfaces.size(), 2u);
    // The host keeps the titles of both commands, one dialog each, so the second entry belongs to
    // IMPMDT.
    ASSERT_EQ(host.titles.size(), 2u);
    EXPECT_EQ(host.titles[1], "Importar MDT GeoTIFF (drone, SRTM, ALOS, Copernicus)");
    // The host is local to this test while the editor belongs to the fixture, so the pointer is
    // cleared before it can dangle.
    ed->host = nullptr;
}

} // namespace
} // namespace kztest
