// Start-up to the first drawn page. Goal: at most 300 ms.
//
//   StartupStopwatch   what a user's stopwatch gives: the program itself (build/lettrovane,
//                      beside this benchmark's folder) from exec until its first document
//                      window is shown with its page drawn (LV_EXIT_AFTER_FIRST_PAGE makes
//                      it exit right there), in a home it has started in once before
//   StartupToFirstPage the same steps inside this process, where the libraries are loaded
//                      and the fonts found already: what start-up itself spends
//   StartupLoading     the program run with --version, which answers before start-up
//                      begins: the dynamic loader's share of the stopwatch (mapping and
//                      relocating the libraries the program is linked with)
//
// Run with QT_QPA_PLATFORM=offscreen (or on a display, which the stopwatch run uses too).
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/pageview/PageViewDrawing.h"
#include "shell/startup/ShellReset.h"
#include "shell/startup/StartupSequence.h"
#include "model/CurrentObject.h"
#include "model/WindowTable.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_StartupToFirstPage(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (auto _ : state) {
        const unsigned draws = lv::page_draw_count();
        RunStartupSequence();
        WindowRef window = WindowOfBlock(gCurDocControlBlock);
        // The window drawn as the screen shows it: the page view and its rulers.
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        lv::render_window_pixels(window, pixels, width, height);
        if (lv::page_draw_count() == draws) {
            state.SkipWithError("the page was not drawn");
            break;
        }
        state.PauseTiming();
        lv::reset_shell_globals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPage)->Unit(benchmark::kMillisecond);

std::filesystem::path program_path()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "lettrovane";
}

// Runs the program once to its first page (or with `argument`, which may end it sooner);
// its exit status (-1 when it could not start).
int run_to_first_page(const std::filesystem::path& program, const std::filesystem::path& home,
    const char* argument = nullptr)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) && entry.rfind("XDG_", 0))
            env.push_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
    env.push_back("LV_EXIT_AFTER_FIRST_PAGE=1");
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    std::string extra = argument ? argument : "";
    char* argv[] = { path.data(), argument ? extra.data() : nullptr, nullptr };
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run that ended without quitting leaves in its home that a quit takes away.
void clear_unquit_leftovers(const std::filesystem::path& home)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(home / "run", ec))
        if (entry.is_directory(ec) && entry.path().filename().string().rfind("lettrovane-", 0) == 0)
            std::filesystem::remove_all(entry.path(), ec);
    const std::filesystem::path library = home / "data" / "Lettrovane" / "Lettrovane Library";
    for (const char* name : { "Style Library_T", "._Style Library_T" })
        std::filesystem::remove(library / name, ec);
}

void BM_StartupStopwatch(benchmark::State& state)
{
    const std::filesystem::path program = program_path();
    char tmpl[] = "/tmp/lv-bench-startup-XXXXXX";
    const std::filesystem::path home = ::mkdtemp(tmpl);
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    // The first start in a fresh home copies the libraries and writes the preferences;
    // the stopwatch times the starts after it.
    const int first = run_to_first_page(program, home);
    clear_unquit_leftovers(home);
    if (first != 0) {
        state.SkipWithError("the program did not reach its first page");
        std::filesystem::remove_all(home);
        return;
    }
    for (auto _ : state) {
        if (run_to_first_page(program, home) != 0)
            state.SkipWithError("the program did not reach its first page");
        // A timing run ends at its first page without quitting, which leaves what a crash
        // leaves: its private temporary folder and the style library's working copy. The
        // next start would clear and recover them, which a user's start after a normal quit
        // does not; they are removed here, off the clock.
        state.PauseTiming();
        clear_unquit_leftovers(home);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartupStopwatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_StartupLoading(benchmark::State& state)
{
    const std::filesystem::path program = program_path();
    char tmpl[] = "/tmp/lv-bench-loading-XXXXXX";
    const std::filesystem::path home = ::mkdtemp(tmpl);
    for (auto _ : state)
        if (run_to_first_page(program, home, "--version") != 0)
            state.SkipWithError("the program did not answer --version");
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartupLoading)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}
