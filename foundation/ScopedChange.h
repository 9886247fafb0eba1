// A temporary change of a global for the length of a block: the value the variable held
// when the block began is put back when it ends, on every way out (an early return too).
//   lv::ScopedChange zoom(gZoomPercent, 100);   // sets now, puts the old value back
//   lv::ScopedChange scale(gRenderScalePercent); // only keeps the value to put back
#pragma once

#include <utility>

namespace lv {

template <typename T>
class [[nodiscard]] ScopedChange {
public:
    explicit ScopedChange(T& variable)
        : m_variable(variable)
        , m_saved(variable)
    {
    }
    template <typename U>
    ScopedChange(T& variable, U&& value)
        : m_variable(variable)
        , m_saved(variable)
    {
        m_variable = std::forward<U>(value);
    }
    ~ScopedChange() { m_variable = m_saved; }
    ScopedChange(const ScopedChange&) = delete;
    ScopedChange& operator=(const ScopedChange&) = delete;

    // The value the variable held when the block began.
    const T& saved() const { return m_saved; }

private:
    T& m_variable;
    T m_saved;
};

}
