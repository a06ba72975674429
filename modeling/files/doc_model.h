// DocModel: what one open document owns in memory, the model list and the layer
// table, together with the file it was read from or saved to.
//
// An open reads into a fresh DocModel and, only when the whole file has been
// read, swaps it with the current one; a merge reads into a fresh model list
// and appends its entities to the current model only on success. So a damaged
// file never leaves a half-read or emptied document behind.
//
// The current document is the one the program-wide ModelList and
// CurrentLayerTable point into. Binding a DocModel points them at its members;
// a drawing window owns its DocModel and binds it when it becomes current.
#pragma once

#include <memory>

#include "modeling/base/filespecs.h"

class EntListClass;
class LayerClass;

struct DocModel {
    // An owning model list and a layer table with the default layers.
    DocModel();
    ~DocModel();
    DocModel(const DocModel&) = delete;
    DocModel& operator=(const DocModel&) = delete;

    std::unique_ptr<EntListClass> model;
    std::unique_ptr<LayerClass> layers;
    FileSpec spec;  // untitled until the document has a file
};

// Makes the document current (ModelList, CurrentLayerTable); null unbinds.
void DOC_BindDocument(DocModel* document);
// The current document; null when none is bound.
DocModel* DOC_CurrentDocument();

// Points ModelList and CurrentLayerTable at other lists for the length of a
// scope (a read into a staging model) and restores them when it ends.
class DocGlobalsScope {
  public:
    DocGlobalsScope(EntListClass* model, LayerClass* layers);
    ~DocGlobalsScope();
    DocGlobalsScope(const DocGlobalsScope&) = delete;
    DocGlobalsScope& operator=(const DocGlobalsScope&) = delete;

  private:
    EntListClass* savedModel_;
    LayerClass* savedLayers_;
};
