// Help tags: the short text shown beside a button of a window while the pointer rests on
// it. A window names its tags through a content callback asked with the pointer's global
// location; toolbar items show their help text.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/toolbox/MacWindows.h"

enum : SInt32 { kMacHelpVersion = 3 };

typedef SInt16 HMTagDisplaySide;
enum : HMTagDisplaySide { kHMDefaultSide = 0 };

typedef UInt32 HMContentType;
enum : HMContentType {
    kHMNoContent = FOUR_CHAR_CODE("none"),
    kHMCFStringContent = FOUR_CHAR_CODE("cfst"),
    kHMPascalStrContent = FOUR_CHAR_CODE("pstr"),
};

typedef SInt16 HMContentRequest;
enum : HMContentRequest { kHMSupplyContent = 0, kHMDisposeContent = 1 };

typedef SInt16 HMContentProvidedType;
enum : HMContentProvidedType {
    kHMContentProvided = 0,
    kHMContentNotProvided = 1,
    kHMContentNotProvidedDontPropagate = 2,
};

struct HMHelpContent {
    HMContentType contentType;
    union {
        CFStringRef tagCFString;  // not owned: asked for again with kHMDisposeContent
        Str255 tagString;
    } u;
};

struct HMHelpContentRec {
    SInt32 version;
    Rect absHotRect;  // global: the tag stays while the pointer is inside
    HMTagDisplaySide tagSide;
    HMHelpContent content[2];  // the short text, then the long one (unused here)
};

typedef OSStatus (*HMWindowContentProcPtr)(WindowRef inWindow, Point inGlobalMouse, HMContentRequest inRequest,
    HMContentProvidedType* outContentProvided, HMHelpContentRec* ioHelpContent);
typedef HMWindowContentProcPtr HMWindowContentUPP;

// The window's tags come from the callback from now on; null removes it.
OSStatus HMInstallWindowContentCallback(WindowRef inWindow, HMWindowContentUPP inContentUPP);

namespace lv {

// The tag at a global point of the window (its toolbar item's help text, else what its
// content callback provides), UTF-8; empty where there is none. *hot is the global
// rectangle the tag belongs to.
std::string window_help_tag(WindowRef window, Point global, Rect* hot);

}
