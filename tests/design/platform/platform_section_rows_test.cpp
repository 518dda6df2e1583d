#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/design/platform/platform_section_rows.h"
#include "core/document/records/platform_section_rows.h"
#include "design/platform/platform_reports_fixture.h"

using namespace kz;

namespace {

class SectionRows : public kztest::PlatformReportSession {
protected:
    void record(int32_t id, const VolAxisParams& p) { ed->doc.meta["VOLEIXO:" + std::to_string(id)] = writeVolAxisParams(p); }
    VolAxisParams stored(int32_t id) { return readVolAxisParams(ed->doc.meta["VOLEIXO:" + std::to_string(id)]); }
    int32_t rowOf(const std::string& name) {
        const std::vector<PSRow> rows = listProfileSectionRows(*ed);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].type == 1 && rows[i].name == name) return int32_t(i);
        return -1;
    }
    std::vector<std::string> sectionNames() {
        std::vector<std::string> out;
        for (const PSRow& r : listProfileSectionRows(*ed))
            if (r.type == 1) out.push_back(r.name);
        return out;
    }
};

} // namespace

// Profiles first in alignment order, then the sections of platform 10 before those of platform 2;
// deleted names are left out and a missing sixth field draws the section.
TEST_F(SectionRows, ListingOrderAndFormats) {
    for (int k = 0; k < 3; ++k) {
        Alignment a;
        a.name = "EIXO-" + std::to_string(k + 1);
        a.pis = {{0, 0}, {100, 0}};
        a.rebuildElements();
        a.profilePlaced = k == 1;
        a.profileVScale = 12.5;
        ed->doc.alignments.push_back(a);
    }
    VolAxisParams two;
    two.an0 = "EIXO-2";
    two.secDel = ",S2,";
    two.style = 2;
    record(2, two);
    ed->doc.meta["VOLSEC:2"] = "S1,20.000,101.250,3.42,0.00,1;S2,40.000,101.050,0.00,5.10,0;S3,60.000,100.850,1.20,1.30;";
    ed->doc.meta["VOLSEC:10"] = "S1,0.000,99.000,0.00,0.00,0;bad,1;";
    const std::vector<PSRow> rows = listProfileSectionRows(*ed);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].type, 0);
    EXPECT_EQ(rows[0].name, "EIXO-2");
    EXPECT_EQ(rows[0].station, "0+0 a 5+0");
    EXPECT_EQ(rows[0].platformId, 2);
    EXPECT_EQ(rows[0].styleIndex, 2);
    EXPECT_EQ(rows[0].exaggeration, 12.5);
    EXPECT_EQ(rows[1].platformId, 10);
    EXPECT_EQ(rows[1].alignment, "EIXO-PLATO-10");
    EXPECT_FALSE(rows[1].graphic);
    EXPECT_EQ(rows[2].name, "S1");
    EXPECT_EQ(rows[2].station, "1+0");
    EXPECT_EQ(rows[2].designElevation, "101.250");
    EXPECT_EQ(rows[2].cutArea, "3.42");
    EXPECT_TRUE(rows[2].graphic);
    EXPECT_EQ(rows[3].name, "S3");
    EXPECT_TRUE(rows[3].graphic);
    EXPECT_EQ(rows[3].fillArea, "1.30");
}

TEST(SectionListText, WrittenAndReadBack) {
    const std::vector<PlatformSectionSpec> list = {{"S1", 25, true}, {"S3", 47.5, false}};
    EXPECT_EQ(writeSectionList(list), "S1@25.000/S3@47.500!/");
    EXPECT_EQ(writeSectionList({}), "/");
    EXPECT_TRUE(parseSectionList("/").empty());
    const std::vector<PlatformSectionSpec> back = parseSectionList(writeSectionList(list));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "S3");
    EXPECT_FALSE(back[1].graphic);
    EXPECT_EQ(back[1].station, 47.5);
}

// New names go above every listed and deleted number; names that are not numbered count 0.
TEST_F(SectionRows, NewSectionNames) {
    build();
    VolAxisParams p = stored(1);
    p.secList = "S1@10/S2@30/S4@50/";
    p.secDel = ",S7,";
    record(1, p);
    std::string name;
    ASSERT_TRUE(addPlatformSection(*ed, 1, 70, name));
    EXPECT_EQ(name, "S8");
    EXPECT_EQ(stored(1).secList, "S1@10.000/S2@30.000/S4@50.000/S8@70.000/");
    p = stored(1);
    p.secList = "A@10/Sx@20/";
    p.secDel.clear();
    record(1, p);
    ASSERT_TRUE(addPlatformSection(*ed, 1, 40, name));
    EXPECT_EQ(name, "S1");
    EXPECT_FALSE(addPlatformSection(*ed, 9, 40, name));
}

// Deleting a section makes the list explicit and remembers the name; the last one leaves "/".
TEST_F(SectionRows, DeletingSections) {
    params.secInt = 50; // S1, S2, S3 at 0, 50 and 100
    build();
    ASSERT_EQ(sectionNames(), (std::vector<std::string>{"S1", "S2", "S3"}));
    ASSERT_TRUE(deleteProfileSectionRow(*ed, rowOf("S2")));
    EXPECT_EQ(stored(1).secList, "S1@0.000/S3@100.000/");
    EXPECT_EQ(stored(1).secDel, ",S2,");
    EXPECT_EQ(sectionNames(), (std::vector<std::string>{"S1", "S3"}));
    ASSERT_TRUE(deleteProfileSectionRow(*ed, rowOf("S1")));
    ASSERT_TRUE(deleteProfileSectionRow(*ed, rowOf("S3")));
    EXPECT_EQ(stored(1).secList, "/");
    EXPECT_EQ(stored(1).secDel, ",S2,S1,S3,");
}

// A typed station moves the section; a drawn flag off keeps it in the list without its cell.
TEST_F(SectionRows, MovingAndFlagging) {
    params.secInt = 50;
    build();
    ASSERT_TRUE(setPlatformSectionStation(*ed, rowOf("S2"), 25));
    EXPECT_EQ(stored(1).secList, "S1@0.000/S2@25.000/S3@100.000/");
    EXPECT_EQ(listProfileSectionRows(*ed)[size_t(rowOf("S2"))].station, "1+5");
    ASSERT_TRUE(setPlatformSectionGraphic(*ed, rowOf("S2"), false));
    EXPECT_FALSE(listProfileSectionRows(*ed)[size_t(rowOf("S2"))].graphic);
    EXPECT_FALSE(profileSectionRowExtents(*ed, rowOf("S2")).valid());
    EXPECT_TRUE(profileSectionRowExtents(*ed, rowOf("S1")).valid());
    EXPECT_EQ(nearestPlatformSectionName(*ed, 1, 30), "S2");
    EXPECT_EQ(nearestPlatformSectionName(*ed, 3, 30), "");
}

// A rebuild that cannot build says so to its caller; a gone centre line is said to the user.
TEST_F(SectionRows, FailedRebuildsAreFalse) {
    build();
    const VolAxisParams p = stored(1);
    ed->doc.surfaces.clear();
    EXPECT_FALSE(rebuildPlatformSections(*ed, 1, p, {{"S1", 10, true}}));
    ed->doc.eraseObject(params.axis);
    EXPECT_FALSE(rebuildPlatformSections(*ed, 1, p, {{"S1", 10, true}}));
    EXPECT_EQ(lastLine(), "A linha de centro do plato foi apagada: rode PLATAFORMA de novo.");
}

// A platform of widths 10 and 6 to the left only: the section line runs from 10 m left to the axis.
TEST_F(SectionRows, SectionLineOfALeftPlatform) {
    params.wl = 10;
    params.wr = 6;
    params.side = 1;
    build();
    int32_t id = 0;
    double station = 0;
    Vec2 left, right;
    ASSERT_TRUE(platformSectionLineAt(*ed, {80, 103}, id, station, left, right));
    EXPECT_EQ(id, 1);
    EXPECT_NEAR(station, 30, 1e-6);
    EXPECT_NEAR(left.x, 80, 1e-6);
    EXPECT_NEAR(left.y, 110, 1e-6);
    EXPECT_NEAR(right.y, 100, 1e-6);
}

// A profile row's exaggeration redraws it where it stands; a section row refuses.
TEST_F(SectionRows, ProfileExaggeration) {
    build();
    int32_t profile = -1;
    const std::vector<PSRow> rows = listProfileSectionRows(*ed);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].type == 0 && rows[i].name == "L1") profile = int32_t(i);
    ASSERT_GE(profile, 0);
    EXPECT_EQ(rows[size_t(profile)].platformId, 1);
    ASSERT_TRUE(setProfileExaggeration(*ed, profile, 4));
    EXPECT_EQ(listProfileSectionRows(*ed)[size_t(profile)].exaggeration, 4);
    EXPECT_FALSE(setProfileExaggeration(*ed, rowOf("S1"), 4));
    EXPECT_FALSE(setProfileExaggeration(*ed, profile, 0));
    ASSERT_TRUE(deleteProfileSectionRow(*ed, profile));
    EXPECT_FALSE(ed->doc.alignments[0].profilePlaced && ed->doc.alignments[0].name == "L1");
}
