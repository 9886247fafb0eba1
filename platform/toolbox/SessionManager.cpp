/*
 * Keeps the program's one connection to the X session manager and turns its messages into a queue
 * of events. Connecting opens the connection, registers callbacks and describes the program; the
 * callbacks only append to the queue, and next_session_event reads the waiting messages before it
 * hands out the oldest entry. The program answers through the interaction and save calls.
 * Connection, client ID and queue sit in one static state without a lock, so the calls belong on
 * one thread.
 */
#include "platform/toolbox/SessionManager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Pending {
    lv::SessionEvent event;
    lv::SessionSaveRequest request;
};

struct SessionState {
    std::string address;       // SESSION_MANAGER as the desktop gave it
    // Tells an address taken and found missing from one never looked for: once set, connecting no
    // longer reads the environment.
    bool addressTaken = false;
    SmcConn connection = nullptr;
    // Allocated by libSM when the connection opens; drop_connection releases it with free.
    char* clientId = nullptr;
    std::deque<Pending> pending;
};

SessionState& state()
{
    static SessionState s;
    return s;
}

// A write to a manager that has gone raises SIGPIPE, which ends a process that has not set
// it aside: while the connection is written to, the signal is held and a pending one
// dropped, so a vanished manager is a failed write and nothing more.
class HoldPipeSignal {
public:
    HoldPipeSignal()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // A SIGPIPE already pending here came before this guard, and the destructor leaves it
        // alone. Guards may nest, as when next_session_event calls drop_connection: the inner one
        // then keeps a signal raised under the outer one, which removes it at its own end.
        sigpending(&m_pendingBefore);
        pthread_sigmask(SIG_BLOCK, &pipe, &m_saved);
    }
    ~HoldPipeSignal()
    {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) && !sigismember(&m_pendingBefore, SIGPIPE)) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            // The zero timeout takes the pending signal without waiting. This comes before the old
            // mask is restored, since unblocking a pending SIGPIPE would deliver it.
            const timespec now {};
            sigtimedwait(&pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    HoldPipeSignal(const HoldPipeSignal&) = delete;
    HoldPipeSignal& operator=(const HoldPipeSignal&) = delete;

private:
    sigset_t m_saved {}, m_pendingBefore {};
};

void push(lv::SessionEvent event, lv::SessionSaveRequest request = {}) { state().pending.push_back({ event, request }); }

extern "C" void on_save_yourself(SmcConn, SmPointer, int saveType, Bool shutdown, int interactStyle, Bool)
{
    lv::SessionSaveRequest request;
    request.shutdown = shutdown != False;
    // SmSaveGlobal and SmSaveBoth both count as global, since each includes the user's data.
    request.global = saveType != SmSaveLocal;
    // SmInteractStyleErrors, which allows questions about errors only, counts as no interaction.
    request.mayInteract = interactStyle == SmInteractStyleAny;
    push(lv::SessionEvent::SaveYourself, request);
}

extern "C" void on_die(SmcConn, SmPointer) { push(lv::SessionEvent::Die); }
extern "C" void on_save_complete(SmcConn, SmPointer) { push(lv::SessionEvent::SaveComplete); }
extern "C" void on_shutdown_cancelled(SmcConn, SmPointer) { push(lv::SessionEvent::ShutdownCancelled); }
extern "C" void on_interact(SmcConn, SmPointer) { push(lv::SessionEvent::InteractionGranted); }

// The libraries' own handlers end the program on a broken connection: here the
// connection is dropped and the program goes on.
extern "C" void on_ice_io_error(IceConn) { }
extern "C" void on_ice_error(IceConn, Bool, int, unsigned long, int, int, IcePointer) { }
extern "C" void on_smc_error(SmcConn, Bool, int, unsigned long, int, int, SmPointer) { }

void drop_connection()
{
    SessionState& s = state();
    if (!s.connection)
        return;
    const HoldPipeSignal hold;
    IceConn ice = SmcGetIceConnection(s.connection);
    // With negotiation off, the close does not first ask the other side, which may no longer
    // answer.
    IceSetShutdownNegotiation(ice, False);
    SmcCloseConnection(s.connection, 0, nullptr);
    s.connection = nullptr;
    if (s.clientId)
        std::free(s.clientId);
    s.clientId = nullptr;
}

// One property of one or more string values.
class Property {
public:
    Property(const char* name, const char* type, std::vector<std::string> values)
        : m_name(name)
        , m_type(type)
        , m_values(std::move(values))
    {
        // Each SmPropValue points into a string held by m_values, so the loop takes references and
        // the vector must not change afterwards.
        for (std::string& v : m_values)
            m_vals.push_back({ int(v.size()), v.data() });
        m_prop.name = m_name.data();
        m_prop.type = m_type.data();
        m_prop.num_vals = int(m_vals.size());
        m_prop.vals = m_vals.data();
    }
    // m_prop points into this object's own strings and vectors; a copy would carry pointers to the
    // source's storage.
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    SmProp* get() { return &m_prop; }

private:
    std::string m_name, m_type;
    std::vector<std::string> m_values;
    std::vector<SmPropValue> m_vals;
    SmProp m_prop {};
};

void describe_program(const std::string& program)
{
    const passwd* user = ::getpwuid(::getuid());
    // A user without a passwd entry is named by number: uid 1000 gives "1000".
    const std::string userName = user && user->pw_name ? user->pw_name : std::to_string(::getuid());
    // Started again in the next session, the program offers back what it kept.
    Property restart(SmRestartCommand, SmLISTofARRAY8, { program });
    Property clone(SmCloneCommand, SmLISTofARRAY8, { program });
    Property name(SmProgram, SmARRAY8, { program });
    Property owner(SmUserID, SmARRAY8, { userName });
    Property pid(SmProcessID, SmARRAY8, { std::to_string(::getpid()) });
    char hint = SmRestartIfRunning;
    // Built by count, the string holds exactly one byte even when the hint's value is zero.
    Property style(SmRestartStyleHint, SmCARD8, { std::string(1, hint) });
    // These pointers lead into the locals above, which live until SmcSetProperties has returned.
    SmProp* props[] = { restart.get(), clone.get(), name.get(), owner.get(), pid.get(), style.get() };
    const HoldPipeSignal hold;
    SmcSetProperties(state().connection, int(std::size(props)), props);
}

}

void lv::take_session_manager_address()
{
    SessionState& s = state();
    if (s.addressTaken)
        return;
    s.addressTaken = true;
    if (const char* address = std::getenv("SESSION_MANAGER"))
        s.address = address;
    ::unsetenv("SESSION_MANAGER");
}

bool lv::connect_session_manager(const std::string& program)
{
    SessionState& s = state();
    if (s.connection)
        return true;
    if (!s.addressTaken) {
        const char* address = std::getenv("SESSION_MANAGER");
        s.address = address ? address : "";
    }
    if (s.address.empty())
        return false;
    // Set before the connection opens, so that a failure while opening already meets these
    // handlers.
    IceSetIOErrorHandler(on_ice_io_error);
    IceSetErrorHandler(on_ice_error);
    SmcSetErrorHandler(on_smc_error);
    // The mask given to SmcOpenConnection names the same four callbacks that are filled in here.
    // on_interact is not among them, as it is passed with each interaction request.
    SmcCallbacks callbacks {};
    callbacks.save_yourself.callback = on_save_yourself;
    callbacks.die.callback = on_die;
    callbacks.save_complete.callback = on_save_complete;
    callbacks.shutdown_cancelled.callback = on_shutdown_cancelled;
    char error[256] = {};
    const HoldPipeSignal hold;
    // The null previous ID registers the program as a new client; libSM stores the ID it is given
    // in s.clientId.
    s.connection = SmcOpenConnection(s.address.data(), nullptr, SmProtoMajor, SmProtoMinor,
        SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask, &callbacks,
        nullptr, &s.clientId, sizeof error, error);
    if (!s.connection)
        return false;
    describe_program(program);
    return true;
}

bool lv::session_manager_connected() { return state().connection != nullptr; }

lv::SessionEvent lv::next_session_event(SessionSaveRequest* request)
{
    SessionState& s = state();
    // Every message that has come is read, so that the answer goes out in the manager's
    // order even when several wait.
    while (s.connection) {
        // IceProcessMessages would wait if nothing had arrived, so a poll with zero timeout goes
        // first.
        IceConn ice = SmcGetIceConnection(s.connection);
        pollfd p { IceConnectionNumber(ice), POLLIN, 0 };
        if (::poll(&p, 1, 0) <= 0)
            break;
        const HoldPipeSignal hold; // replies go out while messages are read
        if (IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesSuccess) {
            // Events queued before the break stay and are still handed out, though no answer can
            // be sent any more.
            drop_connection();
            break;
        }
    }
    if (s.pending.empty())
        return SessionEvent::None;
    const Pending next = s.pending.front();
    s.pending.pop_front();
    if (request)
        *request = next.request;
    // The connection closes when Die reaches the caller, not when it arrives, so events queued
    // ahead of it can still be answered.
    if (next.event == SessionEvent::Die)
        drop_connection();
    return next.event;
}

bool lv::request_session_interaction()
{
    SessionState& s = state();
    const HoldPipeSignal hold;
    return s.connection && SmcInteractRequest(s.connection, SmDialogNormal, on_interact, nullptr) != 0;
}

void lv::session_interaction_done(bool cancelShutdown)
{
    const HoldPipeSignal hold;
    if (state().connection)
        SmcInteractDone(state().connection, cancelShutdown ? True : False);
}

void lv::session_save_done(bool success)
{
    const HoldPipeSignal hold;
    if (state().connection)
        SmcSaveYourselfDone(state().connection, success ? True : False);
}

void lv::disconnect_session_manager()
{
    drop_connection();
    // Otherwise next_session_event would go on handing out events of the closed connection.
    state().pending.clear();
}
