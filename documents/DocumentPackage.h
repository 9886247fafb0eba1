// The document package: a folder "Name.zqdx" holding "contents/ZQDoc.zqx" (with its
// resource fork in the "._ZQDoc.zqx" sidecar), "contents/PkgInfo", the image catalogue
// "contents/Lettrovane Document.xml" with the images copied into the document, and the
// folders "QuickLook" (the thumbnail) and "Template".
//
// An open document is never edited in place. Each document window owns a working copy
// of its package in a private folder of its own inside the program's temporary folder.
// Save rewrites the working copy's contents file safely, then makes the saved package a
// copy of the working copy: the copy is written beside the saved package, flushed and
// swapped in by one rename, so the user's saved copy is never lost to a failed save.
#pragma once

#include "documents/DocumentServices.h"  // what other folders call here is declared there

#include "foundation/files/SupportFolder.h"
#include "platform/files/Files.h"

#include <string>

struct WindowControlBlock;

// The program's temporary folder ("LettrovaneTemp"), held by this process alone.
extern ProgramFolderRef gTempFolderRef;

constexpr const char* kPackageExtension = ".zqdx";
constexpr const char* kContentsFolderName = "contents";
constexpr const char* kContentsFileName = "ZQDoc.zqx";
constexpr const char* kPkgInfoName = "PkgInfo";
constexpr const char* kQuickLookFolderName = "QuickLook";
constexpr const char* kTemplateFolderName = "Template";

// Makes the temporary folder at start-up and takes a lock on it, so that no other
// instance deletes this one's working copies; what a previous run left is removed. 1, or
// 0 when the folder cannot be had (the caller reports it).
SInt32 CreateTemporaryFolder();

// Creates "PkgInfo" ("????????") in the folder; an existing one is left alone.
OSErr WritePkgInfoFile(const FSRef* folder);

// Writes the current document as a package at `packagePath`, in place: folders, the
// contents file (selection mode as the contents writer takes it), PkgInfo, catalogue.
OSErr WriteDocumentPackage(const std::string& packagePath, SInt16 selectionMode);

// Rewrites the working copy's contents file of the document (the current one) safely.
OSErr WriteDocumentContentsFile(WindowControlBlock* block);

// Gives the current document a fresh working copy named `name` (a new document).
OSErr InitNewDocumentPackage(ConstStr255Param name);

// Save and Save As of the current document to the package `destination` (a path ending in
// ".zqdx"): contents rewritten in the working copy, the working copy given the new name,
// and the saved package replaced by a flushed copy in one rename. On failure the saved
// package (and any item at the destination) is byte-identical to before, the document
// stays dirty and the error is returned.
// A destination that is the saved package or working copy of another document window, or
// lies inside one, is refused before anything is written: a stop alert names the
// document open there, and userCanceledErr is returned, as for a save the user called
// off (the caller has nothing more to tell).
OSErr SaveDocumentPackage(WindowControlBlock* block, const std::string& destination);

// Opens the item (a package or a flat contents file) into the current document: a fresh
// working copy is made first, the file read into an empty list, and only then are the
// old objects and working copy given up; a failure leaves the document as it was.
// Importing (gImportIntoCurrentDocument) merges the file's objects and copies nothing.
OSErr OpenDocumentFile(FSSpec* result, const FSRef* item, Boolean reopenInPlace, Boolean revert, Boolean quiet);

// Deletes the document's working copy (closing its window).
OSErr DeleteDocumentWorkingCopy(WindowControlBlock* block);

extern UInt8 gImportIntoCurrentDocument;

// True while the clipboard's package still exists; its contents file's FSSpec goes to
// `fileSpec` when one is given.
Boolean DocumentFileStillExists(FSSpec* fileSpec);
// Brings the images of the slot's package into the current document's catalogue for the
// objects just pasted from it (tempFlag set on them alone), as MergeImageCatalogFrom does;
// `lostImages` counts the images that could not come along.
OSErr MergeSnapshotPackageImages(SInt32 slot, SInt32* lostImages);

namespace lv {
// The package name for a typed name: the part before the last "." with ".zqdx"
// appended (a name already ending in ".zqdx" keeps it), at most 255 characters.
std::string native_package_name(const std::string& typedName);
// The path of the saved package, kept in the document's record (the working copy's is
// declared with the services).
std::string saved_package_path(const WindowControlBlock* block);
// Releases the temporary folder's lock and forgets it (tests).
void release_temporary_folder();
// The slot's package ("" when none), and the private folder of the working copy of the
// document it was taken from (Save renames the copy inside it).
std::string snapshot_package_path(SInt32 slot);
std::string snapshot_package_source(SInt32 slot);
}
