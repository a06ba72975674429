// The pen-style drop-down list (see penstyle_dropdown.h).
#include "modeling/drafting/penstyles/penstyle_dropdown.h"

#include "modeling/base/istring.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

constexpr uint32_t kNoStyle = 4776;
constexpr uint32_t kFirstStyle = 5800;

}  // namespace

// The base control binds to bound_, not to the caller's variable, because item data is an intptr_t
// while the caller holds an int32_t. With a null value nothing is bound.
kelPenStyleDropDownControl::kelPenStyleDropDownControl(kelDialog* dialog, int32_t id, uint32_t flags,
                                                       const kelRect& rect, int32_t* value,
                                                       const char* fontFace, int16_t fontSize,
                                                       int16_t fontStyle)
    : kelDropDownControl(dialog, id, flags | KEL_OBJ_ITEM_DATA, rect, fontFace, fontSize, fontStyle),
      value_(value) {
    if (value_ != nullptr) {
        bound_ = *value_;
        BindData(&bound_);
    }
}

kelPenStyleDropDownControl::~kelPenStyleDropDownControl() = default;

void kelPenStyleDropDownControl::HandleEvent(kelDialog* dialog, kelEvent* event) {
    // The caller's value is read again at dialog start, since it may have changed after
    // construction. The items must exist before the base class handles the same event, so that the
    // bound value finds its item.
    if (event != nullptr && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (value_ != nullptr)
            bound_ = *value_;
        Fill();
    }
    kelDropDownControl::HandleEvent(dialog, event);
    if (value_ != nullptr)
        *value_ = static_cast<int32_t>(bound_);
}

// The selection is taken before ResetContent empties the list; without one, the bound value stands
// in. The loop starts at 2 because style 1 is listed under its own string, and stops at 255, the
// highest index a pen's byte can hold.
void kelPenStyleDropDownControl::Fill() {
    intptr_t kept = 0;
    int32_t index = -1;
    if (!GetSelData(&kept, &index))
        kept = value_ != nullptr ? bound_ : 0;
    ResetContent();
    AddItem(IString_Text(kNoStyle).c_str(), 0);
    AddItem(IString_Text(kFirstStyle).c_str(), 1);
    if (const PenStyleList* list = penstyle_List())
        for (int i = 2; i <= list->TotalCount() && i <= 255; ++i)
            AddItem(list->Get(i)->name.c_str(), i);
    if (!SelectByData(kept, &index))
        SetCurSel(0);
}
