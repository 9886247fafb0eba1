// Offscreen worlds ready to draw into (pixels locked, the screen's colour table on an
// 8-bit screen) and the private offscreen port: one program-wide 8-bit colour port with
// the document colour table, made current around code that needs a colour port which is
// not a window (measuring text and shadows, tile settings, reading documents, exports).
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

// 1 when *world exists with its pixels locked (temporary memory tried first); 0 with
// *world null otherwise. The caller's port and device are current again on return.
// Does not nest.
SInt32 NewLockedGWorld(GWorldPtr* world, Rect r);
// Disposes the world the variable holds and nulls the variable; null does nothing.
void DisposeGWorldAndClear(GWorldPtr* world);
// A locked block: 1 from temporary memory, 2 from the application heap, 0 when neither
// could supply it (*h null).
SInt32 NewLockedHandle(Size size, Handle* h);
// On an 8-bit screen the world takes a copy of the current port's colour table and its
// device's inverse table is rebuilt; on other depths nothing.
void SyncWorldColorTableToScreen(GWorldPtr world);
// The device takes a copy of the table (inverse table rebuilt at 4 bits); true when
// gQuickDrawError is 0.
Boolean SetDeviceColorTable(GDHandle device, CTabHandle table);

// gQuickDrawError (render/ColorTableEntry.h) records the colour-table rebuilds.

// (Re)creates the private port over r with a copy of the table; the caller's port and
// device stay current. False when it could not be made.
Boolean CreateCustomOffscreenPort(Rect r, CTabHandle table);
// Makes the private port current (creating it 32 × 32 with the document colour table,
// gScreenColorTable, when absent), remembering the caller's port and device. Without a port and without a
// table nothing changes. Does not nest: callers bracket their work with
// RestoreSavedPortAndDevice.
void SetCustomOffscreenPort();
void RestoreSavedPortAndDevice();
// Makes the existing private port current without creating or remembering anything.
void SelectCustomOffscreenPort();
void DisposeCustomOffscreenPort();
// The private port (null when not created), for the code that draws into it.
GWorldPtr GetCustomOffscreenPort();

// A cleared 1-bit 576 × 720 image (72 bytes a row) in a locked block; false (with an
// alert) when memory is short.
Boolean NewMacPaintBitmap(BitMap* bits, Handle* storage);
// True when the resource is in memory and not empty, without loading it.
Boolean IsResourceLoaded(ResType type, ResID id, Handle* h);

namespace lv {
// Disposes the private port and forgets the saved pairs, for tests.
void reset_locked_worlds();
}
