// Shared pieces of the native document tests: a small line-like entity kind
// (two def points and a weight in a length-prefixed block), a fixture that binds
// a fresh document with scripted services and a fixed header clock, and helpers
// that name files and build links and compare models.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"
#include "tests/files/test_line.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

inline void RegisterTestKinds() {
    DOC_ResetEntityKinds();
    DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<TestLine>(); }, {}});
}

inline std::time_t FixedClock() {
    return 1700000000;
}

// Adds a link pair parent -> child with the given kind, id, state and extra bytes.
inline void AddLink(EntData* parent, EntData* child, uint8_t type, int16_t id, uint8_t state,
                    std::vector<unsigned char> extra = {}) {
    auto append = [](EntData* holder, LinkRecord* record) {
        LinkRecord** tail = &holder->LinkHead();
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = record;
    };
    auto make = [&](EntData* other, uint8_t role) {
        auto* r = new LinkRecord();
        r->type = type;
        r->role = role;
        r->state = state;
        r->id = id;
        r->other = other;
        r->otherId = other->GetId();
        r->extra = extra;
        return r;
    };
    append(parent, make(child, LINK_ROLE_PARENT));
    append(child, make(parent, LINK_ROLE_CHILD));
}

inline int CountLinks(const EntData* e) {
    int n = 0;
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        ++n;
    return n;
}

inline std::vector<EntData*> Entities(const EntListClass* list) {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next())
        if (e->GetEntity() != nullptr)
            out.push_back(e->GetEntity());
    return out;
}

// The file record of a path.
inline FileSpec SpecOf(const std::string& path) {
    FileSpec spec;
    spec.SetPath(path);
    return spec;
}

// A bound document, default sections and kinds, scripted services that count
// messages, and a fixed header clock.
class DocFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestKinds();
        DOC_ResetSectionHandlers();
        FILE_SetSaveVersion(FILE_SAVE_GENERATION_CURRENT);
        FIO_SetHeaderClock(&FixedClock);
        DocServices s;
        s.errorBox = [this](const std::string& text) { messages.push_back(text); };
        s.messageBox = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        previous_ = DOC_SetServices(s);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        // The window's own work plane, which an open replaces by the file's.
        plane = std::make_unique<CPClass>(CP_SUBTYPE_WORLD);
        ActivePlane = plane.get();
        ent_SetNextEntityId(1);
    }
    void TearDown() override {
        ActivePlane = nullptr;
        plane.reset();
        DOC_BindDocument(nullptr);
        document.reset();
        DOC_SetServices(previous_);
        FIO_SetHeaderClock(nullptr);
        DOC_ResetSectionHandlers();
        DOC_ResetEntityKinds();
    }

    TestLine* AddLine(double x, double weight = 1.0) {
        auto* line = new TestLine();
        const Pt3D pts[2] = {{x, 0, 0}, {x, 1, 2}};
        line->AssignPts(pts, 2);
        line->weight = weight;
        line->Flags().layer = document->layers->GetCurrentIndex();  // entities live on layers, never the root
        document->model->Append(line);
        return line;
    }

    // The file record of `name` in the test's folder.
    FileSpec Spec(const std::string& name) const { return SpecOf(dir.file(name)); }

    std::unique_ptr<DocModel> document;
    std::unique_ptr<CPClass> plane;
    std::vector<std::string> messages;
    TempDir dir;

  private:
    DocServices previous_;
};

}  // namespace torvex::test
