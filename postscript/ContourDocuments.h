// The contour documents shipped in the bundle folder "Contours": profile curves the 3D
// views turn into models of revolution. Each is a document package holding one path object
// marked as the mesh contour source; lvcontours writes them at build time.
#pragma once

#include <string>

constexpr int kContourDocumentCount = 22;

// The package name of contour n (bottles 0 to 11, jars 12 to 17, cans 18 to 20, the egg 21);
// any other n names contour 0.
const char* ContourDocumentName(int n);
// "<bundle>/Contours/<name>" for contour n, "" when the bundle folder is unknown.
std::string ContourDocumentPath(int n);
// Asks the program to open contour n (out of range: 0) through an open-documents event to
// itself; the import happens when the event is handled. Nothing is sent when the file or
// its reference cannot be made. Always 0.
int LoadMeshContourDocument(int n);
