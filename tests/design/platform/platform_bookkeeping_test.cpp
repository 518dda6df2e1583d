/*
 * Checks which objects count as a platform's own when it is removed before a rebuild, and the
 * annotation records written for its groups. Ownership is read from names, layers and owner keys,
 * so the removal test sets objects of platform 1 beside near namesakes such as 11 and 10, where a
 * plain prefix match would take too much. The fixture's helpers fill the document directly; no
 * platform is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/design/platform/platform_bookkeeping.h"
#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"
#include "core/document/records/vol_axis_params.h"
#include "core/tables/table_definition.h"
#include "support/editor_session.h"

using namespace kz;

namespace {

class PlatformRemoval : public kztest::EditorSession {
protected:
    // Adds a 1 m line and returns its id. Group 0 leaves it ungrouped, so that its layer alone can
    // tie it to a platform.
    int32_t entity(const std::string& layer, int32_t group = 0) {
        Entity e = makeEntity(EntLine, layer);
        e.vertices = {{0, 0, 0}, {1, 0, 0}};
        e.group = group;
        return ed->doc.addEntity(e).id;
    }
    // The stored text of a one-column table, as kept under a TABELA key; the owner key inside is
    // what links the table to a platform.
    std::string table(const std::string& owner) {
        TableSpec t;
        t.title = "T";
        t.ownerKey = owner;
        t.widths = {5};
        t.headers = {"x"};
        return tableSpecToText(t);
    }
};

} // namespace

// Rebuilding platform 1 beside platform 11 removes only platform 1's objects.
TEST_F(PlatformRemoval, OnlyThePlatformsOwnObjects) {
    Document& doc = ed->doc;
    doc.meta["VOLEIXO:1"] = writeVolAxisParams(VolAxisParams{});
    doc.meta["VOLEIXO:11"] = writeVolAxisParams(VolAxisParams{});
    // Groups 1, 2, 4 and 5 belong to platform 1 by name, 5 as a numbered second copy of the
    // profile. Group 7 has a neutral name and goes only through the owner key in TABELA:7.
    doc.groups = {{1, "Plato pelo eixo NIV-EIXO-1"},
                  {2, "Plato e taludes [NIV-EIXO-1]"},
                  {3, "Plato e taludes [NIV-EIXO-11]"},
                  {4, "Perfil EIXO-PLATO-1"},
                  {5, "Perfil EIXO-PLATO-1 (2)"},
                  {6, "Perfil EIXO-PLATO-10"},
                  {7, "Tabela T"},
                  {8, "Tabela livre"}};
    doc.meta["TABELA:7"] = table("VOLEIXO:1");
    doc.meta["TABELA:8"] = table("");
    doc.meta["ANNOREF:2"] = "1.000|Plato e taludes [NIV-EIXO-1]";
    doc.meta["ANNOREF:3"] = "1.000|Plato e taludes [NIV-EIXO-11]";
    // Added before the entities to be removed, so the survivors keep this order and can be
    // compared by index. The bare layer PRF-EIXO-PLATO-1 stays; the same name with -TN, added
    // below, goes.
    const int32_t kept[] = {entity("0", 3), entity("0", 6), entity("0", 8), entity("PRF-EIXO-PLATO-1"),
                            entity("PRF-EIXO-PLATO-11-TN")};
    for (int32_t g : {1, 2, 4, 5, 7}) entity("0", g);
    entity("PRF-EIXO-PLATO-1-TN");
    for (const char* s : {"NIV-EIXO-1", "NIV-EIXO-11", "VOL-Plato NIV-EIXO-1"}) {
        Surface surface;
        surface.name = s;
        doc.surfaces.push_back(surface);
    }
    for (const char* a : {"EIXO-PLATO-1", "EIXO-PLATO-11", "EIXO-PLATO-1 (2)"}) {
        Alignment al;
        al.name = a;
        doc.alignments.push_back(al);
    }
    // The profile keys below are made from alignment ids, so the ids must be given first.
    doc.assignIds();
    // Profile records of the alignments, by id: those of the alignments removed go with them.
    for (const Alignment& al : doc.alignments) doc.meta[alignmentOwnerKey(kProfileOwnerKind, al.id)] = "1";
    // Taken before the removal, after which EIXO-PLATO-11 is no longer at index 1.
    const std::string keptProfile = alignmentOwnerKey(kProfileOwnerKind, doc.alignments[1].id);
    VolumeRow r1, r11;
    r1.name = "Plato NIV-EIXO-1";
    r11.name = "Plato NIV-EIXO-11";
    doc.volumeRows = {r1, r11};

    removePlatformObjects(*ed, 1);
    ASSERT_EQ(doc.entities.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(doc.entities[i].id, kept[i]);
    EXPECT_EQ(doc.groups.size(), 3u);
    EXPECT_TRUE(doc.groups.count(3) && doc.groups.count(6) && doc.groups.count(8));
    EXPECT_FALSE(doc.meta.count("TABELA:7"));
    EXPECT_TRUE(doc.meta.count("TABELA:8"));
    EXPECT_FALSE(doc.meta.count("ANNOREF:2"));
    EXPECT_TRUE(doc.meta.count("ANNOREF:3"));
    // The platform's parameter record outlives its objects.
    EXPECT_TRUE(doc.meta.count("VOLEIXO:1"));
    ASSERT_EQ(doc.surfaces.size(), 1u);
    EXPECT_EQ(doc.surfaces[0].name, "NIV-EIXO-11");
    ASSERT_EQ(doc.alignments.size(), 1u);
    EXPECT_EQ(doc.alignments[0].name, "EIXO-PLATO-11");
    EXPECT_EQ(doc.meta.count(keptProfile), 1u);
    // Three profile records went in; only that of EIXO-PLATO-11 may remain.
    EXPECT_EQ(std::count_if(doc.meta.begin(), doc.meta.end(),
                            [](const auto& kv) { return kv.first.rfind("owner.PRF.", 0) == 0; }),
              1);
    ASSERT_EQ(doc.volumeRows.size(), 1u);
    EXPECT_EQ(doc.volumeRows[0].name, "Plato NIV-EIXO-11");
}

TEST_F(PlatformRemoval, AnnotationReferences) {
    Document& doc = ed->doc;
    doc.annotationScale = 500;
    doc.labelHeight = 1.5;
    doc.groups = {{2, "Plato e taludes [NIV-EIXO-1]"}, {3, "[NIV-EIXO-1]"}, {4, "Outro"}};
    // The record is the scale, a bar and the group's name. With labels of 1.5, a size of 1.2 (0.8
    // x 1.5) gives the document's own scale, 500; twice the size, 2.4, gives 1000 and replaces the
    // earlier record.
    writePlatformAnnoRefs(*ed, 1, 1.2);
    EXPECT_EQ(doc.meta["ANNOREF:2"], "500.000|Plato e taludes [NIV-EIXO-1]");
    EXPECT_FALSE(doc.meta.count("ANNOREF:3")); // only the ending, no name before it
    EXPECT_FALSE(doc.meta.count("ANNOREF:4"));
    writePlatformAnnoRefs(*ed, 1, 2.4);
    EXPECT_EQ(doc.meta["ANNOREF:2"], "1000.000|Plato e taludes [NIV-EIXO-1]");
    // With a label height of zero the record must still have its two parts; the figure is left
    // unchecked.
    doc.labelHeight = 0;
    writePlatformAnnoRefs(*ed, 1, 1.2);
    EXPECT_NE(doc.meta["ANNOREF:2"].find('|'), std::string::npos);
}
