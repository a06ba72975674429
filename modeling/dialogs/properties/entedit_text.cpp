// The text page (see entedit_text.h).
#include "modeling/dialogs/properties/entedit_text.h"

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Edits the wording of one text, and the angle and direct-draw switch of any number of ordinary
// ones. Accept gathers the values text by text, Manage shows them, HandleEvent notes a click on
// the box, and Apply compares the controls with what was shown and writes the differences.
// directDrawFlag_ changes its meaning on the way: while gathering it says that the texts differ,
// and after Manage has cleared it, it says that the user clicked. Manage therefore has to run
// between Accept and Apply.
constexpr int32_t kTextPageId = 46;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTextText = 439, kTextAngle = 623, kTextDirectDraw = 4779;
constexpr uint32_t kLabelLeft = 0x0, kLabelRight = 0x4;
constexpr uint32_t kTabStop = 0x10000000u;
// The ordinary text's own field keeps this many characters.
constexpr std::size_t kOrdinaryMax = TEXT_FIELD_SIZE - 1;
// What a long text copies into its ordinary field.
constexpr std::size_t kLongPrefix = 254;

// What counts is the presence of the long buffer, not the length: a ten-character text that has
// the buffer is a long text.
bool IsLong(const TextClass& text) {
    return text.LongText().has_value();
}

}  // namespace

kelTextEditPage::kelTextEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kTextPageId, IString_Text(kKindTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    DimPage_AddStatic(this, kLabelLeft, IString_Text(kTextText).c_str(), kelRect(3, 2, 194, 15), 2000);
    AddControl(new kelEditControl(dialog, TEXTPAGE_TEXT, KEL_EDIT_MULTILINE, "", kelRect(3, 19, 194, 191)),
               false);
    DimPage_AddStatic(this, kLabelRight, IString_Text(kTextAngle).c_str(), kelRect(3, 198, 38, 211),
                      TEXTPAGE_ANGLE_LABEL);
    angle_ = DimPage_AddNumber(this, TEXTPAGE_ANGLE, kelRect(41, 195, 81, 214));
    angle_->SetIsAngle(true);
    directDrawBox_ =
        new kelCheckBtnControl(dialog, TEXTPAGE_DIRECT_DRAW, kTabStop | KEL_CHECK_THREE_STATE,
                               IString_Text(kTextDirectDraw).c_str(), kelRect(88, 198, 194, 211));
    AddControl(directDrawBox_, false);
}

kelTextEditPage::~kelTextEditPage() = default;

// A null object only asks whether the page is still accepting. An object that is not a text makes
// the page refuse the selection, and once it has stopped accepting, later objects are turned away
// without being read.
bool kelTextEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* text = dynamic_cast<TextClass*>(object);
    if (!IsAccepting() || object->Type() != ENT_TEXT || text == nullptr) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    if (IsLong(*text)) {
        // Only the first long text supplies the wording. A mix of a long and an ordinary text is
        // caught further down by the test on Objects().
        editable_ = longTaken_ == 0;
        if (editable_) {
            shown_ = *text->LongText();
            editLong_ = true;
        }
        longTaken_ = 1;
    } else {
        const int16_t direct = text->IsSystemFontDrawn() ? 1 : 0;
        if (ordinaryTaken_ != 0) {
            editable_ = false;
            // The first ordinary text sets the angle field, and later ones are added to it so that
            // the control can deal with differing angles.
            angle_->AddValueFloat(static_cast<float>(text->GetAngle()));
            if (directDrawFlag_ == 0 && direct != directDraw_)
                directDrawFlag_ = 1;
        } else {
            editable_ = true;
            shown_ = text->Text();
            editLong_ = false;
            directDraw_ = direct;
            angle_->SetValueFloat(static_cast<float>(text->GetAngle()));
        }
        ordinaryTaken_ = 1;
    }
    // The wording is editable only for exactly one text.
    if (!Objects().empty())
        editable_ = false;
    // Comes after the test on Objects(), which must see only the texts taken before this one.
    Take(object);
    return true;
}

void kelTextEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    kelDialog* dialog = OwnerDialog();
    dialog->EnableItem(TEXTPAGE_TEXT, editable_);
    if (auto* field = dynamic_cast<kelEditControl*>(dialog->FindControl(TEXTPAGE_TEXT)))
        field->SetTextLimit(static_cast<int32_t>(editable_ && editLong_ ? TEXT_LONG_MAX : kOrdinaryMax));
    dialog->SetItemText(TEXTPAGE_TEXT, editable_ ? shown_.c_str() : "");
    // Differing texts show the third state and leave -1 in directDraw_, a value that Apply does
    // not write.
    if (directDrawFlag_ != 0) {
        directDrawBox_->SetIndeterminate();
        directDraw_ = -1;
    } else {
        directDrawBox_->SetCheck(directDraw_ == 1 ? 1 : 0);
    }
    // From here on a nonzero flag means a click, so texts that merely differ are not written by
    // Apply.
    directDrawFlag_ = 0;
}

void kelTextEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (!active)
        return;
    kelDialog* dialog = OwnerDialog();
    // With long texts alone the angle and the box have nothing to act on and are hidden.
    const bool ordinary = ordinaryTaken_ != 0;
    dialog->ShowItem(TEXTPAGE_ANGLE_LABEL, ordinary);
    dialog->ShowItem(TEXTPAGE_ANGLE, ordinary);
    dialog->ShowItem(TEXTPAGE_DIRECT_DRAW, ordinary);
    if (auto* field = dynamic_cast<kelEditControl*>(dialog->FindControl(TEXTPAGE_TEXT)))
        field->SetTextLimit(static_cast<int32_t>(longTaken_ != 0 ? TEXT_LONG_MAX : kOrdinaryMax));
}

void kelTextEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (controlId != TEXTPAGE_DIRECT_DRAW || event == nullptr || event->code != KEL_CHECK_CLICKED)
        return;
    // A click that lands on the third state is turned into a clear box, so that a click leaves a
    // definite 0 or 1.
    if (directDrawBox_->IsIndeterminate())
        directDrawBox_->Uncheck();
    directDraw_ = directDrawBox_->IsChecked() ? 1 : 0;
    directDrawFlag_ = 1;
    event->result = 1;
}

void kelTextEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    editable_ = false;
    editLong_ = false;
    shown_.clear();
    directDrawFlag_ = 0;
    directDraw_ = -1;
    ordinaryTaken_ = 0;
    longTaken_ = 0;
}

// Collects what changed first and returns before touching any text if nothing did. A wording that
// is too long is refused on its own; a changed angle or a clicked box is still written.
void kelTextEditPage::Apply() {
    bool pending = directDrawFlag_ != 0;
    std::string typed;
    bool retyped = false;
    if (editable_) {
        kelControl* field = OwnerDialog()->FindControl(TEXTPAGE_TEXT);
        typed = field != nullptr ? field->GetWholeText() : std::string();
        const std::size_t limit = editLong_ ? TEXT_LONG_MAX : kOrdinaryMax;
        if (typed.size() > limit) {
            CurvePage_Refuse(TEXTPAGE_TEXT_TOO_LONG);
        } else if (!typed.empty() && typed != shown_) {
            retyped = true;
            pending = true;
        }
    }
    float angle = 0.0f;
    // The unreadable test comes first, so text that is not a number does not reach the angle.
    const bool turned = !DimPage_Unreadable(angle_) && angle_->GetChangedValueFloat(&angle);
    if (!pending && !turned)
        return;
    for (EntData* object : LiveObjects()) {
        auto* text = dynamic_cast<TextClass*>(object);
        if (text == nullptr)
            continue;
        // The undo records are taken before the setters run, because they have to hold the old
        // state.
        text->Undo(UNDO_MISC_DATA, 0);
        text->Undo(UNDO_FLAGS, 0);
        bool wrote = false;
        if (IsLong(*text)) {
            if (retyped && text->SetLongText(typed)) {
                // The ordinary field of a long text keeps the start of the wording: of 1000
                // characters it gets the first 254.
                text->SetText(typed.substr(0, kLongPrefix));
                wrote = true;
            }
        } else {
            if (retyped && text->SetText(typed))
                wrote = true;
            // The stored angle is narrowed to float before the comparison, so that both sides have
            // the precision of the field.
            if (turned && NUM_DifferF4(static_cast<float>(text->GetAngle()), angle) && text->SetAngle(angle))
                wrote = true;
            if (directDrawFlag_ != 0 && directDraw_ >= 0 &&
                (text->IsSystemFontDrawn() ? 1 : 0) != directDraw_) {
                text->SetSystemFontDrawn(directDraw_ == 1);
                wrote = true;
            }
        }
        if (wrote)
            link_Propagate(1, text);
    }
    // The new wording becomes the one to compare with, so a second Apply with the field untouched
    // does not write it again.
    if (retyped)
        shown_ = typed;
}

kelEntEditCtlPage* entedit_MakeTextPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelTextEditPage(dialog, general);
}
