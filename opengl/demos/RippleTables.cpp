// The ripple tables' generator. RippleTableData.cpp holds its entries for the scale 400.
#include "opengl/demos/RippleTables.h"

#include <cmath>
#include <cstdio>

namespace {

// Produces the ripple tables as text, either computed from formulas or read back from the compiled
// arrays. Both routes use the same formats, order and separators, so the compiled entries can be
// compared with the vector entries followed by the amplitude entries. For vectors, offset (0, 0)
// is written as zeros because it has no direction and would divide by zero; at scale 400, offset
// (31, 0) becomes 1, 0, 800.
std::string vector_entries(std::int32_t scale)
{
    std::string out;
    char line[96];
    for (int i = 0; i < kRippleGridSize; ++i)
        for (int j = 0; j < kRippleGridSize; ++j) {
            const float u = float(i) / 31.0f, v = float(j) / 31.0f;
            const float length = std::sqrt(u * u + v * v);
            if (i == 0 && j == 0)
                std::snprintf(line, sizeof line, "  %g, %g, %d", 0.0, 0.0, 0);
            else
                std::snprintf(line, sizeof line, "  %g, %g, %d", double(u / length), double(v / length),
                    int(2.0f * length * float(scale)));
            out += line;
            out += (i == kRippleGridSize - 1 && j == kRippleGridSize - 1) ? "\n" : ",\n";
        }
    return out;
}

std::string amplitude_entries()
{
    std::string out;
    char line[64];
    for (int i = 0; i < kRippleLength; ++i) {
        double a = 0;
        // Entry 0 must be exactly zero, because RippleUpdate reads it for cells the wave has not
        // reached. The formula would leave a small remainder there, as 3.1428571 is not quite pi.
        if (i > 0) {
            const double t = double(i) / -2047.0 + 1.0;
            // The cosine term swings between 0 and 1 and the eighth power of t damps it, so values
            // stay within 0 to 0.125 and end at 0 for i = 2047, where t is 0.
            a = std::pow(t, 8) * (0.5 - 0.5 * std::cos(2 * t * 3.1428571 * 18)) * 0.125;
        }
        std::snprintf(line, sizeof line, "  %g", a);
        out += line;
        out += i == kRippleLength - 1 ? "\n" : ",\n";
    }
    return out;
}

}

std::string PrintRippleVectors(std::int32_t scale)
{
    return "RIPPLE_VECTOR ripple_vector[GRID_SIZE_X][GRID_SIZE_Y] =\n{\n" + vector_entries(scale) + "};\n";
}

std::string PrintRippleAmplitudes() { return "RIPPLE_AMP ripple_amp[RIPPLE_LENGTH] =\n{\n" + amplitude_entries() + "};\n"; }

std::string PrintRippleTables(std::int32_t scale)
{
    return "/* THIS FILE WAS MACHINE-GENERATED */\n\n#include \"defs.h\"\n#include \"ripple.h\"\n\n" + PrintRippleVectors(scale)
        + "\n" + PrintRippleAmplitudes();
}

std::string PrintCompiledRippleTables()
{
    std::string out;
    char line[96];
    for (int i = 0; i < kRippleGridSize; ++i)
        for (int j = 0; j < kRippleGridSize; ++j) {
            const RippleVector& e = RippleVectorAt(i, j);
            std::snprintf(line, sizeof line, "  %g, %g, %d", double(e.dx), double(e.dy), e.r);
            out += line;
            out += (i == kRippleGridSize - 1 && j == kRippleGridSize - 1) ? "\n" : ",\n";
        }
    for (int i = 0; i < kRippleLength; ++i) {
        std::snprintf(line, sizeof line, "  %g", double(kRippleAmplitudes[i]));
        out += line;
        out += i == kRippleLength - 1 ? "\n" : ",\n";
    }
    return out;
}
