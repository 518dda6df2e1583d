// Damaged copies of real files (tests/data/dxf/README.md says how each was made).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/io/dxf/dxf_read_notes.h"
#include "io/dxf/dxf_test_support.h"

namespace kz {
namespace {

std::string broken(const std::string& name) { return std::string(KZ_TEST_DATA) + "/dxf/broken/" + name; }

struct BrokenCase {
    const char* file;
    bool ok;
    const char* error; // start of the message after "path:"
    int minEntities;
    int discarded;
    int outside = 0; // objects outside every section, left out and counted
};

class DxfBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(DxfBroken, ReadsWhatIsThereOrRefusesCleanly) {
    const BrokenCase& c = GetParam();
    Document doc;
    Entity mark = makeEntity(EntPoint, "MARCA");
    mark.vertices = {{1, 2, 3}};
    doc.addEntity(mark);
    const Document before = doc;
    std::string error;
    int counters[1] = {-1};
    const bool ok = readDXF(doc, broken(c.file), error, counters, 0, nullptr);
    ASSERT_EQ(ok, c.ok) << error;
    if (!ok) {
        EXPECT_EQ(error, broken(c.file) + ":" + c.error);
        EXPECT_EQ(doc.entities.size(), 1u);
        EXPECT_EQ(doc.layers.size(), before.layers.size());
        EXPECT_EQ(doc.linetypes.size(), before.linetypes.size());
        EXPECT_EQ(counters[0], -1);
        return;
    }
    EXPECT_GE(counters[0], c.minEntities);
    EXPECT_EQ(doc.discardedInvalidObjects, c.discarded);
    EXPECT_EQ(doc.skippedOutsideObjects, c.outside);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DxfBroken,
    ::testing::Values(
        BrokenCase{"truncated_late.dxf", true, "", 1, 0}, BrokenCase{"truncated_after_code.dxf", true, "", 0, 0},
        BrokenCase{"missing_eof.dxf", true, "", 10, 0},
        BrokenCase{"bad_code_line.dxf", false, "7: DXF binario ou invalido (codigo de grupo nao numerico)", 0, 0},
        BrokenCase{"binary.dxf", false, "1: DXF binario ou invalido (codigo de grupo nao numerico)", 0, 0},
        BrokenCase{"huge_counts.dxf", true, "", 1, 0}, BrokenCase{"bad_coordinates.dxf", true, "", 1, 5},
        BrokenCase{"missing_seqend.dxf", true, "", 3, 0}, BrokenCase{"cp1252_text.dxf", true, "", 1, 0},
        BrokenCase{"far_faces.dxf", true, "", 0, 0},
        // Read as the intact file is (GDAL reads the same 18 features from both).
        BrokenCase{"missing_entities_opener.dxf", true, "", 12, 0},
        BrokenCase{"objects_outside_sections.dxf", true, "", 1, 0, 2}),
    [](const auto& param) {
        std::string n = param.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(DxfBrokenText, ASectionWithoutItsOpenerReadsAsTheIntactFile) {
    Document intact, damaged;
    std::string error;
    int read[1] = {0}, whole[1] = {0};
    ASSERT_TRUE(readDXF(intact, std::string(KZ_TEST_DATA) + "/dxf/good/r12_entities.dxf", error, whole, 0, nullptr));
    ASSERT_TRUE(readDXF(damaged, broken("missing_entities_opener.dxf"), error, read, 0, nullptr));
    EXPECT_EQ(read[0], whole[0]);
    EXPECT_EQ(damaged.entities.size(), intact.entities.size());
    EXPECT_EQ(damaged.points.size(), intact.points.size());
    EXPECT_EQ(damaged.skippedOutsideObjects, 0);
}

// A file that ends before its EOF says where it ended and in which section; a whole one says
// nothing. What was read before the end stays.
TEST(DxfBrokenText, AFileCutOffSaysWhereItEnded) {
    const std::string good = std::string(KZ_TEST_DATA) + "/dxf/good/";
    struct Case {
        std::string path;
        const char* section; // nullptr: the file is whole
    } cases[] = {
        {broken("truncated_late.dxf"), "ENTITIES"},
        {broken("missing_eof.dxf"), "ENTITIES"},
        {broken("truncated_after_code.dxf"), "ENTITIES"},
        {broken("objects_outside_sections.dxf"), nullptr},
        {good + "r12_entities.dxf", nullptr},
        {good + "r2018_entities.dxf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Document doc;
        std::string error;
        int read[1] = {0};
        ASSERT_TRUE(readDXF(doc, c.path, error, read, 0, nullptr)) << error;
        if (!c.section) {
            EXPECT_EQ(doc.dxfEndedAtLine, 0);
            continue;
        }
        EXPECT_EQ(doc.dxfEndedInSection, c.section);
        // The line it ended at is the file's last.
        const std::string bytes = test::fileText(c.path);
        int64_t lines = int64_t(std::count(bytes.begin(), bytes.end(), '\n'));
        if (!bytes.empty() && bytes.back() != '\n') ++lines;
        EXPECT_EQ(doc.dxfEndedAtLine, lines);
    }
    // Cut after an ENDSEC: no section open, only the EOF missing.
    Document doc;
    const auto r = test::readDxfText(doc, test::dxfSection("ENTITIES", "0\nLINE\n11\n5\n"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(doc.dxfEndedAtLine, 10);
    EXPECT_EQ(doc.dxfEndedInSection, "");
}

// An object the end of the file cut is not data: its groups may go on past what is there, its last
// value may be a number cut short. It is left out and named beside where the file ended; what
// came before it stays.
TEST(DxfBrokenText, AnObjectTheEndOfTheFileCutIsLeftOutAndNamed) {
    const std::string line = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n1\n11\n2\n21\n2\n";
    const std::string lw = "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n716000\n20\n7400000\n10\n716080\n";
    const std::string polyline =
        "0\nPOLYLINE\n8\n0\n66\n1\n0\nVERTEX\n8\n0\n10\n716000\n20\n7400000\n0\nVERTEX\n8\n0\n10\n716050\n20\n7400050\n"
        "0\nVERTEX\n8\n0\n10\n716080\n";
    const struct {
        const char* what;
        std::string text;
        const char* cut; // the object named
        size_t entities, lastVertices;
    } cases[] = {
        {"after a vertex's x", line + lw, "LWPOLYLINE da linha 17", 1, 2},
        {"inside a number", line + lw + "20\n74", "LWPOLYLINE da linha 17", 1, 2},
        {"after a code line", line + lw + "20\n", "LWPOLYLINE da linha 17", 1, 2},
        {"inside an old polyline's last vertex", line + polyline, "VERTEX da linha 39", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        const auto r = test::readDxfText(doc, c.text);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(doc.entities.size(), c.entities);
        EXPECT_EQ(doc.dxfCutObject, c.cut);
        EXPECT_EQ(doc.entities.items().back().vertices.size(), c.lastVertices);
        for (const Entity& e : doc.entities.items())
            for (const Vec3& v : e.vertices) EXPECT_FALSE(v.x == 716080) << "the cut vertex";
        EXPECT_NE(dxfEndNote(doc).find("; o objeto " + std::string(c.cut) + ", cortado pelo fim do arquivo, ficou de fora"),
                  std::string::npos)
            << dxfEndNote(doc);
    }
    // A file that ends right after its ENDSEC or its EOF cuts nothing.
    for (const std::string end : {"0\nENDSEC\n", "0\nENDSEC\n0\nEOF"}) {
        Document doc;
        ASSERT_TRUE(test::readDxfText(doc, line + end).ok);
        EXPECT_EQ(doc.dxfCutObject, "");
        EXPECT_EQ(doc.entities.size(), 1u);
    }
}

TEST(DxfBrokenText, Windows1252Text) {
    Document doc;
    std::string error;
    ASSERT_TRUE(readDXF(doc, broken("cp1252_text.dxf"), error, nullptr, 0, nullptr));
    ASSERT_EQ(doc.entities.size(), 1u);
    EXPECT_EQ(doc.entities.items()[0].text, "A\xC3\xA7\xC3\xA3o \xE2\x80\x93 \xE2\x82\xAC");
}

TEST(DxfBrokenText, MissingSequenceEndsKeepTheObjectsAfterThem) {
    Document doc;
    std::string error;
    ASSERT_TRUE(readDXF(doc, broken("missing_seqend.dxf"), error, nullptr, 0, nullptr));
    // The polyline, the line after it, the attribute text, and the point after the attributes.
    EXPECT_EQ(test::countType(doc, EntPolyline), 1u);
    EXPECT_EQ(test::countType(doc, EntLine), 1u);
    EXPECT_EQ(test::countType(doc, EntPoint), 1u);
    EXPECT_EQ(test::countType(doc, EntText), 1u);
}

TEST(DxfBrokenText, FacesBillionsOfMetresLongGiveBoundedContourLabels) {
    Document doc;
    std::string error;
    ASSERT_TRUE(readDXF(doc, broken("far_faces.dxf"), error, nullptr, 0, nullptr)) << error;
    ASSERT_EQ(doc.surfaces.size(), 1u);
    EXPECT_FALSE(doc.surfaces[0].contourLabels.empty());
    EXPECT_LE(doc.surfaces[0].contourLabels.size(), size_t(kMaxContourLabels));
}

} // namespace
} // namespace kz
