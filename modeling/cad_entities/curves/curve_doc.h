// The curve kinds of the native document: registers the classes that read the
// curve records, so that a document brings its curves back as their classes.
#pragma once

// Registers points (type 8), lines (9), circles (10), conics (11) and ellipses
// (13) with the document's entity factory.
void curve_RegisterDocumentKinds();
// Removes those registrations again.
void curve_UnregisterDocumentKinds();
