// The worker threads of long pixel passes: every task runs once, bands cover the rows
// exactly, and runs from within a task or under SerialBands stay on the calling thread.
#include "foundation/ParallelBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

TEST(ParallelBandsTest, EveryTaskRunsOnceAndTheCallWaitsForAll)
{
    for (int count : { 0, 1, 2, 7, 64, 1000 }) {
        std::vector<std::atomic<int>> runs(size_t(std::max(count, 1)));
        lv::run_in_parallel(count, [&](int i) { runs[size_t(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(runs[size_t(i)].load(), 1) << "task " << i << " of " << count;
    }
}

// Runs right after one another find the workers still watching; runs after a pause find
// them asleep. Either way every task runs once and the call returns after the last.
TEST(ParallelBandsTest, RunsBackToBackAndAfterThePoolSleepsEachRunEveryTask)
{
    std::vector<std::atomic<int>> runs(64);
    for (int round = 0; round < 400; ++round) {
        if (round % 100 == 99)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int count = 1 + round % 64;
        lv::run_in_parallel(count, [&](int i) { runs[size_t(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(runs[size_t(i)].exchange(0), 1) << "task " << i << " of run " << round;
    }
}

// Tasks start in index order, so one may wait for a task of lower index; on the workers
// and one after another on the calling thread alike (a wrong order would hang here).
TEST(ParallelBandsTest, ATaskMayWaitForWhatATaskOfLowerIndexSets)
{
    for (const bool serial : { false, true })
        for (int round = 0; round < 50; ++round) {
            std::optional<lv::SerialBands> one;
            if (serial)
                one.emplace();
            const int count = 2 + round % 40;
            std::vector<std::atomic<bool>> started(static_cast<size_t>(count));
            std::vector<int> seen(static_cast<size_t>(count), 0);
            lv::run_in_parallel(count, [&](int i) {
                started[size_t(i)].store(true, std::memory_order_release);
                if (i > 0) {
                    lv::wait_for_flag(started[size_t(i) - 1]);
                    seen[size_t(i)] = 1;
                }
            });
            for (int i = 1; i < count; ++i)
                ASSERT_EQ(seen[size_t(i)], 1) << "task " << i << " of " << count << (serial ? ", serial" : "");
        }
}

TEST(ParallelBandsTest, BandsCoverTheRowsInOrderAlignedAndNoSmallerThanAsked)
{
    struct Case {
        int rows, minRows, align;
    };
    for (Case c : { Case { 1, 1, 1 }, Case { 10, 64, 4 }, Case { 2000, 64, 1 }, Case { 8003, 64, 4 },
             Case { 129, 64, 1 }, Case { 5000, 16, 3 } }) {
        const auto bands = lv::split_into_bands(c.rows, c.minRows, c.align);
        ASSERT_FALSE(bands.empty());
        EXPECT_EQ(bands.front().first, 0);
        EXPECT_EQ(bands.back().second, c.rows);
        for (size_t i = 0; i < bands.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(bands[i].first, bands[i - 1].second);
            }
            if (i + 1 < bands.size()) {
                EXPECT_GE(bands[i].second - bands[i].first, c.minRows);
                EXPECT_EQ(bands[i].first % c.align, 0);
            }
        }
        if (c.rows < 2 * c.minRows) {
            EXPECT_EQ(bands.size(), 1u) << c.rows;
        }
        for (int perThread : { 1, 2 })
            EXPECT_LE(lv::split_into_bands(c.rows, c.minRows, c.align, perThread).size(),
                size_t(perThread * lv::parallel_thread_count()))
                << c.rows << " rows, " << perThread << " a thread";
        std::vector<std::atomic<int>> covered(size_t(c.rows));
        lv::for_each_band(c.rows, c.minRows, c.align, [&](int first, int end) {
            for (int r = first; r < end; ++r)
                covered[size_t(r)].fetch_add(1);
        });
        for (int r = 0; r < c.rows; ++r)
            ASSERT_EQ(covered[size_t(r)].load(), 1) << "row " << r << " of " << c.rows;
    }
}

TEST(ParallelBandsTest, NestedRunsAndSerialBandsStayOnTheCallingThread)
{
    std::atomic<int> nestedElsewhere { 0 };
    lv::run_in_parallel(8, [&](int) {
        EXPECT_TRUE(lv::in_parallel_task());
        const auto self = std::this_thread::get_id();
        EXPECT_EQ(lv::split_into_bands(4000, 16, 1).size(), 1u);
        lv::run_in_parallel(4, [&](int) { nestedElsewhere += std::this_thread::get_id() != self; });
    });
    EXPECT_EQ(nestedElsewhere.load(), 0);
    EXPECT_FALSE(lv::in_parallel_task());
    {
        lv::SerialBands serial;
        EXPECT_EQ(lv::split_into_bands(4000, 16, 1).size(), 1u);
        const auto self = std::this_thread::get_id();
        std::atomic<int> elsewhere { 0 };
        lv::run_in_parallel(16, [&](int) { elsewhere += std::this_thread::get_id() != self; });
        EXPECT_EQ(elsewhere.load(), 0);
    }
    if (lv::parallel_thread_count() > 1) {
        EXPECT_GT(lv::split_into_bands(4000, 16, 1).size(), 1u);
    }
}
