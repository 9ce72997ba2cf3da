/*
 * Checks that ParallelFor covers its indices once, shares ranges with helper threads, and stays
 * usable after an exception or a change of helper count. The lambdas count in atomics because
 * ranges may run on several threads at once. The totals are read without further waiting, so the
 * tests rely on ParallelFor blocking until the whole batch is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/WorkerPool.h"

namespace ib {
namespace {

TEST(WorkerPool, EveryIndexRunsExactlyOnceWhateverTheSplit) {
    struct Case {
        const char* name;
        int helpers;
        size_t count, grain;
    };
    const Case cases[] = {
        {"nothing to do", 3, 0, 4},         {"less than one range", 3, 3, 8},
        {"one range per helper", 3, 32, 8}, {"many small ranges", 3, 1001, 1},
        {"no helpers", 0, 100, 7},          {"a grain of zero counts as one", 2, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerPool pool(c.helpers);
        // Back to back, as a frame's passes are: a batch must not leak into the next.
        for (int batch = 0; batch < 50; ++batch) {
            // make_unique zeroes the counters, and the spare element keeps the array non-empty
            // when count is 0.
            auto runs = std::make_unique<std::atomic<int>[]>(c.count + 1);
            pool.ParallelFor(c.count, c.grain, [&](size_t begin, size_t end) {
                // A range may be shorter than the grain but not longer: 100 indices by 7 can leave
                // a last range of 2. The max covers a grain of 0, where a range holds one index.
                EXPECT_LE(end - begin, std::max<size_t>(c.grain, 1));
                for (size_t i = begin; i < end; ++i) runs[i].fetch_add(1);
            });
            size_t wrong = 0;
            for (size_t i = 0; i < c.count; ++i) wrong += runs[i].load() != 1;
            ASSERT_EQ(wrong, 0u) << "batch " << batch;
        }
    }
}

TEST(WorkerPool, WorkReallyRunsOnTheHelpers) {
    WorkerPool pool(3);
    std::atomic<int> onOthers{0};
    const auto caller = std::this_thread::get_id();
    // Long enough ranges that the caller cannot take them all before a helper wakes.
    for (int batch = 0; batch < 20 && onOthers.load() == 0; ++batch)
        pool.ParallelFor(64, 1, [&](size_t, size_t) {
            if (std::this_thread::get_id() != caller) onOthers.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
    EXPECT_GT(onOthers.load(), 0);
}

TEST(WorkerPool, AThrowingRangeIsThrownAgainAfterTheBatchAndThePoolGoesOn) {
    WorkerPool pool(3);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.ParallelFor(40, 1,
                                  [&](size_t begin, size_t) {
                                      ran.fetch_add(1);
                                      // With a grain of 1, begin is 17 for one range only. The
                                      // count goes up before the throw, so that range is part of
                                      // the 40.
                                      if (begin == 17) throw std::runtime_error("range 17");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 40) << "the other ranges still run";
    std::atomic<int> after{0};
    pool.ParallelFor(40, 1, [&](size_t, size_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 40);
}

TEST(WorkerPool, HelpersCanBeChangedBetweenBatches) {
    WorkerPool pool(1);
    for (int helpers : {3, 0, 2}) {
        pool.SetHelpers(helpers);
        EXPECT_EQ(pool.helpers(), helpers);
        std::atomic<int> ran{0};
        // Summing end - begin counts indices, not ranges, so the total is 100 although 3 does not
        // divide it.
        pool.ParallelFor(100, 3,
                         [&](size_t begin, size_t end) { ran.fetch_add(static_cast<int>(end - begin)); });
        EXPECT_EQ(ran.load(), 100);
    }
}

}  // namespace
}  // namespace ib
