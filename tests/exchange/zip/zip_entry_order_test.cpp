/*
 * Runs kz::mimetypeFirst as the comparator of a stable sort, then calls it directly on single
 * pairs of names.
 */
#include "core/exchange/zip/zip_entry_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name, bytes;
};

TEST(ZipEntryOrder, MimetypeComesFirstAndTheRestKeepTheirOrder) {
    std::vector<Entry> entries = {{"content.xml", "1"},
                                  {"styles.xml", "2"},
                                  {"mimetype", "3"},
                                  {"META-INF/manifest.xml", "4"},
                                  {"meta.xml", "5"}};
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return kz::mimetypeFirst(a.name, b.name); });
    // The digits record the input positions, so "31245" shows entry 3 moved to the front and 1, 2,
    // 4, 5 still in order.
    std::string order;
    for (const Entry& e : entries) order += e.bytes;
    EXPECT_EQ(order, "31245");
    // A sort comparator must return false for equal elements.
    EXPECT_FALSE(kz::mimetypeFirst("mimetype", "mimetype"));
    EXPECT_FALSE(kz::mimetypeFirst("a", "mimetype"));
    EXPECT_FALSE(kz::mimetypeFirst("Mimetype", "a"));
}

} // namespace
