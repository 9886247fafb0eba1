#include "foundation/ParallelBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace lv {

namespace {

thread_local bool t_inTask = false;
bool gSerialBands = false;

// The workers wait for a run; each wakes, takes task indices until none is left and
// reports back. The state of a run is changed only while no worker is inside it.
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
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_task = &task;
            m_count = count;
            m_next.store(0);
            m_done.store(0);
            m_active = true;
            ++m_generation;
        }
        m_wake.notify_all();
        take_tasks(task, count);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [&] { return m_busy == 0 && m_done.load() == count; });
        m_active = false;
        m_task = nullptr;
        return true;
    }

private:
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

    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        unsigned long seen = 0;
        for (;;) {
            m_wake.wait(lock, [&] { return m_active && m_generation != seen; });
            seen = m_generation;
            const std::function<void(int)>* task = m_task;
            const int count = m_count;
            ++m_busy;
            lock.unlock();
            take_tasks(*task, count);
            lock.lock();
            if (--m_busy == 0)
                m_finished.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_runLock;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    std::atomic<int> m_next { 0 };
    std::atomic<int> m_done { 0 };
    int m_busy = 0;
    bool m_active = false;
    unsigned long m_generation = 0;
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
        cpu_set_t set;
        CPU_ZERO(&set);
        const int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
        return std::clamp(allowed > 0 ? allowed : int(std::thread::hardware_concurrency()), 1, 8);
    }();
    return count;
}

bool in_parallel_task() { return t_inTask; }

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

std::vector<std::pair<int, int>> split_into_bands(int rows, int minRows, int align)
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
    // Four bands a thread where the rows allow it.
    int band = std::max(minRows, (rows + 4 * threads - 1) / (4 * threads));
    band = (band + align - 1) / align * align;
    for (int first = 0; first < rows; first += band)
        bands.emplace_back(first, std::min(rows, first + band));
    return bands;
}

void for_each_band(int rows, int minRows, int align, const std::function<void(int, int)>& f)
{
    const std::vector<std::pair<int, int>> bands = split_into_bands(rows, minRows, align);
    if (bands.size() == 1) {
        f(bands[0].first, bands[0].second);
        return;
    }
    run_in_parallel(int(bands.size()), [&](int i) { f(bands[size_t(i)].first, bands[size_t(i)].second); });
}

}
