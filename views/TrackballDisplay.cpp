/*
 * Does the geometry and shading behind the trackball. Light angles become a vector, the shader
 * turns that vector into a square of grey pixels, and drawing copies the pixels through a round
 * clip. The orientation matrix works on row vectors, so its first row is where the x axis ends up,
 * and that row is the light's direction. A drag multiplies small turns into the matrix and reads
 * the new elevation and azimuth from that row into gLightElevation and gLightAzimuth, from which
 * drawing rebuilds the matrix. Changing the light alters no pixels until RenderSphereShader runs
 * again.
 */
#include "views/TrackballDisplay.h"

#include "model/CurrentObject.h"
#include "palettes/PaletteServices.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/Cursors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDegreesPerRadian = 57.2957795;
constexpr double kMinimumElevation = 30;

void identity(Matrix4 m)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1 : 0;
}

double fixed_degrees_to_radians(Fixed v) { return Fix2X(v) * M_PI / 180; }

// Angle in radians, 0 to pi, between two vectors of non-zero length. The clamp keeps a cosine that
// rounding pushed just past 1 from making acos return NaN.
double angle_between(const double a[3], const double b[3])
{
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

Point rect_center(const Rect& r) { return { SInt16((r.top + r.bottom) >> 1), SInt16((r.left + r.right) >> 1) }; }

}

// Gives a vector 56 long with x to the right, y up and z towards the viewer: elevation 30 and
// azimuth 0 give about (48.5, 0, 28).
void LightVectorFromAngles(Fixed a, Fixed elevation, Fixed azimuth, double out[3])
{
    // The first angle turns the light about its own direction, which leaves it alone.
    (void)a;
    const double e = fixed_degrees_to_radians(elevation), z = fixed_degrees_to_radians(azimuth);
    out[0] = 56 * std::cos(e) * std::cos(z);
    out[1] = 56 * std::cos(e) * std::sin(z);
    out[2] = 56 * std::sin(e);
}

void SetSphereShaderLight(SphereShader* shader, const double light[3]) { std::memcpy(shader->light, light, sizeof shader->light); }

// Sets the shader's light and rebuilds orientation as the turn from the x axis to the light.
// Halving the 56-long vector fits it to the disc of radius 28, and v grows downward, hence the
// minus. With the centre at (50, 50), elevation 30 and azimuth 90 put the spot 24 pixels above it.
void SetTrackballLightAngles(CVirtualTrackballDisplay* display, Fixed a, Fixed elevation, Fixed azimuth)
{
    double light[3];
    LightVectorFromAngles(a, elevation, azimuth, light);
    if (auto* shading = dynamic_cast<CShadingTrackballDisplay*>(display))
        SetSphereShaderLight(&shading->shader, light);
    // The spot on the disc above which the light stands.
    const Point p { SInt16(std::lround(display->center.v - light[1] / 2)), SInt16(std::lround(display->center.h + light[0] / 2)) };
    CVirtualTrackballDisplay::PointToSphere(p, display->center, 28, display->fromVector);
    const Point rim { display->center.v, SInt16(display->center.h + 28) };
    CVirtualTrackballDisplay::PointToSphere(rim, display->center, 28, display->toVector);
    RotationBetweenVectors(display->orientation, display->toVector, display->fromVector);
}

// Builds the turn that carries unit vector a onto unit vector b. The cross product gives the axis
// and, by its length, the sine; the dot product gives the cosine. Turning (1, 0, 0) to (0, 1, 0)
// makes the first row (0, 1, 0). Equal vectors have no axis: the division is skipped and the
// result is the identity.
void RotationBetweenVectors(Matrix4 out, const double a[3], const double b[3])
{
    double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    const double s = std::sqrt(x * x + y * y + z * z);
    const double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double t = 1 - c;
    if (s > 0) {
        x /= s;
        y /= s;
        z /= s;
    }
    out[0][0] = t * x * x + c;
    out[0][1] = t * x * y + z * s;
    out[0][2] = t * x * z - y * s;
    out[1][0] = t * x * y - z * s;
    out[1][1] = t * y * y + c;
    out[1][2] = t * y * z + x * s;
    out[2][0] = t * x * z + y * s;
    out[2][1] = t * y * z - x * s;
    out[2][2] = t * z * z + c;
    out[0][3] = out[1][3] = out[2][3] = out[3][0] = out[3][1] = out[3][2] = 0;
    out[3][3] = 1;
}

void MultiplyMatrix4(const Matrix4 a, const Matrix4 b, Matrix4 out)
{
    // Built apart and copied last, so out may be the same matrix as a or b.
    Matrix4 product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[i][k] * b[k][j];
            product[i][j] = sum;
        }
    CopyMatrix4(product, out);
}

void CopyMatrix4(const Matrix4 from, Matrix4 to) { std::memcpy(to, from, sizeof(Matrix4)); }

void RenderSphereShader(SphereShader* shader)
{
    const SInt32 r = shader->radius;
    const SInt32 side = 2 * r + 1;
    shader->pixels.assign(std::size_t(side) * std::size_t(side), 0xFF000000u);
    const double R = shader->sphereRadius;
    const double* L = shader->light;
    const double lightLength = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
    shader->lightLengthSquared = SInt32(lightLength * lightLength);
    // A light shorter than 1 truncates to 0 here: the square stays black and the divisions below
    // are not reached.
    if (shader->lightLengthSquared <= 0)
        return;
    // The grey scale: the distance from the light to the sphere point facing it sets the
    // near level; the far level lies a few hundred steps beyond.
    double facing[3], toLight[3];
    for (int i = 0; i < 3; ++i) {
        facing[i] = L[i] / lightLength * R;
        toLight[i] = L[i] - facing[i];
    }
    // A light 56 long over a sphere radius of 28 stands 28 from the surface: 784 * 1000 / 3136
    // makes a near level of 250, and so a far level of 750.
    shader->nearLevel
        = float((toLight[0] * toLight[0] + toLight[1] * toLight[1] + toLight[2] * toLight[2]) * 1000 / shader->lightLengthSquared);
    shader->farLevel = shader->nearLevel + 500;
    shader->levelRange = shader->farLevel - shader->nearLevel;
    const double lightScale = 255 / lightLength;
    for (SInt32 k = -r; k <= r; ++k) {
        for (SInt32 j = -r; j <= r; ++j) {
            // Points outside the sphere keep this value and come out mid grey; the clip in DrawAt
            // hides the corners.
            SInt32 shade = 127;
            const double d2 = double(j) * j + double(k) * k;
            if (d2 < R * R) {
                const double t = std::sqrt(R * R - d2);
                // The normal of the point at column r + j, row r - k (y up), scaled to 255.
                const double n[3] = { double(j), double(k), t };
                const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                // The factors leave 255 * 255 * cosine, so shade runs from 0 facing the light to
                // 255 at right angles or beyond. A cosine of 0.5 gives shade 128, then grey 249 of
                // 500 and a pixel level of 127.
                const double d = (n[0] * L[0] + n[1] * L[1] + n[2] * L[2]) * lightScale * (255 / nl);
                shade = d >= 0 ? 255 - SInt32(d / 255) : 255;
            }
            const float value = std::min(shader->farLevel, shader->nearLevel + shader->levelRange * float(shade) / 255);
            const SInt32 grey = SInt32(shader->levelRange - (value - shader->nearLevel));
            const UInt32 level = UInt32(grey) * 65535u / UInt32(SInt32(shader->levelRange));
            const UInt32 g = (level >> 8) & 0xFF;
            shader->pixels[std::size_t(r - k) * std::size_t(side) + std::size_t(r + j)] = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    }
}

CVirtualTrackballDisplay::CVirtualTrackballDisplay(const Rect* r)
{
    identity(orientation);
    SetBounds(r);
}

void CVirtualTrackballDisplay::Draw(const Rect* r, CGContextRef context)
{
    DrawAt({ r->top, r->left }, { r->bottom, r->right }, context);
}

void CVirtualTrackballDisplay::SetBounds(const Rect* r)
{
    bounds = *r;
    center = rect_center(*r);
}

void CVirtualTrackballDisplay::RotationFromPoints(Point p1, Point p2, Point c, short rad, Matrix4 out)
{
    PointToSphere(p1, c, rad, fromVector);
    PointToSphere(p2, c, rad, toVector);
    RotationBetweenVectors(out, fromVector, toVector);
}

// Maps a point to a unit vector, y up. Inside the disc, z lifts it onto the ball; on or past the
// edge it is pulled to the rim with z 0. For rad 28, a point 14 to the right gives (0.5, 0, 0.866)
// and one 56 to the right gives (1, 0, 0).
void CVirtualTrackballDisplay::PointToSphere(Point p, Point c, short rad, double out[3])
{
    const double r = rad > 0 ? rad : 1;
    double x = (p.h - c.h) / r, y = (c.v - p.v) / r;
    const double d = x * x + y * y;
    double z = 0;
    if (d >= 1) {
        const double len = std::sqrt(d);
        x /= len;
        y /= len;
    } else {
        z = std::sqrt(1 - d);
    }
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void CVirtualTrackballDisplay::ApplyRotation(Matrix4, Boolean, const Rect*) { }
void CVirtualTrackballDisplay::DrawAt(Point, Point, CGContextRef) { }

CShadingTrackballDisplay::CShadingTrackballDisplay(const Rect* r, Fixed a, Fixed elevation, Fixed azimuth)
    : CVirtualTrackballDisplay(r)
{
    double light[3];
    LightVectorFromAngles(a, elevation, azimuth, light);
    SetSphereShaderLight(&shader, light);
    RenderSphereShader(&shader);
}

// Takes the light from the first row of m, stores its angles in the globals and renders the sphere
// for it. A row of (0, -0.866, 0.5) lies 60 degrees from up, so the elevation is 30; it lies 90
// degrees from the x axis, and its negative y turns that into azimuth 270.
void CShadingTrackballDisplay::ApplyRotation(Matrix4 m, Boolean updates, const Rect*)
{
    double v[3] = { m[0][0], m[0][1], m[0][2] };
    const double up[3] = { 0, 0, 1 };
    const double xAxis[3] = { 1, 0, 0 };
    double elevation = 90 - angle_between(v, up) * kDegreesPerRadian;
    const double flat[3] = { v[0], v[1], 0 };
    // A light pointing straight at the viewer has no direction in the screen plane: it
    // keeps the azimuth it had.
    double azimuth = Fix2X(gLightAzimuth);
    if (std::hypot(flat[0], flat[1]) > 1e-9) {
        azimuth = angle_between(flat, xAxis) * kDegreesPerRadian;
        if (v[1] < 0)
            azimuth = 360 - azimuth;
    }
    gLightElevation = X2Fix(elevation);
    gLightAzimuth = X2Fix(azimuth);
    // The light cannot sink below 30 degrees. Raising it rewrites orientation, so v is read again;
    // the old v would light the sphere from below the limit.
    if (gLightElevation < X2Fix(kMinimumElevation)) {
        gLightElevation = X2Fix(kMinimumElevation);
        SetTrackballLightAngles(this, 0, gLightElevation, gLightAzimuth);
        v[0] = orientation[0][0];
        v[1] = orientation[0][1];
        v[2] = orientation[0][2];
    }
    const double light[3] = { v[0] * 2 * shader.radius, v[1] * 2 * shader.radius, v[2] * 2 * shader.radius };
    SetSphereShaderLight(&shader, light);
    RenderSphereShader(&shader);
    if (updates && gCurObjectHandle) {
        firstPreviewPending = false;
        UpdateCastShadowFromLight();
    }
}

void CShadingTrackballDisplay::DrawAt(Point topLeft, Point bottomRight, CGContextRef context)
{
    // Takes the angles from the globals, so a light changed outside a drag also becomes the
    // orientation the next drag starts from.
    SetTrackballLightAngles(this, 0, gLightElevation, gLightAzimuth);
    center = rect_center({ topLeft.v, topLeft.h, bottomRight.v, bottomRight.h });
    if (!context || shader.pixels.empty())
        return;
    const SInt32 side = 2 * shader.radius + 1;
    // The provider borrows the pixel buffer without copying it, so the image must be gone before
    // the buffer is next resized or rewritten; it is released at the end of this method.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, shader.pixels.data(),
        shader.pixels.size() * sizeof(UInt32), nullptr);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(size_t(side), size_t(side), 8, 32, size_t(side) * 4, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host, provider, nullptr, false, kCGRenderingIntentDefault);
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    if (!image)
        return;
    const CGRect picture = CGRectMake(center.h + shader.bounds.left, center.v + shader.bounds.top, side, side);
    CGContextSaveGState(context);
    CGContextBeginPath(context);
    CGContextAddEllipseInRect(context, CGRectInset(picture, -1, -1));
    CGContextClip(context);
    // Upright in the view's flipped coordinates.
    CGContextTranslateCTM(context, picture.origin.x, picture.origin.y + picture.size.height);
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, side, side), image);
    CGContextRestoreGState(context);
    CGImageRelease(image);
}

void CShadingTrackballDisplay::BeginDrag(Point where, Boolean updates, const Rect* rect)
{
    radius = 28;
    Cursor cross {};
    // The system cross cursor (cursor 2) while the light is dragged.
    if (CursHandle h = GetCursor(2)) {
        cross = **h;
        SetCursor(&cross);
    }
    previewUpdates = updates;
    if (rect)
        previewRect = *rect;
    firstPreviewPending = true;
    anchor = current = where;
    dragCenter = center;
    dragRadius = radius;
}

// Turns the light by the movement since the last point, then makes this point the new anchor. The
// step is multiplied on the right so that it acts after the turns already made. Past the rim both
// points have z 0, so the turn is about the viewing axis and changes only the azimuth.
void CShadingTrackballDisplay::ContinueDrag(Point where)
{
    current = where;
    dragDelta = { SInt16(where.v - anchor.v), SInt16(where.h - anchor.h) };
    dragCenter = center;
    dragRadius = radius;
    if (dragDelta.v == 0 && dragDelta.h == 0)
        return;
    Matrix4 step, product;
    RotationFromPoints(anchor, where, dragCenter, radius, step);
    MultiplyMatrix4(orientation, step, product);
    CopyMatrix4(product, orientation);
    ApplyRotation(orientation, previewUpdates, &previewRect);
    anchor = where;
}
