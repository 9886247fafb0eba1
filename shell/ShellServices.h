// What earlier folders may call in shell/. A folder earlier in the subsystem order
// includes this header, never the inner headers.
#pragma once

// Reloads every palette from the active object, or from the library style chosen for new
// objects when there is none (shell/PaletteRefresh.cpp).
void RefreshAllPalettes();
