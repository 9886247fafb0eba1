// The content view of the container toolbar items: a 32 x 32 button that shows the item's
// picture (or icon) and either sends the item's command to the item or pops up the
// item's menu and carries out the chosen entry.
#pragma once

#include "platform/toolbox/HIToolbar.h"
#include "platform/toolbox/Menus.h"
#include "views/GridMenuViews.h"
#include "views/framework/TView.h"

// The container toolbar item's instance record, handed to the item's custom view.
struct IconViewSetup {
    HIToolbarItemRef target;  // the item itself
    CFTypeRef helpURL;        // owned
    HIViewRef view;           // the item's custom view, null until made
    IconRef icon;             // borrowed
    MenuRef menu;             // borrowed
    CGImageRef image;         // borrowed
    UInt32 command;           // the action code, also the view's command ID
    UInt8 tracksUntilRelease;
};

// What the toolbar's items do in the palettes, which set these when they are built
// (nothing happens while one is unset): the object list and opacity popups toggled
// beside the button's bounds (window coordinates).
struct ToolbarClientActions {
    void (*toggleObjectList)(const HIRect* buttonBounds) = nullptr;
    void (*toggleOpacityPopup)(const HIRect* buttonBounds) = nullptr;
    void (*toggleStylesPopup)(const HIRect* buttonBounds) = nullptr;
};
void SetToolbarClientActions(const ToolbarClientActions& actions);
const ToolbarClientActions& GetToolbarClientActions();

class TIconView : public TView {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);

    ~TIconView() override;
    ControlKind GetKind() override;
    OSStatus ControlHit(ControlPartCode part, UInt32 modifiers) override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Initialize(TCarbonEvent& initEvent) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;

    void SendCommand();
    void DrawContent(CGContextRef context);

    EventLoopTimerRef timer = nullptr;
    UInt8 pressed = false;
    UInt8 tracksUntilRelease = false;
    IconRef iconRef = nullptr;
    MenuRef menu = nullptr;
    CGImageRef image = nullptr;
    HIObjectRef target = nullptr;

protected:
    explicit TIconView(HIViewRef view);
};

OSStatus CreateIconView(HIViewRef* outView, const HIRect* frame, WindowRef window, IconViewSetup* setup);
// Plots an icon upright into a rectangle of a flipped (y-down) context.
void PlotIconInRect(TView* view, CGContextRef context, const HIRect* rect, IconRef icon, IconTransformType transform);
// The point just below a view's bottom-left corner on the screen (global coordinates),
// where a menu of the view pops up.
Point ViewBottomLeftOnScreen(HIViewRef view);
