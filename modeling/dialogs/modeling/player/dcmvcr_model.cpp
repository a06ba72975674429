// What the dimension player does to real sketches (see DcmVcr.h): the value
// handed to the equations and the sketch re-solved and regenerated; the
// snapshot kept in a history of the player's own, apart from the document's.
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/dialogs/modeling/player/DcmVcr.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/sketch/sketch_equations.h"
#include "modeling/sketch/sketch_regen.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint32_t kSnapshotName = 11877;

// The Edit menu names the document's own commands again after the player's
// history has set its texts.
void RestoreMenuTexts() {
    if (UndoList* history = undo_GetCurrent()) {
        history->SetMenuText(0);
        history->SetRedoMenuText(0);
    }
}

class SketchModel : public DcmVcrModel {
  public:
    TextClass* ValuePiece(EntData* dimension) override {
        DimenClass* d = dim_Of(dimension);
        return d != nullptr ? d->GetPiece(DIM_PIECE_VALUE) : nullptr;
    }
    EntData* OwnerSketch(EntData* dimension) override { return sketch_FindOwnerSolid(dimension); }
    bool IsLive(EntData* entity) override {
        if (entity == nullptr || ModelList == nullptr)
            return false;
        // The pointer is compared, never followed, until it is found in the model.
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() == entity)
                return entity->Flags().deleteState == 0;
        return false;
    }

    void Capture(EntData* dimension, EntData* sketch) override {
        Discard();
        sketches_.clear();
        sketches_.push_back(sketch);
        // Other sketches whose equations name the dimension move with it.
        std::vector<EntData*> all;
        dcm_CollectSketches(&all);
        for (EntData* s : all)
            if (s != sketch && equations_SketchUsesEntity(s, dimension))
                sketches_.push_back(s);
        dimension_ = dimension;
        snapshot_ = std::make_unique<UndoList>();
        UndoRecorder* document = undo_GetRecorder();
        undo_SetRecorder(snapshot_.get());
        snapshot_->InitList(IString_Text(kSnapshotName).c_str(), 0);
        for (EntData* s : sketches_)
            sketch_RecordForUndo(s);
        dimension->Undo(UNDO_MISC_DATA, 0);
        snapshot_->CloseList();
        undo_SetRecorder(document);
        RestoreMenuTexts();
    }

    bool Restore() override {
        if (snapshot_ == nullptr)
            return false;
        UndoRecorder* document = undo_GetRecorder();
        undo_SetRecorder(snapshot_.get());
        if (snapshot_->CountUndo() > 0)
            snapshot_->PerformUndo(UNDO_DISCARD);
        undo_SetRecorder(document);
        snapshot_.reset();
        // The equations take the restored value; what is built on the
        // sketches follows their restored geometry, which is not solved again.
        equations_SetFromDimension(dimension_);
        for (EntData* s : sketches_)
            link_Propagate(1, s);
        link_RegenerateDirty(0);
        RestoreMenuTexts();
        sketches_.clear();
        return true;
    }

    void Discard() override {
        snapshot_.reset();
        sketches_.clear();
    }

    void SolveSketch(EntData* dimension, EntData* sketch) override {
        equations_SetFromDimension(dimension);
        if (sketch == nullptr || sketch_Regenerate(sketch, 1) == 0)
            return;
        // The dimension's own sketch has just been solved: only other sketches
        // its equations drive are solved again, or every step would solve and
        // rebuild the animated sketch twice.
        if (sketches_.size() > 1)
            equations_UpdateDriven(dimension);
        link_RegenerateDirty(0);
    }

    void Redraw() override { refresh_Port().RedrawCurrentView(); }

    void LockModel(bool on) override {
        if (globals == nullptr)
            return;
        if (on)
            ++globals->ModelLocked;
        else if (globals->ModelLocked > 0)
            --globals->ModelLocked;
    }

  private:
    std::unique_ptr<UndoList> snapshot_;
    std::vector<EntData*> sketches_;
    EntData* dimension_ = nullptr;
};

}  // namespace

DcmVcrModel& dcmvcr_SketchModel() {
    static SketchModel model;
    return model;
}
