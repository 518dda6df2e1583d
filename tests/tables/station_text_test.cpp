/*
 * Checks that a station text is read as whole stations times the interval plus metres, and gives
 * -1 for what cannot be read.
 */
#include "core/tables/station_text.h"

#include <gtest/gtest.h>

#include "core/host/process_state.h"

TEST(StationText, ReadsMetresAndStationsOfTheDrawingsLength) {
    kz::resetProcessState();
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"2+5", 45}, {"2 + 5,5", 45.5}, {"12,5", 12.5}, {"", -1}, {"abc", -1},
                 {"-3", -1},  {"1+", -1},        {"   ", -1},    {"0", 0}, {"1e+3", -1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(kz::parseStationText(c.text), c.expected) << c.text;
    // The interval is looked up on each parse: 2 * 50 + 5 = 105.
    kz::processState().stationInterval = 50;
    EXPECT_DOUBLE_EQ(kz::parseStationText("2+5"), 105);
    kz::resetProcessState();
}
