#include "platform/win/key_rules.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(KeyRules, AltGrCharactersAreTextCtrlAloneIsAShortcut) {
    struct Case {
        uint32_t c;
        bool ctrl, alt, text;
    };
    const Case cases[] = {
        {'a', false, false, true},
        {0x00E7, false, false, true}, // c cedilla
        {'A', false, true, true},     // Alt without Ctrl takes nothing away
        // AltGr on the Brazilian layout: Windows holds Ctrl and Alt for it.
        {0x00B0, true, true, true}, // degree
        {0x00B2, true, true, true}, // superscript two
        {0x00AA, true, true, true}, // feminine ordinal
        {0x00BA, true, true, true}, // masculine ordinal
        {'/', true, true, true},
        {'?', true, true, true},
        {0x20A2, true, true, true}, // cruzeiro sign, AltGr+C
        // Ctrl alone makes shortcuts, never text.
        {'a', true, false, false},
        {'0', true, false, false},
        // Control characters come as keys and surrogate halves are never text, whatever is held.
        {8, false, false, false},
        {3, true, false, false},
        {27, true, true, false},
        {127, true, false, false},
        {127, true, true, false},
        {31, false, false, false},
        {0xD83D, false, false, false},
        {0xDC00, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::typedText(c.c, c.ctrl, c.alt), c.text)
            << "char " << c.c << " ctrl " << c.ctrl << " alt " << c.alt;
}

TEST(KeyRules, CtrlWithAltIsAltGrNotACtrlShortcut) {
    EXPECT_TRUE(keys::ctrlShortcut(true, false));
    EXPECT_FALSE(keys::ctrlShortcut(true, true));
    EXPECT_FALSE(keys::ctrlShortcut(false, true));
    EXPECT_FALSE(keys::ctrlShortcut(false, false));
}

} // namespace
} // namespace kz::test
