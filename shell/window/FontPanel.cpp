#include "shell/window/FontPanel.h"

#include "cocoa/CocoaServices.h"
#include "foundation/strings/FontScript.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/Grouping.h"
#include "model/PaletteNotices.h"
#include "model/SelectionQueries.h"
#include "model/Undo.h"
#include "palettes/PaletteServices.h"
#include "platform/core/TextEdit.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/toolbox/FontChooser.h"
#include "render/RenderServices.h"
#include "foundation/strings/TextScriptConversion.h"
#include "model/WindowTable.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleServices.h"

#include <algorithm>

FontPanelChoice gFontPanelChoice { 0, -1, 0, 0, false, {} };

namespace {
int g_requests = 0;

template <typename T>
bool read(EventRef event, EventParamName name, EventParamType type, T* out)
{
    return GetEventParameter(event, name, type, nullptr, sizeof *out, nullptr, out) == noErr;
}
}

void ShowFontPanel()
{
    ++g_requests;
    // The choices go to the application, whichever window has the focus.
    SetFontPanelSelection(nullptr);
    ShowFontPanelForwarder();
}

void ShowFontPanelForwarder() { ShowCocoaFontPanel(); }

void SetFontPanelSelection(WindowRef window)
{
    ATSUStyle style = nullptr;
    if (ATSUCreateStyle(&style) != noErr)
        return;
    ATSUFontID font = 0;
    const Fixed size = Fixed(std::max<SInt16>(gCurTextSize, 1)) << 16;
    ATSUAttributeTag tags[2] = { kATSUSizeTag, kATSUFontTag };
    ByteCount sizes[2] = { sizeof size, sizeof font };
    ATSUAttributeValuePtr values[2] = { const_cast<Fixed*>(&size), &font };
    // A font the registry does not know leaves the panel showing only the size.
    const ItemCount count = ATSUFONDtoFontID(gCurTextFont, Style(gCurTextFace), &font) == noErr ? 2 : 1;
    if (ATSUSetAttributes(style, count, tags, sizes, values) == noErr) {
        EventTargetRef target = window ? GetWindowEventTarget(window) : GetApplicationEventTarget();
        (void)SetFontInfoForSelection(kFontSelectionATSUIType, 1, &style, target); // the kind is one the panel takes
    }
    (void)ATSUDisposeStyle(style); // the panel keeps what it read, not the style
}

OSStatus HandleFontPanelSelection(EventRef event)
{
    FontPanelChoice choice { 0, -1, 0, 0, false, {} };
    OSStatus result = eventNotHandledErr;
    bool haveFont = false;
    UInt32 fontID = 0;
    if (read(event, kEventParamATSUFontID, typeATSUFontID, &fontID)) {
        short family = -1;
        Style face = 0;
        result = ATSUFontIDtoFOND(fontID, &family, &face);
        if (result == noErr) {
            choice.fontID = fontID;
            choice.family = family;
            choice.style = face;
            haveFont = true;
        }
    } else {
        SInt16 family = -1, face = 0;
        if (read(event, kEventParamFMFontFamily, typeFMFontFamily, &family)) {
            (void)read(event, kEventParamFMFontStyle, typeFMFontStyle, &face); // a family without a face is plain
            ATSUFontID id = 0;
            if (ATSUFONDtoFontID(family, Style(face), &id) == noErr) {
                choice.fontID = id;
                choice.family = family;
                choice.style = face;
                haveFont = true;
            }
        }
    }
    Fixed size = 0;
    SInt16 fmSize = 0;
    if (read(event, kEventParamATSUFontSize, typeATSUSize, &size) && size > 0)
        choice.size = size;
    else if (read(event, kEventParamFMFontSize, typeFMFontSize, &fmSize) && fmSize > 0)
        choice.size = Fixed(fmSize) << 16;
    RGBColor color {};
    if (read(event, kEventParamFontColor, typeFontColor, &color)) {
        choice.hasColor = true;
        choice.color = color;
    }
    // A choice of the same font and face as the panel's last one (a new size, say) leaves
    // the texts as they are, and the last Undo with them.
    const bool sameFont = haveFont && gFontPanelChoice.family == choice.family && gFontPanelChoice.style == choice.style;
    gFontPanelChoice = choice;
    // The script the texts were written in, before the chosen font becomes the current one.
    const TextEncoding oldScript = TextEncoding(gCurrentFontScript);
    if (haveFont) {
        gCurTextFont = choice.family;
        gCurTextFace = choice.style;
        // Every font here covers Unicode and is read in the Roman script.
        gCurrentFontScript = kFontRomanScript;
    }
    // Only the font and face go into the texts.
    if (haveFont && !sameFont)
        ApplyFontToSelectedTexts(choice.family, Style(choice.style), oldScript);
    return result;
}

namespace {
// The text record of a selected text, none for other objects.
TEHandle selected_text_record(ObjectRecHandle h)
{
    TextObjectData* text = lv::text_data(h);
    if (!text || !(*h)->active() || !text->teHandle || !*text->teHandle)
        return nullptr;
    return TEHandle(text->teHandle);
}
}

Boolean ApplyFontToSelectedTexts(SInt16 family, Style face, TextEncoding oldScript)
{
    if (!ValidateTextSelection())
        return false;
    bool any = false;
    for (ObjectRecHandle h = GetLastObject(); h && !any; h = (*h)->PrevObjectRecH)
        any = selected_text_record(h) != nullptr;
    if (!any)
        return false;
    // One Undo takes the font back from every text the choice changes.
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    const CurrentStyleSettings saved = gCurrentStyleSettings;
    for (ObjectRecHandle h = GetLastObject(); h; h = (*h)->PrevObjectRecH) {
        TEHandle te = selected_text_record(h);
        if (!te)
            continue;
        (*te)->txFont = family;
        (*te)->txFace = face;
        // A text the new font's script cannot hold as it stands is left as it was.
        (void)ConvertTextToFontScript(te, oldScript);
        // The drawn text follows its record's font.
        ApplyQuickDrawFontToObjectText(h);
        MarkObjectChanged(h, 1); // dirty, bounds recomputed
    }
    // Drawn again from their new fonts, the Undo taken above kept.
    ComputeAllObjectsBounds(0, 1);
    UpdateGroupBounds();
    InvalidateDocumentWindow(0);
    gCurrentStyleSettings = saved;
    SendControlRedrawEvent(1);
    if (gCurDocControlBlock)
        InvalidateWindowContent(WindowOfBlock(gCurDocControlBlock));
    return true;
}

int lv::font_panel_requests() { return g_requests; }

void lv::reset_font_panel_choice()
{
    g_requests = 0;
    gFontPanelChoice = { 0, -1, 0, 0, false, {} };
    reset_font_panel();
}
