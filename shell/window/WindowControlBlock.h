// The record every managed window owns in the window table (4380 bytes). For a document
// window it is the document: file references, name, object-model state while the
// document is not current, guides, template, page view, printing, undo and visualizer.
// Pointer-sized members are 32-bit references, so the record keeps its size.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "foundation/RecordRef.h"
#include "model/ObjectRecords.h"
#include "model/UndoRecord.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "model/VisualizerSettings.h"

#include <cstddef>

constexpr UInt32 kWindowControlBlockSize = 4380;
constexpr SInt16 kDocumentWindowKind = 44;
constexpr int kWindowTableSize = 100;

// Opaque window-system objects the record refers to (registries of their owners).
struct OpaqueWindowPtr;
struct CGContextObject;
struct CFURLObject;
struct CFMutableDictionaryObject;
struct ScalingScrollerData;
struct PMPageFormatObject;
struct PMPrintSettingsObject;
struct CGPDFDocumentObject;
struct DocumentImporterObject;
class ZQTextStorage;

#pragma pack(push, 2)

// Storage of a file reference inside the record (the size of an FSRef).
struct FSRefStorage {
    UInt8 hidden[80];
};

// Storage of a file location inside the record (the layout of an FSSpec).
struct FSSpecStorage {
    SInt16 vRefNum;
    SInt32 parID;
    UInt8 name[64]; // Str63
};

struct CGRectFloat32 {
    Float32 x;
    Float32 y;
    Float32 width;
    Float32 height;
};

struct ZQPrintingData {
    Ref32<PMPageFormatObject> pageFormat;
    Ref32<PMPrintSettingsObject> printSettings;
    Ref32<CGPDFDocumentObject> pdfDoc;
    CGRectFloat32 cgRect;
};

// The object-model and ruler state of a document while another document is current.
struct DocumentState {
    ObjectRecHandle wTopObjectHandle;
    ObjectRecHandle wCurObjectHandle;
    SInt16 wCurStyleIndex;
    SInt16 wCurShapeIndex;
    Handle wCurKernTable;
    Ref32<ZQTextStorage> wCurNSTextStoragePtr;
    SInt32 wCurWordSpacing;
    SInt32 wCurLetterSpacing;
    SInt32 wCurLineSpacing;
    SInt16 wJustSetting;
    UInt8 wFrontToBackSetting;
    UInt8 wFusionSetting;
    Rect wSelectionRect;
    UInt8 wFileIsDirty;
    UInt8 wFileHasBeenSaved;
    UInt8 wTrackingLinesVisible;
    UInt8 pad47;
    Point wCurTrackingLines;
    Ref32<DocumentImporterObject> wDocBasisImporter;
    Point wActualRulerOriginOffset;
    UInt8 unused_was_wRulersVisible;
    UInt8 pad61;
    SInt16 wHorGuides[36]; // -1 = unused
    SInt16 wVertGuides[36];
    UInt8 wGuidesAreVisible;
    UInt8 wSnapToGuides;
    UInt8 wGuidesAreLocked;
    UInt8 pad209;
};

struct DocumentWindowInfo {
    FSRefStorage wDocOverallFileFSRef;
    FSRefStorage wDocBundleFileContentsFSRef;
    FSRefStorage wDocMasterZQXDocFileFSRef;
    FSRefStorage wDocBundleFileQuickLookFSRef;
    FSRefStorage wDocBundleFileTemplateFSRef;
    FSRefStorage wDocBackgroundFileFSRef;
    FSRefStorage wTempDocOverallFileFSRef;
    FSRefStorage wTempDocBundleFileContentsFSRef;
    FSRefStorage wTempDocMasterZQXDocFileFSRef;
    FSRefStorage wTempDocBundleFileQuickLookFSRef;
    FSRefStorage wTempDocBundleFileTemplateFSRef;
    FSRefStorage wTempDocBackgroundFileFSRef;
    FSRefStorage wOrigFileToDeleteFSRef;
    UInt8 wDocumentName[64];   // Str63
    UInt8 wBackgroundName[64]; // Str63
    FSSpecStorage wBackgroundFSSpec;
    DocumentState wDocumentState;
    DocTemplate wDocTemplate;
    Ref32<CFURLObject> wDocBundleDictionaryURL;
    Ref32<CFMutableDictionaryObject> wDocBundleDictionary;
    Ref32<ScalingScrollerData> wScalingScrollerData;
    ZQPrintingData wPrintingData;
    UndoRecord wUndoRecord;
    VisualizerSettings wVisualizerSettings;
};

// The other window kinds that keep a record hold only a template.
struct TemplateOnlyWindowInfo {
    DocTemplate wDocTemplate;
};

struct WindowControlBlock {
    Ref32<OpaqueWindowPtr> wWindow;
    Ref32<OpaqueWindowPtr> wSavedWindow;
    Ref32<OpaqueWindowPtr> wOverlayWindow;
    UInt32 wFileType;
    Ref32<CGContextObject> wOverlayContext;
    Rect wOverlayBounds;
    Rect wOverlayInnerBounds;
    Float32 wDrawingScale;
    SInt16 wWindowKind;
    SInt16 wOverlayHideCount;
    Rect wReservedRect;
    Handle wReservedAlias;
    SInt32 wChangeCount;
    union {
        DocumentWindowInfo wDocumentWindow {};
        TemplateOnlyWindowInfo wWorkshopWindow;
        TemplateOnlyWindowInfo wThreeDWindow;
        TemplateOnlyWindowInfo wCocoaTextEditingWindow;
    };
};

#pragma pack(pop)

static_assert(sizeof(FSRefStorage) == 80);
static_assert(sizeof(FSSpecStorage) == 70);
static_assert(sizeof(ZQPrintingData) == 28);
static_assert(sizeof(DocumentState) == 210);
static_assert(offsetof(DocumentState, wCurTrackingLines) == 48);
static_assert(offsetof(DocumentState, wHorGuides) == 62);
static_assert(sizeof(DocumentWindowInfo) == 4320);
static_assert(offsetof(DocumentWindowInfo, wDocumentName) == 1040);
static_assert(offsetof(DocumentWindowInfo, wBackgroundFSSpec) == 1168);
static_assert(offsetof(DocumentWindowInfo, wDocumentState) == 1238);
static_assert(offsetof(DocumentWindowInfo, wDocTemplate) == 1448);
static_assert(offsetof(DocumentWindowInfo, wPrintingData) == 2792);
static_assert(offsetof(DocumentWindowInfo, wUndoRecord) == 2820);
static_assert(offsetof(DocumentWindowInfo, wVisualizerSettings) == 3994);
static_assert(offsetof(WindowControlBlock, wChangeCount) == 56);
static_assert(offsetof(WindowControlBlock, wDocumentWindow) == 60);
static_assert(sizeof(WindowControlBlock) == kWindowControlBlockSize);
