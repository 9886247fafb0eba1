// Pulls on a grid of 3D points: each point keeps a current and a rest position, and a pull
// moves the points inside a cone round its direction, at full strength up to an inner
// radius and with a cosine fall-off out to an outer radius.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Current position, then rest position.
struct PullGridPoint {
    float x, y, z;
    float restX, restY, restZ;
};

struct PullSpec {
    std::int32_t enabled = 0;
    float anchor[3] {};
    float target[3] {};
    float angle = 0; // half-angle of the cone, degrees
    float innerRadius = 0;
    float outerRadius = 0;
    float amount = 0;
};

struct PullGrid {
    std::vector<std::array<PullGridPoint*, 3>> rows;
    std::vector<PullSpec*> pulls;
};

float VectorCosine(const float a[3], const float b[3]);
void ResetPullGrid(PullGrid& grid);
// A cone of 90 degrees or more has no inside to pull (its cosine is not positive) and moves
// nothing; with the outer radius at the inner one there is no fall-off band.
void ApplyPull(PullGrid& grid, const float anchor[3], const float target[3], float innerRadius, float outerRadius,
    float angle, float amount);
void ApplyPulls(PullGrid& grid);
