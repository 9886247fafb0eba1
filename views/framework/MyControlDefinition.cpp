/*
 * Draws a framed, titled control through one shared routine, reached both from a classic
 * definition procedure and from a Carbon event handler. Registration installs the two entrances
 * together, along with a function that turns the fields of a control resource into collection
 * items. The class global is the only state kept between calls, and it decides whether
 * registration runs again.
 */
#include "views/framework/MyControlDefinition.h"

#include "platform/cf/CFString.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"

ToolboxObjectClassRef gMyControlClass;

namespace {

constexpr SInt16 kMyControlDefinitionID = 500;

// Draws the title boxed by the bounds, leaving the port's text settings and colours as
// they were.
void draw_my_control(ControlRef control)
{
    CGrafPtr port = nullptr;
    // The port's font, size, mode, face and colours are read before anything changes them, since
    // the end of the function puts them back. Without a port nothing is drawn.
    GetPort(&port);
    if (!port)
        return;
    const short font = GetPortTextFont(port), size = GetPortTextSize(port), mode = GetPortTextMode(port);
    const Style face = GetPortTextFace(port);
    RGBColor fore {}, back {};
    GetForeColor(&fore);
    GetBackColor(&back);
    const RGBColor black { 0, 0, 0 }, white { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBForeColor(&black);
    RGBBackColor(&white);
    // Sets the theme's system font in the port, which is where kThemeCurrentPortFont makes the
    // text box look for it.
    UseThemeFont(kThemeSystemFont, 0);
    Rect bounds {};
    GetControlBounds(control, &bounds);
    CFStringRef title = nullptr;
    CopyControlTitleAsCFString(control, &title);
    if (title && CFStringGetLength(title) > 0)
        DrawThemeTextBox(title, kThemeCurrentPortFont, kThemeStateActive, true, &bounds, teFlushDefault, nullptr);
    // The title was copied for this function, so it is released here even when it is empty and was
    // not drawn.
    if (title)
        CFRelease(title);
    // Must come before the colours are restored, as the frame takes the black set above.
    FrameRect(&bounds);
    RGBForeColor(&fore);
    RGBBackColor(&back);
    TextFont(font);
    TextFace(face);
    TextMode(mode);
    TextSize(size);
}

}

SInt32 MyControlDefProc(SInt16, ControlRef control, ControlDefProcMessage message, SInt32 parameter)
{
    switch (message) {
    case calcCntlRgn: {
        Rect bounds {};
        GetControlBounds(control, &bounds);
        // The parameter of this message is a region handle passed as a 32-bit number; the region
        // is set to the control's whole bounds.
        RectRgn(RgnHandle(Handle::from_ref(UInt32(parameter))), &bounds);
        return 0;
    }
    case kControlMsgTestNewMsgSupport:
        // This answer tells the Control Manager that the procedure accepts the newer messages;
        // those without a case here get 0.
        return kControlSupportsNewMessages;
    case drawCntl:
        draw_my_control(control);
        return 0;
    default:
        return 0;
    }
}

OSStatus MyControlCNTLToCollection(const Rect* bounds, SInt16 value, Boolean visible, SInt16 maximum, SInt16 minimum,
    SInt16, SInt32 refCon, ConstStr255Param title, Collection collection)
{
    // The 16-bit numbers are widened first, because the items are stored with the size of a 32-bit
    // value.
    const SInt32 value32 = value, maximum32 = maximum, minimum32 = minimum;
    // Each later item is added only while no error has occurred, and items already added stay in
    // the collection after a failure.
    OSStatus err = AddCollectionItem(collection, kControlCollectionTagBounds, 0, sizeof(Rect), bounds);
    if (!err)
        err = AddCollectionItem(collection, kControlCollectionTagValue, 0, sizeof value32, &value32);
    if (!err)
        err = AddCollectionItem(collection, kControlCollectionTagVisibility, 0, sizeof visible, &visible);
    if (!err)
        err = AddCollectionItem(collection, kControlCollectionTagMaximum, 0, sizeof maximum32, &maximum32);
    if (!err)
        err = AddCollectionItem(collection, kControlCollectionTagMinimum, 0, sizeof minimum32, &minimum32);
    if (!err)
        err = AddCollectionItem(collection, kControlCollectionTagRefCon, 0, sizeof refCon, &refCon);
    // A Pascal string keeps its length in byte 0, so the item holds the characters alone: bytes 2,
    // 'O', 'K' are stored as the two bytes 'O' and 'K'. A null title gives an item of length 0.
    if (!err)
        err = AddCollectionItem(collection, kControlCollectionTagTitle, 0, title ? title[0] : 0, title ? title + 1 : nullptr);
    return err;
}

// Answers noErr for whatever event it receives, so it should be installed only for events it is
// meant to end, which is now just drawing.
OSStatus MyControlEventHandler(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventClass(event) == kEventClassControl && GetEventKind(event) == kEventControlDraw) {
        ControlRef control = nullptr;
        GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
        if (control)
            draw_my_control(control);
    }
    return noErr;
}

void RegisterMyControlDefinition()
{
    // The test relies on the class global, so while that is null a further call registers both the
    // procedure and the class again.
    if (gMyControlClass)
        return;
    ControlDefSpec definition {};
    definition.defType = kControlDefProcPtr;
    definition.u.defProc = NewControlDefUPP(MyControlDefProc);
    (void)RegisterControlDefinition(kMyControlDefinitionID, &definition,
        NewControlCNTLToCollectionUPP(MyControlCNTLToCollection));  // a second registration replaces the first
    static const EventTypeSpec kDraw { kEventClassControl, kEventControlDraw };
    (void)RegisterToolboxObjectClass(CFSTR("MyControl"), nullptr, 1, &kDraw, MyControlEventHandler, nullptr,
        &gMyControlClass);  // the class stays registered for the run
}
