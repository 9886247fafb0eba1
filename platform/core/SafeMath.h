// Arithmetic with defined results where C++ leaves it undefined or traps.
//
// Integer division by zero traps on x86-64 (it did not on the original machine), and
// converting an out-of-range double to an integer is undefined: both go through here.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace lv {

// a / b truncated toward zero; `whenZero` when b is 0. INT_MIN / -1 saturates.
template<typename T>
constexpr T safe_div(T a, T b, T whenZero = 0)
{
    static_assert(std::is_integral_v<T>);
    if (b == 0)
        return whenZero;
    if constexpr (std::is_signed_v<T>) {
        if (a == std::numeric_limits<T>::min() && b == T(-1))
            return std::numeric_limits<T>::max();
    }
    return T(a / b);
}

// a % b; 0 when b is 0.
template<typename T>
constexpr T safe_mod(T a, T b)
{
    static_assert(std::is_integral_v<T>);
    if (b == 0)
        return 0;
    if constexpr (std::is_signed_v<T>) {
        if (b == T(-1))
            return 0;
    }
    return T(a % b);
}

// Truncation toward zero into T, saturating at T's bounds; NaN becomes T's minimum
// (0x80000000 for 32-bit values, as the fixed-point product rule wants).
template<typename T>
constexpr T saturating_trunc(double x)
{
    static_assert(std::is_integral_v<T>);
    if (std::isnan(x))
        return std::numeric_limits<T>::min();
    if (x >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (x <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return T(x);
}

// Nearest integer (halves away from zero) into T, saturating; NaN becomes T's minimum.
template<typename T>
constexpr T saturating_round(double x)
{
    return saturating_trunc<T>(std::isnan(x) ? x : std::round(x));
}

// a modulo n in 0 .. n-1 whatever a's sign, in constant time (a loop adding n to a stored
// negative count can run for billions of turns); 0 when n is not positive.
template<typename T>
constexpr T floor_mod(T a, T n)
{
    static_assert(std::is_integral_v<T>);
    if (n <= 0)
        return 0;
    const T r = safe_mod(a, n);
    return r < 0 ? T(r + n) : r;
}

// x brought into [0, period) in constant time whatever its magnitude (angles read from a
// file can be 1e20, where adding or taking away one period changes nothing); NaN and
// infinities give 0.
inline double wrap_period(double x, double period)
{
    if (!std::isfinite(x) || !(period > 0))
        return 0;
    double r = std::fmod(x, period);
    if (r < 0)
        r += period;
    return r < period ? r : 0;
}

}
