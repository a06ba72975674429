// The views in the native document: the handler of the views section and the
// entity kind of view records met in the entity loop.
//
// Reading is in two steps so that a damaged document leaves the open one
// untouched: the section's read only parses what the file holds; after the
// whole document has been read, the handler's apply step takes the named views
// into ViewList, shows the window view's window (not on an import into the open
// document), moves view records of the entity loop from the model list to
// ViewList and rebuilds the named-view menus.
#pragma once

#include "modeling/files/doc_sections.h"

// The handler to install for DOC_SECTION_VIEWS.
DocSectionHandler view_SectionHandler();
// Registers ViewClass for entity type 23 with the document's entity factory;
// view_UnregisterEntityKind removes it again.
void view_RegisterEntityKind();
void view_UnregisterEntityKind();
