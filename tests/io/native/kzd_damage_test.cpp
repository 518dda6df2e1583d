// Damaged native texts: wrong signatures, lying counts, bad numbers, bad triangles, truncation.
#include "core/io/native/kzd_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/document/model/block_graph.h"
#include "core/document/model/block_insert.h"

#include <fstream>
#include <sstream>

#include "io/native/kzd_fixture.h"

namespace kz {
namespace {

// Binary mode keeps the byte order mark and the line ends as they are on disk. A file that does
// not open marks the test failed but does not stop it: the text comes back empty, and readKZD then
// refuses it for its missing signature.
std::string fileText(const std::string& name) {
    std::ifstream in(std::string(KZ_TEST_DATA "/native/") + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Matches a part of a warning, so a test may leave out the source or line prefix, or the end of
// the message. An empty list gives false, which is also how a test can show that something was not
// said.
bool contains(const std::vector<std::string>& list, const std::string& part) {
    for (const std::string& s : list)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

TEST(KzdDamage, AWrongSignatureFailsAndLeavesTheTargetAlone) {
    // The signature is compared with its case, so the lower-case one fails though its records are
    // well formed. "VORLANDI" is one letter short, and the last text shows that skipping blank
    // lines does not excuse a wrong first word.
    const char* texts[] = {"", "\n", "vorlandix|1\nPT|1|1|2|3|A\n", "DXF\n0\nSECTION\n", "VORLANDI", "  \n\nXYZ|1\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The target starts with content, so a reader that emptied or filled it before checking
        // the signature would show in the entity count below.
        Document target = test::richDrawing();
        const size_t entities = target.entities.size();
        std::string error;
        KzdReadOptions options;
        options.source = "planta.kzd";
        EXPECT_FALSE(readKZD(target, text, error, options));
        EXPECT_NE(error.find("arquivo nao e .kzd"), std::string::npos) << error;
        // rfind with position 0 can match only at the start, so this asks that the message begin
        // with the source name, not just hold it.
        EXPECT_EQ(error.rfind("planta.kzd:", 0), 0u) << error;
        EXPECT_EQ(target.entities.size(), entities);
    }
}

TEST(KzdDamage, AByteOrderMarkOrLeadingBlankLinesStillOpen) {
    // Each head is put before the same small drawing. The last one has both the mark and a blank
    // line, so the mark must be dropped before blank lines are skipped. The point count shows that
    // the records after the signature were read, not just the signature accepted.
    for (const std::string head : {"\xEF\xBB\xBF", "\n", "\r\n  \n", "\xEF\xBB\xBF\n"}) {
        Document d;
        std::string error;
        EXPECT_TRUE(readKZD(d, head + "VORLANDIX|1\nPT|1|1|2|3|A\nEND\n", error)) << error;
        EXPECT_EQ(d.points.size(), 1u);
    }
    Document d;
    std::string error;
    EXPECT_TRUE(readKZD(d, fileText("good/com_bom.kzd"), error)) << error;
    EXPECT_EQ(d.points.size(), 1u);
}

TEST(KzdDamage, AHugeAnnouncedCountCostsOnlyTheLinesThatArePresent) {
    std::vector<std::string> warnings;
    KzdReadOptions options;
    options.warnings = &warnings;
    Document d;
    std::string error;
    // The counts are 2147483648, one past the largest 32-bit signed integer, and
    // 18446744073709551615, the largest 64-bit unsigned one, so neither a narrow type nor a
    // reservation made from the count would do. The vertices of ENT end where the SURF line
    // begins, and those of SURF at the PT line, which leaves no line for its triangles.
    ASSERT_TRUE(readKZD(d,
                        "VORLANDIX|1\nENT|1|0|256|0|0|0|0|2.5|0|2147483648||0|-1|0||1|1\n1 2 3\n4 5 6\n"
                        "SURF|TN|1|5|0|1|1|0|C-TOPO|18446744073709551615|99999999999\n0 0 0\n1 0 0\n0 1 0\n"
                        "PT|9|1|2|3|depois\nEND\n",
                        error, options));
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(d.entities[0].vertices.size(), 2u);
    ASSERT_EQ(d.surfaces.size(), 1u);
    EXPECT_EQ(d.surfaces[0].vertices.size(), 3u);
    EXPECT_TRUE(d.surfaces[0].triangles.empty());
    ASSERT_EQ(d.points.size(), 1u); // the record after a lying count is read as a record
    EXPECT_TRUE(contains(warnings, "linha 2: vertices de um objeto anunciou 2147483648 linhas, so 2 presentes"));
}

TEST(KzdDamage, ABadTriangleDropsOnlyItsSurface) {
    std::vector<std::string> warnings;
    KzdReadOptions options;
    options.warnings = &warnings;
    options.source = "obra.kzd";
    Document d;
    std::string error;
    // One invalid triangle is not an error of the whole read: the call succeeds, and the surface
    // and the point that are sound stay. With a source set, a warning starts with "obra.kzd:7:";
    // without one, as in other tests here, it starts with "linha 7:".
    ASSERT_TRUE(readKZD(d, fileText("broken/triangulo_invalido.kzd"), error, options)) << error;
    ASSERT_EQ(d.surfaces.size(), 1u);
    EXPECT_EQ(d.surfaces[0].name, "BOA");
    EXPECT_TRUE(d.surfaces[0].boundaries.empty()); // the bad surface's boundary went with it
    EXPECT_EQ(d.points.size(), 1u);
    EXPECT_TRUE(contains(warnings, "obra.kzd:7: triangulo invalido na superficie RUIM")) << warnings.front();
}

TEST(KzdDamage, APointFarAwayOpensWithBoundedContourLabels) {
    // One northing nine billion metres out stretches the contours over billions of metres.
    Document d;
    std::string error;
    ASSERT_TRUE(readKZD(d, fileText("broken/ponto_distante.kzd"), error)) << error;
    ASSERT_EQ(d.surfaces.size(), 1u);
    const Surface& s = d.surfaces[0];
    EXPECT_FALSE(s.contours.empty());
    // The upper bound alone would also hold if no label were made at all, so the list must be
    // non-empty as well.
    EXPECT_FALSE(s.contourLabels.empty());
    EXPECT_LE(s.contourLabels.size(), size_t(kMaxContourLabels));
}

TEST(KzdDamage, BadNumbersReadAsZeroWithAWarning) {
    std::vector<std::string> warnings;
    KzdReadOptions options;
    options.warnings = &warnings;
    Document d;
    std::string error;
    // The letter x stands in the radius field, abc in the middle of the first vertex, and the
    // second vertex has nan and 1e999, which no double can hold. Neither counts as a number here,
    // though a C conversion would accept nan.
    ASSERT_TRUE(readKZD(d, "VORLANDIX|1\nENT|0|0|256|0|x|0|0|2.5|0|2|\n1 abc 3\nnan 1e999 2\nPT|a|b|c|d|e\nEND\n",
                        error, options));
    ASSERT_EQ(d.entities.size(), 1u);
    // Only the 1 before abc is kept: the 3 after it is not taken either, so z is 0. In the next
    // vertex the final 2 is lost the same way.
    EXPECT_EQ(d.entities[0].vertices[0], (Vec3{1, 0, 0}));
    EXPECT_EQ(d.entities[0].vertices[1], (Vec3{0, 0, 0}));
    EXPECT_DOUBLE_EQ(d.entities[0].radius, 0);
    EXPECT_EQ(d.points[0].number, 0);
    EXPECT_TRUE(contains(warnings, "linha 2: numero ilegivel nos vertices de um objeto"));
}

// A damaged file's warnings say what was damaged as the user knows it (an object, a hatch, a
// surface or an alignment by its name), never by the file's own record names.
TEST(KzdDamage, AWarningNamesWhatTheUserKnowsNotTheRecord) {
    const char* const kSurface = "SURF|TN|1|5|0|1|1|0|C-TOPO|3|1\n0 0 1\n1 0 1\n0 1 1\n0 1 2\n";
    struct Case {
        std::string body, warning;
    } cases[] = {
        {"ENT|0|0|256|0|0|0|0|2.5|0|3|\n0 0\n", "linha 2: vertices de um objeto anunciou 3 linhas, so 1 presentes"},
        {"ENT|0|0|256|0|0|0|0|2.5|0|1|\nx 0\n", "linha 2: numero ilegivel nos vertices de um objeto (lido como 0)"},
        {"ENT|0|0|256|0|0|0|0|2.5|0|0|\nHLOOPS|2|0|0\n2\n0 0\n1 1\n",
         "linha 3: hachura anunciou 2 contornos, so 1 presentes"},
        {"ENT|0|0|256|0|0|0|0|2.5|0|0|\nHLOOPS|1|0|0\n3\n0 0\n1 1\n",
         "linha 3: contorno de uma hachura anunciou 3 linhas, so 2 presentes"},
        {"ENT|0|0|256|0|0|0|0|2.5|0|0|\nHLOOPS|1|0|0\n1\nx 1\n",
         "linha 3: numero ilegivel nos contornos de uma hachura (lido como 0)"},
        {"SURF|TN|1|5|0|1|1|0|C-TOPO|4|1\n0 0 1\n1 0 1\nPT|9|1|2|3|x\n",
         "linha 2: pontos da superficie TN anunciou 4 linhas, so 2 presentes"},
        {"SURF|TN|1|5|0|1|1|0|C-TOPO|3|2\n0 0 1\n1 0 1\n0 1 1\n0 1 2\n",
         "linha 2: triangulos da superficie TN anunciou 2 linhas, so 1 presentes"},
        {std::string(kSurface) + "SURFDEF|1|1||2\n1\n0 0 0\n",
         "linha 7: superficie TN anunciou 2 linhas de quebra, so 1 presentes"},
        {std::string(kSurface) + "SURFBND|1|3\n0 0 0\n1 0 0\n",
         "linha 7: pontos do contorno da superficie TN anunciou 3 linhas, so 2 presentes"},
        {"ALIGN|E1|0|20|C-EIXO|2|0\n0 0 0\n", "linha 2: PIs do eixo E1 anunciou 2 linhas, so 1 presentes"},
        {"ALIGN|E1|0|20|C-EIXO|0|2\n0 100 0\n", "linha 2: PVIs do eixo E1 anunciou 2 linhas, so 1 presentes"},
    };
    const char* const kRecords[] = {"ENT", "HLOOPS", "SURF", "SURFDEF", "SURFBND", "ALIGN", "APROF", "PT"};
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        KzdReadOptions options;
        options.warnings = &warnings;
        Document d;
        std::string error;
        ASSERT_TRUE(readKZD(d, "VORLANDIX|1\n" + c.body + "END\n", error, options)) << c.body << error;
        std::string said;
        for (const std::string& w : warnings) said += w + "\n";
        EXPECT_TRUE(contains(warnings, c.warning)) << c.body << said;
        for (const std::string& w : warnings)
            for (const char* record : kRecords) {
                // The spaces around the name make it match as a word of its own, and the warning
                // is padded in the same way below, so that a name at its very start or end is
                // found too.
                const std::string word = std::string(" ") + record + " ";
                EXPECT_EQ((" " + w + " ").find(word), std::string::npos) << w;
            }
    }
}

// A coordinate past the program's range (1e10) only comes from damage: the object or point is
// left out with a warning, and the records after it still find their places.
TEST(KzdDamage, ObjectsAndPointsPastTheRangeAreLeftOut) {
    std::vector<std::string> warnings;
    KzdReadOptions options;
    options.warnings = &warnings;
    Document d;
    std::string error;
    ASSERT_TRUE(readKZD(d,
                        "VORLANDIX|1\nBLOCK|0|0|2|B\n"
                        "ENT|0|0|256|0|0|0|0|2.5|0|2||0|-1|0||1|1\n1e308 0 0\n1 1 0\n"
                        "ENT|0|0|256|0|0|0|0|2.5|0|2||0|-1|0||1|2\n0 0 0\n1 1 0\n"
                        "ENT|2|0|256|0|1e10|0|0|2.5|0|1||0|-1|0||1|3\n5 5 0\n"
                        "ENT|0|0|256|0|0|0|0|2.5|0|2||0|-1|0||1|4\n9999999999 -9999999999 0\n6 6 0\n"
                        "PT|1|1e11|2|3|longe\nPT|2|1|2|3|perto\nEND\n",
                        error, options));
    ASSERT_EQ(d.blocks.size(), 1u);
    ASSERT_EQ(d.blocks[0].entities.size(), 1u) << "the block's second entity still lands in it";
    EXPECT_EQ(d.blocks[0].entities[0].vertices[0], (Vec3{0, 0, 0}));
    ASSERT_EQ(d.entities.size(), 1u) << "the circle of radius 1e10 is left out, the line within range kept";
    // The bound itself is out and anything below it is in: a radius of 1e10 loses the circle with
    // id 3, while 9999999999 and its negative keep the line with id 4.
    EXPECT_EQ(d.entities[0].id, 4);
    ASSERT_EQ(d.points.size(), 1u);
    EXPECT_EQ(d.points[0].description, "perto");
    EXPECT_TRUE(contains(warnings, "linha 3: objeto com coordenada fora do intervalo deixado de fora"));
    EXPECT_TRUE(contains(warnings, "linha 9: objeto com coordenada fora do intervalo deixado de fora"));
    EXPECT_TRUE(contains(warnings, "linha 14: ponto com coordenada fora do intervalo deixado de fora"));
    // The entity left out still counts as one of the block's two. If it did not, the block would
    // report one missing, or would take the circle's record as its own.
    EXPECT_FALSE(contains(warnings, "faltam"));
}

TEST(KzdDamage, ATruncatedFileKeepsWhatWasReadAndSaysSo) {
    std::vector<std::string> warnings;
    KzdReadOptions options;
    options.warnings = &warnings;
    Document d;
    std::string error;
    // Truncation gives warnings, not a failure, so the user still gets the part that was read.
    // Three separate things are said below: the cut line, the surface short of points, and the
    // absent END.
    ASSERT_TRUE(readKZD(d, fileText("broken/truncado.kzd"), error, options)) << error;
    EXPECT_EQ(d.layers.size(), 2u);
    ASSERT_EQ(d.surfaces.size(), 1u);
    // The second point line, cut in its height, is left out with its line.
    ASSERT_EQ(d.surfaces[0].vertices.size(), 1u);
    EXPECT_EQ(d.surfaces[0].vertices[0], (Vec3{0, 0, 1}));
    EXPECT_TRUE(contains(warnings, "linha 6: linha cortada pelo fim do arquivo (sem fim de linha) deixada de fora"));
    EXPECT_TRUE(contains(warnings, "arquivo termina antes do fim de pontos da superficie "));
    EXPECT_TRUE(contains(warnings, "arquivo sem a linha END"));
}

// A drawing cut anywhere inside its surface's last point line ("714373.437921 74603", say): the
// line is not data, so no vertex is made of what the cut left of it (a northing of 74603 m put
// the drawing's extents 7 km wide); every vertex read is one the drawing had, and the cut line is
// said. The END line and a blank last line are whole without their line end.
TEST(KzdDamage, ALineTheEndOfTheFileCutIsLeftOut) {
    Document d;
    Surface s;
    s.name = "TN";
    s.layer = "C-TOPO";
    // No coordinate has more than six decimals, and the text searched for below shows six, so a
    // value read back can be compared exactly with the one written.
    s.vertices = {{714010.5, 7460010.25, 810}, {714373.437921, 7460010.25, 812},
                  {714373.437921, 7460321.5, 815}, {714010.5, 7460321.5, 811}};
    s.triangles = {0, 1, 2, 0, 2, 3};
    s.autoRebuild = false;
    d.surfaces.push_back(s);
    std::string text;
    writeKZD(d, text);
    // x alone would also find the first vertex and y alone the third; the pair belongs to the
    // fourth, the last point line of the surface.
    const size_t last = text.find("714010.500000 7460321.500000");
    ASSERT_NE(last, std::string::npos);
    const size_t lineEnd = text.find('\n', last);
    // Starts one byte into the line, since a cut at its first byte would leave no partial line to
    // report. The last cut drops just the character before the line feed. Some cuts still leave
    // three readable numbers, such as a height of 8 from 811, so the missing line end must decide,
    // not whether the numbers parse.
    for (size_t cut = last + 1; cut < lineEnd; ++cut) {
        SCOPED_TRACE(text.substr(last, cut - last));
        std::vector<std::string> warnings;
        KzdReadOptions options;
        options.warnings = &warnings;
        options.rebuildSurfaces = false;
        Document read;
        std::string error;
        ASSERT_TRUE(readKZD(read, std::string_view(text).substr(0, cut), error, options)) << error;
        ASSERT_EQ(read.surfaces.size(), 1u);
        EXPECT_EQ(read.surfaces[0].vertices.size(), 3u);
        for (const Vec3& v : read.surfaces[0].vertices)
            EXPECT_NE(std::find(s.vertices.begin(), s.vertices.end(), v), s.vertices.end()) << v.x << " " << v.y;
        EXPECT_TRUE(contains(warnings, "linha cortada pelo fim do arquivo (sem fim de linha) deixada de fora"));
    }
    // END is known by its own word and needs no line end, and a stray carriage return after it is
    // not taken for a cut line.
    for (const std::string end : {"END", "END\r", "END\r\n", "END\n\r"}) {
        std::vector<std::string> warnings;
        KzdReadOptions options;
        options.warnings = &warnings;
        Document read;
        std::string error;
        // Drops the writer's own END, searched from the back, so that each ending takes its place
        // and the last line before it is still whole.
        std::string whole = text.substr(0, text.rfind("END"));
        ASSERT_TRUE(readKZD(read, whole + end, error, options)) << error;
        EXPECT_EQ(read.surfaces[0].vertices.size(), 4u) << end;
        EXPECT_TRUE(warnings.empty()) << end << ": " << (warnings.empty() ? "" : warnings[0]);
    }
}

TEST(KzdDamage, ALyingBlockCountIsReported) {
    std::vector<std::string> warnings;
    KzdReadOptions options;
    options.warnings = &warnings;
    Document d;
    std::string error;
    // The count is 5 and one ENT comes before END, so 4 are missing. An entity with no vertices
    // still counts as present.
    ASSERT_TRUE(readKZD(d, "VORLANDIX|1\nBLOCK|0|0|5|B\nENT|0|0|256|0|0|0|0|2.5|0|0|\nEND\n", error, options));
    EXPECT_TRUE(contains(warnings, "bloco B: faltam 4 das entidades anunciadas"));
}

// Every prefix of a written drawing, and every copy with one byte changed, reads or fails cleanly.
TEST(KzdDamage, EveryPrefixAndEveryCorruptedByteOfASmallFileIsHandled) {
    std::string text;
    Document small;
    // The drawing holds a little of many kinds of record (layer, hatch loop, sheet text, surface
    // with breakline and boundary, alignment with profile, point), so the cuts and changes below
    // fall inside each of their nested counts.
    small.layers.push_back({"Vias", 3, true, false, 35, "DASHED"});
    Entity e = makeEntity(EntHatch, "Vias");
    e.loops = {{{0, 0}, {1, 0}, {1, 1}}};
    small.addEntity(e);
    Sheet sheet;
    sheet.paperEntities.push_back(makeEntity(EntText, "0"));
    small.sheets.push_back(sheet);
    Surface s;
    s.vertices = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
    s.triangles = {0, 1, 2};
    s.breaklines = {{{0, 0, 1}, {1, 0, 2}}};
    s.boundaries = {{{0, 0}, {1, 0}, {0, 1}}};
    small.surfaces.push_back(s);
    Alignment a;
    a.pis = {{0, 0}, {10, 0}, {10, 10}};
    a.radii = {0, 5, 0};
    a.pvis = {{0, 1, 0}, {10, 2, 0}};
    small.alignments.push_back(a);
    small.points.push_back({1, 1, 2, 3, "P", 0});
    writeKZD(small, text);

    for (size_t n = 0; n <= text.size(); ++n) {
        Document d;
        std::string error;
        const bool ok = readKZD(d, std::string_view(text).substr(0, n), error);
        // The signature has nine letters, so a prefix of 8 is refused and one of 9 opens, even
        // without the version after it. From there on, no cut may turn into a failure.
        EXPECT_EQ(ok, n >= 9) << n;
        if (ok) {
            // An index past the vertices would be read out of bounds by whoever uses the
            // triangles. The cast turns a negative index into a huge one, so the one comparison
            // covers both ends.
            for (const Surface& surf : d.surfaces)
                for (int32_t t : surf.triangles) ASSERT_LT(size_t(t), surf.vertices.size());
        }
    }
    // A bar adds a field, a line feed splits a record or data line, and a 9 makes a count or index
    // larger while still a valid number.
    const char swaps[] = {'|', '\n', '9'};
    for (size_t i = 0; i < text.size(); ++i) {
        for (char c : swaps) {
            std::string bad = text;
            bad[i] = c;
            Document d;
            std::string error;
            // Either result is accepted: a 9 in a coordinate leaves a readable drawing, one in the
            // signature does not. What must hold is that a drawing that opens has valid triangles.
            if (readKZD(d, bad, error)) {
                for (const Surface& surf : d.surfaces)
                    for (int32_t t : surf.triangles) ASSERT_LT(size_t(t), surf.vertices.size()) << i;
            }
        }
    }
}

} // namespace
} // namespace kz

namespace {

// A drawing saved with a block inside itself (an older version, another program's hand) opens
// with the inner inserts refused and said, as a DXF does; so much nesting that its inserts would
// place more than the file's size allows is refused too.
TEST(KzdDamage, ABlockInsideItselfAndTooMuchNestingAreRefusedWithAWarning) {
    kz::Document doc;
    kz::BlockDef a;
    a.name = "A";
    kz::Entity line = kz::makeEntity(kz::EntLine, "0");
    line.vertices = {{0, 0, 0}, {1, 0, 0}};
    a.entities.push_back(line);
    kz::Entity self = kz::makeEntity(kz::EntInsert, "0");
    // An insert names its block in text, so this one, put inside A, makes A contain itself.
    self.text = "A";
    self.height = self.angle1 = 1;
    self.vertices = {{2, 0, 0}};
    for (int i = 0; i < 10; ++i) a.entities.push_back(self);
    doc.blocks.push_back(a);
    for (int i = 0; i < 10; ++i) {
        kz::Entity top = self;
        top.vertices = {{10.0 * i, 0, 0}};
        doc.addEntity(top);
    }
    // Ten levels of ten inserts of the next, the last a line.
    for (int level = 0; level < 10; ++level) {
        kz::BlockDef b;
        b.name = "N" + std::to_string(level);
        // Each block refers to one that comes later in the list, so a name may not yet be known
        // when its insert is met. At level 9 the name would be N10, for which no block is made;
        // that block takes the line instead and ends the chain.
        kz::Entity inner = self;
        inner.text = "N" + std::to_string(level + 1);
        if (level == 9) b.entities.push_back(line);
        else
            for (int k = 0; k < 10; ++k) b.entities.push_back(inner);
        doc.blocks.push_back(b);
    }
    kz::Entity deep = self;
    deep.text = "N0";
    for (int i = 0; i < 10; ++i) doc.addEntity(deep);
    std::string text;
    kz::writeKZD(doc, text);

    kz::Document back;
    std::string error;
    std::vector<std::string> warnings;
    kz::KzdReadOptions options;
    options.source = "blocos.kzd";
    options.warnings = &warnings;
    ASSERT_TRUE(kz::readKZD(back, text, error, options)) << error;
    ASSERT_TRUE(kz::findBlock(back, "A"));
    // Only the ten inner inserts go; the line stays, and A remains a usable block for the ten
    // inserts of it in the drawing.
    EXPECT_EQ(kz::findBlock(back, "A")->entities.size(), 1u);
    const uint64_t limit = kz::insertExpansionLimit(text.size());
    // An insert is kept or refused whole, so the division rounds down. With a limit of 3000000,
    // say, 2999990 / 1111111 gives 2: two inserts of N0 stay, eight are refused, and the drawing
    // has 12 inserts with the ten of A.
    const size_t deepKept = size_t((limit - 10) / 1111111); // A's ten inserts place 2 each now
    size_t inserts = 0;
    // Goes through the drawing's own entities, not those inside blocks, so the inserts within N0
    // to N8 do not enter the count.
    for (const kz::Entity& e : back.entities.items()) inserts += e.type == kz::EntInsert;
    EXPECT_EQ(inserts, 10u + deepKept);
    // These refusals are reported at the last line of the text, not at the line of an insert.
    // Counting line feeds gives that number as long as the last line ends with one.
    const std::string last = ":" + std::to_string(std::count(text.begin(), text.end(), '\n')) + ": ";
    EXPECT_NE(
        std::find(warnings.begin(), warnings.end(),
                  "blocos.kzd" + last +
                      "10 insercao(oes) de bloco recusada(s): o bloco A insere a si mesmo (direta ou indiretamente)"),
        warnings.end())
        << (warnings.empty() ? std::string("no warning") : warnings.front());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "blocos.kzd" + last + std::to_string(10 - deepKept) +
                            " insercao(oes) de bloco recusada(s): os blocos do arquivo se desdobrariam em mais de " +
                            std::to_string(limit) + " entidades"),
              warnings.end());
}

} // namespace

namespace {

// The inserts on a sheet's paper are drawn as those of the model are: ten inserts of ten levels
// of ten on a sheet would place eleven million entities each time the sheet is shown, so they
// count toward the same bound, those past it refused and said.
TEST(KzdDamage, InsertsOnASheetCountTowardTheBound) {
    kz::Document doc;
    kz::Entity line = kz::makeEntity(kz::EntLine, "0");
    line.vertices = {{0, 0, 0}, {1, 0, 0}};
    kz::Entity inner = kz::makeEntity(kz::EntInsert, "0");
    inner.height = inner.angle1 = 1;
    inner.vertices = {{2, 0, 0}};
    for (int level = 0; level < 10; ++level) {
        kz::BlockDef b;
        b.name = "N" + std::to_string(level);
        // The same entity is reused with a new name on each pass. push_back copies it, so the
        // blocks already filled keep the name they were given.
        inner.text = "N" + std::to_string(level + 1);
        if (level == 9) b.entities.push_back(line);
        else
            for (int k = 0; k < 10; ++k) b.entities.push_back(inner);
        doc.blocks.push_back(b);
    }
    kz::Sheet sheet;
    sheet.name = "FOLHA-01";
    // The loop leaves the name at N10, so it must be set back to the top of the chain before the
    // sheet takes its copies.
    inner.text = "N0";
    for (int i = 0; i < 10; ++i) sheet.paperEntities.push_back(inner);
    doc.sheets.push_back(sheet);
    std::string text;
    kz::writeKZD(doc, text);

    kz::Document back;
    std::string error;
    std::vector<std::string> warnings;
    kz::KzdReadOptions options;
    options.source = "folha.kzd";
    options.warnings = &warnings;
    ASSERT_TRUE(kz::readKZD(back, text, error, options)) << error;
    ASSERT_EQ(back.sheets.size(), 1u);
    const uint64_t limit = kz::insertExpansionLimit(text.size());
    // Nothing else is inserted here, so the whole limit is shared by the sheet's ten inserts:
    // 3000000, say, would keep 2 and refuse 8.
    const size_t kept = size_t(limit / 1111111);
    // If all ten fitted, nothing would be refused and there would be no warning to find; this
    // stops the test there, and it also keeps 10 - kept, which is unsigned, from wrapping round.
    ASSERT_LT(kept, 10u);
    EXPECT_EQ(back.sheets[0].paperEntities.size(), kept);
    const std::string last = ":" + std::to_string(std::count(text.begin(), text.end(), '\n')) + ": ";
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "folha.kzd" + last + std::to_string(10 - kept) +
                            " insercao(oes) de bloco recusada(s): os blocos do arquivo se desdobrariam em mais de " +
                            std::to_string(limit) + " entidades"),
              warnings.end())
        << (warnings.empty() ? std::string("no warning") : warnings.front());
}

} // namespace
