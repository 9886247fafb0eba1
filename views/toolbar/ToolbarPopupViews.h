// The toolbar's popup buttons, 46 x 32: a shadowed popup frame with the glyph tool's
// current glyph inside. A click pops up the view's menu below it, or tells the view's
// toolbar item to perform its action; the click then chooses the shape tool's glyph
// variant. GlyphPopupView is the glyph tool's button; ContainerPopupView and TPopupView
// are the family's other members (a container item's content, and an earlier plain
// popup that nothing makes).
#pragma once

#include "views/IconView.h"

// The images handed over with the control data tag 'svic': a count and that many images,
// each retained by the view. Image 0 is the frame the view draws.
struct PopupViewImages {
    UInt8 count;
    CGImageRef* images;
};

class TToolbarPopupView : public TView {
public:
    enum class Member { Glyph, Container, Plain };

    ~TToolbarPopupView() override;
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
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;

    // Sends the toolbar item's perform-action event for the view.
    void PerformItemAction();
    Member member() const { return m_member; }

    UInt8 imageCount = 0;
    CGImageRef* images = nullptr;
    MenuRef menu;
    HIObjectRef target = nullptr;

protected:
    TToolbarPopupView(HIViewRef view, Member member);

private:
    void ReleaseImages();
    Member m_member;
    bool m_counted = false;
};

class GlyphPopupView : public TToolbarPopupView {
public:
    static OSStatus Register();
    static OSStatus Create(HIViewRef* outView, const HIRect* frame, WindowRef window, const IconViewSetup* setup);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    // The frame image loaded by the first view and the count of views that use it.
    static CGImageRef sFrameImage;
    static int sViewCount;

private:
    explicit GlyphPopupView(HIViewRef view);
};

class ContainerPopupView : public TToolbarPopupView {
public:
    static OSStatus Register();
    static OSStatus Create(HIViewRef* outView, const HIRect* frame, WindowRef window, const IconViewSetup* setup);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    static CGImageRef sFrameImage;
    static int sViewCount;

private:
    explicit ContainerPopupView(HIViewRef view);
};

class TPopupView : public TToolbarPopupView {
public:
    static OSStatus Register();
    static OSStatus Create(HIViewRef* outView, const HIRect* frame, WindowRef window, const IconViewSetup* setup);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    static CGImageRef sFrameImage;
    static int sViewCount;

private:
    explicit TPopupView(HIViewRef view);
};
