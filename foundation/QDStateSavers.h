// Stack objects that save one piece of QuickDraw drawing state and put it back when they go
// out of scope, on every path out of a function; the owning region holder; small port
// resets and region constructors.
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

#include "platform/quickdraw/QDOffscreen.h"

// ---- Resource file and graphics world ------------------------------------------------

class StSaveResFile {
public:
    StSaveResFile();
    explicit StSaveResFile(SInt16 refNum);
    virtual ~StSaveResFile();
    StSaveResFile(const StSaveResFile&) = delete;
    StSaveResFile& operator=(const StSaveResFile&) = delete;

private:
    SInt16 mSavedResFile;
};

// The one way program code saves the current graphics world around a block: the world
// (and device) current at construction is current again on every way out, unless none was.
class StSaveGWorld {
public:
    StSaveGWorld();
    // Saves, then makes `port` current.
    explicit StSaveGWorld(CGrafPtr port);
    ~StSaveGWorld();
    // Makes the saved world current now, for work that needs it before the block ends;
    // the destructor restores it again.
    void Restore() const;
    CGrafPtr SavedPort() const { return mSavedPort; }
    StSaveGWorld(const StSaveGWorld&) = delete;
    StSaveGWorld& operator=(const StSaveGWorld&) = delete;

private:
    CGrafPtr mSavedPort = nullptr;
    GDHandle mSavedDevice = nullptr;
};

// ---- Regions ---------------------------------------------------------------------------

class StRegion {
public:
    StRegion();
    explicit StRegion(const Rect& r);
    StRegion(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
    // copy set or source null: a new region holding a copy of source; else source is adopted.
    StRegion(RgnHandle source, bool copy);
    StRegion(const StRegion& other);
    ~StRegion();

    StRegion& operator=(const StRegion& other);
    // A null handle empties the region (it stays a region).
    StRegion& operator=(RgnHandle source);
    // Gives the region to the caller; the destructor then leaves it alone.
    RgnHandle Release();
    void Adopt(RgnHandle rgn);

    operator RgnHandle() const { return region; }
    RgnHandle Get() const { return region; }

    RgnHandle region = nullptr;
    UInt8 owned = 0;

private:
    void MakeCopyOf(RgnHandle source);
};

// Records drawn outlines into a region for the scope (OpenRgn … CloseRgn).
class StRegionRecorder {
public:
    explicit StRegionRecorder(RgnHandle& target);
    explicit StRegionRecorder(RgnHandle* ioTarget);
    ~StRegionRecorder();
    StRegionRecorder(const StRegionRecorder&) = delete;
    StRegionRecorder& operator=(const StRegionRecorder&) = delete;

    RgnHandle region = nullptr;
};

// ---- Clip, colours, pen, ports and origin ---------------------------------------------

class StSaveClip {
public:
    StSaveClip();
    explicit StSaveClip(const Rect& r);
    // A null clip clips everything away (the empty rectangle) until the saver ends.
    explicit StSaveClip(RgnHandle clip);
    ~StSaveClip();
    StSaveClip(const StSaveClip&) = delete;
    StSaveClip& operator=(const StSaveClip&) = delete;

    void IntersectWithRect(const Rect& r);
    void IntersectWithRegion(RgnHandle rgn);
    void SubtractRect(const Rect& r);
    void SubtractRegion(RgnHandle rgn);
    static void ClipIntersectRect(const Rect& r);
    static void ClipIntersectRegion(RgnHandle rgn);
    static void ClipSubtractRect(const Rect& r);
    static void ClipSubtractRegion(RgnHandle rgn);

private:
    StRegion mSaved;
};

class StSaveColors {
public:
    StSaveColors();
    ~StSaveColors();
    StSaveColors(const StSaveColors&) = delete;
    StSaveColors& operator=(const StSaveColors&) = delete;
    static void NormalizeColors();

    RGBColor foreColor;
    RGBColor backColor;
};

class StSaveColorsAndPen {
public:
    StSaveColorsAndPen();
    ~StSaveColorsAndPen();
    StSaveColorsAndPen(const StSaveColorsAndPen&) = delete;
    StSaveColorsAndPen& operator=(const StSaveColorsAndPen&) = delete;
    static void Normalize();
    void Save();
    void Restore();

    RGBColor foreColor;
    RGBColor backColor;
    PenState penState;
};

class StSavePort {
public:
    explicit StSavePort(GrafPtr port = nullptr);
    ~StSavePort();
    StSavePort(const StSavePort&) = delete;
    StSavePort& operator=(const StSavePort&) = delete;

private:
    GrafPtr mSavedPort = nullptr;
};

// Sets the port only when it differs from the current one; always restores on exit.
class StSetPort {
public:
    explicit StSetPort(GrafPtr port);
    ~StSetPort();
    StSetPort(const StSetPort&) = delete;
    StSetPort& operator=(const StSetPort&) = delete;

protected:
    GrafPtr mSavedPort = nullptr;
    GrafPtr mTargetPort = nullptr;
};

class StSaveOrigin {
public:
    StSaveOrigin();
    ~StSaveOrigin();
    StSaveOrigin(const StSaveOrigin&) = delete;
    StSaveOrigin& operator=(const StSaveOrigin&) = delete;

private:
    Point mOrigin;
};

class StSavePortAndOrigin : public StSetPort {
public:
    explicit StSavePortAndOrigin(GrafPtr port);
    ~StSavePortAndOrigin();

private:
    Point mTargetOrigin;
};

class StSaveTextState {
public:
    StSaveTextState();
    ~StSaveTextState();
    StSaveTextState(const StSaveTextState&) = delete;
    StSaveTextState& operator=(const StSaveTextState&) = delete;
    static void NormalizeText();

    SInt16 textFont, textSize, textFace, textMode;
};

class StSaveGrafProcs {
public:
    StSaveGrafProcs(bool install, CQDProcsPtr procs, CGrafPtr port);
    ~StSaveGrafProcs();
    StSaveGrafProcs(const StSaveGrafProcs&) = delete;
    StSaveGrafProcs& operator=(const StSaveGrafProcs&) = delete;
    void Install(bool install, CQDProcsPtr procs);
    void Restore();

private:
    CQDProcsPtr mSavedProcs = nullptr;
    CGrafPtr mPort = nullptr;
    UInt8 mInstalled = 0;
};

// Saves the visible region in port-independent coordinates (read with the origin at 0, 0).
class StSaveVisRgn {
public:
    explicit StSaveVisRgn(CGrafPtr port);
    StSaveVisRgn(CGrafPtr port, const Rect& r);
    StSaveVisRgn(CGrafPtr port, RgnHandle rgn);
    ~StSaveVisRgn();
    StSaveVisRgn(const StSaveVisRgn&) = delete;
    StSaveVisRgn& operator=(const StSaveVisRgn&) = delete;

    void Save();
    void Restore();
    void IntersectVisRgn(RgnHandle rgn);
    void SubtractFromVisRgn(RgnHandle rgn);
    void SavedMinus(RgnHandle rgn);
    void SavedIntersect(RgnHandle rgn);

private:
    CGrafPtr mPort;
    StRegion mSaved;
};

class StSavePortState {
public:
    StSavePortState();
    explicit StSavePortState(Point newOrigin);
    ~StSavePortState();
    StSavePortState(const StSavePortState&) = delete;
    StSavePortState& operator=(const StSavePortState&) = delete;

    void Save();
    void Restore();
    // Moves the origin; the clip stays at the same place on the pixels.
    void MoveOriginKeepingClip(Point p);

private:
    GrafPtr mPort = nullptr;
    Point mOrigin {};
    StRegion mClip;
};

class StSaveDrawingState {
public:
    explicit StSaveDrawingState(GrafPtr port);
    ~StSaveDrawingState();
    StSaveDrawingState(const StSaveDrawingState&) = delete;
    StSaveDrawingState& operator=(const StSaveDrawingState&) = delete;
    void Restore();

private:
    GrafPtr mSavedPort = nullptr;
    GrafPtr mTargetPort = nullptr;
    Point mOrigin {};
    RGBColor mForeColor {}, mBackColor {};
    PenState mPenState {};
    SInt16 mTextFont = 0, mTextSize = 0, mTextFace = 0, mTextMode = 0;
    StRegion mClip;
};

// ---- Free functions ---------------------------------------------------------------------

void NormalizePort();
void OpenClip();
void PenGray();
void GetPortOrigin(Point* origin);
GrafPtr GetCurrentPort();
// The window whose port is current, or null for an offscreen world.
WindowRef GetCurrentWindow();
void GetForeAndBackColors(RGBColor pair[2]);
void SetForeAndBackColors(const RGBColor pair[2]);
void DisposeRegion(RgnHandle* rgn);
RgnHandle NewRectRegion(const Rect* r);
RgnHandle NewRegionCopy(RgnHandle source);
RgnHandle NewRegionFromBounds(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
