/*
 * Carries a copy from the selection to the desktop's scrap in two stages. The capture stores the
 * selection's objects and text in file-level strings; later the declaration hands the objects over
 * at once and promises the picture and text flavours, which the promise keeper delivers from those
 * strings and from gClipboardPicture. The capture therefore has to come before the declaration,
 * and the strings must stay unchanged while promises are open. A PNG is rendered from the picture
 * only when that flavour is asked for.
 */
#include "shell/events/ClipboardPromises.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentServices.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "platform/core/MacRoman.h"
#include "platform/files/FileSystem.h"
#include "platform/quartz/FastPng.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/RenderServices.h"
#include "render/output/ClipboardPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

ScrapRef gKnownScrap;
UInt8 gScrapPromisePending;

namespace {

// Both strings last until the next capture or reset, since a text promise reads g_text long after
// the copy itself.
std::string g_objects;
std::string g_text;  // UTF-8

// The largest picture rendered for other programs, on each side.
constexpr SInt32 kMaxPNGSide = 8000;

// Guides of the source document stay with it: the copy's header names none.
void clear_header_guides(std::string& bytes)
{
    // The block covers bytes 28 to 171, so contents shorter than 172 bytes are left as they are.
    constexpr std::size_t kHorGuides = 28, kGuideBytes = 144;
    if (bytes.size() >= kHorGuides + kGuideBytes)
        std::memset(bytes.data() + kHorGuides, 0xFF, kGuideBytes);
}

}

const std::string& lv::clipboard_objects() { return g_objects; }

void CaptureSelectionForClipboard()
{
    // Emptied first, so that a failed or textless capture cannot leave the previous copy's data to
    // be offered again.
    g_objects.clear();
    g_text.clear();
    if (lv::build_document_contents(&g_objects, false, 1) != noErr)
        g_objects.clear(); // the picture still carries the drawing
    else
        clear_header_guides(g_objects);
    // Texts in list order from the back, one paragraph each.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (!(*h)->active() || !lv::text_data(h))
            continue;
        std::u16string chars = lv::object_text(h);
        std::replace(chars.begin(), chars.end(), u'\r', u'\n');
        std::string text = lv::utf16_to_utf8(chars);
        if (text.empty())
            continue;
        // Each text found later goes in front: visiting C, then B, then A gives "A\nB\nC", with no
        // newline at the end.
        g_text = g_text.empty() ? text : text + "\n" + g_text;
    }
}

namespace {

// Returns the PNG's bytes, or an empty string on any failure, which the promise keeper takes as
// nothing to deliver.
std::string render_picture_png(PicHandle picture)
{
    Rect frame {};
    if (!picture || !*picture || !QDGetPictureBounds(picture, &frame) || EmptyRect(&frame))
        return {};
    const SInt32 w = frame.right - frame.left, h = frame.bottom - frame.top;
    if (w > kMaxPNGSide || h > kMaxPNGSide)
        return {};
    // Rect lists top, left, bottom, right, so the height comes before the width. A frame from
    // (100, 50) to (300, 450), top before left, gives { 0, 0, 200, 400 }; the picture moves to the
    // origin unscaled. The side limit checked above keeps both casts within SInt16.
    Rect bounds { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return {};
    std::string bytes;
    {
        // The inner block ends this saver's life before DisposeGWorld, so the world is no longer
        // in use when it goes.
        StSaveGWorld saved(world);
        // White behind the drawing, as a pasted picture shows on a page.
        EraseRect(&bounds);
        DrawPicture(picture, &bounds);
        PixMapHandle pm = GetGWorldPixMap(world);
        const auto* pixels = reinterpret_cast<const uint32_t*>(GetPixBaseAddr(pm));
        const long rowBytes = GetPixRowBytes(pm);
        std::string path = lv::join_path(lv::temporary_directory(), "lv-clip-XXXXXX");
        if (lv::make_unique_file(&path) == 0) {
            // The stride is passed in pixels of four bytes: rows of 1616 bytes give 404, even if
            // the picture is only 400 wide.
            if (lv::write_pixels_png_fast(pixels, std::size_t(w), std::size_t(h), std::size_t(rowBytes / 4), path.c_str())) {
                std::ifstream in(path, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            // Runs after a failed write too, so no temporary file stays behind.
            std::remove(path.c_str());
        }
    }
    DisposeGWorld(world);
    return bytes;
}

const lv::InstallUpwardCall g_install_picture_png_bytes(lv::picture_png_bytes_call, render_picture_png);

}

// Called by the Scrap Manager once per promised flavour. Without a kept picture it returns early
// and leaves the pending flag alone.
OSStatus ScrapPromiseKeeper(ScrapRef scrap, ScrapFlavorType flavor, void*)
{
    if (flavor == kPictureFlavor || flavor == kPNGFlavor) {
        if (!gClipboardPicture || !*gClipboardPicture)
            return noErr;
        if (flavor == kPictureFlavor) {
            const Size size = GetHandleSize(Handle(gClipboardPicture));
            (void)PutScrapFlavor(scrap, kPictureFlavor, kScrapFlavorMaskNone, size, *gClipboardPicture);
        } else {
            const std::string png = lv::picture_png_bytes(gClipboardPicture);
            if (!png.empty())
                (void)PutScrapFlavor(scrap, kPNGFlavor, kScrapFlavorMaskNone, Size(png.size()), png.data());
        }
        // Both picture flavours are asked for in turn; the pending flag says the first
        // has been.
        gScrapPromisePending = 0;
    } else if (flavor == kUTF8Flavor) {
        (void)PutScrapFlavor(scrap, kUTF8Flavor, kScrapFlavorMaskNone, Size(g_text.size()), g_text.data());
    } else if (flavor == kTextFlavor) {
        const std::string roman = lv::utf8_to_mac_roman(g_text);
        (void)PutScrapFlavor(scrap, kTextFlavor, kScrapFlavorMaskNone, Size(roman.size()), roman.data());
    }
    return noErr;
}

OSStatus DeclareScrapPromises()
{
    (void)ClearCurrentScrap(); // clearing cannot fail here
    // Clearing makes earlier scrap references stale, so the reference is fetched afterwards and
    // kept for the calls below.
    if (OSStatus err = GetCurrentScrap(&gKnownScrap))
        return err;
    // The keeper is set before any promise is put, as a promise without one could not be met.
    if (OSStatus err = SetScrapPromiseKeeper(gKnownScrap, ScrapPromiseKeeper, nullptr)) {
        (void)ClearCurrentScrap();
        return err;
    }
    OSStatus result = noErr;
    auto put = [&](ScrapFlavorType flavor, Size size, const void* data) {
        OSStatus err = PutScrapFlavor(gKnownScrap, flavor, kScrapFlavorMaskNone, size, data);
        // Keeps the first error only; a flavour that fails does not stop the later ones from being
        // put.
        if (!result)
            result = err;
    };
    if (!g_objects.empty())
        put(kOwnObjectsFlavor, Size(g_objects.size()), g_objects.data());
    // Only what can be delivered is promised.
    if (gClipboardPicture) {
        // Null data with an unknown size is what makes an entry a promise instead of delivered
        // data.
        put(kPictureFlavor, kScrapFlavorSizeUnknown, nullptr);
        put(kPNGFlavor, kScrapFlavorSizeUnknown, nullptr);
    }
    if (!g_text.empty()) {
        put(kUTF8Flavor, kScrapFlavorSizeUnknown, nullptr);
        put(kTextFlavor, kScrapFlavorSizeUnknown, nullptr);
    }
    gScrapPromisePending = gClipboardPicture ? 1 : 0;
    return result;
}

void OfferClipboardToDesktop()
{
    // Text alone does not pass this test: with neither picture nor objects, the desktop's
    // clipboard keeps what it had.
    if (!gClipboardPicture && lv::clipboard_objects().empty())
        return;
    (void)DeclareScrapPromises(); // the own clipboard still pastes when the desktop's failed
}

void lv::reset_clipboard_promises()
{
    // Drops the captured data together with the scrap reference; gClipboardPicture is not released
    // here.
    g_objects.clear();
    g_text.clear();
    gKnownScrap = nullptr;
    gScrapPromisePending = 0;
    lv::reset_scrap();
}
const lv::RegisterReset g_reset_clipboard_promises("clipboard promises", 240, lv::reset_clipboard_promises);
