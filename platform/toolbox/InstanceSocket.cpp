// The per-user instance socket.
#include "platform/toolbox/InstanceSocket.h"

#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/CarbonEvents.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

int g_server = -1;
EventLoopTimerRef g_timer = nullptr;
// A request names files: a quarter of a megabyte holds thousands of paths.
constexpr std::size_t kMaxRequestBytes = 256 * 1024;

const char* verb_of(lv::InstanceRequest r)
{
    switch (r) {
    case lv::InstanceRequest::Open: return "open";
    case lv::InstanceRequest::Print: return "print";
    case lv::InstanceRequest::Quit: return "quit";
    }
    return "";
}

bool make_address(sockaddr_un& addr)
{
    std::string path = lv::instance_socket_path();
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peer_is_this_user(int fd)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// A connection being read: the sender writes its request and shuts its side. Connections
// are read without blocking from the loop's timer, each within a small size and a
// deadline, so idle or dripping peers never hold the event loop.
struct PendingConnection {
    int fd;
    std::string bytes;
    std::chrono::steady_clock::time_point deadline;
};
std::vector<PendingConnection> g_pending;
constexpr auto kConnectionDeadline = std::chrono::seconds(2);
constexpr std::size_t kMaxPendingConnections = 16;

void answer_and_close(PendingConnection& c, bool ok)
{
    const char answer = ok ? 'y' : 'n';
    (void)!write(c.fd, &answer, 1);
    close(c.fd);
    c.fd = -1;
}

// Carries out a whole request; false when it is not one.
bool carry_out(const std::string& bytes)
{
    lv::InstanceRequest request;
    std::vector<std::string> files;
    if (!lv::decode_instance_request(bytes, request, files))
        return false;
    switch (request) {
    case lv::InstanceRequest::Open:
        lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, files);
        break;
    case lv::InstanceRequest::Print:
        lv::post_apple_event(kCoreEventClass, kAEPrintDocuments, files);
        break;
    case lv::InstanceRequest::Quit:
        lv::post_apple_event(kCoreEventClass, kAEQuitApplication);
        break;
    }
    return true;
}

// Reads what the connection has now; true when it is finished with (answered and closed).
bool read_pending(PendingConnection& c, std::chrono::steady_clock::time_point now)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(c.fd, buffer, sizeof buffer);
        if (n > 0) {
            c.bytes.append(buffer, std::size_t(n));
            if (c.bytes.size() > kMaxRequestBytes) {
                answer_and_close(c, false);
                return true;
            }
            continue;
        }
        if (n == 0) {
            answer_and_close(c, carry_out(c.bytes));
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            close(c.fd);
            c.fd = -1;
            return true;
        }
        break;
    }
    if (now >= c.deadline) {
        answer_and_close(c, false);
        return true;
    }
    return false;
}

void on_timer(EventLoopTimerRef, void*) { lv::poll_instance_server(); }

}

std::string lv::instance_display_key()
{
    // One program per desktop login: the display names the login. ":1.0" and ":1" are one
    // display (the screen number does not matter); anything but letters and digits becomes
    // '_' so the key is a plain file name.
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        display = std::getenv("DISPLAY");
    std::string name = display && *display ? display : "none";
    if (auto colon = name.rfind(':'); colon != std::string::npos)
        if (auto dot = name.find('.', colon); dot != std::string::npos)
            name.erase(dot);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::string lv::instance_socket_path()
{
    const std::string file = "lettrovane-" + instance_display_key() + ".socket";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return std::string(runtime) + "/" + file;
    // No runtime folder: a folder of our own, private to the user, never the shared
    // temporary folder itself. Another user's folder of that name is refused, not used.
    std::string folder = std::filesystem::temp_directory_path().string() + "/lettrovane-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077))
        return {};
    return folder + "/" + file;
}

std::string lv::encode_instance_request(InstanceRequest request, const std::vector<std::string>& files)
{
    std::string out = verb_of(request);
    out += '\0';
    for (const auto& f : files) {
        out += f;
        out += '\0';
    }
    return out;
}

bool lv::decode_instance_request(const std::string& bytes, InstanceRequest& request, std::vector<std::string>& files)
{
    files.clear();
    if (bytes.empty() || bytes.back() != '\0')
        return false;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            parts.emplace_back(bytes, start, i - start);
            start = i + 1;
        }
    }
    const std::string& verb = parts.front();
    if (verb == "open")
        request = InstanceRequest::Open;
    else if (verb == "print")
        request = InstanceRequest::Print;
    else if (verb == "quit")
        request = InstanceRequest::Quit;
    else
        return false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i][0] != '/')
            return false;
        files.push_back(parts[i]);
    }
    return request == InstanceRequest::Quit ? files.empty() : !files.empty();
}

lv::InstanceAnswer lv::send_to_running_instance(InstanceRequest request, const std::vector<std::string>& files)
{
    sockaddr_un addr {};
    if (!make_address(addr))
        return InstanceAnswer::NoProgram;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return InstanceAnswer::NoProgram;
    // A socket nobody listens on (left by a program that ended) refuses the connection;
    // one that another user's program made is not ours to talk to.
    InstanceAnswer answered = InstanceAnswer::NoProgram;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && peer_is_this_user(fd)) {
        answered = InstanceAnswer::NoAnswer;
        std::string bytes = encode_instance_request(request, files);
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        shutdown(fd, SHUT_WR);
        char answer = 0;
        pollfd p { fd, POLLIN, 0 };
        // The program takes requests a few times a second; one busy past this bound is
        // told about by the caller rather than joined by a second copy.
        if (done == bytes.size() && poll(&p, 1, 5000) > 0 && read(fd, &answer, 1) == 1 && answer == 'y')
            answered = InstanceAnswer::Taken;
    }
    close(fd);
    return answered;
}

bool lv::start_instance_server()
{
    if (g_server >= 0)
        return true;
    sockaddr_un addr {};
    if (!make_address(addr))
        return false;
    // A socket left by a program that ended without removing it answers no connection.
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        bool alive = connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(probe);
        if (alive)
            return false;
    }
    unlink(addr.sun_path);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    mode_t old = umask(0177);
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    umask(old);
    if (ok)
        ok = chmod(addr.sun_path, 0600) == 0 && listen(fd, 8) == 0;
    if (!ok) {
        close(fd);
        return false;
    }
    g_server = fd;
    InstallEventLoopTimer(GetMainEventLoop(), 0.25, 0.25, on_timer, nullptr, &g_timer);
    return true;
}

int lv::poll_instance_server()
{
    if (g_server < 0)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    for (;;) {
        const int fd = accept4(g_server, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        if (!peer_is_this_user(fd) || g_pending.size() >= kMaxPendingConnections) {
            close(fd);
            continue;
        }
        g_pending.push_back({ fd, {}, now + kConnectionDeadline });
    }
    int count = 0;
    for (PendingConnection& c : g_pending)
        if (read_pending(c, now) && !c.bytes.empty())
            ++count;
    g_pending.erase(std::remove_if(g_pending.begin(), g_pending.end(), [](const PendingConnection& c) { return c.fd < 0; }),
        g_pending.end());
    return count;
}

void lv::stop_instance_server()
{
    if (g_timer) {
        RemoveEventLoopTimer(g_timer);
        g_timer = nullptr;
    }
    for (PendingConnection& c : g_pending)
        if (c.fd >= 0)
            close(c.fd);
    g_pending.clear();
    if (g_server < 0)
        return;
    close(g_server);
    g_server = -1;
    sockaddr_un addr {};
    if (make_address(addr))
        unlink(addr.sun_path);
}
