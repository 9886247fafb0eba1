// The popup menus of the older dialogs. AGAPopupMenu keeps a popup's state (bounds,
// value, menu, title and text styles) and draws it itself; MyAGAPopupMenu pairs it
// with a system popup button in the dialog window, so that it looks like a system
// control, and pops its menu up with marked items in the small system font.
#pragma once

#include "platform/quickdraw/QDTextStyle.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

struct AGATextStyle {
    SInt16 font;
    SInt16 size;
    Style face;
};

class AGAPopupMenu {
public:
    AGAPopupMenu(const Rect& bounds, ConstStr255Param title, const AGATextStyle& titleStyle,
        const AGATextStyle& itemStyle, MenuRef menu);
    virtual ~AGAPopupMenu() = default;

    virtual void SetBounds(const Rect& bounds, Boolean redraw);
    virtual void GetCurrentText(Str255 text);
    virtual void DrawNormal();
    virtual void DrawPressed();
    virtual void DrawDisabled();

    // Draws in the current state: disabled, else normal.
    void Draw();
    void SetValue(SInt16 value, Boolean redraw);
    SInt16 GetValue() const { return value; }
    void SetEnabled(Boolean enabled) { this->enabled = enabled; }
    Boolean IsEnabled() const { return enabled; }
    MenuRef GetMenu() const { return menu; }
    const Rect& GetBounds() const { return bounds; }
    const AGATextStyle& GetItemStyle() const { return itemStyle; }
    // The width the title takes left of the menu (none when the popup has no title).
    SInt16 GetTitleWidth() const;
    // The kit's own tracking: pops the menu up over the popup; the new value, or the old.
    SInt16 Track(Point where);

protected:
    void DrawFace(int state);

    Rect bounds;
    Str255 title;
    AGATextStyle titleStyle;
    AGATextStyle itemStyle;
    MenuRef menu;
    SInt16 value = 1;
    Boolean enabled = true;
};

class MyAGAPopupMenu : public AGAPopupMenu {
public:
    using PrepareProc = void (*)(MenuRef menu);

    MyAGAPopupMenu(const Rect& bounds, ConstStr255Param title, const AGATextStyle& titleStyle,
        const AGATextStyle& itemStyle, MenuRef menu, Boolean useTitleAsText, WindowRef window, SInt16 itemNumber);

    void SetBounds(const Rect& bounds, Boolean redraw) override;
    void GetCurrentText(Str255 text) override;
    void DrawNormal() override;
    void DrawPressed() override;
    void DrawDisabled() override;

    virtual Boolean PopUp(Boolean below, Boolean markItems, SInt16 mark1, SInt16 mark2, SInt16 mark3, PrepareProc prepare);

    ControlRef GetSystemControl() const { return systemControl; }

private:
    bool DrawSystemHilited(ControlPartCode part);

public:

    Boolean useTitleAsText;
    WindowRef window;
    ControlRef systemControl = nullptr;
    SInt16 itemNumber;
};

MyAGAPopupMenu* NewPopupMenuObject(MenuRef menu, const Rect* bounds, SInt16 value, SInt16 font, SInt16 size,
    Boolean useTitleAsText, ConstStr255Param title, SInt16 itemNumber, WindowRef window);
// Pops the popup up at value with the given marks; the chosen item, or 0 when none was.
SInt16 TrackPopupMenuObject(MyAGAPopupMenu* popup, Boolean below, Boolean markItems, SInt16 value, SInt16 markItem2,
    SInt16 markItem3);
SInt16 TrackPopupMenuObjectWithPrepare(MyAGAPopupMenu* popup, Boolean below, MyAGAPopupMenu::PrepareProc prepare);
SInt16 TrackKitPopupMenuObject(AGAPopupMenu* popup);
AGAPopupMenu* NewKitPopupMenuObject(MenuRef menu, const Rect* bounds, SInt16 value);
