// The cross-section sheet's labels stand apart: grid levels and offsets labelled only where their
// drawn boxes keep clear of each other, design elevations inside the frame and off the caption.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/model/document.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/free_place.h"
#include "support/label_overlaps.h"
#include "tests/commands/alignment/alignment_fixture.h"

namespace kztest {
namespace {

class SectionSheet : public AlignmentSession {
protected:
    // An empty drawing, a straight axis 300 m long and the default section style but for its text
    // height: the axis.
    kz::Alignment& freshAxis(double textHeight) {
        ed->doc.entities.clear();
        kz::Alignment& al = makeAlignment({{0, 0}, {300, 0}});
        ed->doc.sectionStyle = kz::SectionStyle{};
        ed->doc.sectionStyle.textHeight = textHeight;
        return al;
    }
};

// A ditch either side, 0.5 m vertices at the shoulders, the axis at the middle: offsets and
// heights above z0 of the design line.
std::vector<kz::Vec2> ditchedRoad(double z0, double hw) {
    return {{-hw, z0 + 1.9}, {-6.5, z0 + 0.3}, {-6, z0}, {-5.5, z0 + 0.3}, {-4, z0 + 0.5}, {0, z0 + 0.6},
            {4, z0 + 0.5},   {5.5, z0 + 0.3},  {6, z0},  {6.5, z0 + 0.3},  {hw, z0 + 1.9}};
}

kz::SectionResult sectionOf(double station, std::vector<kz::Vec2> terrain, std::vector<kz::Vec2> design) {
    kz::SectionResult r;
    r.station = station;
    r.terrain = std::move(terrain);
    r.design = std::move(design);
    r.gradeElevation = r.design[r.design.size() / 2].y;
    r.valid = true;
    r.cutArea = 12.5;
    r.fillArea = 3.25;
    return r;
}

TEST_F(SectionSheet, LabelsStandApartAndKeepOffTheCaption) {
    struct Case {
        const char* name;
        double halfWidth, textHeight, exaggeration;
        bool adaptive;
        double hs, offsetInterval;
        int perColumn;
        kz::Vec2 base;
        std::vector<kz::SectionResult> sections;
        double expectedEx;   // the exaggeration the sheet draws at
        size_t designLabels; // at least, in each frame
    };
    // 2 m of elevation (dz 0.5) at true scale: levels 0.5 apart under labels 0.75 high; the
    // design's highest vertex just under the frame's top (99.5 + 3 = 102.5).
    const std::vector<kz::Vec2> flatGround = {{-8, 100.6}, {8, 100.6}};
    std::vector<kz::Vec2> lowRoad = ditchedRoad(100.5, 8);
    lowRoad.front().y = 102.45;
    lowRoad.back().y = 100.45;
    // A steep hillside at survey size: 40 m across 20 m, the design's high end 0.3 m under the top.
    const std::vector<kz::Vec2> hill = {{-10, 799.9}, {10, 839.9}};
    std::vector<kz::Vec2> cutRoad = ditchedRoad(812, 10);
    cutRoad.front().y = 800.2;
    cutRoad.back().y = 839.7;
    const std::vector<Case> cases = {
        {"small range, true scale", 8, 1, 1, false, 1, 0, 5, {0, 0}, {sectionOf(20, flatGround, lowRoad)}, 1, 0},
        {"small range, adaptive", 8, 1, 1, true, 1, 0, 5, {0, 0}, {sectionOf(20, flatGround, lowRoad)}, 4, 3},
        {"steep hillside, survey coordinates",
         10,
         1.5,
         1,
         false,
         1,
         0,
         5,
         {351234.567, 7412345.678},
         {sectionOf(120, hill, cutRoad)},
         1,
         3},
        {"narrow sections in columns",
         8,
         1.5,
         2,
         false,
         1,
         0,
         2,
         {500000, 7000000},
         {sectionOf(0, flatGround, lowRoad), sectionOf(20, flatGround, lowRoad), sectionOf(40, hill, cutRoad),
          sectionOf(60, flatGround, lowRoad), sectionOf(1000, hill, cutRoad)},
         2,
         3},
        {"wide section, fine offset grid at a small scale",
         1000,
         2.2,
         1,
         false,
         0.05,
         100,
         5,
         {0, 0},
         {sectionOf(40, {{-1000, 790}, {1000, 830}}, {{-1000, 791}, {-990, 800}, {0, 810}, {990, 820}, {1000, 829}})},
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::Alignment& al = freshAxis(c.textHeight);
        kz::SectionStyle& st = ed->doc.sectionStyle;
        st.verticalExaggeration = c.exaggeration;
        st.adaptiveExaggeration = c.adaptive;
        st.horizontalScale = c.hs;
        st.offsetGridInterval = c.offsetInterval;
        st.sectionsPerColumn = c.perColumn;
        kz::drawSections(*ed, al, c.sections, c.halfWidth, c.base, "SEC-EIXO-1");
        const double Z = c.textHeight;

        std::vector<kz::Entity> texts;
        std::vector<kz::Box> frames;
        for (const kz::Entity& e : ed->doc.entities) {
            if (e.type == kz::EntText && e.layer == "SEC-EIXO-1-TXT") texts.push_back(e);
            if (e.type == kz::EntPolyline && e.closed && e.layer == "SEC-EIXO-1-GRADE") {
                kz::Box b;
                for (const kz::Vec3& v : e.vertices) b.add(v.xy());
                frames.push_back(b);
            }
        }
        ASSERT_EQ(frames.size(), c.sections.size());
        const std::vector<std::string> covering = textsCovering(texts);
        EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
        for (const kz::Box& f : frames) {
            const std::vector<std::string> crossing = textsCrossing(texts, {f.xmin, f.ymax}, {f.xmax, f.ymax});
            EXPECT_TRUE(crossing.empty()) << "over the frame's top: " << crossing.front();
            // The design elevations inside the frame (a frame 3 m high at true scale holds none of
            // them, 3.3 text heights long).
            std::vector<kz::Entity> inside;
            for (const kz::Entity& t : texts) {
                const kz::Box b = kz::textExtents(t);
                if (b.xmin > f.xmin && b.xmax < f.xmax && b.ymin < f.ymax && b.ymax > f.ymin) inside.push_back(t);
            }
            EXPECT_GE(inside.size(), c.designLabels);
            const std::vector<std::string> out = textsOutside(inside, f);
            EXPECT_TRUE(out.empty()) << "out of the frame: " << out.front();
            // The levels labelled on the left read the level they stand at: value and height in
            // one ratio, the exaggeration.
            std::vector<std::pair<double, double>> levels; // (y of the level, value)
            for (const kz::Entity& t : texts) {
                const kz::Box b = kz::textExtents(t);
                double v = 0;
                if (t.rotation == 0 && std::fabs(t.height - 0.75 * Z) < 1e-9 && b.xmax < f.xmin &&
                    b.xmax > f.xmin - 2 * Z && b.ymin > f.ymin - Z && b.ymax < f.ymax + Z && kz::parseNum(t.text, v))
                    levels.push_back({t.vertices[0].y + 0.35 * Z, v});
            }
            ASSERT_GE(levels.size(), 2u);
            std::sort(levels.begin(), levels.end());
            for (size_t i = 0; i + 1 < levels.size(); ++i)
                EXPECT_NEAR((levels[i + 1].second - levels[i].second) * c.expectedEx,
                            levels[i + 1].first - levels[i].first, 1e-6);
        }
    }
}

// The caption reads as the areas under it do, with the decimal comma.
TEST_F(SectionSheet, CaptionReadsWithTheDecimalComma) {
    kz::Alignment& al = makeAlignment({{0, 0}, {300, 0}});
    ed->doc.sectionStyle.verticalExaggeration = 2.5;
    kz::drawSections(*ed, al, {sectionOf(20, {{-10, 100}, {10, 101}}, {{-5, 100.25}, {5, 100.25}})}, 10, {0, 0},
                     "SEC-EIXO-1");
    std::vector<std::string> captions;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.type == kz::EntText && e.text.rfind("Est ", 0) == 0) captions.push_back(e.text);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Est 1+0.00   greide 100,250   V/H 2,50x");
}

// Where the levels stand too close for every one to be labelled and the frame holds no round
// level of the stride, its first level is labelled and every stride-th from it: each frame reads
// at least one level, at the height it is drawn at (the terrain's own heights, kept as the z of
// its line, tell the frame's datum). A frame narrower or lower than the text shows no design
// elevation: none is written over the caption, the areas or the offsets.
TEST_F(SectionSheet, EveryFrameReadsALevelAndNoElevationLeavesIt) {
    struct Case {
        const char* name;
        double halfWidth, textHeight, exaggeration;
        std::vector<kz::Vec2> terrain, design;
    };
    const std::vector<Case> cases = {
        // Levels 0.05 apart on the sheet under labels 1.9 high: labelled every 20th, 10 m, and
        // the frame runs from 102.5 to 105.5.
        {"exaggeration 0.1 at the drawing's text height", 8, 2.5, 0.1, {{-8, 103.6}, {8, 103.6}},
         ditchedRoad(103.5, 8)},
        // Labels 2.25 high on levels 0.5 apart: every 10th, 5 m; the frame from 100.5 to 104.5.
        {"large text at true scale", 8, 3, 1, {{-8, 101.6}, {8, 101.6}}, ditchedRoad(101.5, 8)},
        // A frame 1 m wide and 0.3 high under text 1.6 high.
        {"narrow and low frame", 0.5, 1.6, 0.1, {{-0.5, 100.6}, {0.5, 100.6}},
         {{-0.5, 100.2}, {0, 100.3}, {0.5, 100.2}}},
        {"text far larger than the frame", 8, 1000, 1, {{-8, 100.6}, {8, 100.6}}, ditchedRoad(100.5, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::Alignment& al = freshAxis(c.textHeight);
        kz::SectionStyle& st = ed->doc.sectionStyle;
        st.verticalExaggeration = c.exaggeration;
        kz::drawSections(*ed, al, {sectionOf(20, c.terrain, c.design)}, c.halfWidth, {500000, 7500000},
                         "SEC-EIXO-1");
        const double Z = c.textHeight;
        std::vector<kz::Entity> texts;
        kz::Box frame;
        const kz::Entity* ground = nullptr;
        for (const kz::Entity& e : ed->doc.entities) {
            if (e.type == kz::EntText && e.layer == "SEC-EIXO-1-TXT") texts.push_back(e);
            if (e.type == kz::EntPolyline && e.closed && e.layer == "SEC-EIXO-1-GRADE")
                for (const kz::Vec3& v : e.vertices) frame.add(v.xy());
            if (e.type == kz::EntPolyline && e.layer == "SEC-EIXO-1-TN") ground = &e;
        }
        ASSERT_TRUE(frame.valid());
        ASSERT_NE(ground, nullptr);
        const double datum = ground->vertices[0].z - (ground->vertices[0].y - frame.ymin) / c.exaggeration;
        const std::vector<std::string> covering = textsCovering(texts);
        EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
        size_t levels = 0;
        for (const kz::Entity& t : texts) {
            double v = 0;
            if (t.rotation == 0 && std::fabs(t.height - 0.75 * Z) < 1e-9 && kz::textExtents(t).xmax < frame.xmin &&
                kz::parseNum(t.text, v)) {
                ++levels;
                EXPECT_NEAR(frame.ymin + (v - datum) * c.exaggeration, t.vertices[0].y + 0.35 * Z, 1e-6 * Z)
                    << t.text;
            }
            if (t.rotation != 0) ADD_FAILURE() << "a design elevation in a frame too small for it: " << t.text;
        }
        EXPECT_GE(levels, 1u);
    }
}

// A design elevation with no free place is left out, and the sheet says which, in which section and
// where: a frame 3 m high at true scale holds none of a ditched road's eleven.
TEST_F(SectionSheet, ADesignElevationLeftOutIsSaid) {
    kz::Alignment& al = makeAlignment({{0, 0}, {300, 0}});
    kz::SectionStyle& st = ed->doc.sectionStyle;
    st = kz::SectionStyle{};
    st.textHeight = 1;
    st.adaptiveExaggeration = false;
    std::vector<kz::Vec2> road = ditchedRoad(100.5, 8);
    road.front().y = 102.45;
    road.back().y = 100.45;
    const size_t before = ed->history.size();
    kz::drawSections(*ed, al, {sectionOf(20, {{-8, 100.6}, {8, 100.6}}, road)}, 8, {500000, 7500000}, "SEC-EIXO-1");
    size_t shown = 0;
    for (const kz::Entity& e : ed->doc.entities) shown += e.type == kz::EntText && e.rotation != 0;
    std::string said;
    for (size_t i = before; i < ed->history.size(); ++i)
        if (ed->history[i].find("cotas de projeto") != std::string::npos) said = ed->history[i];
    ASSERT_FALSE(said.empty()) << "the elevations left out were not said";
    EXPECT_NE(said.find("Aviso: " + std::to_string(road.size() - shown) + " cotas de projeto das seções de " + al.name +
                        " ficaram de fora, sem lugar livre (medido pelas caixas das cotas já postas, dentro do quadro"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("\"102,45 na seção Est 1+0.00\" (E 500007,41 N 7500001,68)"), std::string::npos) << said;
    // Drawn where none is left out, nothing is said.
    const size_t again = ed->history.size();
    ed->doc.entities.clear();
    st.textHeight = 0.1;
    kz::drawSections(*ed, al, {sectionOf(20, {{-8, 100.6}, {8, 100.6}}, road)}, 8, {500000, 7500000}, "SEC-EIXO-1");
    for (size_t i = again; i < ed->history.size(); ++i)
        EXPECT_EQ(ed->history[i].find("cotas de projeto"), std::string::npos) << ed->history[i];
}

// Every design elevation of a section is drawn or said: over a table of text heights, frames, a
// design given right to left, one with two vertices at one offset and sections at survey
// coordinates, the labels drawn and the count the warning gives add up to the design's vertices,
// and the warning names each left out by its value and section.
TEST_F(SectionSheet, EveryDesignElevationIsDrawnOrSaid) {
    std::vector<kz::Vec2> reversed = ditchedRoad(100.5, 8);
    std::reverse(reversed.begin(), reversed.end());
    std::vector<kz::Vec2> twice = ditchedRoad(100.5, 8);
    twice.insert(twice.begin() + 5, twice[5]);
    struct Case {
        const char* name;
        double textHeight;
        std::vector<kz::Vec2> terrain, design;
        kz::Vec2 base;
    } cases[] = {
        {"low frame, small text", 0.1, {{-8, 100.6}, {8, 100.6}}, ditchedRoad(100.5, 8), {0, 0}},
        {"low frame, text 1", 1, {{-8, 100.6}, {8, 100.6}}, ditchedRoad(100.5, 8), {500000, 7500000}},
        {"low frame, text 3", 3, {{-8, 100.6}, {8, 100.6}}, ditchedRoad(100.5, 8), {500000, 7500000}},
        {"right to left", 1, {{-8, 100.6}, {8, 100.6}}, reversed, {351234.567, 7412345.678}},
        {"two vertices at one offset", 0.5, {{-8, 100.6}, {8, 100.6}}, twice, {0, 0}},
        {"tall frame", 1, {{-8, 80}, {8, 120}}, ditchedRoad(100.5, 8), {500000, 7500000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::Alignment& al = freshAxis(c.textHeight);
        kz::SectionStyle& st = ed->doc.sectionStyle;
        st.adaptiveExaggeration = false;
        const size_t before = ed->history.size();
        kz::drawSections(*ed, al, {sectionOf(20, c.terrain, c.design)}, 8, c.base, "SEC-EIXO-1");
        size_t drawn = 0;
        for (const kz::Entity& e : ed->doc.entities) drawn += e.type == kz::EntText && e.rotation != 0;
        size_t said = 0;
        std::string line;
        for (size_t i = before; i < ed->history.size(); ++i)
            if (ed->history[i].find("cotas de projeto") != std::string::npos) {
                line = ed->history[i];
                said = std::stoul(line.substr(line.find("Aviso: ") + 7));
            }
        EXPECT_EQ(drawn + said, c.design.size()) << line;
        for (const kz::Vec2& v : c.design) {
            bool shown = false;
            for (const kz::Entity& e : ed->doc.entities)
                shown = shown || (e.type == kz::EntText && e.rotation != 0 && e.text == kz::formatComma(v.y, 2));
            std::string named = "\"";
            named.append(kz::formatComma(v.y, 2)).append(" na seção Est 1+0.00\"");
            if (!shown && said <= kz::kPlacedOverNamed) {
                EXPECT_NE(line.find(named), std::string::npos) << line;
            }
        }
    }
}

} // namespace
} // namespace kztest
