#include "text/FontInstances.h"

#include "text/ATSUIAttributes.h"
#include "platform/core/MacErrors.h"

OSStatus ApplyFontInstance(ATSUStyle style, ATSUFontID font, SInt16)
{
    if (!style)
        return paramErr;
    // No axes to set for any instance: only the font changes.
    return SetStyleFontAttribute(style, font, kATSUFontTag);
}

OSStatus GetStyleFontInstance(ATSUStyle style, ATSUFontID* font, SInt16* instanceIndex)
{
    if (!style)
        return paramErr;
    ATSUFontID id = kATSUInvalidFontID;
    OSStatus err = GetStyleAttribute(style, kATSUFontTag, 4, &id);
    if (err != noErr)
        return err;
    if (font)
        *font = id;
    // With no axes every value is a default.
    if (instanceIndex)
        *instanceIndex = kFontDefaultInstance;
    return noErr;
}
