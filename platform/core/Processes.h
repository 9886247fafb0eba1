// The running process as the program meets it: signals, starting other programs, the
// processors it may use and memory kept out of swap.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lv {

// Signals the program answers itself.
enum class ProcessSignal { BrokenPipe, FileSizeLimit, ChildEnded, Terminate, HangUp };

// The signal is ignored from now on.
void ignore_process_signal(ProcessSignal signal);
// `handler` runs on the signal (it must only do what is safe in a signal handler).
void handle_process_signal(ProcessSignal signal, void (*handler)(int));

// Fatal signals (segmentation fault, bus error, arithmetic fault, illegal instruction,
// abort) append a report to a log file and then end the process as the signal would.
// The report is `separator`, `headline` followed by the signal's number, " (process ",
// the process id, ")\nStack:\n" and the stack's frames. Setting the log again changes it.
void set_fatal_signal_log(const std::string& logPath, const char* separator, const char* headline);
void install_fatal_signal_handlers();
// Writes the report of `signal` to the log now, as the handler would (for tests).
void write_fatal_signal_report(int signal);

// Starts a program (looked up on PATH) with `argv` and does not wait for it: it never
// stays behind as a zombie. False when it could not be started.
bool start_program_detached(const std::vector<std::string>& argv);

// The processors this process may run on (fewer than the machine's under taskset or a
// container's limit); 0 when unknown.
int usable_processor_count();

// Keeps memory out of swap, and lets it go again; false when the system refused.
bool lock_memory(const void* address, std::size_t size);
void unlock_memory(const void* address, std::size_t size);

}
