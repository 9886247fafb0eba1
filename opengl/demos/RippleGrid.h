// Water ripples over a textured grid that fills a window: clicks start circular ripples
// that run outwards, fade and displace the texture coordinates of a 32 × 32 grid, driven by
// the compiled ripple tables.
#pragma once

#include <cstdint>

struct RippleCell {
    float x, y;   // position in window units
    float s, t;   // current texture coordinates
    float s0, t0; // rest texture coordinates
};

struct RippleSlot {
    std::int32_t cx = 0, cy = 0;
    std::int32_t step = 0, maxStep = 0; // free when step >= maxStep
};

constexpr int kRippleSlotCount = 7;

struct RippleState {
    std::int32_t width = 0, height = 0;
    std::int32_t diagonal = 0;
    RippleCell cells[32][32] {};
    RippleSlot slots[kRippleSlotCount] {};
};

// The grid's state (reset with the program state).
RippleState& CurrentRipples();

// Lays the grid over a window of this size (at least one pixel each way) and frees every
// slot; turns the depth test off when a GL context is current.
void RippleInit(std::int32_t width, std::int32_t height);
// Starts a ripple at the window point when `pressed`; a click with every slot running, or
// outside the window, starts nothing.
void RippleAdd(std::int32_t x, std::int32_t y, std::int32_t pressed);
void RippleUpdate();
// Draws the grid with the 2D texture `texture` (the caller's GL context current).
void RippleDraw(std::uint32_t texture);
std::int32_t RippleMaxStep(std::int32_t cx, std::int32_t cy);
