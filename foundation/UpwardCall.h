// A call from an earlier folder into a later subsystem whose headers the folder fences keep
// out of it. The earlier folder owns the slot, declared beside the code that calls it, and
// the call answers a value-initialised result (0, null, nothing) while no routine is
// installed. The later subsystem installs its routine with one `lv::InstallUpwardCall`
// object in the source file that defines the routine, so the routine is reachable exactly
// when it is linked into the program, without a start-up step or a test fixture having to
// know about it.
//
// The slot is constant-initialised, so an installation made while another source file's
// globals are constructed is never overwritten by the slot's own initialisation.
#pragma once

#include <type_traits>

namespace lv {

template <typename Signature>
class UpwardCall;

template <typename Result, typename... Args>
class UpwardCall<Result(Args...)> {
public:
    using Routine = Result (*)(Args...);

    constexpr UpwardCall() = default;
    UpwardCall(const UpwardCall&) = delete;
    UpwardCall& operator=(const UpwardCall&) = delete;

    Result operator()(Args... args) const
    {
        if (m_routine)
            return m_routine(args...);
        if constexpr (!std::is_void_v<Result>)
            return Result {};
    }
    Routine routine() const { return m_routine; }
    // Installs `routine` and answers the one it replaces (tests put that one back).
    Routine install(Routine routine)
    {
        const Routine old = m_routine;
        m_routine = routine;
        return old;
    }

private:
    Routine m_routine = nullptr;
};

// One at namespace scope in the source file that defines the routine:
//   const lv::InstallUpwardCall g_install_x(lv::x_call, RoutineOfThisFile);
struct InstallUpwardCall {
    template <typename Result, typename... Args>
    InstallUpwardCall(UpwardCall<Result(Args...)>& call, Result (*routine)(Args...))
    {
        call.install(routine);
    }
};

}
