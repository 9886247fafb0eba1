// What earlier folders may call in documents/: the document package, its reading and
// writing, the page setup, the libraries and presets, and the two routines below that the
// object model and the renderers call on objects.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "documents/BackgroundPicture.h"
#include "documents/records/DistortionLibrary.h"
#include "documents/DocumentPackage.h"
#include "documents/records/DocumentRenderScale.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "documents/SupportFolder.h"
#include "documents/records/UndoSnapshots.h"

#include "model/ObjectRecords.h"
#include "documents/records/DocTemplate.h"
#include "documents/ResourceFlippers.h"
#include "documents/CommandLineDocuments.h"
#include "documents/UntitledDocuments.h"
#include "documents/DocumentPackage.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/ui/SaveQuestions.h"
#include "documents/ui/StyleLibraryThumbnails.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "documents/DocumentLinkResources.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/ui/PhotoshopPutDialog.h"
#include "documents/ui/NavigationDialogs.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "documents/ui/DocumentKindPreview.h"
#include "documents/FrontDocumentPrinting.h"

// Deletes the object's draw cache (first flag) and shadow cache (second flag).
void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache);

// How many fill parts of the object's style use the image (0 for kinds below 7 and for
// image 0).
SInt32 CountImageUsesInStyle(ObjectRecHandle h, SInt32 imageID);
