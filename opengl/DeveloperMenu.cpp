// The View menu's Developer submenu: the OpenGL layer's test windows, the switch that lets
// held keys act as its developer switches, and the demonstrations (the GL ones, the view
// transition, the Core Image windows and the plain image wells) and the text system's
// diagnostics.
#include "cocoa/ControllerDiagnostics.h"
#include "cocoa/FancyTransitionWindow.h"
#include "cocoa/ZQTextView.h"
#include "opengl/DistortPreview.h"
#include "opengl/OffscreenGLScenes.h"
#include "opengl/RendererDescriptions.h"
#include "opengl/SurfaceTestWindows.h"
#include "opengl/TextureRangeWindow.h"
#include "opengl/demos/ATSUITest.h"
#include "opengl/demos/DemoWindow.h"
#include "opengl/demos/ServiceBrowseTest.h"
#include "panels/coreimage/CIDemoWindows.h"
#include "panels/wells/DragDropWells.h"
#include "shell/window/DocumentWindow.h"
#include "shell/window/MenuTables.h"

namespace {

// These values are compared directly with the chosen item number, so they must match the order of
// the submenu. Numbers 5 and 20 have no entry and do nothing when passed in. The three overlap
// items must stay consecutive and in this order, because their distance from the first one selects
// the test.
enum DeveloperItem : SInt16 {
    kTextureRangeWindowItem = 1,
    kCaptureTestItem = 2,
    kSurfaceTestItem = 3,
    kRendererDescriptionsItem = 4,
    kDeveloperKeysItem = 6,
    kBulgeDemonstrationItem = 7,
    kModelViewerItem = 8,
    kViewTransitionItem = 9,
    kCoreImageWindowItem = 10,
    kBevelViewItem = 11,
    kRubberSheetItem = 12,
    kRippleItem = 13,
    kShadowRoomItem = 14,
    kLightingTutorItem = 15,
    kFoldingItem = 16,
    kNetworkBrowseItem = 17,
    kATSUITestItem = 18,
    kImageWellsItem = 19,
    kLogEditorTextItem = 21,
    kLogEditorStringItem = 22,
    kLogTextDetailsItem = 23,
    kChangeTextObjectTestItem = 24,
    kOverlapFusedItem = 25,
    kOverlapBackToFrontItem = 26,
    kOverlapFrontToBackItem = 27,
};

// Runs one item of the submenu. It is reached through the upward call installed below, and a
// number without a case is ignored.
void developer_menu(SInt16 item)
{
    switch (item) {
    case kTextureRangeWindowItem:
        // The timer starts and the window is shown only if the window could be made; a null result
        // ends the command quietly.
        if (WindowRef window = NewTextureRangeWindow()) {
            StartTextureRangeTimer();
            ShowWindow(window);
            SelectWindow(window);
        }
        break;
    case kCaptureTestItem:
        RunSpinningQuadCaptureLoop();
        break;
    case kSurfaceTestItem:
        // Their contexts share with the root one, which the texture-range view makes.
        if (!gSharedAGLContext)
            NewTextureRangeWindow();
        // The shared context is read only now, because the step above is what fills it in when it
        // was still null.
        CreateSurfaceTestWindows(gSharedAGLContext);
        break;
    case kRendererDescriptionsItem:
        ShowRendererDescriptions();
        break;
    case kDeveloperKeysItem:
        // Flips the flag that gl_developer_keys reads. While it is off, gl_wire_mesh_held returns
        // false whatever key is down. Nothing is redrawn here, so a change shows at the next
        // preview pass.
        gGLViews.developerKeys = !gGLViews.developerKeys;
        // The flag changes even when the submenu has no handle; only the check mark depends on it.
        if (MenuRef menu = gMenuHandles[kDeveloperMenuSlot])
            CheckMenuItem(menu, kDeveloperKeysItem, gGLViews.developerKeys);
        break;
    case kBulgeDemonstrationItem:
        OpenBulgeDemonstration();
        break;
    case kModelViewerItem:
        OpenModelViewerDemonstration();
        break;
    case kViewTransitionItem:
        (void)CreateCocoaFancyTransitionWindow();
        break;
    case kCoreImageWindowItem:
        CreateCICarbonWindow();
        break;
    case kBevelViewItem:
        OpenBevelViewWindow();
        break;
    case kRubberSheetItem:
        OpenRubberSheetDemonstration();
        break;
    case kRippleItem:
        OpenRippleDemonstration();
        break;
    case kShadowRoomItem:
        OpenShadowRoomDemonstration();
        break;
    case kLightingTutorItem:
        OpenLightingTutor();
        break;
    case kFoldingItem:
        OpenFoldingDemonstrations();
        break;
    case kNetworkBrowseItem:
        OpenServiceBrowseTest();
        break;
    case kATSUITestItem:
        (void)StartATSUITest(); // without its window the test does not start
        break;
    case kImageWellsItem:
        (void)lv::open_image_wells_window();
        break;
    case kLogEditorTextItem:
        logCocoaTextStuff(1);
        break;
    case kLogEditorStringItem:
        // Both the view and its text storage may be absent, so each is tested before the string is
        // read.
        if (ZQTextView* view = DiagnosticTextView(); view && view->textStorage())
            iterateAttributesForString(view->textStorage()->string());
        break;
    case kLogTextDetailsItem:
        // Hands on the menu item number itself, 23, as the argument.
        logTextDetails(item);
        break;
    case kChangeTextObjectTestItem:
        (void)ChangeTextObjectTest(); // the counter is only for the log and tests
        break;
    case kOverlapFusedItem:
    case kOverlapBackToFrontItem:
    case kOverlapFrontToBackItem:
        // The offset from the first overlap item is the test number: item 25 gives 0, 26 gives 1
        // and 27 gives 2.
        doTest(SInt16(item - kOverlapFusedItem));
        break;
    default:
        break;
    }
}

// Connects the menu's upward call to developer_menu, so the menu code needs no direct reference to
// this function.
const lv::InstallUpwardCall g_install_developer_menu(lv::developer_menu_command, developer_menu);
// Offers the texture-range window in the same way to code that should not depend on the OpenGL
// layer.
const lv::InstallUpwardCall g_install_texture_range_window(lv::new_texture_range_window, NewTextureRangeWindow);

}
