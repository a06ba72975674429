// The document record and the binding of the current document.
#include "modeling/files/doc_model.h"

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"

namespace {
// Binding sets g_current, ModelList and CurrentLayerTable together, while a scope redirects only
// the last two, so DOC_CurrentDocument keeps its answer during a staged read.
DocModel* g_current = nullptr;
}

DocModel::DocModel()
    : model(std::make_unique<EntListClass>(EntListOwnership::Owning)),
      layers(std::make_unique<LayerClass>(1, 0)) {}

DocModel::~DocModel() {
    // The body runs before the members are destroyed, so the globals are cleared while the lists
    // still exist; another document's binding stays.
    if (g_current == this)
        DOC_BindDocument(nullptr);
}

void DOC_BindDocument(DocModel* document) {
    g_current = document;
    ModelList = document != nullptr ? document->model.get() : nullptr;
    CurrentLayerTable = document != nullptr ? document->layers.get() : nullptr;
}

DocModel* DOC_CurrentDocument() {
    return g_current;
}

DocGlobalsScope::DocGlobalsScope(EntListClass* model, LayerClass* layers)
    : savedModel_(ModelList), savedLayers_(CurrentLayerTable) {
    ModelList = model;
    CurrentLayerTable = layers;
}

DocGlobalsScope::~DocGlobalsScope() {
    // Overwrites any binding made inside the scope, so the lists saved at its start must outlive
    // it.
    ModelList = savedModel_;
    CurrentLayerTable = savedLayers_;
}
