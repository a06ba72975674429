// The curve kinds of the native document: registers the classes that read point
// and line records, so that a document brings them back as points and lines.
#pragma once

// Registers points (type 8) and lines (type 9) with the document's entity factory.
void curve_RegisterDocumentKinds();
// Removes those registrations again.
void curve_UnregisterDocumentKinds();
