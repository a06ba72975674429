// The material page (see entedit_material.h).
#include "modeling/dialogs/properties/render/entedit_material.h"

#include <cstdlib>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/render/entedit_light.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Moves render-material values between the selected entities' records and the page's controls.
// Accept folds each record into rows_, flags_ and the texture members, so these hold either the
// common value or a sign that the materials differ. Manage then puts sliders, boxes and the
// picture list in line with them, and Activate sets the labels and enables what is in reach.
// HandleEvent keeps a field and its slider in step but writes nothing to a record; Apply compares
// the controls with the gathered values and writes the differences. Reset clears the gathered
// state, which Accept needs before a new selection.
constexpr int32_t kMaterialPageId = 69;
constexpr uint32_t kTitle = 2763;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextNumbers[REND_QUICK_NUMBERS] = {6742, 6743, 6744, 6745};
constexpr uint32_t kTextFlags[REND_FLAGS] = {6747, 6748, 6749, 6750};
constexpr uint32_t kTextTexture = 6746, kTextEntityColor = 6751, kTextEdit = 6752;
constexpr int kRowHeight = 23;
constexpr int kTextSize = 128;
constexpr int kFileSize = 256;

// Compares without regard to case. The sizes are tested first, and the extra character takes the
// terminators into the comparison.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && STR_EqualNoCase(a.c_str(), b.c_str(), static_cast<int>(a.size()) + 1);
}

// The material's own label, else the page's default text of the parameter.
std::string LabelOf(EntData* record, int which, uint32_t fallback) {
    std::string label = entedit_RenderData().QuickLabel(record, which);
    if (label.empty())
        label = IString_Text(fallback);
    // The label is cut to 31 characters before it is shown or compared, so two labels that differ
    // only after the 31st count as the same in GatherLabel.
    return label.substr(0, 31);
}

// The record of the entity, a feature solid answered by its root solid's;
// the entity whose record it is comes back in owner.
EntData* RecordOf(EntData* entity, EntData** owner) {
    // Several feature solids of one root lead to the same record here. A solid for which no root
    // is found is looked up as itself, and the result is null when the entity has no record, which
    // Accept has to test.
    if (entity->Type() == ENT_SOLID)
        if (EntData* root = link_Services().Solid_GetRootSolid(entity, false, nullptr))
            entity = root;
    *owner = entity;
    return entedit_RenderData().FindEntityRecord(entity);
}

// The number the field's text reads as; 0 when it reads as none.
double FieldNumber(kelFloatControl* field) {
    // The buffer starts zeroed, so it is a valid empty text even before GetText fills it. strtod
    // stops at the first character that does not fit: "0.5x" reads as 0.5, and "x" leaves end at
    // the start and gives 0.
    char text[kTextSize] = {};
    field->GetText(text, kTextSize);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text ? value : 0.0;
}

// Relies on the slider event codes from KEL_SLIDER_VALCHANGE to KEL_SLIDER_PAGE_RIGHTDN being
// consecutive; a code put between them would count as a move too.
bool IsSliderMove(int16_t code) {
    return code >= KEL_SLIDER_VALCHANGE && code <= KEL_SLIDER_PAGE_RIGHTDN;
}

}  // namespace

kelMaterialEditPage::kelMaterialEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kMaterialPageId, IString_Text(kTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    for (int i = 0; i < REND_QUICK_NUMBERS; ++i) {
        // Rows start at 0, 23, 46 and 69, so the last one ends at 93, where the texture list
        // begins. The index runs from 0, while the control ids and the render data count the
        // numbers from 1: row 0 has label 3150, field 3151 and slider 3152.
        const int top = kRowHeight * i;
        const int number = i + 1;
        DimPage_AddStatic(this, 0, IString_Text(kTextNumbers[i]).c_str(), kelRect(1, top + 4, 71, top + 17),
                          MatPage_Label(number));
        rows_[i].field = DimPage_AddNumber(this, MatPage_Field(number), kelRect(76, top + 1, 126, top + 22));
        auto* slider = new kelSliderControl(dialog, MatPage_Slider(number), kTabStop,
                                            kelRect(128, top + 1, 248, top + 24));
        AddControl(slider, false);
        // The last number runs from 0 to 100, the others from 0 to 1. In both cases a line step is
        // a hundredth of the range and a page step a twentieth.
        const bool scale = number == REND_QUICK_NUMBERS;
        slider->SetValueRange(0.0, scale ? 100.0 : 1.0, scale ? 1000 : 100);
        slider->SetLineSizeValue(scale ? 1.0 : 0.01);
        slider->SetPageSizeValue(scale ? 5.0 : 0.05);
        rows_[i].slider = slider;
    }
    DimPage_AddStatic(this, 0, IString_Text(kTextTexture).c_str(), kelRect(1, 96, 71, 109),
                      MATPAGE_TEXTURE_LABEL);
    textures_ = new kelFilesDropDownControl(dialog, MATPAGE_TEXTURE, kTabStop, kelRect(76, 93, 248, 416),
                                            nullptr, 0, 0, LIGHTPAGE_PICTURE_FOLDER, "");
    AddControl(textures_, false);
    for (int i = 0; i < REND_FLAGS; ++i) {
        // The boxes start at 117, 132, 147 and 162, the last ending at 175, just above the
        // entity-colour box at 177. Their ids follow MATPAGE_FIRST_FLAG without a gap, which
        // HandleEvent uses to turn an id back into an index.
        const int top = 117 + 15 * i;
        flags_[i].box =
            DimPage_AddBox(this, MATPAGE_FIRST_FLAG + i, kTextFlags[i], kelRect(10, top, 238, top + 13));
    }
    entityColor_ =
        new kelBoolChkBtnControl(dialog, MATPAGE_ENTITY_COLOR, kTabStop,
                                 IString_Text(kTextEntityColor).c_str(), kelRect(10, 177, 127, 190));
    AddControl(entityColor_, false);
    AddControl(new kelPushBtnControl(dialog, MATPAGE_EDIT, kTabStop, IString_Text(kTextEdit).c_str(),
                                     kelRect(128, 176, 248, 198)),
               false);
}

kelMaterialEditPage::~kelMaterialEditPage() = default;

// Compares one more material's label with the gathered one and takes the parameter out of reach
// when they differ. Clearing the label makes this last: with labels A, B, B the second clears it,
// and the third is compared with the cleared label and fails again, even though Accept has just
// set available back to 1.
void kelMaterialEditPage::GatherLabel(std::string* label, int16_t* available, const std::string& own) {
    if (*available != 0 && !SameText(own, *label)) {
        *available = 0;
        label->clear();
    }
}

bool kelMaterialEditPage::Accept(EntData* object) {
    if (object == nullptr || !IsAccepting())
        return IsAccepting();
    EntEditRenderData& data = entedit_RenderData();
    EntData* owner = nullptr;
    EntData* record = RecordOf(object, &owner);
    if (record == nullptr || !data.HasMaterial(record)) {
        Refuse();
        return IsAccepting();
    }
    std::string texture;
    const bool hasTexture = data.TextureFile(record, &texture);
    // Has to be read before Take, which adds the record to the objects.
    const bool first = Objects().empty();
    // Holds the entity, not the record, because the edit button hands it on to the material
    // dialog. A second accepted object clears it, even one that shares the first one's record.
    single_ = first ? owner : nullptr;
    for (int i = 0; i < REND_QUICK_NUMBERS; ++i) {
        Row& row = rows_[i];
        const std::string label = LabelOf(record, i + 1, kTextNumbers[i]);
        double value = 0.0;
        const bool has = data.QuickNumber(record, i + 1, &value);
        if (first) {
            row.label = label;
            row.available = has ? 1 : 0;
            if (has)
                row.field->SetValue(value);
            continue;
        }
        // One material that has the number is enough to bring it into reach; Apply skips those
        // without it. The label is compared only after this, so that a differing label has the
        // last word.
        if (has) {
            row.field->AddValue(value);
            row.available = 1;
        }
        GatherLabel(&row.label, &row.available, label);
    }
    const std::string textureLabel = LabelOf(record, REND_QUICK_TEXTURE, kTextTexture);
    if (first) {
        textureLabel_ = textureLabel;
        textureAvailable_ = hasTexture ? 1 : 0;
        texture_ = texture;
    } else {
        if (hasTexture)
            textureAvailable_ = 1;
        // The label has to be settled first, since a texture out of reach is not compared any
        // further.
        GatherLabel(&textureLabel_, &textureAvailable_, textureLabel);
        if (textureAvailable_ != 0 && hasTexture && textureVaries_ == 0 && !SameText(texture, texture_))
            textureVaries_ = 1;
    }
    for (int i = 0; i < REND_FLAGS; ++i) {
        const int16_t value = data.RecordFlag(record, static_cast<RendRecordFlag>(i));
        // The first record gives the value, and a later one can only set varies. Values 1, 0, 1
        // therefore leave value at 1 and varies at 1, which Manage turns into the third state.
        if (first)
            flags_[i].value = value;
        else if (flags_[i].varies == 0 && value != flags_[i].value)
            flags_[i].varies = 1;
    }
    entityColor_->AddValue(data.UseEntityColor(record) ? 1 : 0);
    Take(record);
    return true;
}

void kelMaterialEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    single_ = nullptr;
    for (Row& row : rows_) {
        row.label.clear();
        row.available = row.sliderMoving = 0;
    }
    textureLabel_.clear();
    textureAvailable_ = textureVaries_ = 0;
    texture_.clear();
    // The flag values need no clearing, as the first object accepted overwrites them; varies is
    // only ever raised by Accept and would otherwise stay set for the next selection.
    for (Flag& flag : flags_)
        flag.varies = 0;
}

void kelMaterialEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    // A slider has no blank state, so it rests at 0 when the field holds no value or a mixed one.
    for (Row& row : rows_)
        row.slider->SetValue(
            row.field->GetValueCount() > 0 && !row.field->IsMixed() ? row.field->GetCurrentValue() : 0.0);
    for (Flag& flag : flags_) {
        if (flag.varies != 0) {
            flag.box->SetIndeterminate();
            // -1 matches neither 0 nor 1, so whichever state the user picks is seen as a change in
            // Apply.
            flag.value = -1;
        } else {
            flag.box->SetCheck(flag.value != 0 ? 1 : 0);
        }
    }
    if (textureAvailable_ != 0) {
        // No entry is selected when the pictures differ, nor when the common one is not found in
        // the list.
        if (textureVaries_ != 0 || !textures_->SelectString(texture_.c_str()))
            textures_->SetCurSel(-1);
    }
}

void kelMaterialEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (!active || !HasObjects())
        return;
    kelDialog* dialog = OwnerDialog();
    for (int i = 0; i < REND_QUICK_NUMBERS; ++i) {
        const Row& row = rows_[i];
        const bool on = row.available != 0;
        dialog->SetItemText(MatPage_Label(i + 1), row.label.c_str());
        // Empties the field of a number out of reach, so that no value from a single material is
        // left showing.
        if (!on)
            row.field->SetText("");
        for (int32_t id : {MatPage_Label(i + 1), MatPage_Field(i + 1), MatPage_Slider(i + 1)})
            dialog->EnableItem(id, on);
    }
    dialog->SetItemText(MATPAGE_TEXTURE_LABEL, textureLabel_.c_str());
    if (textureAvailable_ == 0)
        textures_->SetCurSel(-1);
    dialog->EnableItem(MATPAGE_TEXTURE_LABEL, textureAvailable_ != 0);
    dialog->EnableItem(MATPAGE_TEXTURE, textureAvailable_ != 0);
    dialog->EnableItem(MATPAGE_EDIT, single_ != nullptr);
}

void kelMaterialEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    for (int i = 0; i < REND_QUICK_NUMBERS; ++i) {
        Row& row = rows_[i];
        // A text change has two sources. When the slider caused it, sliderMoving is set and is
        // just taken back; when the user typed, the slider follows the text. Without the flag a
        // slider move would come back through the field and set the slider again from the
        // displayed text.
        if (controlId == MatPage_Field(i + 1) && event->code == KEL_EDIT_TEXTCHANGE) {
            if (row.sliderMoving != 0)
                row.sliderMoving = 0;
            else
                row.slider->SetValue(FieldNumber(row.field));
            event->result = 1;
            return;
        }
        if (controlId == MatPage_Slider(i + 1) && IsSliderMove(event->code)) {
            // The event carries the new position when it is a slider event; otherwise the slider
            // itself is asked.
            auto* moved = dynamic_cast<kelEventSlider*>(event);
            double value = 0.0;
            if (moved != nullptr)
                value = moved->value;
            else
                row.slider->GetValue(&value);
            // Raised before the field is written, so that the text change this brings finds it
            // set.
            row.sliderMoving = 1;
            row.field->SetDisplayValue(value, 255, 255);
            event->result = 1;
            return;
        }
    }
    if (controlId >= MATPAGE_FIRST_FLAG && controlId < MATPAGE_FIRST_FLAG + REND_FLAGS &&
        event->code == KEL_CHECK_CLICKED) {
        kelCheckBtnControl* box = flags_[controlId - MATPAGE_FIRST_FLAG].box;
        // A click leaves the box checked or unchecked, never in the third state, so after it Apply
        // finds a definite value.
        if (box->IsIndeterminate())
            box->Uncheck();
        event->result = 1;
    } else if (controlId == MATPAGE_ENTITY_COLOR && event->code == KEL_CHECK_CLICKED) {
        event->result = 1;
    } else if (controlId == MATPAGE_EDIT && event->code == KEL_BTN_PRESSED) {
        if (single_ != nullptr)
            entmenu_Services().EditMaterial(*single_);
        event->result = 1;
    }
}

void kelMaterialEditPage::Apply() {
    bool numberChanged[REND_QUICK_NUMBERS] = {};
    double numbers[REND_QUICK_NUMBERS] = {};
    bool any = false;
    for (int i = 0; i < REND_QUICK_NUMBERS; ++i) {
        // A number out of reach is never asked for its changed value, because available is tested
        // first.
        numberChanged[i] = rows_[i].available != 0 && rows_[i].field->GetChangedValue(&numbers[i]);
        any = any || numberChanged[i];
    }
    char chosen[kFileSize] = {};
    const bool textureChanged = textureAvailable_ != 0 && textures_->GetSelFileName(chosen, sizeof chosen) &&
                                !SameText(chosen, texture_);
    any = any || textureChanged;
    bool flagChanged[REND_FLAGS] = {};
    for (int i = 0; i < REND_FLAGS; ++i) {
        Flag& flag = flags_[i];
        // -1 stands for the third state, meaning the user left a varying flag alone. With flags 1
        // and 0 gathered as -1, a box now unchecked gives 0, which differs from -1 and is written
        // to all the materials.
        const int16_t state = flag.box->IsChecked() ? 1 : (flag.box->IsUnchecked() ? 0 : -1);
        if (state >= 0 && flag.value != state) {
            // The new state becomes the one to compare with, so a second Apply without another
            // click does not write the flag again.
            flag.value = state;
            flagChanged[i] = true;
            any = true;
        }
    }
    int16_t useColor = 0;
    const bool colorChanged = entityColor_->GetChangedValue(&useColor);
    // Leaves before any undo is recorded when nothing was changed.
    if (!(any || colorChanged))
        return;
    EntEditRenderData& data = entedit_RenderData();
    for (EntData* record : LiveObjects()) {
        // The material is tested again, as it was last looked at in Accept.
        if (!data.HasMaterial(record))
            continue;
        // Has to come before the first write, so that undo gets the old values. A record that is
        // in the list twice is simply written twice with the same values.
        record->Undo(UNDO_MISC_DATA, 0);
        for (int i = 0; i < REND_QUICK_NUMBERS; ++i) {
            // Only the answer whether the material has this number counts; the old value is not
            // used.
            double had = 0.0;
            if (numberChanged[i] && data.QuickNumber(record, i + 1, &had))
                data.SetQuickNumber(record, i + 1, numbers[i]);
        }
        std::string had;
        if (textureChanged && data.TextureFile(record, &had))
            data.SetTextureFile(record, chosen);
        for (int i = 0; i < REND_FLAGS; ++i)
            if (flagChanged[i])
                data.SetRecordFlag(record, static_cast<RendRecordFlag>(i), flags_[i].value);
        if (colorChanged)
            data.SetUseEntityColor(record, useColor != 0);
    }
}

kelEntEditCtlPage* entedit_MakeMaterialPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelMaterialEditPage(dialog, general);
}
