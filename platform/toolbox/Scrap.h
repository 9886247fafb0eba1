// The Scrap Manager: the current clipboard as typed flavours. While a window system is
// present the scrap is the desktop's clipboard: flavours put here are offered to other
// programs (a promised flavour is rendered by its keeper when someone asks for it), and
// a clipboard another program owns is read through the flavours it maps to. Without a
// window system the scrap lives in the process.
//
// Flavours and desktop types: 'PNGf' is image/png, 'utf8' is text/plain;charset=utf-8,
// 'TEXT' is text/plain (Mac Roman bytes here, UTF-8 on the desktop); every other flavour
// travels under the program's own type "application/x-lettrovane-scrap-" + its code in
// hexadecimal, which only another copy of the program reads.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <utility>
#include <vector>

struct OpaqueScrapRef;
using ScrapRef = OpaqueScrapRef*;
using ScrapFlavorType = FourCharCode;
using ScrapFlavorFlags = UInt32;

enum : ScrapFlavorFlags {
    kScrapFlavorMaskNone = 0,
    kScrapFlavorMaskSenderOnly = 1,
};
enum : SInt32 {
    kScrapFlavorSizeUnknown = -1,
};
enum : OSStatus {
    noScrapErr = -100,
    noTypeErr = -102,
    badScrapRefErr = -4986,
    processStateIncorrectErr = -4987,
    internalScrapErr = -4988,
    duplicateScrapFlavorErr = -4989,
    scrapPromiseNotKeptErr = -4992,
};

using ScrapPromiseKeeperProcPtr = OSStatus (*)(ScrapRef scrap, ScrapFlavorType flavor, void* userData);
using ScrapPromiseKeeperUPP = ScrapPromiseKeeperProcPtr;

// The current scrap. A reference stays valid until the scrap is cleared here or replaced
// by another program; calls with an older one answer badScrapRefErr.
OSStatus GetCurrentScrap(ScrapRef* scrap);
// Empties the clipboard and makes this program its owner.
OSStatus ClearCurrentScrap();
OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags* flags);
// The flavour's size; a promise is kept first. noTypeErr when the scrap lacks it.
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavor, Size* byteCount);
// Copies at most *byteCount bytes of the flavour and answers how many were copied.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavor, Size* byteCount, void* destination);
// Puts data, or (size kScrapFlavorSizeUnknown and no data) promises the flavour; a
// promise is later fulfilled by putting the data on the same scrap.
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags flags, Size byteCount,
    const void* data);
OSStatus SetScrapPromiseKeeper(ScrapRef scrap, ScrapPromiseKeeperUPP keeper, const void* userData);
// Asks the keeper for every flavour still promised (done before the program quits).
OSStatus CallInScrapPromises();

namespace lv {
// The desktop type a flavour travels under.
std::string scrap_mime_type(ScrapFlavorType flavor);
// The desktop clipboard as any other Qt program sees it: the data of one type (empty
// when absent or without a window system), and a clipboard put there by such a program.
std::string desktop_clipboard_data(const std::string& mimeType);
std::vector<std::string> desktop_clipboard_types();
bool put_foreign_clipboard(const std::vector<std::pair<std::string, std::string>>& typesAndData);
// Forgets the process scrap (and gives up the desktop clipboard when this program owns it).
void reset_scrap();
}
