// QuickDraw state savers (see QDStateSavers.h).
#include "foundation/QDStateSavers.h"
#include "platform/toolbox/MacWindows.h"

namespace {
const Rect kWideOpen = { -32768, -32768, 32767, 32767 };

GrafPtr current_port()
{
    GrafPtr p = nullptr;
    GetPort(&p);
    return p;
}

// A port's origin is the local coordinate of its top left corner. Point stores v before h, hence
// top first: bounds with left 10 and top 20 give v 20, h 10.
Point origin_of(GrafPtr port)
{
    Rect r;
    GetPortBounds(port, &r);
    return { r.top, r.left };
}
}

// ---- StSaveGWorld --------------------------------------------------------------------

StSaveGWorld::StSaveGWorld() { GetGWorld(&mSavedPort, &mSavedDevice); }

StSaveGWorld::StSaveGWorld(CGrafPtr port)
{
    GetGWorld(&mSavedPort, &mSavedDevice);
    SetGWorld(port, nullptr);
}

StSaveGWorld::~StSaveGWorld() { Restore(); }

void StSaveGWorld::Restore() const
{
    // With no world current before, none is current after: a scratch world made current
    // inside the block must not outlive it as the current port once it is disposed of.
    SetGWorld(mSavedPort, mSavedDevice);
}

// ---- StRegion --------------------------------------------------------------------------

StRegion::StRegion()
    : region(NewRgn())
    , owned(1)
{
}

StRegion::StRegion(const Rect& r)
    : region(NewRgn())
    , owned(1)
{
    if (region)
        RectRgn(region, &r);
}

StRegion::StRegion(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
    : region(NewRgn())
    , owned(1)
{
    if (region)
        SetRectRgn(region, left, top, right, bottom);
}

// With copy false the object takes over the caller's handle and the destructor disposes of it, so
// the caller must not dispose of it too. A null source ends up as a new empty region in either
// mode.
StRegion::StRegion(RgnHandle source, bool copy)
    : owned(1)
{
    if (copy || !source)
        MakeCopyOf(source);
    else
        region = source;
}

// Makes a second region instead of sharing the handle, since both objects dispose of what they
// own.
StRegion::StRegion(const StRegion& other)
    : owned(1)
{
    MakeCopyOf(other.region);
}

// Leaves one of three results: a full copy, an empty region when source is null, or a null handle
// when the allocation or the copy fails. Checking QDError keeps a failed copy from passing as a
// real one.
void StRegion::MakeCopyOf(RgnHandle source)
{
    region = NewRgn();
    if (!region || !source)
        return;
    CopyRgn(source, region);
    if (QDError() != noErr) {
        DisposeRgn(region);
        region = nullptr;
    }
}

StRegion::~StRegion()
{
    if (owned && region)
        DisposeRgn(region);
}

StRegion& StRegion::operator=(const StRegion& other)
{
    if (this != &other && region && other.region)
        CopyRgn(other.region, region);
    return *this;
}

StRegion& StRegion::operator=(RgnHandle source)
{
    if (!region)
        return *this;
    if (source)
        CopyRgn(source, region);
    else
        SetEmptyRgn(region);
    return *this;
}

RgnHandle StRegion::Release()
{
    owned = 0;
    return region;
}

void StRegion::Adopt(RgnHandle rgn)
{
    // Disposing of the old region and then storing the same handle would leave region pointing at
    // freed memory.
    if (rgn && rgn == region)
        return;
    if (owned && region)
        DisposeRgn(region);
    region = rgn ? rgn : NewRgn();
    owned = 1;
}

// ---- StRegionRecorder ------------------------------------------------------------------

StRegionRecorder::StRegionRecorder(RgnHandle& target)
    : region(target)
{
    OpenRgn();
}

// Allocates through the pointer when the caller's handle is null, so the caller receives the new
// region and owns it; the destructor closes the recording but disposes of nothing.
StRegionRecorder::StRegionRecorder(RgnHandle* ioTarget)
{
    if (!*ioTarget)
        *ioTarget = NewRgn();
    region = *ioTarget;
    OpenRgn();
}

StRegionRecorder::~StRegionRecorder()
{
    if (region)
        CloseRgn(region);
}

// ---- StSaveClip ------------------------------------------------------------------------

StSaveClip::StSaveClip()
{
    if (mSaved.region)
        GetClip(mSaved.region);
}

// The delegated constructor saves the old clip first; setting the new one earlier would make it
// the value restored.
StSaveClip::StSaveClip(const Rect& r)
    : StSaveClip()
{
    ClipRect(&r);
}

StSaveClip::StSaveClip(RgnHandle clip)
    : StSaveClip()
{
    if (clip)
        SetClip(clip);
    else {
        Rect empty = { 0, 0, 0, 0 };
        ClipRect(&empty);
    }
}

StSaveClip::~StSaveClip()
{
    if (mSaved.region)
        SetClip(mSaved.region);
}

void StSaveClip::IntersectWithRect(const Rect& r)
{
    StRegion rr(r);
    IntersectWithRegion(rr);
}

// Works from the clip saved at construction, not the current one, so successive calls replace each
// other. With a saved clip spanning 0 to 100 across, cutting to 0 to 50 and then to 40 to 80
// leaves 40 to 80. A null region leaves tmp empty and clips everything away.
void StSaveClip::IntersectWithRegion(RgnHandle rgn)
{
    StRegion tmp;
    if (rgn)
        SectRgn(mSaved.region, rgn, tmp);
    SetClip(tmp);
}

void StSaveClip::SubtractRect(const Rect& r)
{
    StRegion rr(r);
    SubtractRegion(rr);
}

void StSaveClip::SubtractRegion(RgnHandle rgn)
{
    StRegion tmp(mSaved.region, true);
    if (rgn)
        DiffRgn(tmp, rgn, tmp);
    SetClip(tmp);
}

void StSaveClip::ClipIntersectRect(const Rect& r)
{
    StRegion rr(r);
    ClipIntersectRegion(rr);
}

// Starts from the clip now in force, so calls accumulate: 0 to 100 cut to 0 to 50 and then to 40
// to 80 leaves 40 to 50. It saves nothing itself; a StSaveClip in scope is what undoes it.
void StSaveClip::ClipIntersectRegion(RgnHandle rgn)
{
    StRegion clip;
    GetClip(clip);
    if (rgn)
        SectRgn(clip, rgn, clip);
    else
        SetEmptyRgn(clip);
    SetClip(clip);
}

void StSaveClip::ClipSubtractRect(const Rect& r)
{
    StRegion rr(r);
    ClipSubtractRegion(rr);
}

void StSaveClip::ClipSubtractRegion(RgnHandle rgn)
{
    StRegion clip;
    GetClip(clip);
    if (rgn)
        DiffRgn(clip, rgn, clip);
    SetClip(clip);
}

// ---- Colours and pen ---------------------------------------------------------------------

StSaveColors::StSaveColors()
{
    GetForeColor(&foreColor);
    GetBackColor(&backColor);
}

// The colours go to whatever port is current at this point, so it must be the one that was current
// at construction.
StSaveColors::~StSaveColors()
{
    RGBForeColor(&foreColor);
    RGBBackColor(&backColor);
}

// Black on white also keeps CopyBits from tinting an image, since it applies the fore and back
// colours.
void StSaveColors::NormalizeColors()
{
    RGBColor black = { 0, 0, 0 }, white = { 65535, 65535, 65535 };
    RGBForeColor(&black);
    RGBBackColor(&white);
}

StSaveColorsAndPen::StSaveColorsAndPen() { Save(); }
StSaveColorsAndPen::~StSaveColorsAndPen() { Restore(); }

void StSaveColorsAndPen::Save()
{
    GetForeColor(&foreColor);
    GetBackColor(&backColor);
    GetPenState(&penState);
}

void StSaveColorsAndPen::Restore()
{
    SetPenState(&penState);
    RGBForeColor(&foreColor);
    RGBBackColor(&backColor);
}

void StSaveColorsAndPen::Normalize()
{
    StSaveColors::NormalizeColors();
    PenNormal();
}

// ---- Ports and origin ----------------------------------------------------------------------

StSavePort::StSavePort(GrafPtr port)
{
    GetPort(&mSavedPort);
    if (port)
        SetPort(port);
}

StSavePort::~StSavePort()
{
    if (mSavedPort)
        SetPort(mSavedPort);
}

StSetPort::StSetPort(GrafPtr port)
{
    GetPort(&mSavedPort);
    mTargetPort = port ? port : mSavedPort;
    if (mTargetPort != mSavedPort)
        SetPort(mTargetPort);
}

StSetPort::~StSetPort() { SetPort(mSavedPort); }

StSaveOrigin::StSaveOrigin()
    : mOrigin(origin_of(current_port()))
{
}

// SetOrigin acts on the current port, so the block must end with the same port current as when it
// began; StSavePortAndOrigin reselects its port itself.
StSaveOrigin::~StSaveOrigin() { SetOrigin(mOrigin.h, mOrigin.v); }

// The StSetPort constructor runs before mTargetOrigin is initialised, so current_port() is already
// the target and its origin is the one recorded.
StSavePortAndOrigin::StSavePortAndOrigin(GrafPtr port)
    : StSetPort(port)
    , mTargetOrigin(origin_of(current_port()))
{
}

StSavePortAndOrigin::~StSavePortAndOrigin()
{
    SetPort(mTargetPort);
    SetOrigin(mTargetOrigin.h, mTargetOrigin.v);
    // The base destructor then puts the saved port back.
}

// ---- Text ------------------------------------------------------------------------------------

StSaveTextState::StSaveTextState()
{
    GrafPtr p = current_port();
    textFont = GetPortTextFont(p);
    textSize = GetPortTextSize(p);
    textFace = GetPortTextFace(p);
    textMode = GetPortTextMode(p);
}

StSaveTextState::~StSaveTextState()
{
    TextFont(textFont);
    TextSize(textSize);
    TextFace(textFace);
    TextMode(textMode);
}

void StSaveTextState::NormalizeText()
{
    TextFont(0);
    TextSize(0);
    TextFace(0);
    TextMode(srcOr);
}

// ---- Bottlenecks ------------------------------------------------------------------------------

StSaveGrafProcs::StSaveGrafProcs(bool install, CQDProcsPtr procs, CGrafPtr port)
    : mPort(port)
{
    // Kept even when install is false, so a later Install call can still be undone.
    if (mPort)
        mSavedProcs = GetPortGrafProcs(mPort);
    Install(install, procs);
}

StSaveGrafProcs::~StSaveGrafProcs() { Restore(); }

void StSaveGrafProcs::Install(bool install, CQDProcsPtr procs)
{
    if (install && mPort) {
        SetPortGrafProcs(mPort, procs);
        mInstalled = 1;
    }
}

void StSaveGrafProcs::Restore()
{
    if (mInstalled && mPort)
        SetPortGrafProcs(mPort, mSavedProcs);
    mInstalled = 0;
}

// ---- Visible region -----------------------------------------------------------------------------

StSaveVisRgn::StSaveVisRgn(CGrafPtr port)
    : mPort(port)
{
    Save();
}

StSaveVisRgn::StSaveVisRgn(CGrafPtr port, const Rect& r)
    : StSaveVisRgn(port)
{
    StRegion rr(r);
    IntersectVisRgn(rr);
}

StSaveVisRgn::StSaveVisRgn(CGrafPtr port, RgnHandle rgn)
    : StSaveVisRgn(port)
{
    IntersectVisRgn(rgn);
}

StSaveVisRgn::~StSaveVisRgn() { Restore(); }

void StSaveVisRgn::Save()
{
    if (!mPort || !mSaved.region)
        return;
    // keep makes mPort current, which SetOrigin needs, and puts its origin and the former port
    // back on return. SetOrigin shifts the visible region's coordinates, so reading it at 0, 0
    // gives values that do not depend on the origin.
    StSavePortAndOrigin keep(mPort);
    SetOrigin(0, 0);
    GetPortVisibleRegion(mPort, mSaved.region);
}

void StSaveVisRgn::Restore()
{
    if (!mPort || !mSaved.region)
        return;
    // The saved coordinates assume origin 0, 0, so the region goes in under that origin; when keep
    // restores the real origin, QuickDraw shifts the region with it.
    StSavePortAndOrigin keep(mPort);
    SetOrigin(0, 0);
    SetPortVisibleRegion(mPort, mSaved.region);
}

// Narrows the present visible region, so calls accumulate. rgn is in the port's current local
// coordinates, and null hides everything.
void StSaveVisRgn::IntersectVisRgn(RgnHandle rgn)
{
    if (!mPort)
        return;
    StRegion vis;
    GetPortVisibleRegion(mPort, vis);
    if (rgn)
        SectRgn(vis, rgn, vis);
    else
        SetEmptyRgn(vis);
    SetPortVisibleRegion(mPort, vis);
}

void StSaveVisRgn::SubtractFromVisRgn(RgnHandle rgn)
{
    if (!mPort || !rgn)
        return;
    StRegion vis;
    GetPortVisibleRegion(mPort, vis);
    DiffRgn(vis, rgn, vis);
    SetPortVisibleRegion(mPort, vis);
}

void StSaveVisRgn::SavedMinus(RgnHandle rgn)
{
    if (!mPort || !rgn)
        return;
    StRegion moved(mSaved.region, true);
    Point o = origin_of(mPort);
    // Brings the saved region from origin 0, 0 to the current origin, to match rgn's coordinates:
    // with the origin at h 10, v 20, a saved left edge of 5 becomes 15 and a top of 5 becomes 25.
    OffsetRgn(moved, o.h, o.v);
    DiffRgn(moved, rgn, moved);
    SetPortVisibleRegion(mPort, moved);
}

// Unlike SavedMinus, null counts as an empty region here and hides the whole port.
void StSaveVisRgn::SavedIntersect(RgnHandle rgn)
{
    if (!mPort)
        return;
    StRegion moved(mSaved.region, true);
    Point o = origin_of(mPort);
    OffsetRgn(moved, o.h, o.v);
    if (rgn)
        SectRgn(moved, rgn, moved);
    else
        SetEmptyRgn(moved);
    SetPortVisibleRegion(mPort, moved);
}

// ---- Port state ----------------------------------------------------------------------------------

StSavePortState::StSavePortState() { Save(); }

StSavePortState::StSavePortState(Point newOrigin)
{
    Save();
    MoveOriginKeepingClip(newOrigin);
}

StSavePortState::~StSavePortState() { Restore(); }

void StSavePortState::Save()
{
    mPort = current_port();
    mOrigin = origin_of(mPort);
    if (mClip.region)
        GetClip(mClip.region);
}

void StSavePortState::Restore()
{
    if (!mPort)
        return;
    SetPort(mPort);
    SetOrigin(mOrigin.h, mOrigin.v);
    if (mClip.region)
        SetClip(mClip.region);
}

void StSavePortState::MoveOriginKeepingClip(Point p)
{
    SetPort(mPort);
    Rect bounds;
    GetPortBounds(mPort, &bounds);
    StRegion clip;
    GetClip(clip);
    SetOrigin(p.h, p.v);
    // SetOrigin does not move the clip region, so it is shifted here by the same distance. Going
    // from origin h 0 to h 10 turns a clip edge at 5 into 15, still 5 pixels in from the left.
    OffsetRgn(clip, SInt16(p.h - bounds.left), SInt16(p.v - bounds.top));
    SetClip(clip);
}

// ---- Drawing state ---------------------------------------------------------------------------------

StSaveDrawingState::StSaveDrawingState(GrafPtr port)
{
    GetPort(&mSavedPort);
    mTargetPort = port ? port : mSavedPort;
    // The colour, pen and clip getters read the current port, so the switch must come before them.
    if (mTargetPort != mSavedPort)
        SetPort(mTargetPort);
    mOrigin = origin_of(mTargetPort);
    GetForeColor(&mForeColor);
    GetBackColor(&mBackColor);
    GetPenState(&mPenState);
    mTextFont = GetPortTextFont(mTargetPort);
    mTextSize = GetPortTextSize(mTargetPort);
    mTextFace = GetPortTextFace(mTargetPort);
    mTextMode = GetPortTextMode(mTargetPort);
    if (mClip.region)
        GetClip(mClip.region);
}

StSaveDrawingState::~StSaveDrawingState() { Restore(); }

void StSaveDrawingState::Restore()
{
    // The setters below act on the current port, so the target has to be selected first and the
    // saved port put back last.
    SetPort(mTargetPort);
    if (mClip.region)
        SetClip(mClip.region);
    TextFont(mTextFont);
    TextSize(mTextSize);
    TextFace(mTextFace);
    TextMode(mTextMode);
    SetPenState(&mPenState);
    RGBForeColor(&mForeColor);
    RGBBackColor(&mBackColor);
    SetOrigin(mOrigin.h, mOrigin.v);
    SetPort(mSavedPort);
}

// ---- Free functions ---------------------------------------------------------------------------------

void NormalizePort()
{
    // Acts on the current port and saves nothing, so a caller that wants the old state back needs
    // a saver such as StSaveDrawingState around it.
    SetOrigin(0, 0);
    StSaveColors::NormalizeColors();
    PenNormal();
    StSaveTextState::NormalizeText();
    ClipRect(&kWideOpen);
}

void OpenClip() { ClipRect(&kWideOpen); }

void PenGray()
{
    Pattern gray;
    PenPat(GetQDGlobalsGray(&gray));
}

void GetPortOrigin(Point* origin) { *origin = origin_of(current_port()); }

GrafPtr GetCurrentPort() { return current_port(); }

WindowRef GetCurrentWindow() { return GetWindowFromPort(current_port()); }

void GetForeAndBackColors(RGBColor pair[2])
{
    GetForeColor(&pair[0]);
    GetBackColor(&pair[1]);
}

void SetForeAndBackColors(const RGBColor pair[2])
{
    RGBForeColor(&pair[0]);
    RGBBackColor(&pair[1]);
}

void DisposeRegion(RgnHandle* rgn)
{
    if (!*rgn)
        return;
    DisposeRgn(*rgn);
    *rgn = nullptr;
}

RgnHandle NewRectRegion(const Rect* r)
{
    RgnHandle rgn = NewRgn();
    if (rgn)
        RectRgn(rgn, r);
    return rgn;
}

// A null source yields an empty region; a null result means NewRgn failed. The caller owns the
// region.
RgnHandle NewRegionCopy(RgnHandle source)
{
    RgnHandle rgn = NewRgn();
    if (rgn && source)
        CopyRgn(source, rgn);
    return rgn;
}

RgnHandle NewRegionFromBounds(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    RgnHandle rgn = NewRgn();
    if (rgn)
        SetRectRgn(rgn, left, top, right, bottom);
    return rgn;
}
