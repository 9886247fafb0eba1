// A small X session manager for tests: it listens on a local ICE socket, prints the
// address for SESSION_MANAGER, and drives the programs that register as the desktop's
// manager does at logout, one command from standard input at a time:
//
//   logout any|errors|none   asks every client to save yourself (global, shutdown) with
//                            that interaction style
//   die                      tells every client to end
//
// Lines on standard output, one an event: "address ADDRESS", "registered", "interact",
// "interact-done cancel=0|1", "save-done success=0|1 shutdown=0|1", "closed". A request
// to interact is granted at once. The manager ends at the end of standard input, or after
// two minutes.
#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the manager remembers of one client between callbacks. The two save flags are set while a
// save runs and cleared when the client reports it done.
struct Client {
    SmsConn conn = nullptr;
    IceConn ice = nullptr;
    bool registered = false;
    bool shutdown = false; // the save in progress ends the session
    bool cancelled = false;
};

// A connection enters this list when it is accepted, before its session protocol is set up, so it
// can be here without an entry in g_clients.
std::vector<IceConn> g_connections;
std::map<SmsConn, Client> g_clients;

// Output to a pipe is buffered in blocks, so without the flush a test waiting for an event line
// would not see it in time.
void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Serves both as the library's host check and as that of each listener; True admits a client that
// offers no other authentication.
Bool accept_any_host(char*) { return True; }

Status on_register(SmsConn conn, SmPointer, char*)
{
    // The library allocates the id and leaves it to the caller, so it is freed once the reply is
    // sent. The client's previous id is not looked at: each registration gets a new one.
    char* id = SmsGenerateClientID(conn);
    const Status ok = SmsRegisterClientReply(conn, id);
    std::free(id);
    g_clients[conn].registered = true;
    say("registered");
    // As the protocol asks of a manager: a new client saves its state once at once.
    g_clients[conn].shutdown = false;
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    return ok;
}

void on_interact_request(SmsConn conn, SmPointer, int)
{
    say("interact");
    SmsInteract(conn);
}

void on_interact_done(SmsConn conn, SmPointer, Bool cancel)
{
    // The answer to a cancel waits until the client reports its save done, so here it is only
    // noted.
    g_clients[conn].cancelled = cancel != False;
    say(std::string("interact-done cancel=") + (cancel ? "1" : "0"));
}

// A client's own wish for a save gets no reaction; saves start at registration or by the logout
// command.
void on_save_request(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { }
void on_phase2_request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }

// Ends a save in one of three ways. An ordinary save is answered with save-complete, a cancelled
// logout with shutdown-cancelled. A logout that was not cancelled gets no answer: the client stays
// connected and waits, for instance for the die command.
void on_save_done(SmsConn conn, SmPointer, Bool success)
{
    Client& c = g_clients[conn];
    say(std::string("save-done success=") + (success ? "1" : "0") + " shutdown=" + (c.shutdown ? "1" : "0"));
    if (c.shutdown && c.cancelled)
        SmsShutdownCancelled(conn);
    else if (!c.shutdown)
        SmsSaveComplete(conn);
    // Cleared last, because the line printed and the choice of answer above read both flags.
    c.shutdown = c.cancelled = false;
}

void on_close(SmsConn conn, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    // The ICE connection must be fetched before SmsCleanUp, which frees the session connection it
    // is read from.
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    // Without this, closing could first negotiate with the other side instead of ending the
    // connection at once.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    std::erase(g_connections, ice);
    g_clients.erase(conn);
    say("closed");
}

// The callback owns the properties, so each one is freed and then the array. Nothing is stored,
// which is why on_get_properties returns an empty list.
void on_set_properties(SmsConn, SmPointer, int count, SmProp** props)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void on_delete_properties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void on_get_properties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

// Runs when a client sets up the session protocol, before it registers. The mask must name each
// callback filled in here, and the return value of 1 accepts the client.
Status on_new_client(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**)
{
    *mask = 0;
    std::memset(cb, 0, sizeof *cb);
    cb->register_client.callback = on_register;
    cb->interact_request.callback = on_interact_request;
    cb->interact_done.callback = on_interact_done;
    cb->save_yourself_request.callback = on_save_request;
    cb->save_yourself_phase2_request.callback = on_phase2_request;
    cb->save_yourself_done.callback = on_save_done;
    cb->close_connection.callback = on_close;
    cb->set_properties.callback = on_set_properties;
    cb->delete_properties.callback = on_delete_properties;
    cb->get_properties.callback = on_get_properties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    // Creates the entry with registered still false, so the commands pass this client over until
    // on_register has run.
    g_clients[conn].conn = conn;
    return 1;
}

void command(const std::string& line)
{
    // Only the start of the line is compared, and the style is searched for in the rest; a logout
    // without a known style counts as none. Lines that are neither command are ignored.
    if (line.rfind("logout", 0) == 0) {
        const int style = line.find("any") != std::string::npos ? SmInteractStyleAny
            : line.find("errors") != std::string::npos         ? SmInteractStyleErrors
                                                               : SmInteractStyleNone;
        for (auto& [conn, c] : g_clients)
            if (c.registered) {
                // Both flags are set before the request goes out, as on_save_done reads them to
                // tell a logout from an ordinary save and must not find a cancel from an earlier
                // one.
                c.shutdown = true;
                c.cancelled = false;
                SmsSaveYourself(conn, SmSaveGlobal, True, style, False);
            }
    } else if (line == "die") {
        // The entries stay in the map here; a client leaves it when its connection closes.
        for (auto& [conn, c] : g_clients)
            if (c.registered)
                SmsDie(conn);
    }
}

}

int main()
{
    char error[256] = {};
    if (!SmsInitialize("lettrovane-test", "1.0", on_new_client, nullptr, accept_any_host, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    std::string address;
    // Each listener gets the host check, but only the first address starting with "local/" is
    // kept. The strings are allocated by the library, so each is freed, used or not.
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], accept_any_host);
        char* id = IceGetListenConnectionString(listeners[i]);
        if (id && std::strncmp(id, "local/", 6) == 0 && address.empty())
            address = id;
        std::free(id);
    }
    if (address.empty()) {
        std::fprintf(stderr, "no local ICE socket\n");
        return 1;
    }
    // Printed once the sockets are listening, so a program started with this address can connect
    // straight away.
    say("address " + address);

    // A steady clock keeps the limit of two minutes even if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::string input;
    while (std::chrono::steady_clock::now() < deadline) {
        // Rebuilt on each round, since connections come and go: standard input first, then the
        // listeners, then the connections.
        std::vector<pollfd> fds;
        fds.push_back({ 0, POLLIN, 0 });
        for (int i = 0; i < count; ++i)
            fds.push_back({ IceGetListenConnectionNumber(listeners[i]), POLLIN, 0 });
        for (IceConn ice : g_connections)
            fds.push_back({ IceConnectionNumber(ice), POLLIN, 0 });
        // Waking after 200 milliseconds without input lets the loop test its deadline when nothing
        // happens.
        if (::poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        if (fds[0].revents) {
            char buffer[256];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            // A closed input also wakes poll; read then returns 0 and the manager ends.
            if (n <= 0)
                break;
            input.append(buffer, std::size_t(n));
            // One read may bring several commands or part of one. Complete lines are run in order
            // and the rest waits: "logout a" runs nothing until "ny" and a newline follow.
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                command(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (int i = 0; i < count; ++i)
            if (fds[std::size_t(1 + i)].revents) {
                IceAcceptStatus status;
                if (IceConn ice = IceAcceptConnection(listeners[i], &status))
                    g_connections.push_back(ice);
            }
        const std::vector<IceConn> open = g_connections;
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (!fds[std::size_t(1 + count) + i].revents)
                continue;
            IceConn ice = open[i];
            const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
            if (status == IceProcessMessagesIOError || status == IceProcessMessagesConnectionClosed) {
                // After an I/O error the connection is still open on this side and must be closed
                // here; in the other case the library has already closed it.
                if (status == IceProcessMessagesIOError) {
                    IceSetShutdownNegotiation(ice, False);
                    IceCloseConnection(ice);
                }
                std::erase(g_connections, ice);
                // If on_close has already removed the client, the search finds nothing, so
                // "closed" is printed once for it.
                for (auto it = g_clients.begin(); it != g_clients.end(); ++it)
                    if (SmsGetIceConnection(it->first) == ice) {
                        SmsCleanUp(it->first);
                        g_clients.erase(it);
                        say("closed");
                        // The erased iterator can't be advanced, so the search must stop here.
                        break;
                    }
            }
        }
    }
    // The clients still connected when the manager ends are let go as their closing would.
    for (auto& [conn, c] : g_clients)
        SmsCleanUp(conn);
    g_clients.clear();
    for (IceConn ice : g_connections) {
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
    }
    g_connections.clear();
    IceFreeListenObjs(count, listeners);
    return 0;
}
