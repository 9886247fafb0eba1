// scripts/check-layout on a scratch copy of the source tree: the tree as it stands
// passes, and each kind of fence breach planted into the copy fails with its file, line
// and reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Drops the last two components of the fixtures path, so a value of /src/tests/fixtures gives
// /src. A trailing slash would count as a component and leave the result one level too deep.
fs::path source_root() { return fs::path(LV_TEST_FIXTURES).parent_path().parent_path(); }

struct CheckResult {
    // Stays -1 when the pipe can't be opened, and is set to -1 when the child didn't exit
    // normally, so neither case passes for an exit code of 0 or 1.
    int status = -1;
    std::string output;
};

CheckResult run_check(const fs::path& root)
{
    // The script runs from the source tree, while --root names the tree to examine. Standard error
    // is merged in so that a Python traceback also reaches the failure message.
    std::string command = "python3 '" + (source_root() / "scripts" / "check-layout").string() + "' --root '"
        + root.string() + "' 2>&1";
    CheckResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // Reads to end of file before pclose, so a long report can't fill the pipe and stall the
    // script.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: the code has to be unpacked before it can be
    // compared with 1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class CheckLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One scratch tree a process: ctest runs the cases in parallel processes.
        fs::path base = fs::path(LV_BUILD_DIR) / "test-output";
        fs::create_directories(base);
        std::string pattern = (base / "check-layout-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_scratch = pattern;
        for (const auto& entry : fs::directory_iterator(source_root())) {
            std::string name = entry.path().filename().string();
            // The prefix test skips build, build-debug and the like; copying a build folder that
            // holds the scratch tree would copy the tree into itself.
            if (name == ".git" || name.rfind("build", 0) == 0)
                continue;
            fs::copy(entry.path(), s_scratch / name, fs::copy_options::recursive);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_scratch); }

    // Shared by the cases of a suite run in one process, so each case must undo what it plants.
    static fs::path s_scratch;
};

fs::path CheckLayoutTest::s_scratch;

TEST_F(CheckLayoutTest, TheTreePasses)
{
    CheckResult r = run_check(s_scratch);
    EXPECT_EQ(r.status, 0) << r.output;
}

// A header may include a later folder's types header where the list allows that folder's
// services header, which carries it: the edge is listed once.
TEST_F(CheckLayoutTest, ATypesHeaderRidesOnItsServicesEdge)
{
    fs::path planted = s_scratch / "shell" / "PlantedTypes.h";
    // The temporary stream closes at the end of this statement, so the script sees the whole file.
    std::ofstream(planted) << "#pragma once\n#include \"paths/PathTypes.h\"\n";
    CheckResult r = run_check(s_scratch);
    fs::remove(planted);
    EXPECT_EQ(r.status, 0) << r.output;
}

struct Breach {
    const char* name;
    const char* file; // planted into the scratch copy
    const char* text;
    const char* expected; // part of the report line
};

// Becomes the suffix of the test's name, so the names must be unique and free of spaces and
// punctuation.
std::string breach_name(const ::testing::TestParamInfo<Breach>& info) { return info.param.name; }

class CheckLayoutBreachTest : public CheckLayoutTest, public ::testing::WithParamInterface<Breach> { };

TEST_P(CheckLayoutBreachTest, PlantedBreachFailsWithItsPlace)
{
    const Breach& b = GetParam();
    fs::path planted = s_scratch / b.file;
    bool existed = fs::exists(planted);
    std::string saved;
    if (existed) {
        std::ifstream in(planted);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        // Appending keeps an existing file's own entries in force, leaving the planted line as the
        // only change. The inner block closes the stream before the check runs.
        std::ofstream out(planted, existed ? std::ios::app : std::ios::trunc);
        out << b.text;
    }
    CheckResult r = run_check(s_scratch);
    // Restored before the expectations, so the next case starts from an unchanged tree.
    if (existed)
        std::ofstream(planted, std::ios::trunc) << saved;
    else
        fs::remove(planted);
    // An uncaught Python exception also exits with 1, so the report text is checked as well.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(b.expected), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Fences, CheckLayoutBreachTest,
    ::testing::Values(
        Breach { "Upward", "model/PlantedUpward.cpp", "#include \"visualizer/PlantedExhibit.h\"\n",
            "model/PlantedUpward.cpp:1: #include \"visualizer/PlantedExhibit.h\": upward include not in" },
        Breach { "Toolkit", "model/PlantedToolkit.cpp", "// A widget.\n#include <QWidget>\n",
            "model/PlantedToolkit.cpp:2: #include <QWidget>: toolkit header outside platform/" },
        Breach { "MidFile", "model/PlantedMidFile.cpp", "#include \"model/ObjectKinds.h\"\n\nint planted = 0;\n#include <vector>\n",
            "model/PlantedMidFile.cpp:4: #include <vector>: include below the first line of code" },
        Breach { "PrivateHeader", "shell/PlantedPrivate.cpp", "#include \"platform/quickdraw/QDInternal_p.h\"\n",
            "private header of platform/quickdraw used outside it" },
        Breach { "LowerLayer", "platform/core/PlantedLayer.cpp", "#include \"platform/quickdraw/Quickdraw.h\"\n",
            "platform/core is not built on platform/quickdraw" },
        Breach { "StaleEdge", "scripts/layout-allowed-edges", "foundation -> visualizer/NeverIncluded.h  # planted\n",
            "foundation -> visualizer/NeverIncluded.h no longer occurs" },
        Breach { "TypesWithoutServicesEdge", "text/PlantedTypes.h", "#pragma once\n#include \"paths/PathTypes.h\"\n",
            "text/PlantedTypes.h:2: #include \"paths/PathTypes.h\": upward include not in" },
        Breach { "ListedTypesHeader", "scripts/layout-allowed-edges", "model -> paths/PathTypes.h  # planted\n",
            "paths/PathTypes.h is not a services header" }),
    breach_name);

}
