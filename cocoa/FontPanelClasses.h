// The Cocoa layer's font panel and font manager classes. Both refuse to work while a
// modal dialog is up: a font chosen then would change a document the dialog hides. The
// layer's start-up makes the shared font panel one of its class; the font manager class
// is kept beside it, with the inherited font changes, and installed nowhere.
#pragma once

class ZQFontPanel {
public:
    static bool worksWhenModal() { return false; }
    // Makes the shared font panel behave as this class: called once by the layer's start.
    static void installAsSharedFontPanelClass();
};

class ZQFontManager {
public:
    static bool worksWhenModal() { return false; }
};
