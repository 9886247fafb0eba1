#include "foundation/ParallelBands.h"
#include "platform/core/Processes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lv {

namespace {

thread_local bool t_inTask = false;

// One step of a busy wait: tells the core that the thread only spins.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}
bool gSerialBands = false;

// The workers wait for a run; each takes task indices until none is left. A pass often
// makes several runs in a row (a bevel makes three: the edge walk, its bands and the
// height field), so a worker that has just finished keeps watching for the next run for a
// short while before it goes to sleep, and the caller wakes sleepers only when there are
// any: a run that follows another costs no system call and no scheduler wake-up.
class WorkerPool {
public:
    explicit WorkerPool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    // Made once and kept for the life of the process: the workers sleep between runs.
    ~WorkerPool() = delete;

    bool try_run(int count, const std::function<void(int)>& task)
    {
        std::unique_lock<std::mutex> exclusive(m_runLock, std::try_to_lock);
        if (!exclusive.owns_lock())
            return false;
        // No worker is inside a run here (the last run waited for them all), and one that
        // arrives now finds the run closed until m_open is set, after the fields.
        m_task = &task;
        m_count = count;
        m_next.store(0);
        m_done.store(0);
        m_open.store(true);
        m_generation.fetch_add(1);
        if (m_sleepers.load() > 0) {
            // Taking the lock orders the new generation before a sleeper's check of it.
            { std::lock_guard<std::mutex> lock(m_sleepLock); }
            m_wake.notify_all();
        }
        take_tasks(task, count);
        // The caller's own tasks are done: the rest finish on workers that are running.
        for (int spins = 0; m_done.load() < count; ++spins)
            pause(spins);
        // Late workers see the run closed and leave; the fields stay until they have.
        m_open.store(false);
        for (int spins = 0; m_inside.load() > 0; ++spins)
            pause(spins);
        m_task = nullptr;
        return true;
    }

private:
    // Busy waits that do not starve a thread the waiter is waiting for: the processor's
    // pause first, then giving the core away.
    static void pause(int spins)
    {
        if (spins < 4096)
            relax();
        else
            std::this_thread::yield();
    }

    void take_tasks(const std::function<void(int)>& task, int count)
    {
        const bool outer = t_inTask;
        t_inTask = true;
        for (int i; (i = m_next.fetch_add(1)) < count;) {
            task(i);
            m_done.fetch_add(1);
        }
        t_inTask = outer;
    }

    // Waits for a generation other than `seen`: watching for a while, then asleep.
    unsigned long next_generation(unsigned long seen)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        for (int spins = 0;; ++spins) {
            if (m_generation.load() != seen)
                return m_generation.load();
            if ((spins & 63) == 63 && std::chrono::steady_clock::now() > until)
                break;
            relax();
        }
        std::unique_lock<std::mutex> lock(m_sleepLock);
        m_sleepers.fetch_add(1);
        m_wake.wait(lock, [&] { return m_generation.load() != seen; });
        m_sleepers.fetch_sub(1);
        return m_generation.load();
    }

    void work()
    {
        unsigned long seen = 0;
        for (;;) {
            seen = next_generation(seen);
            m_inside.fetch_add(1);
            if (m_open.load())
                take_tasks(*m_task, m_count);
            m_inside.fetch_sub(1);
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_runLock;
    std::mutex m_sleepLock;
    std::condition_variable m_wake;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    std::atomic<int> m_next { 0 };
    std::atomic<int> m_done { 0 };
    std::atomic<int> m_inside { 0 };
    std::atomic<int> m_sleepers { 0 };
    std::atomic<bool> m_open { false };
    std::atomic<unsigned long> m_generation { 0 };
};

WorkerPool* worker_pool()
{
    static WorkerPool* pool = parallel_thread_count() > 1 ? new WorkerPool(parallel_thread_count() - 1) : nullptr;
    return pool;
}

} // namespace

int parallel_thread_count()
{
    // The processors this process may run on (fewer than the machine's under taskset or a
    // container's limit).
    static const int count = [] {
        const int allowed = lv::usable_processor_count();
        return std::clamp(allowed > 0 ? allowed : int(std::thread::hardware_concurrency()), 1, 8);
    }();
    return count;
}

bool in_parallel_task() { return t_inTask; }

void wait_for_flag(const std::atomic<bool>& flag)
{
    for (int spins = 0; !flag.load(std::memory_order_acquire); ++spins)
        if (spins < 4096)
            relax();
        else
            std::this_thread::yield();
}

SerialBands::SerialBands()
    : m_saved(gSerialBands)
{
    gSerialBands = true;
}

SerialBands::~SerialBands() { gSerialBands = m_saved; }

void run_in_parallel(int count, const std::function<void(int)>& task)
{
    if (count <= 0)
        return;
    if (count > 1 && !t_inTask && !gSerialBands)
        if (WorkerPool* pool = worker_pool(); pool && pool->try_run(count, task))
            return;
    for (int i = 0; i < count; ++i)
        task(i);
}

std::vector<std::pair<int, int>> split_into_bands(int rows, int minRows, int align, int perThread)
{
    std::vector<std::pair<int, int>> bands;
    if (rows <= 0)
        return bands;
    align = std::max(align, 1);
    minRows = std::max(minRows, 1);
    const int threads = parallel_thread_count();
    if (threads < 2 || rows < 2 * minRows || t_inTask || gSerialBands) {
        bands.emplace_back(0, rows);
        return bands;
    }
    const int wanted = std::max(perThread, 1) * threads;
    int band = std::max(minRows, (rows + wanted - 1) / wanted);
    band = (band + align - 1) / align * align;
    for (int first = 0; first < rows; first += band)
        bands.emplace_back(first, std::min(rows, first + band));
    return bands;
}

void for_each_band(int rows, int minRows, int align, const std::function<void(int, int)>& f, int perThread)
{
    const std::vector<std::pair<int, int>> bands = split_into_bands(rows, minRows, align, perThread);
    if (bands.size() == 1) {
        f(bands[0].first, bands[0].second);
        return;
    }
    run_in_parallel(int(bands.size()), [&](int i) { f(bands[size_t(i)].first, bands[size_t(i)].second); });
}

}
