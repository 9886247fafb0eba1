/*
 * Starts other programs and turns what they produce into strings or images. The PDF, EPS and
 * ImageMagick conversions all go through run_program and count a nonzero exit code as failure; the
 * first two then read back the PNG the tool wrote, while the third takes raw pixels from the
 * captured output. Shell command lines take a separate path through popen, which the PATH lookup
 * uses. The PDF builder only assembles text and starts nothing.
 */
#include "OutsideTools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

extern char** environ;

namespace lv::test {

int run_program(const std::vector<std::string>& argv, std::string* output, bool showErrors)
{
    if (argv.empty())
        return -1;
    int out[2] = { -1, -1 };
    if (output && pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        // The child closes both original pipe ends after the copy to descriptor 1, so that copy is
        // its only hold on the pipe.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    if (!showErrors)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // The parent's write end must be closed before reading, or read would never see end of
        // file. Reading to the end comes before waitpid because a child blocked on a full pipe
        // would never exit.
        close(out[1]);
        char buffer[4096];
        for (ssize_t n; rc == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, std::size_t(n));
        close(out[0]);
    }
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shell_output(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 256> buffer;
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get()))
        out += buffer.data();
    return out;
}

bool have_program(const std::string& program) { return !shell_output("command -v " + program).empty(); }

std::string pdf_of_objects(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n";
    // Object 0 heads the free list, hence the count of one more than the objects. Each entry must
    // be exactly 20 bytes; the first object follows the 9-byte header, so its entry reads
    // "0000000009 00000 n ".
    std::string xref = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t at = pdf.size();
    return pdf + xref + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(at) + "\n%%EOF\n";
}

bool rasterise_pdf(const std::string& pdf, const std::string& pngStem, Image& out, int dpi)
{
    // With -singlefile pdftoppm adds no page number to the stem, so the name read below is exact.
    if (run_program({ "pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile", pdf, pngStem }, nullptr, true) != 0)
        return false;
    return read_png(pngStem + ".png", out);
}

bool rasterise_eps(const std::string& eps, const std::string& png, Image& out, int dpi)
{
    if (run_program({ "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
                        "-r" + std::to_string(dpi), "-sOutputFile=" + png, eps },
            nullptr, true)
        != 0)
        return false;
    return read_png(png, out);
}


bool magick_rgba(const std::string& file, int width, int height, Image& out)
{
    std::string raw;
    if (run_program({ "convert", file, "-depth", "8", "rgba:-" }, &raw) != 0
        || raw.size() != std::size_t(width) * std::size_t(height) * 4)
        return false;
    out = Image(width, height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(raw.data()) + i * 4;
        // Bytes R, G, B, A of 11 22 33 44 (hex) become the word 0x44112233.
        out.pixels[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

}
