#pragma once
// A few threads that share out one batch of independent work at a time, the calling thread taking
// its part: an engine pass over many objects (a large crowd's poses) spreads over the cores. Work
// goes out in ranges of indices; each index runs exactly once, on some thread, and the call returns
// when all have run. The work must not touch what another index touches, nor throw: an exception is
// caught on its thread and the first one is thrown again from ParallelFor once the batch is done.
//
// Nothing is allocated per batch. Threads start with the first batch big enough to share, and stop
// when the pool goes (at exit for Shared()).

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ib {

class WorkerPool {
public:
    /// `threads` helpers besides the caller; -1: one fewer than the machine's cores, at most 7. With
    /// 1,000 soldiers' poses to share, 7 helpers beat 3 in every one of 16 runs in turn (the fewer
    /// poses the main thread keeps, the less a slow core holds it up), though waking them costs more.
    explicit WorkerPool(int threads = -1);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The engine's pool.
    static WorkerPool& Shared();

    /// Helper threads besides the caller (0: all work runs on the caller).
    int helpers() const { return helpers_; }
    /// Changes the number of helpers (stopping the running ones first); between batches only.
    void SetHelpers(int threads);

    /// Runs `work(begin, end)` over [0, count) in ranges of at most `grain` indices.
    template <class Work>
    void ParallelFor(size_t count, size_t grain, Work&& work) {
        Run(
            count, grain, [](void* w, size_t b, size_t e) { (*static_cast<Work*>(w))(b, e); }, &work);
    }

private:
    using Range = void (*)(void* context, size_t begin, size_t end);
    void Run(size_t count, size_t grain, Range range, void* context);
    void Start();
    void Stop();
    void Loop();
    // Takes ranges of the current batch until none is left.
    void Share();

    int helpers_ = 0;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool open_ = false;         // a batch is being shared out; helpers may join it
    unsigned batch_ = 0;        // counts batches, so a helper joins each one once
    std::atomic<int> busy_{0};  // helpers inside the current batch
    // The current batch.
    Range range_ = nullptr;
    void* context_ = nullptr;
    size_t count_ = 0, grain_ = 1;
    std::atomic<size_t> next_{0};
    std::exception_ptr failure_;
};

}  // namespace ib
