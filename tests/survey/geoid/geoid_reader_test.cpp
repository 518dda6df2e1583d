#include "core/survey/geoid/geoid_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/peer_table.h"

namespace {

kz::GeoidGrid parse(const std::string& text, bool ok = true, const std::string& error = "") {
    kz::GeoidGrid g;
    std::string why;
    EXPECT_EQ(kz::parseGeoidGrid(text, g, why), ok) << why;
    if (!ok) {
        EXPECT_EQ(why, error);
    }
    return g;
}

} // namespace

TEST(GeoidReader, EsriForms) {
    kz::GeoidGrid g = parse("ncols 2\nnrows 2\nxllcorner -50\nyllcorner -24\ncellsize 0.5\n1 2\n3 -5,27\n");
    EXPECT_EQ(g.cols, 2);
    EXPECT_EQ(g.rows, 2);
    EXPECT_DOUBLE_EQ(g.originLon, -49.75);
    EXPECT_DOUBLE_EQ(g.originLat, -23.75);
    EXPECT_EQ(g.noData, -9999.0f);
    EXPECT_FLOAT_EQ(g.values[0], 3) << "the first file row is the northernmost";
    EXPECT_FLOAT_EQ(g.values[1], -5.27f);
    EXPECT_FLOAT_EQ(g.values[2], 1);
    g = parse("NROWS 1\nNCOLS 2\nXLLCENTER -50\nYLLCENTER -24\nCELLSIZE 1\nNODATA_VALUE -1\n7 8 9\n");
    EXPECT_DOUBLE_EQ(g.originLon, -50);
    EXPECT_EQ(g.noData, -1.0f);
    parse("ncols 2\nnrows 2\ncellsize 1\n1 2 3\n", false, "grade ESRI incompleta");
    parse("ncols 2\nnrows 2\n1 2 3 4\n", false, "grade ESRI sem ncols/nrows/cellsize");
    parse("ncols 1e9\nnrows 1e9\ncellsize 1\n1\n", false, "grade ESRI grande demais ou sem tamanho");
}

// An ESRI grid's header is held to the bytes after it before room is made for its values: a
// hundred bytes that said 20,000,000 rows made room for 708 MB of heights before a value failed.
TEST(GeoidReader, AnEsriHeaderIsHeldToTheBytesAfterIt) {
    const std::string corner = "xllcorner -50\nyllcorner -24\ncellsize 0.5\n";
    const struct {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"20,000,000 rows in 99 bytes", "ncols 9\nnrows 20000000\n" + corner + "1 2 3 4 5 6 7 8 9\n1 2 3 4 5 6 7 x\n",
         "grade ESRI: o cabeçalho (linhas 1 a 5) pede 20000000 x 9 = 180000000 valores e o arquivo tem 35 bytes depois "
         "dele (no mínimo 359999999)"},
        {"fewer bytes than four values take", "ncols 2\nnrows 2\n" + corner + "1 23\n",
         "grade ESRI: o cabeçalho (linhas 1 a 5) pede 2 x 2 = 4 valores e o arquivo tem 6 bytes depois dele (no "
         "mínimo 7)"},
        {"room for them, three given", "ncols 2\nnrows 2\n" + corner + "1 2\n3 \n", "grade ESRI incompleta"},
        {"columns first, no corner", "NROWS 3\nNCOLS 3\nCELLSIZE 1\n1 2 3\n",
         "grade ESRI: o cabeçalho (linhas 1 a 3) pede 3 x 3 = 9 valores e o arquivo tem 7 bytes depois dele (no "
         "mínimo 17)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parse(c.text, false, c.error);
    }
    parse("ncols 2\nnrows 2\n" + corner + "1 2\n3 4");
}

TEST(GeoidReader, ListForms) {
    kz::GeoidGrid g = parse("-23.5 -46.5 1\n-23.5 -46.0 2\n-23.0 -46.5 3\n-23.0 -46.0 4\n");
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.cols, 2);
    EXPECT_DOUBLE_EQ(g.originLat, -23.5);
    EXPECT_DOUBLE_EQ(g.originLon, -46.5);
    EXPECT_DOUBLE_EQ(g.stepLat, 0.5);
    EXPECT_FLOAT_EQ(g.values[3], 4);
    g = parse("-46.5 -23.5 1\n-46.0 -23.5 2\n-46.5 -23.0 3\n-46.0 -23.0 4\n");
    EXPECT_DOUBLE_EQ(g.originLat, -23.5) << "a first column that cannot be a latitude is the longitude";
    parse("-23.5 -46.5 1\n-23.0 -46.5 3\n-22.2 -46.5 3\n-23.5 -46.0 2\n", false,
          "espacamento irregular na lista do modelo geoidal (linha 2)");
    parse("-23.5 -46.5 1\n-23.5 -46.5 1\n-23.5 -46.5 1\n-23.5 -46.5 1\n", false,
          "a lista precisa formar uma grade (varias latitudes e longitudes)");
    parse("a b c\n1 2 3\n", false, "modelo geoidal nao reconhecido (ESRI ASCII grid ou linhas 'lat lon N')");
    // Both columns could be latitudes and nothing names them: refused rather than guessed.
    kz::GeoidGrid a;
    std::string why;
    EXPECT_FALSE(kz::parseGeoidGrid("-30 -29 1\n-30 -28 2\n-29 -29 3\n-29 -28 4\n", a, why));
    EXPECT_EQ(why.rfind("modelo geoidal ambiguo", 0), 0u) << why;
    // A heading decides.
    g = parse("lon lat N\n-30 -29 1\n-30 -28 2\n-29 -29 3\n-29 -28 4\n");
    EXPECT_DOUBLE_EQ(g.originLat, -29);
    EXPECT_DOUBLE_EQ(g.originLon, -30);
}

// A value that is no number is refused at its line, never read as a geoid height of 0 m (an ESRI
// grid's "nan" was, and a list's point of "nan" was passed over); a model whose last line the end
// of the file cut is damaged, and refused.
TEST(GeoidReader, AValueThatIsNoNumberIsRefusedAtItsLine) {
    const std::string esri = "ncols 2\nnrows 2\nxllcorner -50\nyllcorner -24\ncellsize 0.5\n";
    parse(esri + "1 2\n3 nan\n", false, "grade ESRI: valor invalido (linha 7)");
    parse(esri + "1 2,5x\n3 4\n", false, "grade ESRI: valor invalido (linha 6)");
    parse(esri + "1 1e400\n3 4\n", false, "grade ESRI: valor invalido (linha 6)");
    parse("ncols 2\nnrows 2\nxllcorner -50\nyllcorner -24\ncellsize abc\n1 2\n3 4\n", false,
          "grade ESRI: valor de cellsize invalido (linha 5)");
    const std::string list = "-23.5 -46.5 1.25\n-23.5 -46.0 2.50\n-23.0 -46.5 3.75\n";
    parse(list + "-23.0 -46.0 nan\n", false, "linha 4: ponto do modelo geoidal invalido");
    parse(list + "-23.0 -46.0 4.\n", true);
    parse(list + "-23.0 -46.0 4.", false, "linha 4 cortada pelo fim do arquivo (sem fim de linha): modelo incompleto");
    parse(list + "-23.0 -46.0 4.2", false, "linha 4 cortada pelo fim do arquivo (sem fim de linha): modelo incompleto");
    const kz::GeoidGrid g = parse(list + "-23.0 -46.0 4.00");
    EXPECT_FLOAT_EQ(g.values[3], 4);
    const std::string three = "ncols 2\nnrows 3\nxllcorner -50\nyllcorner -24\ncellsize 0.5\n1.50 2.50\n3.50 4.50\n";
    parse(three + "5.50 6.5", false, "linha 8 cortada pelo fim do arquivo (sem fim de linha): modelo incompleto");
    parse(three + "5.50 6.50");
}

// A northeast-coast grid whose longitudes (-36 to -34) look like southern latitudes: as an XYZ
// list (longitude first), the AAIGrid gdal_translate made of it, and a latitude-first list with a
// heading, all give the same grid, and valueAt agrees with python3-numpy's bilinear values.
TEST(GeoidReader, AgreesWithGdalAndNumpy) {
    const std::string dir = kztest::dataPath("geoid").string() + "/";
    for (const std::string name : {"nordeste_lonlat.xyz", "nordeste.asc", "nordeste_latlon.txt"}) {
        kz::GeoidGrid g;
        std::string error;
        ASSERT_TRUE(kz::loadGeoidGrid(dir + name, g, error)) << error;
        EXPECT_EQ(g.name, name);
        EXPECT_EQ(g.rows, 7) << name;
        EXPECT_EQ(g.cols, 9) << name;
        EXPECT_NEAR(g.originLat, -8, 1e-9) << name;
        EXPECT_NEAR(g.originLon, -36, 1e-9) << name;
        std::ifstream in(dir + "bilinear.txt");
        std::string line;
        int checked = 0;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            double lat, lon, want, got = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &lat, &lon, &want), 3);
            ASSERT_TRUE(g.valueAt(lat, lon, got)) << name;
            EXPECT_NEAR(got, want, 1e-5) << name << " at " << lat << " " << lon;
            ++checked;
        }
        EXPECT_EQ(checked, 20);
    }
    kz::GeoidGrid g;
    std::string error;
    EXPECT_FALSE(kz::loadGeoidGrid(dir + "nao.asc", g, error));
    EXPECT_EQ(error, "nao foi possivel ler " + dir + "nao.asc");
}
