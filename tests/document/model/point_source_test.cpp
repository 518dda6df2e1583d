#include "core/document/model/point_source.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/document/model/document.h"
#include "core/io/clipboard/clipboard_text.h"
#include "core/io/files/same_path.h"

namespace kz {
namespace {

struct RecordCase {
    const char* name;
    int32_t record; // > 0 the number kept, < 0 an entry of the names, 0 none
};

// A name that spells a number in decimal is kept as that number; any other as a name of the
// source, added once; the drawing's earlier copies keep the source as it was.
TEST(PointSource, NamesAreKeptAsNumbersOrNames) {
    Document d;
    const int32_t source = addPointSource(d, "campo/a.gsi", "fnv64:1");
    EXPECT_EQ(source, 1);
    EXPECT_EQ(d.pointSources[0]->file, absolutePath("campo/a.gsi"));
    EXPECT_EQ(addPointSource(d, "campo/a.gsi", "fnv64:1"), 1);
    EXPECT_EQ(addPointSource(d, "campo/a.gsi", "fnv64:2"), 2); // the same path holding other bytes
    const Document before = d;
    const RecordCase cases[] = {
        {"5", 5},  {"2147483647", 2147483647}, {"E1", -1}, {"007", -2}, {"0", -3}, {"-3", -4}, {"2147483648", -5},
        {"E1", -1}, {"", 0},
    };
    {
        PointRecords records(d, source);
        for (const RecordCase& c : cases) EXPECT_EQ(records.of(c.name), c.record) << c.name;
        CogoPoint p;
        records.mark(p, "007");
        EXPECT_EQ(p.source, source);
        EXPECT_EQ(p.record, -2);
    }
    for (const RecordCase& c : cases) {
        CogoPoint p;
        p.source = source;
        p.record = c.record;
        EXPECT_EQ(recordName(d, p), c.record == 0 ? "" : c.name) << c.name;
    }
    EXPECT_EQ(d.pointSources[0]->names.size(), 5u);
    EXPECT_TRUE(before.pointSources[0]->names.empty()); // the copy made before holds what it held
    CogoPoint none;
    none.record = 5;
    EXPECT_EQ(recordName(d, none), ""); // no source: no record
    none.source = 9;
    EXPECT_EQ(sourceOf(d, none), nullptr);
}

TEST(PointSource, AFileIsItsPathOrItsBytesElsewhere) {
    PointSource s;
    s.file = absolutePath("campo/a.gsi");
    s.digest = "fnv64:1";
    EXPECT_TRUE(isSourceFile(s, "campo/./a.gsi", "fnv64:9"));
    EXPECT_TRUE(isSourceFile(s, "copia/a.gsi", "fnv64:1"));
    EXPECT_FALSE(isSourceFile(s, "copia/a.gsi", "fnv64:9"));
    s.digest.clear();
    EXPECT_FALSE(isSourceFile(s, "copia/a.gsi", ""));
}

// A paste keeps each point's file and name, under the receiving drawing's source of that file,
// unless that drawing holds the file's point of that name already: a record names one point. A
// copy the user makes keeps none.
TEST(PointSource, APasteKeepsTheRecordOnceACopyNever) {
    Document from;
    from.pointSources.push_back(std::make_shared<PointSource>(PointSource{"/campo/a.gsi", "fnv64:1", {"B"}}));
    from.points.push_back({26, 10, 20, 700, "B EST B", 1, 1, -1});
    from.points.push_back({5, 11, 21, 701, "5 poste", 2, 1, 5});
    from.points.push_back({6, 12, 22, 702, "antigo", 3, kSourceUnknown, 0});
    from.nextId = 4;
    const std::string text = clipboardText(clipboardDocument(from, {1, 2, 3}), {0, 0});
    Document clip;
    ASSERT_TRUE(readClipboardText(text, clip, nullptr));

    Document into;
    into.pointSources.push_back(std::make_shared<PointSource>(PointSource{"/outro.txt", "", {}}));
    pasteClipboardDocument(into, clip, {0, 0});
    ASSERT_EQ(into.points.size(), 3u);
    EXPECT_EQ(into.points[0].source, 2);
    EXPECT_EQ(recordName(into, into.points[0]), "B");
    EXPECT_EQ(recordName(into, into.points[1]), "5");
    EXPECT_EQ(into.points[2].source, kSourceUnknown);
    EXPECT_EQ(into.pointSources[1]->file, absolutePath("/campo/a.gsi")); // as the system writes it

    pasteClipboardDocument(into, clip, {5, 0}); // the same points again: copies of the user's
    ASSERT_EQ(into.points.size(), 6u);
    EXPECT_EQ(into.points[3].source, kNoSource);
    EXPECT_EQ(into.points[4].source, kNoSource);
    EXPECT_EQ(into.points[5].source, kSourceUnknown);

    const std::vector<int32_t> copies = into.duplicateObjects({into.points[0].id}, Xform::move({1, 0}));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(into.findPoint(copies[0])->source, kNoSource);
    EXPECT_EQ(into.findPoint(copies[0])->record, 0);
    const int32_t copy = into.duplicateObject(into.points[1].id);
    EXPECT_EQ(into.findPoint(copy)->source, kNoSource);
}

// The drawing pasted into holds the file's points already under another of its sources: the
// same bytes read from a copy elsewhere, or the same path read when it held other bytes. Those
// are that file's points of those names: the pasted ones keep no record.
TEST(PointSource, APasteKeepsNoRecordTheFileGaveAPointOfTheDrawingUnderAnotherSource) {
    Document from;
    from.pointSources.push_back(std::make_shared<PointSource>(PointSource{"/campo/a.gsi", "fnv64:1", {"B"}}));
    from.points.push_back({26, 10, 20, 700, "B EST B", 1, 1, -1});
    from.points.push_back({5, 11, 21, 701, "5 poste", 2, 1, 5});
    from.points.push_back({6, 12, 22, 702, "6 muro", 3, 1, 6});
    from.nextId = 4;
    const std::string text = clipboardText(clipboardDocument(from, {1, 2, 3}), {0, 0});
    Document clip;
    ASSERT_TRUE(readClipboardText(text, clip, nullptr));

    Document into;
    into.pointSources.push_back(std::make_shared<PointSource>(PointSource{"/copia/b.gsi", "fnv64:1", {"B"}}));
    into.pointSources.push_back(std::make_shared<PointSource>(PointSource{"/campo/a.gsi", "fnv64:0", {}}));
    into.points.push_back({40, 10, 20, 700, "B EST B", 1, 1, -1}); // B of the copy elsewhere
    into.points.push_back({41, 11, 21, 701, "5 poste", 2, 2, 5}); // 5 of the path before its edit
    into.nextId = 3;
    pasteClipboardDocument(into, clip, {0, 0});
    ASSERT_EQ(into.points.size(), 5u);
    EXPECT_EQ(into.points[2].source, kNoSource);
    EXPECT_EQ(into.points[3].source, kNoSource);
    EXPECT_EQ(recordName(into, into.points[4]), "6"); // a name the drawing had no point of
}

// A book is known by what it observed: its points pasted into a drawing that holds the same book
// read from another path with other bytes (a copy with other line ends) are that book's points,
// and keep no second record; another book saved over its path is another file, whose points keep
// theirs.
TEST(PointSource, APastedBooksPointsAreKnownByWhatTheBookObserved) {
    Document from;
    from.pointSources.push_back(
        std::make_shared<PointSource>(PointSource{"/campo/a.gsi", "fnv64:1", {"B"}, "obs1:aa", {1, 2}}));
    from.points.push_back({26, 10, 20, 700, "B EST B", 1, 1, -1});
    from.points.push_back({5, 11, 21, 701, "5 poste", 2, 1, 5});
    from.nextId = 3;
    const std::string text = clipboardText(clipboardDocument(from, {1, 2}), {0, 0});
    Document clip;
    ASSERT_TRUE(readClipboardText(text, clip, nullptr));
    ASSERT_EQ(clip.pointSources.size(), 1u);
    EXPECT_EQ(clip.pointSources[0]->observed, "obs1:aa"); // carried by the clipboard's text
    EXPECT_EQ(clip.pointSources[0]->sights, (std::vector<uint64_t>{1, 2}));

    Document into;
    into.pointSources.push_back(
        std::make_shared<PointSource>(PointSource{"/copia/b.gsi", "fnv64:2", {"B"}, "obs1:aa", {1, 2}}));
    into.pointSources.push_back(
        std::make_shared<PointSource>(PointSource{"/campo/a.gsi", "fnv64:1", {}, "obs1:bb", {3}}));
    into.points.push_back({40, 10, 20, 700, "B EST B", 1, 1, -1}); // B of the same book elsewhere
    into.points.push_back({41, 11, 21, 701, "5 poste", 2, 2, 5});  // 5 of another book at the path
    into.nextId = 3;
    pasteClipboardDocument(into, clip, {0, 0});
    ASSERT_EQ(into.points.size(), 4u);
    EXPECT_EQ(into.points[2].source, kNoSource);
    EXPECT_EQ(recordName(into, into.points[3]), "5");
    ASSERT_NE(sourceOf(into, into.points[3]), nullptr);
    EXPECT_EQ(sourceOf(into, into.points[3])->observed, "obs1:aa");
}

} // namespace
} // namespace kz
