/*
 * Drives kz::ProgressMeter with a hand-moved clock and records what it sends to the host. The
 * fixture installs the clock before each test and removes it afterwards, so time passes only where
 * a test adds to fakeNow.
 */
#include "core/host/progress_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/host/clock.h"
#include "core/host/host.h"

namespace {

double fakeNow = 0;
double fakeClock() { return fakeNow; }

struct RecordingHost : kz::Host {
    std::vector<std::pair<std::string, int>> calls;
    void showProgress(const std::string& text, int percent) override { calls.emplace_back(text, percent); }
};

struct ProgressMeterTest : ::testing::Test {
    void SetUp() override {
        fakeNow = 1000;
        kz::setClockSource(&fakeClock);
    }
    void TearDown() override { kz::setClockSource(nullptr); }
};

TEST_F(ProgressMeterTest, QuickWorkShowsNothing) {
    RecordingHost host;
    {
        kz::ProgressMeter meter(&host, "Trabalhando");
        // Even the final 1.0 stays silent, as only 300 has passed on the clock.
        for (double f : {0.1, 0.5, 1.0}) {
            fakeNow += 100;
            meter.update(f);
        }
        EXPECT_FALSE(meter.shown());
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProgressMeterTest, LongWorkShowsEachNewPercentThenTheEnd) {
    RecordingHost host;
    {
        kz::ProgressMeter meter(&host, "Trabalhando");
        // At 200 the meter is still silent, at 400 it shows 30. The 0.301 is again 30 percent and
        // is not repeated, 2.0 is held to 100, and the meter's destruction sends -1.
        const double steps[] = {0.2, 0.3, 0.301, 0.9, 2.0};
        for (double f : steps) {
            fakeNow += 200;
            meter.update(f);
        }
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"Trabalhando", 30}, {"Trabalhando", 90}, {"Trabalhando", 100}, {"Trabalhando", -1}};
    EXPECT_EQ(host.calls, expected);
}

TEST_F(ProgressMeterTest, NoHostIsFine) {
    kz::ProgressMeter meter(nullptr, "x", 0);
    meter.update(0.5);
    EXPECT_FALSE(meter.shown());
}

} // namespace
