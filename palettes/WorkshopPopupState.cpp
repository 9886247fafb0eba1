/*
 * Keeps the popup state that the workshop's swatch buttons share and answers their questions about
 * the current element. The main colour getters look up the current part in gCurrentStyleSettings,
 * while the enabling calls pass straight on to the workshop's pages. Committed fill kinds collect
 * in one list and followed presses in a counter until the reset clears both.
 */
#include "palettes/WorkshopPopupState.h"

#include "palettes/StyleWorkshop.h"
#include "palettes/WorkshopEffectsPage.h"
#include "palettes/WorkshopMainPage.h"
#include "palettes/WorkshopShadowPage.h"

TWindow* gFillTypePopup = nullptr;
WindowRef gFillTypePopupWindow = nullptr;
SInt32 gFillTypePopupSelection = 0;
WindowRef gPopupMenuOwnerWindow = nullptr;
Rect gFillTypePopupGridRect = { 0, 0, 0, 0 };
WindowRef gColorPopupWindow = nullptr;
UInt8 gPopupColorIsFore = 0;
SInt16 gPopupColorIndex = -1;
UInt8 gForeColorHasTint = 0, gBackColorHasTint = 0;

namespace {
std::vector<SInt32> g_committed;
int g_tracks = 0;
}

SInt16 GetCurrentForeColorIndex()
{
    const int part = CurrentWorkshopPart();
    // A negative part means there is no entry to read, and indexing with it would reach before the
    // array.
    return part < 0 ? 0 : gCurrentStyleSettings.parts[part].fore.colorIndex;
}

SInt16 GetCurrentBackColorIndex()
{
    const int part = CurrentWorkshopPart();
    // Without a part the background falls back to 1, where the foreground falls back to 0.
    return part < 0 ? 1 : gCurrentStyleSettings.parts[part].back.colorIndex;
}

SInt16 GetCurrentEffectForeColorIndex() { return 0; }
SInt16 GetCurrentEffectBackColorIndex() { return 1; }
void EnsureMainElementEnabled() { EnsureCurrentElementOn(); }
void EnsureShadowElementEnabled() { SyncShadowPageAfterEdit(); }
Boolean EnsureEffectOptionsBuilt(Boolean) { return EnsureCurrentEffectOn(); }

void TrackFillTypePopupClick(Point, SInt16, Boolean) { ++g_tracks; }
Boolean FillTypePopupGridHidden() { return false; }
void CommitFillTypeForElement0(SInt16, SInt16 kind) { g_committed.push_back(kind); }
// The offset keeps the elements apart in one list: kind 3 is stored as 3, 103 or 203.
void CommitFillTypeForElement1(SInt16, SInt16 kind) { g_committed.push_back(100 + kind); }
void CommitFillTypeForElement2(SInt16, SInt16 kind) { g_committed.push_back(200 + kind); }

namespace lv {

const std::vector<SInt32>& committed_fill_kinds() { return g_committed; }
int fill_type_popup_tracks() { return g_tracks; }

void reset_workshop_popup_state()
{
    gFillTypePopup = nullptr;
    gFillTypePopupWindow = nullptr;
    gFillTypePopupSelection = 0;
    gPopupMenuOwnerWindow = nullptr;
    gFillTypePopupGridRect = { 0, 0, 0, 0 };
    gColorPopupWindow = nullptr;
    gPopupColorIsFore = 0;
    gPopupColorIndex = -1;
    gForeColorHasTint = gBackColorHasTint = 0;
    g_committed.clear();
    g_tracks = 0;
}

}
