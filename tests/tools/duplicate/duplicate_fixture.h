// The transform fixture with an active work plane, for the duplicate tools:
// lines placed and found by their first point, the live lines counted, shown
// or hidden, the history's command names, and a line whose copies report an
// interruption after a number of copies (a step that fails part-way).
#pragma once

#include <string>
#include <vector>

#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/tools/duplicate/dup_run.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_apply.h"
#include "tests/cad_entities/curves/curve_expect.h"
#include "tests/xform/xform_texts.h"

namespace torvex::test {

// A line whose clones after the first `cloneLimit` report an interrupted
// kernel operation, as an Escape during a long step would.
class InterruptingLine : public LineClass {
  public:
    InterruptingLine(const Pt3D* pts, int count) : LineClass(pts, count) {}
    EntData* Clone(const Matrix3D& matrix) const override {
        if (++clones > cloneLimit)
            SYS_SetLastError(XFORM_ERROR_INTERRUPTED);
        return LineClass::Clone(matrix);
    }
    mutable int clones = 0;
    int cloneLimit = 1000000;
};

class DuplicateFixture : public XFormTextsFixture {
  protected:
    void SetUp() override {
        XFormTextsFixture::SetUp();
        saved_ = ActivePlane;
        ActivePlane = &plane_;
    }
    void TearDown() override {
        ActivePlane = saved_;
        XFormTextsFixture::TearDown();
    }
    // A selected line, collected as the target.
    LineClass* Target(const Pt3D& a, const Pt3D& b) {
        LineClass* line = ModelLine(a, b);
        gSelect->Select(line, false, 1, true);
        xform_CollectTargets();
        return line;
    }
    // The live lines, shown ones only when asked.
    std::vector<LineClass*> Lines(bool shownOnly = true) const {
        std::vector<LineClass*> out;
        for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Type() == ENT_LINE && entity->Flags().deleteState == ENT_LIVE &&
                (!shownOnly || entity->Flags().hiddenState == 0))
                out.push_back(static_cast<LineClass*>(entity));
        }
        return out;
    }
    // How many shown lines start at the point (within 1e-9).
    int StartingAt(const Pt3D& p) const {
        int n = 0;
        for (LineClass* line : Lines())
            if ((line->RefPts(0) - p).Length() < 1e-9)
                ++n;
        return n;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int16_t i = 0; i < history.CountUndo(); ++i)
            names.push_back(history.UndoCmdAt(i)->Name());
        return names;
    }
    void UserCommand() {
        InCommand("User's line", [&] {
            LineClass* l = ModelLine({50, 50, 0}, {51, 50, 0});
            l->Undo(UNDO_REMOVE, 0);
            return 0;
        });
    }

    CPClass plane_{CP_SUBTYPE_CURRENT};

  private:
    CPClass* saved_ = nullptr;
};

}  // namespace torvex::test
