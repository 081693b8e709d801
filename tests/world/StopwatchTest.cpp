/*
 * Checks a named stopwatch through its text alone: it reads "name: active." while running and
 * "name: <ms>ms." once stopped, a second stop keeps the first stop's text, and start times again
 * from zero. Sleeps give lower bounds on the milliseconds, which elapsedOf reads back with a
 * regular expression.
 */
#include "world/Stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

namespace
{
void sleepMilliseconds(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

/// The milliseconds of a stopped stopwatch's text "name: <ms>ms.".
long long elapsedOf(const std::string& text, const std::string& name)
{
    std::smatch match;
    const std::regex pattern(name + ": (-?[0-9]+)ms\\.");
    EXPECT_TRUE(std::regex_match(text, match, pattern)) << text;
    // match is empty when the text does not fit the pattern; -1 avoids calling stoll on a missing
    // group, and the EXPECT_TRUE above has already recorded the failure.
    return match.empty() ? -1 : std::stoll(match[1]);
}
}

TEST(Stopwatch, RunsFromConstructionUntilStopped)
{
    Stopwatch stopwatch("Nodes");
    EXPECT_EQ(stopwatch.toString(), "Nodes: active.");
    sleepMilliseconds(25);
    stopwatch.stop();
    // The bound sits 5 ms under the 25 ms slept, so only a stopwatch that undercounts by more than
    // that fails.
    EXPECT_GE(elapsedOf(stopwatch.toString(), "Nodes"), 20);
}

TEST(Stopwatch, SecondStopKeepsTheFirstStopTime)
{
    Stopwatch stopwatch("Cells 2");
    stopwatch.stop();
    const std::string stopped = stopwatch.toString();
    sleepMilliseconds(25);
    stopwatch.stop();
    EXPECT_EQ(stopwatch.toString(), stopped);
}

TEST(Stopwatch, StartRestartsTheTiming)
{
    Stopwatch stopwatch("Render");
    sleepMilliseconds(40);
    stopwatch.stop();
    stopwatch.start();
    EXPECT_EQ(stopwatch.toString(), "Render: active.");
    stopwatch.stop();
    // Under 40: the 40 ms slept before start must not be counted.
    EXPECT_LT(elapsedOf(stopwatch.toString(), "Render"), 40);
}
