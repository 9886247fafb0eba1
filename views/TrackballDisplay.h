// A virtual trackball for choosing a light direction: a grey sphere of radius 28 lit from
// the workshop's light angles (gLightElevation, gLightAzimuth), turned by dragging on it.
// Drags become rotations of an orientation matrix whose first row is the light direction;
// each step writes the angles back (the elevation never below 30 degrees).
//
// Matrices are 4 x 4 doubles applied to row vectors; the sphere frame has x to the right,
// y up and z towards the viewer.
#pragma once

#include "platform/core/FixMath.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

#include <vector>

using Matrix4 = double[4][4];

struct SphereShader {
    double sphereCenter[3] = { 0, 0, 0 };
    double sphereRadius = 28.5;
    Rect bounds { -28, -28, 29, 29 };
    SInt32 radius = 28;
    double light[3] = { 0, 0, 56 };
    float nearLevel = 0, farLevel = 0, levelRange = 0;
    SInt32 lightLengthSquared = 0;
    // The rendered picture, one 0xAARRGGBB word a pixel, row after row.
    std::vector<UInt32> pixels;
};

class CVirtualTrackballDisplay {
public:
    explicit CVirtualTrackballDisplay(const Rect* bounds);
    virtual ~CVirtualTrackballDisplay() = default;

    void Draw(const Rect* r, CGContextRef context);
    void SetBounds(const Rect* r);
    void RotationFromPoints(Point p1, Point p2, Point center, short radius, Matrix4 out);
    static void PointToSphere(Point p, Point center, short radius, double out[3]);
    virtual void ApplyRotation(Matrix4 m, Boolean previewUpdates, const Rect* previewRect);
    virtual void DrawAt(Point topLeft, Point bottomRight, CGContextRef context);

    Rect bounds;
    Matrix4 orientation;
    double fromVector[3] = { 0, 0, 0 };
    double toVector[3] = { 0, 0, 0 };
    Point center;  // (v, h)
    short radius = 28;
};

class CShadingTrackballDisplay : public CVirtualTrackballDisplay {
public:
    CShadingTrackballDisplay(const Rect* bounds, Fixed a, Fixed elevation, Fixed azimuth);

    void ApplyRotation(Matrix4 m, Boolean previewUpdates, const Rect* previewRect) override;
    void DrawAt(Point topLeft, Point bottomRight, CGContextRef context) override;
    void BeginDrag(Point where, Boolean previewUpdates, const Rect* previewRect);
    void ContinueDrag(Point where);

    SphereShader shader;
    Boolean firstPreviewPending = false;
    Point anchor { 0, 0 };
    Point current { 0, 0 };
    Point dragDelta { 0, 0 };
    Point dragCenter { 0, 0 };
    SInt32 dragRadius = 28;
    Boolean previewUpdates = false;
    Rect previewRect { 0, 0, 0, 0 };
};

// (56 cos e cos z, 56 cos e sin z, 56 sin e) for a = 0: azimuth counter-clockwise from the
// right, elevation from the screen towards the viewer.
void LightVectorFromAngles(Fixed a, Fixed elevation, Fixed azimuth, double out[3]);
void SetTrackballLightAngles(CVirtualTrackballDisplay* display, Fixed a, Fixed elevation, Fixed azimuth);
void SetSphereShaderLight(SphereShader* shader, const double light[3]);
void RenderSphereShader(SphereShader* shader);
void RotationBetweenVectors(Matrix4 out, const double a[3], const double b[3]);
void MultiplyMatrix4(const Matrix4 a, const Matrix4 b, Matrix4 out);
void CopyMatrix4(const Matrix4 from, Matrix4 to);
