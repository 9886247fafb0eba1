// Data-parallel loops for long pixel passes (mask building, blurs, height fields): a few
// worker threads, made once, share the tasks of one call with the calling thread, and the
// call returns only when every task has finished. Nothing else runs on them, so the
// program still behaves as one main thread to everything outside the call.
//
// Tasks must touch disjoint memory and no program-wide state, and must not call toolbox
// routines that change it (the busy cursor, the current port): `in_parallel_task` tells a
// routine it is running as a task.
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace lv {

// How many threads, the caller included, a run uses: the processors the process may run
// on, capped at 8; 1 on a machine with one.
int parallel_thread_count();

// Runs task(0) … task(count − 1), each once, across the workers and the calling thread.
// Runs them in order on the calling thread alone when count < 2, when called from within
// a task, or while another thread's run holds the workers. Tasks start in index order, so
// a task may wait (wait_for_flag) for something a task of lower index does before that
// task waits for anything itself: a pass of bands passes state down from band to band
// without a barrier between its steps.
void run_in_parallel(int count, const std::function<void(int)>& task);

// Waits until `flag` is set (read with acquire order), spinning briefly and then giving
// the core away, for flags another task of the same run sets.
void wait_for_flag(const std::atomic<bool>& flag);

// True while the current thread is running a task of run_in_parallel.
bool in_parallel_task();

// While one lives, every run stays on the calling thread in one band: tests compare a
// banded result with the whole one, and a fault can be narrowed down with it.
class SerialBands {
public:
    SerialBands();
    ~SerialBands();
    SerialBands(const SerialBands&) = delete;
    SerialBands& operator=(const SerialBands&) = delete;

private:
    bool m_saved;
};

// The bands for_each_band splits rows into, in order, as (first, end) pairs: one band when
// the rows are too few, the machine has one thread or the caller is itself a task.
std::vector<std::pair<int, int>> split_into_bands(int rows, int minRows, int align, int perThread = 4);

// Splits rows 0 … rows − 1 into bands of at least `minRows` rows (a multiple of `align`
// rows but for the last) and runs f(first, end) for each in parallel: `perThread` bands a
// thread where the rows allow, so that threads slowed by other work are caught up by the
// rest. A pass whose every band pays a fixed cost (a path built again, rows read past the
// band's edges) asks for fewer. A work of fewer than 2 × minRows rows is one band on the
// calling thread.
void for_each_band(
    int rows, int minRows, int align, const std::function<void(int, int)>& f, int perThread = 4);

}
