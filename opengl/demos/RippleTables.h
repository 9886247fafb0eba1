// The ripple effect's two tables: for every grid offset (i, j) up to 31 the unit direction
// and twice the distance scaled, and 2048 amplitudes of a fading wave. The generator prints
// them as C source; the program keeps the tables the generator prints for the scale 400,
// compiled in.
#pragma once

#include <cstdint>
#include <string>

struct RippleVector {
    float dx, dy;
    std::int32_t r;
};

constexpr int kRippleGridSize = 32;
constexpr int kRippleLength = 2048;

// Entry (i, j) at i × 32 + j.
extern const RippleVector kRippleVectors[kRippleGridSize * kRippleGridSize];
inline const RippleVector& RippleVectorAt(int i, int j) { return kRippleVectors[i * kRippleGridSize + j]; }
extern const float kRippleAmplitudes[kRippleLength];

// The C source text of the tables for a distance scale.
std::string PrintRippleTables(std::int32_t scale);
std::string PrintRippleVectors(std::int32_t scale);
std::string PrintRippleAmplitudes();
// The entries alone, one a line as the printer writes them, of the compiled tables.
std::string PrintCompiledRippleTables();
