// The fixture of the curve document tests: a fresh document that knows the curve
// kinds, entities added to its model on the current layer, and the model described
// entity by entity, to compare before and after a save.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/files/doc_factory.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {

class CurveDocFixture : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        DOC_ResetEntityKinds();
        curve_RegisterDocumentKinds();
    }

    // Appends the entity to the model on the current layer; the model owns it.
    template <typename T>
    T* Add(T* e) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(e);
        return e;
    }
    template <typename T>
    T* Add(std::unique_ptr<T> e) {
        return Add(e.release());
    }

    // The model's entities in order, each as describe (EntData&) gives it.
    template <typename Describe>
    std::vector<std::string> Model(Describe describe) const {
        std::vector<std::string> out;
        for (EntData* e : Entities(document->model.get()))
            out.push_back(describe(*e));
        return out;
    }
};

}  // namespace torvex::test
