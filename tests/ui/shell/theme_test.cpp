#include "core/ui/shell/theme.h"

#include <gtest/gtest.h>

TEST(Theme, DrawingBackgroundBySetting) {
    struct Case {
        int bg;
        uint32_t word;
    };
    const Case cases[] = {
        {0, 0xFF29221Eu}, // graphite 30, 34, 41
        {1, 0xFF000000u}, // black
        {2, 0xFF261810u}, // night blue 16, 24, 38
        {7, 0xFF29221Eu}, // out of range falls back to graphite
        {-1, 0xFF29221Eu},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::drawingBackgroundColor(c.bg), c.word) << c.bg;
}
