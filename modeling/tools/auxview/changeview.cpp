// The Change View dialog's list (see changeview.h).
#include "modeling/tools/auxview/changeview.h"

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_camera.h"

namespace {

// The order here is the list order: an entry's position is its index in the dialog, so index 2
// gives code 2 and index 3 gives code 5. Moving an entry renumbers the list, and the named views
// start right after the table, at index 16.
constexpr ChangeViewEntry kTable[CHANGEVIEW_STANDARD_COUNT] = {
    {4013, 1},  {4012, 4},  {566, 2},   {4014, 5},  {565, 3},   {2139, 6},  {0, CHANGEVIEW_SEPARATOR_CODE},
    {4015, 31}, {4016, 30}, {4019, 35}, {4020, 34}, {4017, 33}, {4018, 32}, {4022, 37},
    {4021, 36}, {1760, 39}};
// 100 less 16 is 84, so the first named view, index 16, has code 100 and index 18 has code 102.
constexpr int16_t kNamedOffset = CHANGEVIEW_FIRST_NAMED_CODE - CHANGEVIEW_STANDARD_COUNT;
constexpr uint8_t kNamedViewSubtype = 20;

// One filter serves both walks of the view list, so that texts and lookups count the same views.
// Its type check is what lets the callers use static_cast to ViewClass.
bool IsNamedView(EntData* e) {
    return e != nullptr && e->Type() == ENT_VIEW && e->Flags().deleteState == 0 && e->Flags().shown != 0 &&
           e->Flags().subType == kNamedViewSubtype && dynamic_cast<ViewClass*>(e) != nullptr;
}

}  // namespace

const ChangeViewEntry* ChangeView_Table() {
    return kTable;
}

int16_t ChangeView_IndexToCode(int16_t index) {
    if (index >= 0 && index < CHANGEVIEW_STANDARD_COUNT)
        return kTable[index].code;
    return static_cast<int16_t>(index + kNamedOffset);
}

int16_t ChangeView_CodeToIndex(int16_t code) {
    for (int16_t i = 0; i < CHANGEVIEW_STANDARD_COUNT; ++i) {
        if (kTable[i].code == code)
            return i;
    }
    // Code 101 gives 17. An unlisted code below 84 comes out negative, such as 7 giving -77, which
    // the dialog takes as no preselection.
    return static_cast<int16_t>(code - kNamedOffset);
}

std::vector<std::string> ChangeView_ListTexts() {
    std::vector<std::string> texts;
    for (const ChangeViewEntry& entry : kTable)
        texts.push_back(entry.textId == 0 ? std::string("~") : IString_Text(entry.textId));
    for (EntListElement* el = EntListClass::GetHead(ViewList); el != nullptr; el = el->Next()) {
        if (IsNamedView(el->GetEntity()))
            texts.emplace_back(static_cast<ViewClass*>(el->GetEntity())->GetViewName());
    }
    return texts;
}

bool ChangeView_GetNamedView(int16_t index, Pt3D* eye, Pt3D* target, Pt3D* up, std::string* name) {
    int n = 0;
    for (EntListElement* el = EntListClass::GetHead(ViewList); el != nullptr; el = el->Next()) {
        if (!IsNamedView(el->GetEntity()))
            continue;
        // Counting from 1, the first match stands at 1 + 16 - 1 = 16. The index is a position, so
        // deleting or hiding an earlier named view shifts it.
        if (++n + CHANGEVIEW_STANDARD_COUNT - 1 != index)
            continue;
        const ViewData& d = static_cast<ViewClass*>(el->GetEntity())->Data();
        *eye = d.eye;
        *target = d.reference;
        *up = d.up;
        *name = d.name.data();
        return true;
    }
    return false;
}

bool ChangeView_Apply(ViewClass& camera, int16_t index, std::string* name) {
    if (index < 0)
        return false;
    if (index < CHANGEVIEW_STANDARD_COUNT) {
        const int16_t code = kTable[index].code;
        // The separator is no orientation: the camera and the name stay.
        if (code == CHANGEVIEW_SEPARATOR_CODE || !camera.SetStandardView(code, 0))
            return false;
        std::string standard;
        view_StandardViewName(&standard, code);
        *name = standard;
        return true;
    }
    // Past the table, the index is looked up among the named views; a miss leaves camera and name
    // untouched.
    Pt3D eye, target, up;
    if (!ChangeView_GetNamedView(index, &eye, &target, &up, name))
        return false;
    return camera.SetEyeAndTarget(eye, target, up) != 0;
}
