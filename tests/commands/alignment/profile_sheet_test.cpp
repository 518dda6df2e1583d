#include <algorithm>
#include <cmath>
#include <map>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"
#include "core/document/model/text_place.h"
#include "core/document/text/typed_values.h"
#include "core/io/native/kzd_file.h"
#include "core/paint/null_painter.h"
#include "support/label_overlaps.h"
#include "tests/commands/alignment/alignment_fixture.h"

namespace kztest {
namespace {

class ProfileSheet : public AlignmentSession {
protected:
    // An axis past station 12345 with PIVs over 1000 m high, one on a curve and two half a metre
    // apart, over flat ground at 1234, labelled at text height 1 and true scale: the terrain.
    const kz::Surface& pviLabelsAtLength() {
        kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}}, 0, 246900);
        al.pvis = {{246900, 1234.5, 0}, {246910, 1232.25, 12}, {246910.5, 1232.5, 0}, {247000, 1236.75, 0}};
        const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [](double, double) { return 1234; });
        ed->doc.labelHeight = 1;
        ed->doc.profileStyle.adaptiveExaggeration = false;
        ed->doc.profileStyle.pviLabels = true;
        return s;
    }
};

TEST_F(ProfileSheet, NiceIntervals) {
    struct Case {
        double span, count, expected;
    };
    for (Case k : {Case{37, 8, 5}, Case{0.3, 8, 0.05}, Case{10, 1, 10}, Case{10, 0, 10}, Case{17.5, 8, 5},
                   Case{1, 8, 0.2}, Case{0, 8, 1e-9}})
        EXPECT_NEAR(kz::niceInterval(k.span, k.count), k.expected, 1e-12) << k.span << "/" << k.count;
}

TEST_F(ProfileSheet, RangeAndAutomaticExaggeration) {
    // 1000 m without PVIs over a terrain rising from 100 to 120: interval 5, grid 95 to 125.
    kz::Alignment& al = makeAlignment({{0, 0}, {1000, 0}});
    const kz::Surface& s = addPlane("TN", -10, -50, 1010, 50, [](double x, double) { return 100 + 0.02 * x; });
    double bottom = 0, top = 0, interval = 0;
    EXPECT_NEAR(ed->profileRange(al, s, 2, &bottom, &top, &interval), 60, 1e-9);
    EXPECT_EQ(interval, 5);
    EXPECT_EQ(bottom, 95);
    EXPECT_EQ(top, 125);
    EXPECT_EQ(ed->autoProfileExaggeration(al, s), 10); // 0.3 x 1000 / 30
    ed->doc.profileStyle.horizontalScale = 0.5;        // target 5
    EXPECT_EQ(ed->autoProfileExaggeration(al, s), 5);
    // Off the surface and without PVIs: no height, and 10.
    kz::Alignment& far = makeAlignment({{5000, 5000}, {6000, 5000}});
    EXPECT_EQ(ed->profileRange(far, s, 1), 0);
    EXPECT_EQ(ed->autoProfileExaggeration(far, s), 10);
}

TEST_F(ProfileSheet, TinyElevationIntervalStaysBounded) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [](double x, double) { return 100 + 0.5 * x; });
    ed->doc.profileStyle.elevationInterval = 1e-9;
    double bottom = 0, top = 0, interval = 0;
    ed->profileRange(al, s, 1, &bottom, &top, &interval);
    EXPECT_LE((top - bottom) / interval, double(kz::kMaxProfileLevels) + 3);
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, 1));
    EXPECT_LE(entitiesOnLayer("PRF-EIXO-1-GRADE"), size_t(kz::kMaxProfileLevels) + 200);
}

// The scale line gives each scale as the ratio it is: at annotation scale 1 with an exaggeration
// of 10 the vertical is 10:1, never "1:0"; a half-scale horizontal is 1:2.
TEST_F(ProfileSheet, TheScaleLineNeverRoundsARatioAway) {
    const struct Case {
        int32_t annotation;
        double horizontal, exaggeration;
        const char* line;
    } cases[] = {
        {1, 1, 10, "Escala H 1:1   V 10:1   (V/H = 10,00x)"},
        {1, 0.5, 4, "Escala H 1:2   V 4:1   (V/H = 8,00x)"},
        {500, 1, 10, "Escala H 1:500   V 1:50   (V/H = 10,00x)"},
        {250, 1, 3, "Escala H 1:250   V 1:83,33   (V/H = 3,00x)"},
        {1000, 2, 10, "Escala H 1:500   V 1:100   (V/H = 5,00x)"},
    };
    makeAlignment({{0, 0}, {100, 0}});
    const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [](double x, double) { return 100 + 0.05 * x; });
    for (const Case& c : cases) {
        ed->doc.annotationScale = c.annotation;
        ed->doc.profileStyle.horizontalScale = c.horizontal;
        ed->doc.profileStyle.adaptiveExaggeration = false;
        ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, c.exaggeration));
        std::vector<std::string> found;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntText && e.text.rfind("Escala H ", 0) == 0) found.push_back(e.text);
        ASSERT_EQ(found.size(), 1u) << "the profile drawn again replaces its scale line";
        EXPECT_EQ(found[0].substr(0, std::string(c.line).size()), c.line) << found[0];
    }
}

// Levels 0.5 m apart at an exaggeration of 1 stand closer than their labels are high: every
// labelled level stands clear of the next and reads the level it is drawn at (never 1.5 m steps
// written without their decimal), and the PIV labels of close PIVs stand apart under the title.
TEST_F(ProfileSheet, LabelsStandApartAndReadTheirLevels) {
    struct Case {
        double exaggeration;
        bool pviLabels;
    };
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    al.pvis = {{0, 101, 0}, {50, 99, 20}, {50.5, 99.2, 0}, {100, 102, 0}};
    const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [](double, double) { return 100; });
    ed->doc.labelHeight = 1;
    ed->doc.profileStyle.adaptiveExaggeration = false;
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{5, true}, Case{1, true}}) {
        SCOPED_TRACE(c.exaggeration);
        ed->doc.profileStyle.pviLabels = c.pviLabels;
        ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, c.exaggeration));
        std::vector<kz::Entity> texts, levels;
        for (const kz::Entity& e : ed->doc.entities) {
            if (e.type != kz::EntText || e.vertices.empty()) continue;
            if (e.layer == "PRF-EIXO-1-TXT" || e.layer == "PRF-EIXO-1-PROJ") texts.push_back(e);
            // The labels on the frame's left.
            double v = 0;
            if (e.layer == "PRF-EIXO-1-TXT" && kz::textExtents(e).xmax < 0 && e.vertices[0].y > 480 &&
                kz::parseNum(e.text, v))
                levels.push_back(e);
        }
        const std::vector<std::string> covering = textsCovering(texts);
        EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
        kz::Box frame;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == "PRF-EIXO-1-GRADE" && e.type == kz::EntPolyline && e.closed)
                for (const kz::Vec3& v : e.vertices) frame.add(v.xy());
        ASSERT_TRUE(frame.valid());
        const std::vector<std::string> crossing =
            textsCrossing(texts, {frame.xmin, frame.ymax}, {frame.xmax, frame.ymax});
        EXPECT_TRUE(crossing.empty()) << "over the frame's top: " << crossing.front();
        ASSERT_GE(levels.size(), 2u);
        for (size_t i = 0; i + 1 < levels.size(); ++i) {
            double v0 = 0, v1 = 0;
            ASSERT_TRUE(kz::parseNum(levels[i].text, v0) && kz::parseNum(levels[i + 1].text, v1));
            EXPECT_NEAR((v1 - v0) * c.exaggeration, levels[i + 1].vertices[0].y - levels[i].vertices[0].y, 1e-6)
                << levels[i].text << " " << levels[i + 1].text;
        }
        size_t pvis = 0;
        for (const kz::Entity& e : texts) pvis += e.text.rfind("PIV ", 0) == 0;
        EXPECT_EQ(pvis > 0, c.pviLabels);
        // A grade's label is centred over the middle of its grade, by its drawn width.
        const kz::Alignment& drawn = ed->doc.alignments[0];
        auto at = [&](const kz::Pvi& v) {
            return kz::Vec2{(v.station - drawn.startStation + drawn.profileExtendBefore) * drawn.profileHScale +
                                drawn.profileOrigin.x,
                            (v.elevation - drawn.profileDatum) * drawn.profileVScale + drawn.profileOrigin.y};
        };
        size_t grades = 0;
        for (const kz::Entity& e : texts) {
            if (e.layer != "PRF-EIXO-1-PROJ" || e.text.find('%') == std::string::npos) continue;
            const std::vector<kz::Vec2> box = kz::textOutline(e);
            const kz::Vec2 middle = (box[0] + box[1]) * 0.5;
            double nearest = 1e300;
            for (size_t i = 0; i + 1 < drawn.pvis.size(); ++i) {
                const kz::Vec2 a = at(drawn.pvis[i]), b = at(drawn.pvis[i + 1]);
                const double t = std::atan2(b.y - a.y, b.x - a.x);
                const kz::Vec2 over = (a + b) * 0.5 + kz::Vec2{-std::sin(t), std::cos(t)} * 0.5;
                nearest = std::min(nearest, kz::distance(middle, over));
            }
            EXPECT_LT(nearest, 1e-6) << e.text;
            ++grades;
        }
        EXPECT_GT(grades, 0u);
    }
}

// Long PIV labels (stations past 10000, elevations past 1000, curves) reach past 20 text heights over
// the frame: the title and the scale line stand over the tallest; two PIVs half a metre apart
// keep one label.
TEST_F(ProfileSheet, PviLabelsStandUnderTheTitle) {
    const kz::Surface& s = pviLabelsAtLength();
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, 5));
    std::vector<kz::Entity> texts;
    size_t pvis = 0;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.type == kz::EntText && (e.layer == "PRF-EIXO-1-TXT" || e.layer == "PRF-EIXO-1-PROJ")) {
            texts.push_back(e);
            pvis += e.text.rfind("PIV ", 0) == 0;
        }
    EXPECT_EQ(pvis, 3u);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const kz::Entity& e) { return e.text == "PIV 12345+10  cota 1232,250  L=12"; }));
    const std::vector<std::string> covering = textsCovering(texts);
    EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
}

// The PIV label of two PIVs half a metre apart that finds no free place is left out, and the sheet
// says which and where.
TEST_F(ProfileSheet, APviLabelLeftOutIsSaid) {
    const kz::Surface& s = pviLabelsAtLength();
    const size_t before = ed->history.size();
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, 5));
    const std::string dropped = "PIV " + kz::stationTextShort(246910.5) + "  cota 1232,500";
    for (const kz::Entity& e : ed->doc.entities) EXPECT_NE(e.text, dropped);
    std::string said;
    for (size_t i = before; i < ed->history.size(); ++i)
        if (ed->history[i].find("rótulos de PIV") != std::string::npos) said = ed->history[i];
    EXPECT_EQ(said.rfind("Aviso: 1 rótulos de PIV do perfil " + ed->doc.alignments.back().name +
                             " ficaram de fora, sem lugar livre (medido pelas caixas dos rótulos de PIV postos antes): \"" +
                             dropped + "\" (E ",
                         0),
              0u)
        << said;
}

// A flat profile a metre or so high, whose levels are labelled every few metres at large text
// or a small exaggeration, holds no round level of the stride: its lowest level is labelled and
// every stride-th from it, on both sides, each at the height of the level it reads.
TEST_F(ProfileSheet, AShallowProfileReadsALevel) {
    struct Case {
        double ground, exaggeration, textHeight;
    };
    for (const Case& c : {Case{101.2, 1, 1}, Case{102.2, 1, 2.5}, Case{103.7, 0.5, 5}, Case{101.2, 0.5, 2.5}}) {
        SCOPED_TRACE(testing::Message() << c.ground << " " << c.exaggeration << " " << c.textHeight);
        ed->doc.entities.clear();
        ed->doc.alignments.clear();
        ed->doc.surfaces.clear();
        kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
        al.pvis = {{0, c.ground + 0.1, 0}, {100, c.ground + 0.4, 0}};
        const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [&](double, double) { return c.ground; });
        ed->doc.labelHeight = c.textHeight;
        ed->doc.profileStyle.adaptiveExaggeration = false;
        ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, c.exaggeration));
        const kz::Alignment& drawn = ed->doc.alignments[0];
        const double W = alignmentLength(drawn) * drawn.profileHScale;
        size_t left = 0, right = 0;
        for (const kz::Entity& e : ed->doc.entities) {
            double v = 0;
            if (e.type != kz::EntText || e.layer != "PRF-EIXO-1-TXT" || e.rotation != 0 ||
                std::fabs(e.height - c.textHeight) > 1e-9 || !kz::parseNum(e.text, v))
                continue;
            const kz::Box b = kz::textExtents(e);
            if (b.xmax < 0) ++left;
            else if (b.xmin > W) ++right;
            else continue;
            EXPECT_NEAR(500 + (v - drawn.profileDatum) * drawn.profileVScale, e.vertices[0].y + 0.5 * c.textHeight,
                        1e-6)
                << e.text;
        }
        EXPECT_GE(left, 1u);
        EXPECT_EQ(left, right);
    }
}

// Layer by kind counts of a small profile: what each step of the sheet draws.
TEST_F(ProfileSheet, CensusOfASmallProfile) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    al.pvis = {{0, 101, 0}, {50, 99, 20}, {100, 102, 0}};
    const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [](double, double) { return 100; });
    ed->doc.labelHeight = 1;
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, 5));
    std::map<std::string, int> census;
    for (const kz::Entity& e : ed->doc.entities) ++census[e.layer + "/" + std::to_string(e.type)];
    // 99 to 102 on 0.5 m levels from 98.5 to 102.5 (9 levels), stations every 20 m (6), the frame.
    double bottom = 0, top = 0, interval = 0;
    ed->profileRange(ed->doc.alignments[0], s, 1, &bottom, &top, &interval);
    ASSERT_EQ(interval, 0.5);
    ASSERT_EQ(bottom, 98.5);
    EXPECT_EQ(census["PRF-EIXO-1-GRADE/1"], 1);
    EXPECT_EQ(census["PRF-EIXO-1-GRADE/0"], 9 + 6);
    EXPECT_EQ(census["PRF-EIXO-1-TN/1"], 1);
    EXPECT_EQ(census["PRF-EIXO-1-PROJ/7"], 2); // a cut and a fill hatch
    EXPECT_EQ(census["PRF-EIXO-1-PROJ/4"], 2); // two grade labels
    EXPECT_EQ(census["PRF-EIXO-1-FAIXAS/1"], 4);
    // Texts: 2 x 9 elevation labels, 4 captions, 6 values in each of the 4 bands, title and scale.
    EXPECT_EQ(census["PRF-EIXO-1-TXT/4"], 2 * 9 + 4 + 4 * 6 + 2);
    const kz::Layer* tn = ed->doc.findLayer("PRF-EIXO-1-TN");
    ASSERT_TRUE(tn);
    EXPECT_EQ(tn->color, 30);
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.type == kz::EntHatch) {
            EXPECT_EQ(e.text, "SOLID");
            EXPECT_EQ(e.radius, 62);
            EXPECT_TRUE(e.color == 5 || e.color == 1);
        }
        if (e.layer == "PRF-EIXO-1-TN") {
            for (const kz::Vec3& v : e.vertices) EXPECT_NEAR(v.z, 100, 1e-9);
        }
    }
    // Every profile entity is in the group "Perfil EIXO-1".
    int32_t group = 0;
    for (const auto& [id, name] : ed->doc.groups)
        if (name == "Perfil EIXO-1") group = id;
    ASSERT_NE(group, 0);
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.layer.rfind("PRF-", 0) == 0) {
            EXPECT_EQ(e.group, group);
        }
    }
}

TEST_F(ProfileSheet, CutAndFillSplitWhereTheGradeCrosses) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    al.pvis = {{0, 99, 0}, {100, 101, 0}}; // below the terrain, then above it
    const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [](double, double) { return 100; });
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 0}, 1));
    double cut = 0, fill = 0;
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.type != kz::EntHatch) continue;
        for (const auto& loop : e.loops) {
            double a = 0;
            for (size_t i = 0; i < loop.size(); ++i) a += kz::cross(loop[i], loop[(i + 1) % loop.size()]);
            (e.color == 5 ? cut : fill) += std::fabs(a) / 2;
        }
    }
    // Two triangles of 50 m by 1 m each.
    EXPECT_NEAR(cut, 25, 1e-6);
    EXPECT_NEAR(fill, 25, 1e-6);
}

TEST_F(ProfileSheet, RedrawReplacesOnlyItsOwnProfile) {
    makeAlignment({{0, 0}, {100, 0}});
    kz::Alignment& other = makeAlignment({{0, 10}, {100, 10}});
    other.name = "EIXO-1-A";
    const kz::Surface& s = addPlane("TN", -10, -50, 110, 50, [](double, double) { return 100; });
    ASSERT_TRUE(kz::drawProfile(*ed, 1, s, {0, 800}, 1));
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, 1));
    const size_t total = ed->doc.entities.size();
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 300}, 1));
    EXPECT_EQ(ed->doc.entities.size(), total);
    EXPECT_GT(entitiesOnLayer("PRF-EIXO-1-A-TN"), 0u);
}

TEST_F(ProfileSheet, RefreshFollowsTheGradeButNotTheFirstPaint) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    al.pvis = {{0, 101, 0}, {100, 102, 0}};
    addPlane("TN", -10, -50, 110, 50, [](double, double) { return 100; });
    ASSERT_TRUE(kz::drawProfile(*ed, 0, ed->doc.surfaces[0], {0, 500}, 2));
    std::string text, error;
    kz::writeKZD(ed->doc, text);
    kz::Document read;
    ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
    ed->doc = std::move(read);
    ed->documentReplaced = true;
    const std::string key = kz::alignmentOwnerKey(kz::kProfileOwnerKind, ed->doc.alignments[0].id);
    EXPECT_EQ(ed->refreshProfiles(), 0); // stamps what it read only
    ASSERT_EQ(ed->doc.sourceStamps.count(key), 1u);
    EXPECT_EQ(ed->refreshProfiles(), 0);
    const std::vector<uint64_t> stamps = ed->doc.sourceStamps[key];
    ed->doc.alignments[0].pvis[1].elevation = 110;
    kz::NullPainter painter;
    ed->paint(painter); // the paint runs the refresh
    EXPECT_NE(ed->doc.sourceStamps[key], stamps);
    EXPECT_EQ(ed->refreshProfiles(), 0);
    // A terrain edit that keeps the counts and the end elevations still refreshes it.
    ed->doc.surfaces[0].vertices[2].z += 1;
    ed->doc.surfaces[0].buildBorder();
    EXPECT_EQ(ed->refreshProfiles(), 1);
}

TEST_F(ProfileSheet, ProfileFollowsTheSurfaceItWasDrawnAgainst) {
    makeAlignment({{0, 0}, {100, 0}});
    addPlane("TN", -10, -50, 110, 50, [](double, double) { return 100; });
    addPlane("PROJETO", -10, -50, 110, 50, [](double, double) { return 90; });
    ed->doc.assignIds();
    kz::Surface& design = ed->doc.surfaces[1];
    const int32_t designId = design.id;
    ASSERT_TRUE(kz::drawProfile(*ed, 0, design, {0, 500}, 2));
    EXPECT_EQ(ed->doc.alignments[0].profileSurfaceId, designId);
    ed->doc.surfaces[1].vertices[0].z = 80;
    ed->doc.surfaces[1].buildBorder();
    EXPECT_EQ(ed->refreshProfiles(), 1);
    EXPECT_EQ(ed->doc.alignments[0].profileSurfaceId, designId);
    // Saved with the drawing: the opened drawing follows the same surface.
    std::string text, error;
    kz::writeKZD(ed->doc, text);
    kz::Document read;
    ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
    ASSERT_EQ(read.alignments.size(), 1u);
    EXPECT_EQ(read.alignments[0].profileSurfaceId, designId);
    // Gone: the profile stays as it was, on no other surface, marked out of date, said once.
    std::vector<kz::Entity> drawn;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer.rfind("PRF-", 0) == 0) drawn.push_back(e);
    ed->doc.surfaces.pop_back();
    ed->history.clear();
    ed->refreshProfiles();
    ed->refreshProfiles();
    ASSERT_EQ(ed->history.size(), 1u);
    EXPECT_NE(ed->history[0].find("Desenho desatualizado: perfil do eixo"), std::string::npos) << ed->history[0];
    EXPECT_NE(ed->history[0].find("PERFIL"), std::string::npos) << ed->history[0];
    EXPECT_EQ(ed->doc.alignments[0].profileSurfaceId, designId);
    std::vector<kz::Entity> after;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer.rfind("PRF-", 0) == 0) after.push_back(e);
    EXPECT_EQ(after, drawn);
}

// ---- section sheets ----

kz::SectionResult flatSection(double station, double terrain, double design) {
    kz::SectionResult r;
    r.station = station;
    r.gradeElevation = design;
    r.terrain = {{-10, terrain}, {10, terrain}};
    r.design = {{-5, design}, {5, design}};
    r.valid = true;
    r.cutArea = 1;
    r.fillArea = 2;
    return r;
}

const kz::Entity* textStarting(const kz::Document& doc, const std::string& start) {
    for (const kz::Entity& e : doc.entities)
        if (e.type == kz::EntText && e.text.rfind(start, 0) == 0) return &e;
    return nullptr;
}

TEST_F(ProfileSheet, SectionsInColumnsWithCaptionsAndAreas) {
    kz::Alignment& al = makeAlignment({{0, 0}, {300, 0}});
    ed->doc.labelHeight = 1;
    std::vector<kz::SectionResult> sections;
    for (int i = 0; i < 12; ++i) sections.push_back(flatSection(20.0 * i, 100, 99));
    sections[2].label = "S-3";
    const size_t before = ed->doc.entities.size();
    const std::vector<int32_t> ids = kz::drawSections(*ed, al, sections, 10, {0, 0}, "SEC-EIXO-1");
    EXPECT_EQ(ids.size(), ed->doc.entities.size() - before);
    std::vector<kz::Vec3> frames;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.layer == "SEC-EIXO-1-GRADE" && e.type == kz::EntPolyline && e.closed) frames.push_back(e.vertices[0]);
    ASSERT_EQ(frames.size(), 12u);
    // Columns of 5, 5 and 2: the sixth begins the second column level with the first.
    EXPECT_EQ(frames[5].y, frames[0].y);
    EXPECT_GT(frames[5].x, frames[0].x);
    EXPECT_EQ(frames[10].y, frames[0].y);
    EXPECT_LT(frames[1].y, frames[0].y);
    // Captions: the station text, or the label; no V/H at true scale.
    ASSERT_TRUE(textStarting(ed->doc, "Est 0+0.00   greide 99,000"));
    EXPECT_EQ(textStarting(ed->doc, "Est 0+0.00")->text, "Est 0+0.00   greide 99,000");
    EXPECT_TRUE(textStarting(ed->doc, "S-3   greide"));
    EXPECT_TRUE(textStarting(ed->doc, "Corte 1,00 m2    Aterro 2,00 m2"));
    // The terrain lies wholly above the design: only blue loops.
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.type == kz::EntHatch) {
            EXPECT_EQ(e.color, 5);
        }
    }
    int32_t group = 0;
    for (const auto& [id, name] : ed->doc.groups)
        if (name == "Secoes EIXO-1") group = id;
    ASSERT_NE(group, 0);
}

TEST_F(ProfileSheet, SectionExaggerationInTheCaptionAndEmptySections) {
    kz::Alignment& al = makeAlignment({{0, 0}, {300, 0}});
    ed->doc.sectionStyle.verticalExaggeration = 2;
    ed->doc.sectionStyle.offsetGridInterval = 1e-9; // bounded all the same
    kz::SectionResult empty;
    empty.station = 40;
    kz::drawSections(*ed, al, {flatSection(20, 100, 101), empty}, 10, {0, 0}, "SEC-EIXO-1");
    ASSERT_TRUE(textStarting(ed->doc, "Est 1+0.00"));
    EXPECT_EQ(textStarting(ed->doc, "Est 1+0.00")->text, "Est 1+0.00   greide 101,000   V/H 2,00x");
    EXPECT_FALSE(textStarting(ed->doc, "Est 2+0.00")); // no points: its frame only
    EXPECT_LT(ed->doc.entities.size(), 20000u);
}

// Every PIV is labelled or said: over a table of PIV rows (crowded, two at one station, ten
// close together at survey-sized stations, a long alignment's few), the labels drawn and the count
// the warning gives add up to the PIVs.
TEST_F(ProfileSheet, EveryPviIsLabelledOrSaid) {
    struct Case {
        const char* name;
        double start, length, labelHeight;
        std::vector<kz::Pvi> pvis;
    };
    std::vector<kz::Pvi> close;
    for (int i = 0; i < 10; ++i) close.push_back({246900 + 10.0 * i + (i > 0 && i < 9 ? 0.3 * i : 0), 1230.0 + i, 0});
    const Case cases[] = {
        {"half a metre apart", 246900, 100, 1,
         {{246900, 1234.5, 0}, {246910, 1232.25, 12}, {246910.5, 1232.5, 0}, {247000, 1236.75, 0}}},
        {"two at one station", 0, 100, 1, {{0, 100, 0}, {50, 101, 0}, {50, 101, 0}, {100, 100, 0}}},
        {"ten close, large text", 246900, 90, 3, close},
        {"few over a long alignment", 0, 1000, 1, {{0, 100, 0}, {500, 110, 40}, {1000, 100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kz::Alignment& al = makeAlignment({{0, 0}, {c.length, 0}}, 0, c.start);
        al.pvis = c.pvis;
        const kz::Surface& s = addPlane("TN", -10, -50, c.length + 10, 50, [](double, double) { return 100; });
        ed->doc.labelHeight = c.labelHeight;
        ed->doc.profileStyle.adaptiveExaggeration = false;
        ed->doc.profileStyle.pviLabels = true;
        const size_t before = ed->history.size();
        ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {0, 500}, 5));
        size_t drawn = 0;
        for (const kz::Entity& e : ed->doc.entities) drawn += e.type == kz::EntText && e.text.rfind("PIV ", 0) == 0;
        size_t said = 0;
        std::string line;
        for (size_t i = before; i < ed->history.size(); ++i)
            if (ed->history[i].find("rótulos de PIV") != std::string::npos) {
                line = ed->history[i];
                said = std::stoul(line.substr(line.find("Aviso: ") + 7));
            }
        EXPECT_EQ(drawn + said, c.pvis.size()) << line;
    }
}

} // namespace
} // namespace kztest
