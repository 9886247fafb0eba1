#include "paths/ShapePresets.h"

#include "documents/records/RecordServices.h"
#include "paths/PathServices.h"
#include "platform/files/CoreEndian.h"
#include "platform/files/Resources.h"
#include "foundation/files/ApplicationResourceFile.h"

#include <cstring>

DistortionRec gShapeDefaults[kShapePresetCount];
UInt16 gShapeHeightSetting = 0;
UInt8 gRefitShapeFlag = 0;
Rect gRefitShapeRect {};

namespace {

// Presets are drawn in a box of this size; applying one maps it onto the object.
constexpr SInt16 kBox = 100;
constexpr SInt16 kBend = 30;

DistortionRec quadrilateral()
{
    DistortionRec r {};
    const Rect box { 0, 0, kBox, kBox };
    InitDistortionRec(&r, &box);
    return r;
}

// Control points a third of the way along each straight edge, so that an edge marked
// curved starts out straight and the bends below move them.
void straighten_controls(DistortionRec& r)
{
    auto third = [](Point a, Point b, int n) {
        return Point { SInt16(a.v + (b.v - a.v) * n / 3), SInt16(a.h + (b.h - a.h) * n / 3) };
    };
    r.topCtlPt1 = third(r.topPt1, r.topPt2, 1);
    r.topCtlPt2 = third(r.topPt1, r.topPt2, 2);
    r.botCtlPt1 = third(r.botPt1, r.botPt2, 1);
    r.botCtlPt2 = third(r.botPt1, r.botPt2, 2);
}

void bend_top(DistortionRec& r, SInt16 first, SInt16 second)
{
    r.curveTop = 1;
    r.topCtlPt1.v = SInt16(r.topCtlPt1.v + first);
    r.topCtlPt2.v = SInt16(r.topCtlPt2.v + second);
}

void bend_bottom(DistortionRec& r, SInt16 first, SInt16 second)
{
    r.curveBottom = 1;
    r.botCtlPt1.v = SInt16(r.botCtlPt1.v + first);
    r.botCtlPt2.v = SInt16(r.botCtlPt2.v + second);
}

DistortionRec arc(SInt16 start, SInt16 extent)
{
    DistortionRec r {};
    r.IsCircleRec = 1;
    r.boundsR = { 0, 0, kBox, kBox };
    r.topPt1 = { start, extent };
    r.topPt2 = { 3000, 0 };
    return r;
}

void finish(DistortionRec& r)
{
    GetDistortionRecBounds(&r, &r.boundsR);
}

}

void lv::make_builtin_shape_presets(DistortionRec* table)
{
    const DistortionRec plain = quadrilateral();
    for (SInt16 i = 0; i < kShapePresetCount; ++i)
        table[i] = plain;
    auto quad = [&](SInt16 index, auto&& shape) {
        DistortionRec r = plain;
        straighten_controls(r);
        shape(r);
        finish(r);
        table[index] = r;
    };
    quad(1, [](DistortionRec& r) { bend_top(r, -kBend, -kBend); });                        // arch
    quad(2, [](DistortionRec& r) { bend_top(r, -kBend, -kBend); bend_bottom(r, -kBend, -kBend); }); // rainbow
    quad(3, [](DistortionRec& r) { bend_top(r, kBend, kBend); });                          // valley
    quad(4, [](DistortionRec& r) { bend_top(r, -kBend, -kBend); bend_bottom(r, kBend, kBend); });   // bulge
    quad(5, [](DistortionRec& r) { bend_top(r, kBend, kBend); bend_bottom(r, -kBend, -kBend); });   // pinch
    quad(6, [](DistortionRec& r) { bend_top(r, -kBend, kBend); bend_bottom(r, -kBend, kBend); });   // wave
    quad(7, [](DistortionRec& r) {                                                          // wedge, small end right
        r.topPt2.v = kBox / 4;
        r.botPt2.v = kBox * 3 / 4;
        straighten_controls(r);
    });
    quad(8, [](DistortionRec& r) {                                                          // wedge, small end left
        r.topPt1.v = kBox / 4;
        r.botPt1.v = kBox * 3 / 4;
        straighten_controls(r);
    });
    quad(9, [](DistortionRec& r) {                                                          // perspective
        r.topPt1.h = kBox / 4;
        r.topPt2.h = kBox * 3 / 4;
        straighten_controls(r);
    });
    quad(10, [](DistortionRec& r) {                                                         // slant
        r.topPt1.h = kBox / 5;
        r.topPt2.h = SInt16(kBox + kBox / 5);
        straighten_controls(r);
    });
    table[11] = arc(270, 180); // the upper half of a circle
    table[12] = arc(90, 180);  // the lower half
    table[13] = arc(0, 360);   // the whole circle
    for (SInt16 i = 11; i <= 13; ++i)
        finish(table[i]);
}

void LoadShapeDefaults()
{
    // The table is stored big-endian; its flipper turns it into the native records (only
    // this type's: the others are installed by start-up).
    (void)CoreEndianInstallFlipper(kCoreEndianResourceManagerDomain, kShapeTableType, FlipShapeLibraryResource, nullptr); // installing twice replaces the same flipper
    const SInt16 saved = CurResFile();
    UseResFile(lv::application_resource_file());
    Handle table = Get1Resource(kShapeTableType, kShapeTableID);
    UseResFile(saved);
    if (table && *table && GetHandleSize(table) >= kShapeTableBytes) {
        std::memcpy(gShapeDefaults, *table, std::size_t(kShapeTableBytes));
        // The stored bounds of a quadrilateral are its points' extremes; applying a preset
        // maps from the bounds of its drawn edges.
        for (DistortionRec& r : gShapeDefaults)
            if (!r.IsCircleRec)
                finish(r);
    } else {
        lv::make_builtin_shape_presets(gShapeDefaults);
    }
    if (table)
        ReleaseResource(table);
}

Boolean IsCircleShapePreset(SInt16 index)
{
    return index >= 0 && index < kShapePresetCount && gShapeDefaults[index].IsCircleRec != 0;
}

void lv::reset_shape_presets()
{
    LoadShapeDefaults();
    gShapeHeightSetting = 0;
    gRefitShapeFlag = 0;
    gRefitShapeRect = {};
}
