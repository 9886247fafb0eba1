// A horizontal row of touching image buttons (segments), at most one selected: the
// control's value is the selected segment from 1 (0 none), its maximum the segment count.
// It is drawn from PNG pieces (caps, fills and separators in six states) with one icon
// on each segment; clicking a segment selects it and tells the fill-type popup.
#pragma once

#include "platform/quartz/CGImage.h"
#include "views/framework/TView.h"

#pragma pack(push, 2)
// The icons handed over with the data tag 'svic'; the view retains its own references.
struct SegmentViewIcons {
    UInt8 count;
    CGImageRef* images;
};
#pragma pack(pop)

// The sizes that tell the segment views apart (pixels).
struct SegmentGeometry {
    float height;
    float cap;
    float endFill;     // the fill of the first and last segment
    float middleFill;  // the fill of a middle segment
    float iconWidth, iconHeight, iconTop;
    float firstIconInset;  // from the first fill's right edge
    float iconInset;       // from the other fills' left edges
    HISize size;           // the size constraints (minimum and maximum alike)
};

class TSegmentView : public TView {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);

    ~TSegmentView() override;

    ControlKind GetKind() override;
    OSStatus BoundsChanged(UInt32 attributes, const HIRect& previousBounds, const HIRect& currentBounds,
        RgnHandle invalidRegion) override;
    OSStatus ControlHit(ControlPartCode part, UInt32 modifiers) override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion) override;
    OSStatus HiliteChanged(ControlPartCode previousPart, ControlPartCode currentPart, RgnHandle invalidRegion) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Initialize(TCarbonEvent& initEvent) override;
    OSStatus SetData(OSType tag, ControlPartCode part, Size size, const void* data) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;

    // The class's geometry, piece image table and count of views holding the table.
    virtual const SegmentGeometry& Geometry();
    virtual CGImageRef*& PieceTable();
    virtual SInt32& ViewCount();
    virtual const char* PiecePrefix();

    // The piece image (fill 0, left cap 6, right cap 12, separator 18) in the state of
    // segment `segment`; not retained for the caller.
    CGImageRef GetPieceImage(SInt16 segment, int pieceBase);
    void ReleaseIcons();

    UInt8 iconCount = 0;
    CGImageRef* icons = nullptr;

    // The 24 piece images shared by every segment view, and the views holding them.
    static CGImageRef* sPieceImages;
    static SInt32 sViewCount;

protected:
    explicit TSegmentView(HIViewRef view);

private:
    CGImageRef** heldTable = nullptr;
    SInt32* heldCount = nullptr;
};

// The emboss-type chooser of the workshop's effect pages: four huge segments; a click
// stores the type in the current effect's light and switches the effect on.
class THugeSegmentView : public TSegmentView {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);

    ControlKind GetKind() override;
    OSStatus ControlHit(ControlPartCode part, UInt32 modifiers) override;
    const SegmentGeometry& Geometry() override;
    CGImageRef*& PieceTable() override;
    SInt32& ViewCount() override;
    const char* PiecePrefix() override;

    static CGImageRef* sPieceImages;
    static SInt32 sViewCount;

protected:
    explicit THugeSegmentView(HIViewRef view);
};

// The panel shape chooser of the panel palette's toolbar item: big segments for the
// rounded rectangle, polygon, arc and star panels, none selected at first. Clicking the
// selected segment again leaves none selected and hides the open tool popup; any other
// click goes to the panel palette (SetPanelShapeChooser), which chooses the shape, opens
// its popup and keeps the view's value in step with the selected panel.
class TBigSegmentView : public TSegmentView {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);

    ControlKind GetKind() override;
    OSStatus ControlHit(ControlPartCode part, UInt32 modifiers) override;
    OSStatus HiliteChanged(ControlPartCode previousPart, ControlPartCode currentPart, RgnHandle invalidRegion) override;
    const SegmentGeometry& Geometry() override;
    CGImageRef*& PieceTable() override;
    SInt32& ViewCount() override;

    static CGImageRef* sPieceImages;
    static SInt32 sViewCount;

protected:
    explicit TBigSegmentView(HIViewRef view);
};

// What a click on a big segment does beyond the view: the panel palette's shape choice
// (view, part clicked) and the hiding of the open tool popup.
struct PanelShapeChooser {
    void (*choose)(HIViewRef view, ControlPartCode part) = nullptr;
    void (*hideToolPopup)() = nullptr;
};
void SetPanelShapeChooser(const PanelShapeChooser& chooser);

// The segment view in the window's root control (when a window is given) with the frame.
OSStatus CreateSegmentView(HIViewRef* outView, const HIRect* frame, WindowRef window);
OSStatus CreateHugeSegmentView(HIViewRef* outView, const HIRect* frame, WindowRef window);
OSStatus CreateBigSegmentView(HIViewRef* outView, const HIRect* frame, WindowRef window);
// Loads the named PNG icons of the bundle and hands them to the view; paramErr for a
// missing file, memFullErr for one that does not decode.
OSStatus SetSegmentViewIcons(HIViewRef view, const char* const* names, UInt8 count);
// A PNG image of the bundle ("SegmentFillN.png"), or null.
CGImageRef LoadBundlePNGImage(const char* fileName);
