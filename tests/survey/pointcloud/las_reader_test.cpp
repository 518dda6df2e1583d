#include "core/survey/pointcloud/las_reader.h"

#include "support/temp_folder.h"
#include "survey/pointcloud/las_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using lasfixture::Cloud;

struct Result {
    bool ok = false;
    std::vector<kz::Vec3> points;
    kz::LasInfo info;
    std::string error;
};

Result parse(const std::string& bytes, double cell, bool ground, bool average) {
    Result r;
    r.ok = kz::parseLas(bytes, cell, ground, average, r.points, r.info, r.error);
    return r;
}

// Eight records in three cells of 1 m: (0,0) holds A, B; (1,0) C, D (equal lowest Z) and E on
// the cell's lower edge; (0,3) F, G; H is low noise.
Cloud sample(uint8_t format, int minor) {
    Cloud c;
    c.format = format;
    c.versionMinor = minor;
    c.points = {
        {0, 0, 500, 1},    // A
        {50, 50, 400, 2},  // B
        {150, 0, 300, 2},  // C
        {120, 10, 300, 1}, // D
        {100, 90, 350, 2}, // E: x = 1.00 begins cell 1
        {10, 310, 200, 1}, // F
        {20, 320, 250, 1}, // G
        {30, 330, 100, 7}, // H
    };
    return c;
}

TEST(LasReader, LowestMeanAndGroundInEveryFormatAndVersion) {
    const struct {
        uint8_t format;
        int minor;
    } kinds[] = {{0, 2}, {1, 2}, {6, 4}, {1, 4}};
    for (const auto& k : kinds) {
        const std::string bytes = lasfixture::build(sample(k.format, k.minor));
        const Result low = parse(bytes, 1, false, false);
        ASSERT_TRUE(low.ok) << low.error;
        ASSERT_EQ(low.points.size(), 3u);
        // By northing, then easting; the equal lowest Z keeps the earlier C.
        EXPECT_EQ(low.points[0], (kz::Vec3{500001.5, 7400000.0, 3.0}));
        EXPECT_EQ(low.points[1], (kz::Vec3{500000.5, 7400000.5, 4.0}));
        EXPECT_NEAR(low.points[2].x, 500000.1, 1e-9); // F: H is noise, left out
        EXPECT_NEAR(low.points[2].y, 7400003.1, 1e-9);
        EXPECT_NEAR(low.points[2].z, 2.0, 1e-12);
        EXPECT_EQ(low.info.pointCount, 8u);
        EXPECT_EQ(low.info.usedCount, 7u);
        EXPECT_EQ(low.info.groundCount, 3u);
        EXPECT_TRUE(low.info.classified);
        EXPECT_EQ(low.info.version, 10 + k.minor);
        EXPECT_EQ(low.info.pointFormat, k.format);

        const Result mean = parse(bytes, 1, false, true);
        ASSERT_TRUE(mean.ok);
        ASSERT_EQ(mean.points.size(), 3u);
        EXPECT_NEAR(mean.points[2].z, 2.25, 1e-12);
        EXPECT_NEAR(mean.points[0].x, 500000.25, 1e-9); // (0,0) lies lower on the mean northing
        EXPECT_NEAR(mean.points[1].x, 500000 + (1.5 + 1.2 + 1.0) / 3, 1e-9);

        const Result ground = parse(bytes, 1, true, false);
        ASSERT_TRUE(ground.ok);
        ASSERT_EQ(ground.points.size(), 2u);
        EXPECT_EQ(ground.info.usedCount, 3u);
        EXPECT_EQ(ground.points[0], (kz::Vec3{500001.5, 7400000.0, 3.0}));
    }
}

TEST(LasReader, ClassByteOfEachFormat) {
    for (const uint8_t format : {uint8_t(1), uint8_t(6)}) {
        Cloud c;
        c.format = format;
        c.versionMinor = format == 6 ? 4 : 2;
        c.points = {{0, 0, 100, 0x22}, {500, 0, 50, 1}};
        const Result r = parse(lasfixture::build(c), 1, true, false);
        ASSERT_TRUE(r.ok) << r.error;
        // Format 1 keeps the low five bits (class 2 with the synthetic flag); format 6 reads 34.
        EXPECT_EQ(r.info.groundCount, format == 1 ? 1u : 0u);
        EXPECT_EQ(r.points.size(), format == 1 ? 1u : 2u);
    }
}

TEST(LasReader, GroundModeWithoutGroundFallsBackToAllButNoise) {
    Cloud c = sample(1, 2);
    for (auto& p : c.points) p.cls = p.cls == 2 ? 1 : p.cls;
    const Result classified = parse(lasfixture::build(c), 1, true, false);
    ASSERT_TRUE(classified.ok);
    EXPECT_EQ(classified.info.usedCount, 7u); // class 7 makes it classified: H is dropped
    for (auto& p : c.points) p.cls = 0;
    const Result plain = parse(lasfixture::build(c), 1, true, false);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.info.usedCount, 8u);
    EXPECT_FALSE(plain.info.classified);
}

TEST(LasReader, FarApartCellsNeverMerge) {
    // Cells (0, 4000037) and (1, 0) once shared a key, and the mean mode made a point between them.
    Cloud c;
    c.scale[0] = c.scale[1] = c.scale[2] = 1;
    c.offset[0] = c.offset[1] = c.offset[2] = 0;
    c.minX = c.minY = 0;
    c.points = {{0, 4000037, 10, 1}, {1, 0, 20, 1}};
    const Result r = parse(lasfixture::build(c), 1, false, true);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0], (kz::Vec3{1, 0, 20}));
    EXPECT_EQ(r.points[1], (kz::Vec3{0, 4000037, 10}));
}

TEST(LasReader, CountsAgainstTheFile) {
    Cloud v14 = sample(6, 4);
    v14.legacyCount = false;
    const Result fromWide = parse(lasfixture::build(v14), 1, false, false);
    ASSERT_TRUE(fromWide.ok);
    EXPECT_EQ(fromWide.info.pointCount, 8u);

    // From 1.4 the 64-bit count holds, whatever the legacy one says.
    std::string legacyShort = lasfixture::build(sample(6, 4));
    lasfixture::putLe<uint32_t>(legacyShort, 107, 3);
    const Result fromWideOverLegacy = parse(legacyShort, 1, false, false);
    ASSERT_TRUE(fromWideOverLegacy.ok);
    EXPECT_EQ(fromWideOverLegacy.info.pointCount, 8u);

    Cloud v12 = sample(1, 2);
    v12.legacyCount = false;
    const Result none = parse(lasfixture::build(v12), 1, false, false);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "nenhum ponto lido");

    Cloud more = sample(1, 2);
    more.countOverride = 4000000000LL;
    more.maxX = 500002; // a box that holds the records
    more.maxY = 7400004;
    more.maxZ = 6;
    std::string bytes = lasfixture::build(more);
    bytes.resize(bytes.size() - 5); // the last record cut
    const Result cut = parse(bytes, 1, false, false);
    ASSERT_TRUE(cut.ok) << cut.error;
    EXPECT_EQ(cut.info.pointCount, 7u);
    EXPECT_EQ(cut.info.cutRecordBytes, 23u);
    EXPECT_EQ(cut.info.offBoxCount, 0u);

    // A 1.4 header cut before its 64-bit count: no count, and no records either.
    const Result shortHeader = parse(lasfixture::build(v14).substr(0, 250), 1, false, false);
    EXPECT_FALSE(shortHeader.ok);
    EXPECT_EQ(shortHeader.error, "nenhum ponto lido");
    EXPECT_EQ(shortHeader.info.pointCount, 0u);

    Cloud huge = sample(6, 4);
    huge.legacyCount = false;
    huge.countOverride = -2; // 2^64 - 2 records claimed
    const Result claimed = parse(lasfixture::build(huge), 1, false, false);
    ASSERT_TRUE(claimed.ok);
    EXPECT_EQ(claimed.info.pointCount, 8u);
}

// Files whose headers lie about their records (tests/data/las/broken/make_broken.py): a record
// length below its point format's size is refused, as laspy refuses it; points declared and not
// in the file are counted apart from those read, from memory and from the file alike. A cloud laid
// out as laspy's simple.las whose header gives 35 bytes a record for its 34, or its points' offset
// one byte late (laspy refuses both), leaves bytes that are no whole record and reads points off
// the header's box: refused. A negative scale is refused; a box narrower than the points is said
// and the points kept; a copy cut inside a record reads the whole records and counts the cut one.
TEST(LasReader, HeadersThatLieAboutTheirRecords) {
    const struct {
        const char* file;
        const char* error; // empty: read
        uint64_t read, declared, offBox, cutBytes;
    } cases[] = {
        {"registro_curto.las",
         "cabecalho LAS: tamanho de ponto incoerente (o cabecalho diz 20 bytes, o formato 3 tem 34)", 0, 0, 0, 0},
        {"pontos_faltando.las", "", 400, 1000, 0, 0},
        {"simples.las", "", 1065, 1065, 0, 0},
        {"simples_registro_35.las",
         "cabecalho LAS incoerente com os pontos: os 36210 bytes de pontos a partir do byte 227 nao sao registros "
         "inteiros de 35 bytes e 1003 ponto(s) caem fora dos limites do cabecalho (tamanho de registro ou "
         "deslocamento dos pontos errado)",
         1034, 1065, 1003, 20},
        {"simples_deslocamento_mais_1.las",
         "cabecalho LAS incoerente com os pontos: os 36209 bytes de pontos a partir do byte 228 nao sao registros "
         "inteiros de 34 bytes e 1064 ponto(s) caem fora dos limites do cabecalho (tamanho de registro ou "
         "deslocamento dos pontos errado)",
         1064, 1065, 1064, 33},
        {"simples_escala_negativa.las", "cabecalho LAS: fator de escala X invalido (-0,01)", 0, 0, 0, 0},
        {"simples_caixa_estreita.las", "", 1065, 1065, 51, 0},
        {"simples_cortado.las", "", 1011, 1065, 0, 14},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(KZ_TEST_DATA "/las/broken/") + c.file;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty()) << c.file;
        for (const bool fromFile : {false, true}) {
            Result r;
            r.ok = fromFile ? kz::loadLas(path, 1, false, false, r.points, r.info, r.error)
                            : kz::parseLas(bytes, 1, false, false, r.points, r.info, r.error);
            EXPECT_EQ(r.ok, *c.error == 0) << c.file << " " << r.error;
            EXPECT_EQ(r.error, c.error) << c.file;
            EXPECT_EQ(r.info.pointCount, c.read) << c.file;
            EXPECT_EQ(r.info.declaredCount, c.declared) << c.file;
            EXPECT_EQ(r.info.offBoxCount, c.offBox) << c.file;
            EXPECT_EQ(r.info.cutRecordBytes, c.cutBytes) << c.file;
            if (r.ok && c.read < 1065) {
                EXPECT_EQ(r.points.size(), size_t(c.read)) << c.file; // one cell of 1 m each
            }
        }
    }
}

// The records off the header's box are counted among all the file holds, in every mode: an X scale
// ten times the records' (make_broken.py) puts 957 of 1,065 off it; the ground mode counted only
// the 638 ground records it kept.
TEST(LasReader, RecordsOffTheBoxAreCountedWhateverTheModeKeeps) {
    const std::string path = std::string(KZ_TEST_DATA "/las/broken/simples_escala_x10.las");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    const struct {
        const char* mode;
        bool ground, average;
        uint64_t used;
    } modes[] = {{"ground", true, false, 710}, {"lowest", false, false, 1065}, {"mean", false, true, 1065}};
    for (const auto& m : modes)
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(m.mode) + (fromFile ? " from the file" : " from memory"));
            Result r;
            r.ok = fromFile ? kz::loadLas(path, 1, m.ground, m.average, r.points, r.info, r.error)
                            : kz::parseLas(bytes, 1, m.ground, m.average, r.points, r.info, r.error);
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.info.usedCount, m.used);
            EXPECT_EQ(r.info.offBoxCount, 957u);
            EXPECT_EQ(r.info.examinedCount, 1065u);
        }
}

TEST(LasReader, CellSizes) {
    const std::string bytes = lasfixture::build(sample(1, 2));
    EXPECT_EQ(parse(bytes, -3, false, false).points, parse(bytes, 1, false, false).points);
    EXPECT_EQ(parse(bytes, 0, false, false).points.size(), 3u);
    EXPECT_EQ(parse(bytes, 100, false, false).points.size(), 1u);
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const Result r = parse(bytes, bad, false, false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "tamanho de celula invalido");
    }
    const Result tiny = parse(bytes, 1e-300, false, false);
    EXPECT_FALSE(tiny.ok);
    EXPECT_EQ(tiny.error, "tamanho de celula pequeno demais para a extensao da nuvem");
}

TEST(LasReader, Refusals) {
    const std::string good = lasfixture::build(sample(1, 2));
    auto with = [&](size_t at, const std::string& patch) {
        std::string b = good;
        b.replace(at, patch.size(), patch);
        return b;
    };
    auto withDouble = [&](size_t at, double v) {
        std::string b = good;
        lasfixture::putLe<double>(b, at, v);
        return b;
    };
    const struct {
        std::string bytes;
        const char* error;
        int version;
    } cases[] = {
        {good.substr(0, 226), "nao e um arquivo LAS", 0},
        {with(0, "LASX"), "nao e um arquivo LAS", 0},
        {with(104, "\x83"), "LAZ (compactado) nao e suportado: descompacte para LAS (ex.: laszip -i arquivo.laz -o arquivo.las)", 12},
        {with(104, "\x40"), "LAZ (compactado) nao e suportado: descompacte para LAS (ex.: laszip -i arquivo.laz -o arquivo.las)", 12},
        {with(104, "\x0b"), "formato de ponto LAS nao suportado (11)", 12},
        {with(105, std::string("\x13\x00", 2)),
         "cabecalho LAS: tamanho de ponto incoerente (o cabecalho diz 19 bytes, o formato 1 tem 28)", 12},
        {withDouble(131, 0), "cabecalho LAS: fator de escala X invalido (0)", 12},
        {withDouble(139, -0.001), "cabecalho LAS: fator de escala Y invalido (-0,001)", 12},
        {withDouble(139, std::numeric_limits<double>::quiet_NaN()), "cabecalho LAS: fator de escala Y invalido", 12},
        {withDouble(147, 1e300), "cabecalho LAS: fator de escala Z invalido", 12},
        {withDouble(155, std::numeric_limits<double>::infinity()), "cabecalho LAS: deslocamento X invalido", 12},
        {withDouble(187, std::numeric_limits<double>::quiet_NaN()), "cabecalho LAS: limites minimos X/Y invalidos", 12},
        {with(96, std::string("\x10\x00\x00\x00", 4)), "cabecalho LAS: deslocamento dos pontos (16) dentro do cabecalho", 12},
        {good.substr(0, 227), "nenhum ponto lido", 12},
    };
    for (const auto& c : cases) {
        const Result r = parse(c.bytes, 1, false, false);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.info.version, c.version) << c.error;
        EXPECT_TRUE(r.points.empty());
    }
    // The points start past the header the file says it has: a 1.4 header is 375 bytes long, so
    // records from byte 300 would be made of its own fields.
    std::string inside = lasfixture::build(sample(6, 4));
    ASSERT_EQ(uint8_t(inside[94]) | uint8_t(inside[95]) << 8, 375);
    lasfixture::putLe<uint32_t>(inside, 96, 300);
    const Result r = parse(inside, 1, false, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "cabecalho LAS: deslocamento dos pontos (300) dentro do cabecalho");
    EXPECT_TRUE(r.points.empty());
}

TEST(LasReader, FileReadInBlocksGivesTheSameCloud) {
    kztest::TempFolder folder;
    Cloud c = sample(6, 4);
    for (int i = 0; i < 150000; ++i) c.points.push_back({i % 997, (i * 7) % 1009, i % 313, uint8_t(i % 3)});
    const std::string bytes = lasfixture::build(c);
    const std::string path = folder / "nuvem.las";
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    for (const bool average : {false, true}) {
        const Result memory = parse(bytes, 0.5, false, average);
        Result file;
        file.ok = kz::loadLas(path, 0.5, false, average, file.points, file.info, file.error);
        ASSERT_TRUE(file.ok) << file.error;
        EXPECT_EQ(file.points, memory.points);
        EXPECT_EQ(file.info.usedCount, memory.info.usedCount);
    }
    Result missing;
    EXPECT_FALSE(kz::loadLas(folder / "nada.las", 1, false, false, missing.points, missing.info, missing.error));
    EXPECT_EQ(missing.error, "nao foi possivel ler " + (folder / "nada.las"));
}

} // namespace

namespace {

// Clouds written straight from the ASPRS layouts, thinned at 2.5 m by numpy
// (tests/data/las/make_las_peer.py): every mode of both point formats.
TEST(LasReader, AgreesWithNumpy) {
    for (const char* name : {"peer_f1_v12", "peer_f6_v14"}) {
        const std::string base = std::string(KZ_TEST_DATA "/las/") + name;
        std::ifstream table(base + "_numpy.tsv");
        ASSERT_TRUE(table) << name;
        std::string word;
        int ground = 0, average = 0;
        size_t count = 0;
        int modes = 0;
        while (table >> word >> ground >> average >> count) {
            ASSERT_EQ(word, "mode");
            std::vector<kz::Vec3> points;
            kz::LasInfo info;
            std::string error;
            ASSERT_TRUE(kz::loadLas(base + ".las", 2.5, ground != 0, average != 0, points, info, error)) << error;
            EXPECT_EQ(info.pointCount, 1500u);
            ASSERT_EQ(points.size(), count) << name << " " << ground << average;
            for (const kz::Vec3& p : points) {
                kz::Vec3 q;
                table >> q.x >> q.y >> q.z;
                EXPECT_NEAR(p.x, q.x, 1e-6) << name;
                EXPECT_NEAR(p.y, q.y, 1e-6) << name;
                EXPECT_NEAR(p.z, q.z, 1e-6) << name;
            }
            ++modes;
        }
        EXPECT_EQ(modes, 4) << name;
    }
}

} // namespace

namespace {

// A row of records 1 m apart along X, each in a cell of its own at 1 m, with header bounds that
// hold them (so the cells sit in the reader's array).
Cloud rowOfCells(int count, uint8_t cls) {
    Cloud c;
    c.scale[0] = c.scale[1] = c.scale[2] = 0.01;
    c.offset[0] = 500000;
    c.offset[1] = 7400000;
    c.minX = 500000;
    c.minY = 7400000;
    c.maxX = 500000 + count;
    c.maxY = 7400001;
    for (int i = 0; i < count; ++i) c.points.push_back({i * 100 + 50, 50, 1000 + i, cls});
    return c;
}

TEST(LasReader, StopsOnceTheGridPassesTheLimit) {
    kztest::TempFolder folder;
    // Ground mode counts from the first ground record: the 40 cells binned before it, for a
    // cloud that might have had none, do not count against the limit.
    Cloud late = rowOfCells(40, 1);
    for (int i = 0; i < 12; ++i) late.points.push_back({i * 100 + 50, 50, 500 + i, 2});
    const struct {
        Cloud cloud;
        bool ground, average;
        uint64_t limit;
        bool over;
        uint64_t used; // records binned before the reading stopped, or in all
        size_t cells;
    } cases[] = {
        {rowOfCells(1000, 1), false, false, 10, true, 11, 0},
        {rowOfCells(1000, 1), false, true, 999, true, 1000, 0},
        {rowOfCells(1000, 1), false, true, 1000, false, 1000, 1000},
        {rowOfCells(1000, 2), true, false, 3, true, 4, 0},
        {late, true, false, 12, false, 12, 12},
        {late, true, true, 11, true, 12, 0},
    };
    for (const auto& c : cases) {
        const std::string bytes = lasfixture::build(c.cloud);
        const std::string path = folder / "linha.las";
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        for (const bool fromFile : {false, true}) {
            Result r;
            r.points = {{1, 2, 3}}; // left as it was when the grid is refused
            r.ok = fromFile ? kz::loadLas(path, 1, c.ground, c.average, r.points, r.info, r.error, c.limit)
                            : kz::parseLas(bytes, 1, c.ground, c.average, r.points, r.info, r.error, c.limit);
            EXPECT_EQ(r.ok, !c.over) << c.limit << " " << r.error;
            EXPECT_EQ(r.info.overCellLimit, c.over) << c.limit;
            EXPECT_EQ(r.info.usedCount, c.used) << c.limit;
            if (c.over) {
                EXPECT_EQ(r.error, "grade com mais de " + std::to_string(c.limit) + " celulas");
                EXPECT_EQ(r.points, (std::vector<kz::Vec3>{{1, 2, 3}}));
            } else {
                EXPECT_EQ(r.points.size(), c.cells);
            }
        }
    }
}

// The cells inside the header's rectangle and those outside it (a header whose bounds miss some
// records) end the same, whichever way each is kept: the same cloud read with bounds that hold
// every record, bounds that hold half, and bounds that hold none.
TEST(LasReader, CellsInsideAndOutsideTheHeaderBoundsAgree) {
    Cloud c;
    for (int i = 0; i < 3000; ++i) {
        const uint8_t cls = uint8_t(i < 37 ? 1 : (i * 5) % 7 == 0 ? 2 : (i % 11 == 0 ? 7 : 1));
        c.points.push_back({(i * 7919) % 4000, (i * 104729) % 3000, (i * 31) % 900, cls});
    }
    c.minX = 500000;
    c.minY = 7400000;
    const double tops[][2] = {{500040, 7400030}, {500020, 7400015}, {0, 0}};
    for (const bool ground : {false, true})
        for (const bool average : {false, true}) {
            std::vector<Result> runs;
            for (const auto& top : tops) {
                Cloud b = c;
                b.maxX = top[0];
                b.maxY = top[1];
                runs.push_back(parse(lasfixture::build(b), 1.5, ground, average));
                ASSERT_TRUE(runs.back().ok) << runs.back().error;
            }
            for (size_t k = 1; k < runs.size(); ++k) {
                EXPECT_EQ(runs[k].points, runs[0].points) << k << ground << average;
                EXPECT_EQ(runs[k].info.usedCount, runs[0].info.usedCount);
                EXPECT_EQ(runs[k].info.groundCount, runs[0].info.groundCount);
            }
            // Ground mode keeps only class 2, though the first records, before any ground one, are not.
            if (ground) {
                EXPECT_EQ(runs[0].info.usedCount, runs[0].info.groundCount);
            }
        }
}

} // namespace
