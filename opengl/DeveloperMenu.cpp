// The View menu's Developer submenu: the OpenGL layer's test windows, the switch that lets
// held keys act as its developer switches, and the demonstrations.
#include "opengl/DistortPreview.h"
#include "opengl/OffscreenGLScenes.h"
#include "opengl/RendererDescriptions.h"
#include "opengl/SurfaceTestWindows.h"
#include "opengl/TextureRangeWindow.h"
#include "opengl/demos/DemoWindow.h"
#include "opengl/demos/ServiceBrowseTest.h"
#include "shell/window/DocumentWindow.h"
#include "shell/window/MenuTables.h"

namespace {

enum DeveloperItem : SInt16 {
    kTextureRangeWindowItem = 1,
    kCaptureTestItem = 2,
    kSurfaceTestItem = 3,
    kRendererDescriptionsItem = 4,
    kDeveloperKeysItem = 6,
    kBulgeDemonstrationItem = 7,
    kModelViewerItem = 8,
    kRubberSheetItem = 9,
    kRippleItem = 10,
    kShadowRoomItem = 11,
    kLightingTutorItem = 12,
    kFoldingItem = 13,
    kNetworkBrowseItem = 14,
};

void developer_menu(SInt16 item)
{
    switch (item) {
    case kTextureRangeWindowItem:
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
        CreateSurfaceTestWindows(gSharedAGLContext);
        break;
    case kRendererDescriptionsItem:
        ShowRendererDescriptions();
        break;
    case kDeveloperKeysItem:
        gGLViews.developerKeys = !gGLViews.developerKeys;
        if (MenuRef menu = gMenuHandles[kDeveloperMenuSlot])
            CheckMenuItem(menu, kDeveloperKeysItem, gGLViews.developerKeys);
        break;
    case kBulgeDemonstrationItem:
        OpenBulgeDemonstration();
        break;
    case kModelViewerItem:
        OpenModelViewerDemonstration();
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
    default:
        break;
    }
}

const lv::InstallUpwardCall g_install_developer_menu(lv::developer_menu_command, developer_menu);
const lv::InstallUpwardCall g_install_texture_range_window(lv::new_texture_range_window, NewTextureRangeWindow);

}
