/*
 * Shares one batch of index ranges between the calling thread and helper threads that sleep
 * between batches. Run publishes the batch under the mutex, wakes helpers, takes ranges itself
 * through Share, then closes the batch and waits for those still inside. Helpers sit in Loop and
 * join an open batch through the same Share, so an atomic counter alone decides who gets which
 * range.
 */
#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace ib {
namespace {
int DefaultHelpers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count is reported as 0, which clamps to no helpers: all work then runs on
    // the caller.
    return std::clamp(cores - 1, 0, 7);
}
}  // namespace

WorkerPool::WorkerPool(int threads) : helpers_(threads < 0 ? DefaultHelpers() : threads) {}

WorkerPool::~WorkerPool() {
    Stop();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

void WorkerPool::SetHelpers(int threads) {
    Stop();
    helpers_ = threads < 0 ? DefaultHelpers() : threads;
}

void WorkerPool::Start() {
    stopping_ = false;
    threads_.reserve(static_cast<size_t>(helpers_));
    for (int i = 0; i < helpers_; ++i) threads_.emplace_back([this] { Loop(); });
}

void WorkerPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so a helper about to sleep cannot miss it.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void WorkerPool::Run(size_t count, size_t grain, Range range, void* context) {
    if (count == 0) return;
    grain = std::max<size_t>(grain, 1);
    if (helpers_ == 0 || count <= grain) {
        for (size_t begin = 0; begin < count; begin += grain)
            range(context, begin, std::min(begin + grain, count));
        return;
    }
    if (threads_.empty()) Start();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        range_ = range;
        context_ = context;
        count_ = count;
        grain_ = grain;
        next_.store(0, std::memory_order_relaxed);
        failure_ = nullptr;
        open_ = true;
        ++batch_;
    }
    // Only as many helpers as there are further ranges to take.
    const size_t ranges = (count + grain - 1) / grain;
    // 10 indices with grain 4 make 3 ranges; the caller takes one, so two helpers are woken.
    if (ranges - 1 >= static_cast<size_t>(helpers_))
        wake_.notify_all();
    else
        for (size_t i = 1; i < ranges; ++i) wake_.notify_one();
    Share();
    {
        // Closed first, so a helper waking late leaves this batch alone.
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    // Those inside are at their last ranges: waiting for them is shorter than a sleep and a wake.
    while (busy_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failure = failure_;
        failure_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::Share() {
    for (;;) {
        // Continuing that example, takers get 0, 4 and 8 (cut short at 10); the next gets 12 and
        // leaves.
        const size_t begin = next_.fetch_add(grain_, std::memory_order_relaxed);
        if (begin >= count_) return;
        try {
            range_(context_, begin, std::min(begin + grain_, count_));
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Later ranges still run; only the failing one is cut short.
            if (!failure_) failure_ = std::current_exception();
        }
    }
}

void WorkerPool::Loop() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (open_ && batch_ != seen); });
        if (stopping_) return;
        seen = batch_;
        busy_.fetch_add(1, std::memory_order_relaxed);  // under the lock: before the batch closes
        lock.unlock();
        Share();
        // Release pairs with the acquire in Run, making this helper's results visible to the
        // caller.
        busy_.fetch_sub(1, std::memory_order_release);
        lock.lock();
    }
}

}  // namespace ib
