// Placing hot buttons from typed coordinates: the data-entry bar's handler
// while the hot-button tool runs (see hotbutton.h).
#include <memory>
#include <new>

#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// A typed coordinate ("%lf"); a text that does not read gives 0.
double Coordinate(const std::string& text) {
    // The scan's result decides, not the variable, so a failed scan gives 0 whatever it left in
    // value.
    double value = 0.0;
    return txt::ScanDouble(text.c_str(), &value) ? value : 0.0;
}

}  // namespace

HotButtonClass* hotbutton_PointEntered(const std::string& x, const std::string& y, const std::string& z,
                                       EntData* attached) {
    const Pt3D p(Coordinate(x), Coordinate(y), Coordinate(z));
    HotButtonClass* button = hotbutton_Of(attached);
    if (button != nullptr) {
        // Called while the button still has its old point, which SetPts overwrites below.
        button->DrawAs(4);
        UndoCommandScope command(IString_GetString(HOTBUTTON_TEXT_MOVE));
        // Recorded before the change and inside the command scope, which closes at the end of this
        // branch.
        button->Undo(UNDO_MISC_DATA, 0);
        button->SetPts(0, p.x, p.y, p.z);
    } else {
        if (ModelList == nullptr)
            return nullptr;
        // Holds the button until the list has accepted it, so a failed Append deletes it on
        // return; release() then gives up ownership.
        std::unique_ptr<HotButtonClass> made(new (std::nothrow) HotButtonClass());
        if (!made)
            return nullptr;
        made->SetPtsArray({p});
        if (!ModelList->Append(made.get()))
            return nullptr;
        button = made.release();
        UndoCommandScope command(IString_GetString(HOTBUTTON_TEXT_PLACE));
        // The undo record is made only after the button is in the list, so a failed placement
        // leaves no command behind.
        button->Undo(UNDO_REMOVE, 0);
    }
    // Both branches meet here, so a moved and a new button are updated before being drawn.
    button->Update();
    button->DrawAs(1);
    return button;
}
