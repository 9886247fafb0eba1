// Reference types shared by the toolbox headers: views, windows, menus, and the
// HIView geometry (32-bit floats, y growing downward).
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

struct OpaqueControlRef;
using ControlRef = OpaqueControlRef*;
using HIViewRef = ControlRef;
using HIObjectRef = OpaqueControlRef*;
struct OpaqueWindowPtr;
using WindowRef = OpaqueWindowPtr*;
using WindowPtr = WindowRef;
using DialogRef = WindowRef;
using DialogPtr = WindowRef;
struct OpaqueWindowGroupRef;
using WindowGroupRef = OpaqueWindowGroupRef*;
struct OpaqueDragRef;
using DragRef = OpaqueDragRef*;
struct OpaqueHIObjectClassRef;
using HIObjectClassRef = OpaqueHIObjectClassRef*;

// Drawing references of the QuickDraw and Quartz stand-ins, declared as they declare
// them, so toolbox headers (and the Qt side of the toolbox, whose names collide with
// QuickDraw's) need not include those layers.
struct MacRegion;
using RgnHandle = TypedHandle<MacRegion>;
struct CGrafPort;
using GrafPtr = CGrafPort*;
using CGrafPtr = CGrafPort*;
struct CGContext;
using CGContextRef = CGContext*;

// A menu is a 32-bit reference into the toolbox's menu table, so the HICommand record
// keeps its 14-byte layout.
class MenuRef {
public:
    constexpr MenuRef() = default;
    constexpr MenuRef(std::nullptr_t) { }
    static constexpr MenuRef from_ref(UInt32 ref)
    {
        MenuRef m;
        m.m_ref = ref;
        return m;
    }
    constexpr UInt32 ref() const { return m_ref; }
    explicit constexpr operator bool() const { return m_ref != 0; }
    friend constexpr bool operator==(MenuRef a, MenuRef b) { return a.m_ref == b.m_ref; }
    friend constexpr bool operator==(MenuRef a, std::nullptr_t) { return a.m_ref == 0; }

private:
    UInt32 m_ref = 0;
};
static_assert(sizeof(MenuRef) == 4);
using MenuHandle = MenuRef;
using MenuID = SInt16;
using MenuItemIndex = UInt16;
using MenuCommand = UInt32;

using ControlPartCode = SInt16;
using HIViewPartCode = ControlPartCode;
using WindowPartCode = SInt16;
using EventModifiers = UInt16;

struct HIPoint {
    float x;
    float y;
};
struct HISize {
    float width;
    float height;
};
struct HIRect {
    HIPoint origin;
    HISize size;
};
static_assert(sizeof(HIPoint) == 8 && sizeof(HISize) == 8 && sizeof(HIRect) == 16);

inline HIRect HIRectMake(float x, float y, float w, float h) { return { { x, y }, { w, h } }; }

// Named converters between QuickDraw rectangles and HIView rectangles. The HIRect to
// Rect direction truncates each edge toward zero.
namespace lv {
HIRect hirect_from_rect(const Rect& r);
Rect rect_from_hirect(const HIRect& r);
}
