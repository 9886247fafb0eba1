// Point-grid pulls.
#include "opengl/utility/PointGridPull.h"

#include "opengl/utility/GLUtilities.h"

#include <cmath>

// A zero-length vector has no direction, so the answer is 0, the same as for perpendicular
// vectors, and not a division by zero.
float VectorCosine(const float a[3], const float b[3])
{
    float aa[3] = { a[0], a[1], a[2] }, bb[3] = { b[0], b[1], b[2] };
    const float lengths = VectorLength(aa) * VectorLength(bb);
    if (lengths == 0)
        return 0;
    return (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / lengths;
}

// Undoes every pull by copying the rest positions back. Null entries are empty places in a row.
void ResetPullGrid(PullGrid& grid)
{
    for (auto& row : grid.rows)
        for (PullGridPoint* p : row)
            if (p) {
                p->x = p->restX;
                p->y = p->restY;
                p->z = p->restZ;
            }
}

void ApplyPull(PullGrid& grid, const float anchor[3], const float target[3], float innerRadius, float outerRadius,
    float angle, float amount)
{
    // 57.29578 turns degrees into radians.
    const float cosHalf = std::cos(angle / 57.29578f);
    // At 90 degrees the cosine comes out as a rounding error of either sign; dividing by it
    // would throw points across the scene.
    if (!(cosHalf > 1e-6f))
        return;
    float axis[3] = { anchor[0] - target[0], anchor[1] - target[1], anchor[2] - target[2] };
    const float axisLength = VectorLength(axis);
    // With anchor and target at one place there is no axis. The negated test also stops a NaN
    // length.
    if (!(axisLength > 0))
        return;
    for (auto& row : grid.rows)
        for (PullGridPoint* p : row) {
            if (!p)
                continue;
            float v[3] = { p->x - target[0], p->y - target[1], p->z - target[2] };
            const float d = VectorLength(v);
            if (!(d > 0))
                continue;
            const float c = (axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2]) / (d * axisLength);
            if (c < cosHalf || d > outerRadius)
                continue;
            // c runs from cosHalf at the cone's edge to 1 on the axis, so strength is 0 at the
            // edge. With a half-angle of 60 degrees it is -amount on the axis, and amount 1 then
            // carries a point inside the inner radius right to the target.
            const float strength = amount * (1.0f - c / cosHalf);
            float scale = strength;
            if (d >= innerRadius) {
                const float band = outerRadius - innerRadius;
                scale = band > 0 ? std::cos((d - innerRadius) / band * 90.0f * 0.017453292f) * strength : 0.0f;
            }
            p->x += scale * v[0];
            p->y += scale * v[1];
            p->z += scale * v[2];
        }
}

// Pulls act in list order, each on the points the earlier ones moved. Nothing is reset here, so
// repeated calls add up unless ResetPullGrid runs between them.
void ApplyPulls(PullGrid& grid)
{
    for (const PullSpec* pull : grid.pulls)
        if (pull && pull->enabled)
            ApplyPull(grid, pull->anchor, pull->target, pull->innerRadius, pull->outerRadius, pull->angle, pull->amount);
}
