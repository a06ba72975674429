// The curve kinds of the native document: registers the classes that read the
// curve records, so that a document brings its curves back as their classes.
#pragma once

// Registers points (type 8), lines (9), circles (10), conics (11), splines (12),
// ellipses (13), kernel-backed curves (16) and B-splines (17) with the
// document's entity factory.
void curve_RegisterDocumentKinds();
// Removes those registrations again.
void curve_UnregisterDocumentKinds();
