// The Carbon side's requests for the image tools' windows, passed on to the panels that
// make them.
#include "cocoa/FancyTransitionWindow.h"
#include "cocoa/TextEditorWindow.h"

#include "panels/PanelServices.h"

OSStatus CreateCocoaWindowOfKind(UInt32 code)
{
    switch (code) {
    case FOUR_CHAR_CODE("COFA"): (void)CreateCocoaFancyTransitionWindow(); break;
    case FOUR_CHAR_CODE("CIT1"): CreateCICarbonWindow(); break;
    case FOUR_CHAR_CODE("CIT2"): OpenEffectWindow(); break;
    case FOUR_CHAR_CODE("IMGD"): OpenImageDocument(); break;
    default: break;
    }
    return noErr;
}
