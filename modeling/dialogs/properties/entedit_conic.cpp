// The conic page (see entedit_conic.h).
#include "modeling/dialogs/properties/entedit_conic.h"

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kConicPageId = 48;
constexpr uint32_t kKindTitle = 3989;
constexpr int16_t kFieldWidth = 16;
constexpr uint32_t kTextRho = 254, kTextY = 135, kTextZ = 136, kTextStartX = 2363, kTextEndX = 2364;

// Places of one label and its edit field in the page's own layout.
struct Row {
    kelRect label, field;
};

// Adds the X, Y and Z fields of one def point and hands their controls to mv, which
// MixedValue_Show and MixedValue_Read then work through. The ids must run on from firstId:
// CONICPAGE_P0_X 2101 gives Y 2102 and Z 2103, and CONICPAGE_P1_X follows at 2104.
void AddPoint(kelConicEditPage* page, MixedValue* mv, uint32_t xLabel, int32_t firstId, const Row rows[3]) {
    const uint32_t texts[3] = {xLabel, kTextY, kTextZ};
    kelEditControl* made[3];
    for (int i = 0; i < 3; ++i)
        made[i] = CurvePage_AddField(page, texts[i], rows[i].label, firstId + i, rows[i].field);
    mv->xControl = made[0];
    mv->yControl = made[1];
    mv->zControl = made[2];
}

}  // namespace

kelConicEditPage::kelConicEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kConicPageId, IString_Text(kKindTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    MixedValue_Init(&p0_, 0);
    MixedValue_Init(&p1_, 0);
    CurvePage_AddField(this, kTextRho, kelRect(28, 7, 62, 20), CONICPAGE_RHO, kelRect(68, 2, 194, 25));
    const Row first[3] = {{kelRect(8, 61, 62, 74), kelRect(68, 58, 194, 81)},
                          {kelRect(50, 87, 62, 100), kelRect(68, 84, 194, 106)},
                          {kelRect(50, 113, 62, 126), kelRect(68, 110, 194, 132)}};
    const Row second[3] = {{kelRect(8, 144, 62, 157), kelRect(68, 140, 194, 163)},
                           {kelRect(50, 170, 62, 183), kelRect(68, 166, 194, 189)},
                           {kelRect(50, 196, 62, 209), kelRect(68, 192, 194, 215)}};
    AddPoint(this, &p0_, kTextStartX, CONICPAGE_P0_X, first);
    AddPoint(this, &p1_, kTextEndX, CONICPAGE_P1_X, second);
}

kelConicEditPage::~kelConicEditPage() = default;

bool kelConicEditPage::TakesEntity(EntData* entity) const {
    return entity->Type() == ENT_CONIC && !CurvePage_IsViewGeometry(entity);
}

// A null object only asks whether the page still accepts. A conic is merged into the shown values
// and taken; any other object makes an accepting page refuse.
bool kelConicEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* conic = dynamic_cast<ConicClass*>(object);
    if (IsAccepting() && conic != nullptr && TakesEntity(object)) {
        // Must run before Take, while an empty list still marks the first conic. With rho 0.6, 0.6
        // and 0.7, rho_ stays 0.6 and the third conic sets rhoVaries_.
        if (Objects().empty())
            rho_ = conic->GetRho();
        else if (rhoVaries_ == 0 && NUM_Differ8(conic->GetRho(), rho_))
            rhoVaries_ = 1;
        MixedValue_Add(&p0_, conic->RefPts(0));
        MixedValue_Add(&p1_, conic->RefPts(1));
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelConicEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    // Accept only ever raises this flag, so without clearing it here the next selection would
    // still count as mixed.
    rhoVaries_ = 0;
    rho_ = 0.0;
    MixedValue_Clear(&p0_);
    MixedValue_Clear(&p1_);
}

void kelConicEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (rhoVaries_ != 0) {
        // rhoVaries_ stays set, which tells Apply that the blank field has no value to compare
        // with.
        OwnerDialog()->SetItemText(CONICPAGE_RHO, "");
        rho_ = 0.0;
    } else {
        OwnerDialog()->SetItemDouble(CONICPAGE_RHO, rho_, 0, kFieldWidth);
    }
    if (MixedValue_Show(&p0_))
        MixedValue_Show(&p1_);
}

// Reads all the fields before writing to any conic, so each object gets the same typed values.
void kelConicEditPage::Apply() {
    double rho = 0.0;
    const bool shaped = CurvePage_NumberTyped(FindControl(CONICPAGE_RHO), rhoVaries_ != 0, rho_, &rho);
    Pt3D p0, p1;
    // 1 keeps the conic's own coordinate, 0 takes the typed one.
    int16_t same0[3] = {1, 1, 1}, same1[3] = {1, 1, 1};
    const bool moved0 = MixedValue_Read(&p0_, &p0, &same0[0], &same0[1], &same0[2]);
    const bool moved1 = MixedValue_Read(&p1_, &p1, &same1[0], &same1[1], &same1[2]);
    // Nothing typed: no conic is recorded, written or propagated.
    if (!shaped && !moved0 && !moved1)
        return;
    for (EntData* object : LiveObjects()) {
        auto* conic = dynamic_cast<ConicClass*>(object);
        if (conic == nullptr)
            continue;
        // Has to come before the first setter, so that undo gets the conic as it was.
        conic->Undo(UNDO_MISC_DATA, 0);
        // Starts from the conic's own point and replaces only typed coordinates. A typed Y of 5
        // turns (1, 2, 0) into (1, 5, 0) and (4, 7, 3) into (4, 5, 3).
        auto write = [conic](int32_t index, const Pt3D& typed, const int16_t same[3]) {
            Pt3D p = conic->RefPts(index);
            if (same[0] == 0)
                p.x = typed.x;
            if (same[1] == 0)
                p.y = typed.y;
            if (same[2] == 0)
                p.z = typed.z;
            conic->SetPts(index, p.x, p.y, p.z);
        };
        if (moved0)
            write(0, p0, same0);
        if (moved1)
            write(1, p1, same1);
        // The number goes on as typed, since this page checks no range itself.
        if (shaped)
            conic->SetRho(rho);
        // Once per conic, after its last write; the dialog regenerates links after all pages have
        // applied.
        link_Propagate(1, conic);
    }
}

kelEntEditCtlPage* entedit_MakeConicPage(kelEntEditDlgC* dialog, int16_t general) {
    // The caller takes over the new page; the dialog keeps it until its own destruction.
    return new kelConicEditPage(dialog, general);
}
