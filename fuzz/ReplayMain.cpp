// Replays saved fuzz inputs through a harness's entry point without libFuzzer, so the
// seed corpora and the inputs that once found a fault run in every build as tests.
// The first argument names the harness (fuzz/<Name>.cpp); the rest are files or folders
// (every regular file inside, in name order). An empty or missing folder is an error, so
// a corpus that went missing cannot pass silently.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "ReplayTable.h"

namespace {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

bool replay_file(Entry entry, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An exact-size heap copy, so a read past the end is caught by the sanitizers.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.filename().c_str(), bytes.size());
    entry(copy.get(), bytes.size());
    return true;
}

Entry find_harness(const char* name)
{
    for (std::size_t i = 0; i < lv::fuzz::kReplayHarnessCount; ++i)
        if (std::strcmp(lv::fuzz::kReplayHarnesses[i].name, name) == 0)
            return lv::fuzz::kReplayHarnesses[i].entry;
    return nullptr;
}

}

int main(int argc, char** argv)
{
    Entry entry = argc > 1 ? find_harness(argv[1]) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "usage: %s HARNESS FILE-OR-FOLDER...\nharnesses:", argv[0]);
        for (std::size_t i = 0; i < lv::fuzz::kReplayHarnessCount; ++i)
            std::fprintf(stderr, " %s", lv::fuzz::kReplayHarnesses[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::size_t count = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            if (files.empty()) {
                std::fprintf(stderr, "replay: no inputs in %s\n", arg.c_str());
                return 1;
            }
            for (const auto& f : files) {
                if (!replay_file(entry, f))
                    return 1;
                ++count;
            }
        } else {
            if (!replay_file(entry, arg))
                return 1;
            ++count;
        }
    }
    std::fprintf(stderr, "replay: %zu inputs ran\n", count);
    return count ? 0 : 1;
}
