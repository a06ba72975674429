// A fixture for the transform machinery on the real kernel, the real undo
// history and the real selection set: the free-form curves' kernel fixture
// with a layer table, an open document's model list, a history and gSelect;
// fake solids, surfaces and groups that carry tvk bodies and answer the
// narrow interfaces of instances; and a status port and message port that
// record what the user would have seen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/curves/freeform_fixture.h"
#include "tests/support/body_volume.h"
#include "tests/support/translation.h"

namespace torvex::test {

// A solid (type 4) or kernel surface (type 15) holding a tvk body. Its moves
// transform the body (an instance composes and regenerates instead); it can
// be told to fail a move (the body stays) or to be interrupted by Escape.
class FakeBodySolid : public EntData, public KernelBodyHolder, public InstanceCarrier {
  public:
    explicit FakeBodySolid(tvk::BodyPtr body = nullptr, int32_t type = ENT_SOLID) {
        SetType(type);
        FlagData::Init(&Flags());
        Flags().typeCode = type;
        if (body)
            GEI_ReplaceBody(this, KernelObject::OfBody(std::move(body)), true);
    }

    KernelObject& KernelField() override { return object; }
    bool IsPrimitive() const override { return primitive; }
    EntData* RootSolid(bool) override { return root; }

    EntData* Clone(const Matrix3D& matrix) const override {
        auto* copy = new FakeBodySolid(nullptr, Type());
        FlagData::Duplicate(&copy->Flags(), &Flags());
        copy->SetSubType(IsSubType());
        copy->primitive = primitive;
        if (GEI_GetBody(this).IsBody())
            GEI_PlaceBodyFrom(this, copy, matrix);
        return copy;
    }
    void Transform(int kind, Matrix3D matrix) override {
        ++transforms;
        if (interrupt) {
            SYS_SetLastError(333);
            return;
        }
        if (!refuseMove) {
            if (inst_IsInstance(this)) {
                Instance_ApplyTransform(this, matrix);
                inst_Regenerate(this);
            } else if (GEI_GetBody(this).IsBody()) {
                GEI_TransformEntityBody(this, matrix);
            }
        }
        EntData::Transform(kind, matrix);
    }
    int Update() override {
        ++updates;
        if (inst_IsInstance(this))
            inst_Regenerate(this);
        return EntData::Update();
    }
    int16_t Undo(int action, int32_t value) override {
        if (action != UNDO_MISC_DATA)
            return undo_RecordEntity(this, action, value);
        // The body is the solid's own data: the block holds a kept copy of it.
        auto* kept = new KernelObject(object);
        UndoMiscCallbacks callbacks;
        callbacks.restore = [](EntData* e, void* block, int32_t) {
            KernelObject* saved = nullptr;
            std::memcpy(&saved, block, sizeof saved);
            static_cast<FakeBodySolid*>(e)->object = *saved;
        };
        callbacks.release = [](void* block) {
            KernelObject* saved = nullptr;
            std::memcpy(&saved, block, sizeof saved);
            delete saved;
        };
        callbacks.capture = [](EntData* e, std::vector<unsigned char>* out) {
            auto* now = new KernelObject(static_cast<FakeBodySolid*>(e)->object);
            out->resize(sizeof now);
            std::memcpy(out->data(), &now, sizeof now);
            return true;
        };
        const int16_t recorded = undo_SaveMiscData(this, &kept, sizeof kept, callbacks);
        if (recorded == 0)
            delete kept;
        return recorded;
    }

    const tvk::Body* Body() const { return object.body.get(); }

    KernelObject object;
    bool primitive = false;
    bool refuseMove = false;
    bool interrupt = false;
    EntData* root = nullptr;
    int transforms = 0;
    int updates = 0;
};

// A group answering its members.
class FakeGroup : public EntData, public InstanceGroup {
  public:
    FakeGroup() { SetType(ENT_GROUP); }
    std::vector<EntData*> Members() const override { return members; }
    std::vector<EntData*> members;
};

// What the user would have seen: status lines and message boxes.
class UserRecorder : public StatusPort, public MessagePort {
  public:
    UserRecorder() {
        status_SetPort(this);
        message_SetPort(this);
    }
    ~UserRecorder() override {
        status_SetPort(nullptr);
        message_SetPort(nullptr);
    }
    UserRecorder(const UserRecorder&) = delete;
    UserRecorder& operator=(const UserRecorder&) = delete;

    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        status.push_back({kind, text != nullptr ? text : ""});
    }
    int MessageBox(int, const std::string& text, const std::string& caption) override {
        boxes.push_back(caption + " | " + text);
        return 0;
    }

    struct Line {
        int16_t kind;
        std::string text;
    };
    std::vector<Line> status;
    std::vector<std::string> boxes;
};

class XFormFixture : public FreeformFixture {
  protected:
    void SetUp() override {
        FreeformFixture::SetUp();
        table_ = std::make_unique<LayerClass>(1, 0);
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = table_.get();
        undo_SetCurrent(&history);
        if (gSelect == nullptr)
            selection_Create();
        ASSERT_NE(gSelect, nullptr);
        gSelect->DeselectAll(false);
        xform_ResetState();
        SYS_SetLastError(0);
    }
    void TearDown() override {
        gSelect->DeselectAll(false);
        xform_ResetState();
        undo_SetCurrent(nullptr);
        history.Clear();
        CurrentLayerTable = savedTable_;
        FreeformFixture::TearDown();
    }

    // A line in the model list.
    LineClass* ModelLine(const Pt3D& a, const Pt3D& b) {
        const Pt3D pts[2] = {a, b};
        auto* line = new LineClass(pts, 2);
        model_.Append(line);
        line->Update();
        return line;
    }
    // A block of the sizes centred at the point, in the model list.
    FakeBodySolid* ModelBlock(const Pt3D& centre, double x, double y, double z) {
        tvk::Frame frame;
        frame.origin = {centre.x, centre.y, centre.z};
        const tvk::OpResult made = tvk::makeBlock(frame, x, y, z);
        EXPECT_TRUE(made.ok());
        auto* solid = new FakeBodySolid(made.body);
        model_.Append(solid);
        solid->EntData::Update();
        return solid;
    }
    static tvk::Box3 Box(const EntData* e) {
        const KernelObject o = GEI_GetBody(e);
        return o.body ? tvk::boundingBox(*o.body) : tvk::Box3{};
    }
    static kelList ListOf(std::initializer_list<EntData*> entities) {
        kelList list;
        for (EntData* e : entities)
            list.Add(e);
        return list;
    }
    static Matrix3D Scaling(double x, double y, double z) {
        Matrix3D m;
        m.Scale(x, y, z);
        m.SetType(MATRIX3D_SCALE);
        return m;
    }
    // Runs work inside one undo command of the history, as the tools do.
    template <class F>
    auto InCommand(const char* name, F work) {
        history.InitList(name, 1);
        auto result = work();
        history.CloseList();
        return result;
    }
    int32_t LiveCount(int32_t type) const {
        int32_t n = 0;
        for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Type() == type &&
                e->GetEntity()->Flags().deleteState == ENT_LIVE)
                ++n;
        return n;
    }

    UndoList history;

  private:
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
};

}  // namespace torvex::test
