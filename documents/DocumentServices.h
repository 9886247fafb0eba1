// What earlier folders may call in documents/: the document package, its reading and
// writing, the page setup, the libraries and presets, and the two routines below that the
// object model and the renderers call on objects.
#pragma once

#include "documents/DocumentTypes.h"
#include "documents/BackgroundPicture.h"
#include "documents/DistortionLibrary.h"
#include "documents/DocumentPackage.h"
#include "documents/DocumentRenderScale.h"
#include "documents/StoredRecordConverters.h"
#include "documents/StyleRecordUpgrade.h"
#include "documents/SupportFolder.h"
#include "documents/UndoSnapshots.h"

#include "model/ObjectRecords.h"
#include "documents/DocTemplate.h"
#include "documents/ResourceFlippers.h"
#include "documents/CommandLineDocuments.h"
#include "documents/UntitledDocuments.h"
#include "documents/DocumentPackage.h"
#include "documents/PageSetupRecord.h"
#include "documents/SaveQuestions.h"
#include "documents/StyleLibraryThumbnails.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "documents/DocumentLinkResources.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/PhotoshopPutDialog.h"
#include "documents/NavigationDialogs.h"
#include "documents/DocumentSetupDialog.h"
#include "documents/DocumentKindPreview.h"
#include "documents/FrontDocumentPrinting.h"

// Deletes the object's draw cache (first flag) and shadow cache (second flag).
void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache);

// How many fill parts of the object's style use the image (0 for kinds below 7 and for
// image 0).
SInt32 CountImageUsesInStyle(ObjectRecHandle h, SInt32 imageID);
