// What earlier folders may call in documents/: the document package, its reading and
// writing, the page setup, the libraries and presets, and the two routines below that the
// object model and the renderers call on objects.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "render/page/BackgroundPicture.h"
#include "documents/records/DistortionLibrary.h"
#include "documents/DocumentPackage.h"
#include "documents/records/DocumentRenderScale.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "foundation/files/SupportFolder.h"
#include "documents/records/UndoSnapshots.h"

#include "model/ObjectRecords.h"
#include "documents/records/DocTemplate.h"
#include "documents/records/ResourceFlippers.h"
#include "documents/CommandLineDocuments.h"
#include "documents/UntitledDocuments.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/ui/SaveQuestions.h"
#include "documents/ui/StyleLibraryThumbnails.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "documents/records/DocumentLinkResources.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/ui/PhotoshopPutDialog.h"
#include "documents/ui/NavigationDialogs.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "documents/ui/DocumentKindPreview.h"
#include "documents/FrontDocumentPrinting.h"
#include "model/ImageFills.h"
#include "render/DrawObject.h"

