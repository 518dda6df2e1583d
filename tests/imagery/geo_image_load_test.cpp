/*
 * Checks how a picture gets its place on the ground: from a world file, a .prj beside it or
 * GeoTIFF tags. The small parsers are tested alone first, then loadGeoImage as a whole, with
 * pictures and side files written to a temporary folder or read from the test data. Much of the
 * checking is of the texts a user sees: the info line, the errors, and the notes kept in a picture
 * that loads although something beside it does not fit. The pyramid of reduced levels is tested on
 * rasters built in memory.
 */
#include "core/imagery/geo_image_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/exchange/png/png_writer.h"
#include "core/exchange/zip/crc32.h"
#include "core/imagery/raster/image_check.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

// Binary mode keeps the line ends and odd bytes of the tests as they are given. The stream closes
// at the end of the statement, so the file is complete when the function returns.
void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

void writePng(const std::filesystem::path& p, int w, int h) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    // The multiplication comes before the shift and gives neighbouring pixels different colours.
    // The upper byte is forced to FF, so whatever spills into it leaves the pixel opaque.
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    const std::vector<uint8_t> png = kz::encodePng(px.data(), w, h, false);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
}

// A PNG whose header states a size and that holds nothing else.
std::string pngHeaderOnly(uint32_t w, uint32_t h) {
    std::vector<uint8_t> ihdr;
    // PNG stores sizes with the high byte first: 20001 becomes 00 00 4E 21.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(uint8_t(v >> s));
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace at 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    kz::putPngChunk(png, "IHDR", ihdr);
    return std::string(png.begin(), png.end());
}

} // namespace

TEST(WorldFile, TransformCommasCommentsAndRefusal) {
    double t[6];
    ASSERT_TRUE(kz::parseWorldFile("0.5\n0\n0\n-0.5\n300000.25\n7400000.25\n", t));
    // A world file gives the centre of the upper left pixel, the transform its outer corner, half
    // a pixel away: 300000.25 - 0.25 = 300000 and 7400000.25 + 0.25 = 7400000.5. The order differs
    // too: the file's last two numbers become entries 0 and 3.
    const double want[6] = {300000, 0.5, 0, 7400000.5, 0, -0.5};
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(t[k], want[k]);
    // Decimal commas, blank lines, # lines and words after a number are all accepted.
    ASSERT_TRUE(kz::parseWorldFile("0,5\r\n\n# tamanho\n0\n0\n-0,5\n300000,25 (x)\n7400000,25\n", t));
    EXPECT_DOUBLE_EQ(t[0], 300000);
    EXPECT_FALSE(kz::parseWorldFile("0\n0\n0\n-0.5\n1\n1\n", t)) << "A and D both zero";
    EXPECT_FALSE(kz::parseWorldFile("0.5\n0\n0\n-0.5\n1\n", t)) << "five numbers";
}

TEST(WorldFile, CandidatesInOrderAndCase) {
    const kztest::TempFolder folder;
    write(folder.path() / "foto.JGW", "1\n0\n0\n-1\n10.5\n20.5\n");
    double t[6];
    std::string found;
    ASSERT_TRUE(kz::readWorldFile(folder.text() + "/foto.JPG", t, &found));
    EXPECT_EQ(found, "jgw");
    // The corner again: 10.5 less half of a pixel 1 wide.
    EXPECT_DOUBLE_EQ(t[0], 10);
    // A refused world file gives way to the next candidate.
    write(folder.path() / "mapa.pgw", "0\n0\n0\n-1\n1\n1\n");
    write(folder.path() / "mapa.wld", "2\n0\n0\n-2\n101\n201\n");
    ASSERT_TRUE(kz::readWorldFile(folder.text() + "/mapa.png", t, &found));
    EXPECT_EQ(found, "wld");
    EXPECT_DOUBLE_EQ(t[1], 2);
    // A dot in a folder name does not start an extension, and a backslash ends a folder name just
    // as a slash does.
    EXPECT_EQ(kz::pathWithoutExtension("/a.b/c"), "/a.b/c");
    EXPECT_EQ(kz::pathWithoutExtension("/a/c.TIF"), "/a/c");
    EXPECT_EQ(kz::lowerExtension("/a/c.TIF"), "tif");
    EXPECT_EQ(kz::lowerExtension("c:\\x.y\\z"), "");
}

TEST(PrjText, ZonesGeographicAndDatum) {
    int32_t zone = 0, datum = 0;
    bool south = true;
    // The result is 2 for a projected system with its zone, 1 for a geographic one and 0 when
    // neither is found.
    EXPECT_EQ(kz::parsePrj("PROJCS[\"SIRGAS_2000_UTM_Zone_23S\",GEOGCS[\"GCS_SIRGAS_2000\"]]", zone, south), 2);
    EXPECT_EQ(zone, 23);
    EXPECT_TRUE(south);
    EXPECT_EQ(kz::parsePrj("PROJCS[\"WGS 84 / UTM zone 23N\",GEOGCS[\"WGS 84\"]]", zone, south, &datum), 2);
    EXPECT_FALSE(south);
    EXPECT_EQ(datum, 3);
    // Zone and hemisphere are set back so that values from the call before cannot pass for this
    // one's.
    zone = 0;
    south = true;
    EXPECT_EQ(kz::parsePrj("GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\"]]", zone, south), 1);
    EXPECT_EQ(zone, 0);
    EXPECT_EQ(kz::parsePrj("LOCAL_CS[\"x\"]", zone, south), 0);
    datum = 0;
    EXPECT_EQ(kz::parsePrj("PROJCS[\"SAD69 / UTM zone 23S\",GEOGCS[\"SAD69\",DATUM[\"South_American_Datum_1969\"]]]",
                           zone, south, &datum),
              2);
    EXPECT_EQ(datum, 1) << "a SAD69 image keeps its datum";
}

TEST(GeoImageLoad, PngWithWorldFileAndPrj) {
    const kztest::TempFolder folder;
    const std::string png = folder.text() + "/orto.png";
    writePng(png, 300, 200);
    std::string error;
    kz::GeoImage image;
    // Without a world file or tags the picture is refused, and the message names the files that
    // were looked for.
    EXPECT_FALSE(kz::loadGeoImage(png, image, error));
    EXPECT_EQ(error, "a imagem nao tem georreferencia: falta o arquivo " + folder.text() + "/orto.jgw/.pgw/.tfw (ou tags GeoTIFF)");
    write(folder.path() / "orto.pgw", "0.5\n0\n0\n-0.5\n300000.25\n7400000.25\n");
    write(folder.path() / "orto.prj", "PROJCS[\"SIRGAS_2000_UTM_Zone_23S\"]");
    kz::GeoImage placed;
    // With 20000 as the limit, the 300 x 200 = 60000 pixels are halved once per side to 150 x 100
    // = 15000, which fits.
    ASSERT_TRUE(kz::loadGeoImage(png, placed, error, 20000)) << error;
    EXPECT_EQ(placed.info, "300 x 200 px (exibida 1:2) | georref.: arquivo .pgw | UTM 23S");
    EXPECT_EQ(placed.levels[0].width, 150);
    EXPECT_EQ(placed.levels.size(), 1u);
    EXPECT_EQ(placed.crsKind, 2);
    EXPECT_EQ(placed.zone, 23);
    double x0, y0, x1, y1;
    ASSERT_TRUE(placed.bounds(x0, y0, x1, y1));
    EXPECT_DOUBLE_EQ(x0, 300000);
    // The ground size still follows from the full picture, 300000 + 300 * 0.5, not from the 150
    // columns kept.
    EXPECT_DOUBLE_EQ(x1, 300150);
    EXPECT_DOUBLE_EQ(y1, 7400000.5);
    kz::GeoImage none;
    EXPECT_FALSE(none.bounds(x0, y0, x1, y1));
}

// A .prj beside the image that gives no system the image can be placed in leaves the image in the
// drawing's system, and says so with what the .prj held: a central meridian of "-45X", a cut one, a
// polyconic system, a datum of no other reader were each passed over without a word. A .prj that
// reads names its zone by its parameters, not by the words of its name.
TEST(GeoImageLoad, APrjThatDoesNotReadIsSaid) {
    const kztest::TempFolder folder;
    const std::string png = folder.text() + "/orto.png";
    writePng(png, 30, 20);
    write(folder.path() / "orto.pgw", "0.5\n0\n0\n-0.5\n300000.25\n7400000.25\n");
    // CM marks the place of the central meridian, which withMeridian fills in. It must stay the
    // first "CM" in the text, because find stops there.
    const std::string utm =
        "PROJCS[\"SIRGAS_2000_UTM_Zone_23S\",GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\"]],"
        "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\","
        "10000000.0],PARAMETER[\"Central_Meridian\",CM],PARAMETER[\"Scale_Factor\",0.9996],"
        "PARAMETER[\"Latitude_Of_Origin\",0.0]]";
    const auto withMeridian = [&](const std::string& cm) {
        std::string t = utm;
        return t.replace(t.find("CM"), 2, cm);
    };
    // A null note marks a .prj that reads; otherwise kind and zone stay 0 and the note holds the
    // reason.
    const struct {
        std::string prj;
        int32_t kind, zone;
        const char* note;
    } cases[] = {
        {withMeridian("-45X"), 0, 0, "linha 1: parâmetro Central_Meridian \"-45X\" não é um número"},
        {withMeridian("-45.0").substr(0, withMeridian("-45.0").find("-45.0") + 3), 0, 0,
         "linha 1: parâmetro Central_Meridian sem fim: o texto acaba no número"},
        {"PROJCS[\"SIRGAS_2000_Brazil_Polyconic\",GEOGCS[\"GCS_SIRGAS_2000\"],PROJECTION[\"Polyconic\"],"
         "PARAMETER[\"False_Easting\",5000000.0],PARAMETER[\"False_Northing\",10000000.0],"
         "PARAMETER[\"Central_Meridian\",-54.0],PARAMETER[\"Latitude_Of_Origin\",0.0]]",
         0, 0, "SIRGAS 2000 / Policonica do Brasil, um sistema em que a imagem não é posta"},
        {"LOCAL_CS[\"obra\"]", 0, 0, "sem sistema projetado (PROJCS)"},
        {withMeridian("-51.0"), 2, 22, nullptr}, // its name says 23S, its parameters 22S
        {withMeridian("-45.0"), 2, 23, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prj);
        write(folder.path() / "orto.prj", c.prj);
        kz::GeoImage image;
        std::string error;
        // An unreadable .prj does not make the load fail, since the world file still places the
        // picture.
        ASSERT_TRUE(kz::loadGeoImage(png, image, error)) << error;
        EXPECT_EQ(image.crsKind, c.kind);
        EXPECT_EQ(image.zone, c.zone);
        EXPECT_EQ(image.prjNote,
                  c.note ? "orto.prj não pôde ser lido (" + std::string(c.note) +
                          "): a imagem fica como está, no sistema do desenho"
                         : std::string());
    }
}

TEST(GeoImageLoad, RefusalsBeforeDecoding) {
    const kztest::TempFolder folder;
    // The file has no pixel data, so getting the size message shows that the header alone decides,
    // before any decoding.
    write(folder.path() / "grande.png", pngHeaderOnly(20001, 20000));
    kz::GeoImage image;
    std::string error;
    EXPECT_FALSE(kz::loadGeoImage(folder.text() + "/grande.png", image, error));
    EXPECT_EQ(error, "imagem grande demais (20001 x 20000): converta para GeoTIFF com blocos (gdal_translate -co TILED=YES)");
    // The extension says PNG but the content does not, and the content counts.
    write(folder.path() / "texto.png", "nada de imagem");
    EXPECT_FALSE(kz::loadGeoImage(folder.text() + "/texto.png", image, error));
    EXPECT_EQ(error, "formato de imagem nao reconhecido (use GeoTIFF, JPG, PNG ou TIF)");
    EXPECT_FALSE(kz::loadGeoImage(folder.text() + "/nao.tif", image, error));
    EXPECT_EQ(error, "nao foi possivel ler " + folder.text() + "/nao.tif");
    // The length 8 is needed because the text holds zero bytes, at the first of which a plain C
    // string would end. The header points to a directory at offset 65535, far beyond the 28 bytes
    // of the file.
    write(folder.path() / "ruim.tif", std::string("II\x2A\0\xFF\xFF\0\0", 8) + std::string(20, '\0'));
    EXPECT_FALSE(kz::loadGeoImage(folder.text() + "/ruim.tif", image, error));
    EXPECT_EQ(error, folder.text() + "/ruim.tif: TIFF sem imagem");
}

TEST(GeoImageLoad, GeoTiffsFromGdal) {
    kz::GeoImage image;
    std::string error;
    ASSERT_TRUE(kz::loadGeoImage(kztest::dataPath("tiff/good/rgb_lzw.tif").string(), image, error)) << error;
    EXPECT_EQ(image.info, "37 x 23 px, EPSG 31983 | UTM 23S");
    // A world file beside a GeoTIFF takes precedence; the GeoTIFF's system stays.
    kz::GeoImage big;
    ASSERT_TRUE(kz::loadGeoImage(kztest::dataPath("tiff/good/rgb_bigtiff.tif").string(), big, error)) << error;
    EXPECT_EQ(big.info, "37 x 23 px, EPSG 31983 | georref.: arquivo .tfw | UTM 23S");
    // This origin comes from the .tfw, while the EPSG code and zone in the info line come from the
    // GeoTIFF.
    EXPECT_DOUBLE_EQ(big.transform[0], 190000);
    kz::GeoImage sad;
    ASSERT_TRUE(kz::loadGeoImage(kztest::dataPath("tiff/good/sad69.tif").string(), sad, error)) << error;
    EXPECT_EQ(sad.datum, 1);
}

TEST(GeoImagePyramid, HalvingWeightsByAlpha) {
    kz::GeoImage g;
    kz::Raster r;
    r.width = 257;
    r.height = 1;
    r.pixels.assign(257, 0xFFFFFFFFu);
    g.levels.push_back(r);
    kz::buildPyramid(g);
    ASSERT_EQ(g.levels.size(), 2u);
    // Half of 257 is rounded up, so the last column is not lost, and a height of 1 stays 1.
    EXPECT_EQ(g.levels[1].width, 129);
    EXPECT_EQ(g.levels[1].height, 1);
    kz::GeoImage h;
    kz::Raster q;
    q.width = 258;
    q.height = 2;
    q.pixels.assign(size_t(258 * 2), 0);
    q.pixels[2] = 0xFFFF0000u; // one opaque red pixel of the second 2 x 2 block
    h.levels.push_back(q);
    kz::buildPyramid(h);
    ASSERT_EQ(h.levels.size(), 2u);
    EXPECT_EQ(h.levels[1].pixels[0], 0u);
    // Alpha is averaged over the four pixels, 255 / 4 = 63 = 3F, but colour is weighted by alpha,
    // so the red stays FF. A plain average would darken it to 3F, leaving dark edges around
    // transparent areas.
    EXPECT_EQ(h.levels[1].pixels[1], 0x3FFF0000u) << "red with alpha 255 / 4";
}

// A picture written with its world file holds that file's bytes: beside another world file (a
// pair mixed from two writes, one of them cut short) the load says so; beside its own, or a
// picture that holds none (another program's), it says nothing.
TEST(GeoImageLoad, APictureBesideAWorldFileOfAnotherWriteSaysSo) {
    const kztest::TempFolder folder;
    std::vector<uint32_t> px(size_t(40) * 30, 0xFF336699u);
    const std::string world = "0.5\n0\n0\n-0.5\n300000.25\n7400000.25\n";
    std::vector<uint8_t> png = kz::encodePng(px.data(), 40, 30, false);
    // Copied before the text chunk is added, so this one stands for a picture from another
    // program.
    const std::vector<uint8_t> plain = png;
    kz::addPngText(png, kz::kWorldFileChunkKeyword, world);
    const std::string path = (folder.path() / "situacao.png").string();
    const auto put = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    };
    const auto noteOf = [&](const std::string& pgw) {
        write(folder.path() / "situacao.pgw", pgw);
        kz::GeoImage image;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return one.
        EXPECT_TRUE(kz::loadGeoImage(path, image, error)) << error;
        return image.setNote;
    };
    put(png);
    EXPECT_EQ(noteOf(world), "");
    // The same numbers with the line ends or the byte order mark an editor on Windows gives them.
    EXPECT_EQ(noteOf("0.5\r\n0\r\n0\r\n-0.5\r\n300000.25\r\n7400000.25\r\n"), "");
    // The literal is split after the byte order mark because a hex escape would take the following
    // 0 as one more digit. The last line also lacks its line end here.
    EXPECT_EQ(noteOf("\xEF\xBB\xBF" "0.5\r\n0\r\n0\r\n-0.5\r\n300000.25\r\n7400000.25"), "");
    EXPECT_EQ(noteOf("0.25\n0\n0\n-0.25\n300100.125\n7400000.125\n"),
              "o arquivo .pgw ao lado de " + path + " não é o gravado com a imagem (conjunto misturado): a "
              "georreferência pode não ser a dela");
    put(plain);
    // The same foreign world file that drew a note above passes without one, as this picture holds
    // nothing to compare it with.
    EXPECT_EQ(noteOf("0.25\n0\n0\n-0.25\n300100.125\n7400000.125\n"), "");
    // The chunk is a sound one: the picture decodes as before, and reads back.
    std::string held;
    EXPECT_TRUE(kz::pngText(png.data(), png.size(), kz::kWorldFileChunkKeyword, held));
    EXPECT_EQ(held, world);
    EXPECT_FALSE(kz::pngText(plain.data(), plain.size(), kz::kWorldFileChunkKeyword, held));
}
