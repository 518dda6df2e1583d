#include "core/paint/recording_painter.h"
#include "core/ui/icons/icons.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kz::test {
namespace {

std::vector<RecPainter::Op> drawn(const std::string& key, double x = 0) {
    FixedMetric m;
    RecPainter p(m);
    drawIcon(p, key, x, 0, 0xFF111111u, 0xFF2222EEu);
    return p.ops();
}

bool same(const std::vector<RecPainter::Op>& a, const std::vector<RecPainter::Op>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].a != b[i].a || a[i].b != b[i].b || a[i].c != b[i].c || a[i].d != b[i].d ||
            a[i].color != b[i].color || a[i].flag != b[i].flag || a[i].text != b[i].text ||
            a[i].points.size() != b[i].points.size())
            return false;
        for (size_t j = 0; j < a[i].points.size(); ++j)
            if (a[i].points[j].x != b[i].points[j].x || a[i].points[j].y != b[i].points[j].y) return false;
    }
    return true;
}

TEST(IconPainter, EveryKeyDrawsSomethingOtherThanTheFallback) {
    const auto generic = drawn("NADA");
    ASSERT_FALSE(generic.empty());
    const std::vector<std::string> keys = iconKeys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "each key drawn once";
    for (const std::string& key : keys) {
        const auto ops = drawn(key);
        EXPECT_FALSE(ops.empty()) << key;
        EXPECT_FALSE(same(ops, generic)) << key;
    }
}

TEST(IconPainter, UnknownKeysDrawTheFallbackAndVistaTheCube) {
    const auto generic = drawn("NADA");
    for (const char* key : {"", "linha", "LINHA ", "VIST"}) EXPECT_TRUE(same(drawn(key), generic)) << key;
    EXPECT_TRUE(same(drawn("VISTA"), drawn("3D")));
    EXPECT_TRUE(same(drawn("VISTASO"), drawn("3D")));
    EXPECT_TRUE(same(drawn("CAMADA"), drawn("PARACAMADA")));
    EXPECT_FALSE(same(drawn("LINHA"), drawn("PLINE")));
}

TEST(IconPainter, IconsMoveWithTheirOrigin) {
    const auto a = drawn("LINHA"), b = drawn("LINHA", 10);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind == RecPainter::kLine) {
            EXPECT_DOUBLE_EQ(b[i].a, a[i].a + 10);
        }
    }
}

} // namespace
} // namespace kz::test
