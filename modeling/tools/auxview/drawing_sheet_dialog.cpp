// The Drawing Sheet dialog (see drawing_sheet_dialog.h).
#include "modeling/tools/auxview/drawing_sheet_dialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Edits a DrawingSheetSettings record in a modal dialog and plugs that dialog into the
// drawing-sheet command. Run builds a dialog for each call; its constructor copies the flags out
// of the record and lists the templates, and the init event fills the controls through Show. While
// the dialog is up, changes go to the dialog's own members and controls. OK runs Store, which
// checks the input first and then writes the record in one go.
constexpr int32_t kDialogId = 200;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;

// Texts.
constexpr uint32_t kTitle = 6480;
constexpr uint32_t kLayoutText = 6481;
constexpr uint32_t kViewsText = 6482;
constexpr uint32_t kFrontText = 6483;
constexpr uint32_t kTopText = 6484;
constexpr uint32_t kRightText = 6485;
constexpr uint32_t kIsometricText = 6486;
constexpr uint32_t kFitText = 6487;
constexpr uint32_t kScaleText = 6488;
constexpr uint32_t kBadScaleText = 6489;
constexpr uint32_t kNoViewText = 6490;

std::string Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

// Drops the folder and the extension: "layouts/Title Block A.asc" becomes "Title Block A". The
// list is sorted by this name and shows it, so both must keep using it.
std::string Leaf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

class Dialog final : public DrawingSheetDialog {
  public:
    bool Run(DrawingSheetSettings* settings) override {
        if (settings == nullptr)
            return false;
        // Lives for one run only, so nothing typed in a cancelled dialog carries over to the next
        // one.
        kelDrawWizDlgC dialog(settings, 0, DLG_MODAL);
        return dialog.DoModal() == 1;
    }
};

Dialog g_dialog;

}  // namespace

// File-system errors go into the error code instead of being thrown: a folder that cannot be
// opened gives an empty list, and an error while stepping ends the list with what was found so
// far.
std::vector<std::string> drawwiz_ListLayouts(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // An entry that cannot be examined is skipped; the next successful step clears the error
        // code, so the loop goes on.
        if (!it->is_regular_file(error))
            continue;
        std::string extension = it->path().extension().string();
        // Lower-casing lets "Sheet.ASC" match too. The character goes in as unsigned because
        // tolower is undefined for negative values.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".asc" || extension == ".tx")
            out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return Leaf(a) < Leaf(b); });
    return out;
}

kelDrawWizDlgC::kelDrawWizDlgC(DrawingSheetSettings* settings, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Text(kTitle, "Drawing Sheet").c_str(), dlg_UnitBox(250, 170), flags, helpValue,
                "Model To Sheet"),
      settings_(settings) {
    if (settings_ != nullptr) {
        // Any nonzero flag becomes 1, so the members hold only 0 or 1. With a null record they
        // keep their initial 1.
        fit_ = settings_->fitSheet != 0 ? 1 : 0;
        for (size_t i = 0; i < 4; ++i)
            views_[i] = settings_->views[i] != 0 ? 1 : 0;
        // The templates offered are the neighbours of the one in the settings; an empty path, or
        // one without a folder, lists nothing here.
        const std::string folder = std::filesystem::path(settings_->templatePath).parent_path().string();
        if (!folder.empty())
            layouts_ = drawwiz_ListLayouts(folder);
        // A template outside the layouts folder is offered too.
        if (!settings_->templatePath.empty() &&
            std::find(layouts_.begin(), layouts_.end(), settings_->templatePath) == layouts_.end())
            layouts_.insert(layouts_.begin(), settings_->templatePath);
    }
    // The scale comes first: it takes the keyboard when the dialog opens.
    AddControl(new kelTextControl(this, -1, kRightAligned, Text(kScaleText, "Scale:").c_str(),
                                  dlg_UnitRect(8, 113, 80, 126)));
    AddControl(new kelFloatControl(this, DRAWWIZ_SCALE, 0, 1.0, dlg_UnitRect(84, 110, 150, 131)));
    AddControl(new kelTextControl(this, -1, kRightAligned, Text(kLayoutText, "Title block:").c_str(),
                                  dlg_UnitRect(8, 11, 80, 24)));
    AddControl(new kelDropDownControl(this, DRAWWIZ_LAYOUT, 0, dlg_UnitRect(84, 8, 240, 90)));
    AddControl(new kelTextControl(this, -1, kRightAligned, Text(kViewsText, "Views:").c_str(),
                                  dlg_UnitRect(8, 37, 80, 50)));
    const uint32_t names[4] = {kFrontText, kTopText, kRightText, kIsometricText};
    const char* fallbacks[4] = {"Front", "Top", "Right", "Isometric"};
    // Two columns and two rows: i = 0 lands at (84, 36), i = 1 at (162, 36), i = 2 at (84, 52) and
    // i = 3 at (162, 52). The order must match views_ and the settings' views.
    for (int32_t i = 0; i < 4; ++i) {
        const int16_t x = static_cast<int16_t>(84 + (i % 2) * 78);
        const int16_t y = static_cast<int16_t>(36 + (i / 2) * 16);
        // Each box is bound to its element of views_, not to the record, so Store can test the
        // choices before they are written and Cancel has nothing to undo.
        AddControl(
            new kelCheckBtnControl(this, DRAWWIZ_VIEW_FIRST + i, 0, Text(names[i], fallbacks[i]).c_str(),
                                   dlg_UnitRect(x, y, static_cast<int16_t>(x + 74), y + 13), &views_[i]));
    }
    // Not bound: a bound box keeps its clicks to itself, and the scale field follows it.
    AddControl(new kelCheckBtnControl(this, DRAWWIZ_FIT, 0,
                                      Text(kFitText, "Fit the views to the sheet").c_str(),
                                      dlg_UnitRect(84, 90, 240, 103)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(50, 144, 120, 163)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(130, 144, 200, 163)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelDrawWizDlgC::~kelDrawWizDlgC() {
    SavePosition();
}

// Runs on the init event. Strings are added in the order of layouts_, so a list index is also an
// index into layouts_; Store depends on that.
void kelDrawWizDlgC::Show() {
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWWIZ_LAYOUT))) {
        // The first entry is selected when no path equals the one in the settings.
        int32_t chosen = 0;
        for (size_t i = 0; i < layouts_.size(); ++i) {
            list->AddString(Leaf(layouts_[i]).c_str());
            if (settings_ != nullptr && layouts_[i] == settings_->templatePath)
                chosen = static_cast<int32_t>(i);
        }
        if (!layouts_.empty())
            list->SetCurSel(chosen);
    }
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(DRAWWIZ_SCALE)))
        field->SetValue(settings_ != nullptr ? settings_->viewScale : 1.0);
    // A fitted sheet picks its own scale.
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DRAWWIZ_FIT)))
        box->SetCheck(fit_);
    EnableItem(DRAWWIZ_SCALE, fit_ == 0);
}

// All checks come before the first write, so a refused OK leaves the record as it was.
bool kelDrawWizDlgC::Store() {
    if (settings_ == nullptr)
        return false;
    // Starts from the stored scale: with the fit box on, the field is not read and this value is
    // written back unchanged.
    double scale = settings_->viewScale;
    // The comparison is written as a negated >= so that a NaN fails it as well. For example 0.5
    // passes, while 0, -2 and 0.0000005 are refused, and infinity is caught by isfinite.
    if (fit_ == 0 &&
        (GetItemDouble(DRAWWIZ_SCALE, &scale) != 1 || !std::isfinite(scale) || !(scale >= 1e-6))) {
        message_Port().MessageBox(1, Text(kBadScaleText, "The scale must be a number greater than 0."),
                                  Text(kTitle, "Drawing Sheet"));
        return false;
    }
    if (std::none_of(std::begin(views_), std::end(views_), [](int16_t v) { return v != 0; })) {
        message_Port().MessageBox(1, Text(kNoViewText, "Choose at least one view for the sheet."),
                                  Text(kTitle, "Drawing Sheet"));
        return false;
    }
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWWIZ_LAYOUT))) {
        int32_t index = -1;
        // Without a valid selection, as with an empty list, the template path stays as it is.
        if (list->GetCurSel(&index, nullptr, 0) && index >= 0 &&
            index < static_cast<int32_t>(layouts_.size()))
            settings_->templatePath = layouts_[static_cast<size_t>(index)];
    }
    settings_->viewScale = scale;
    settings_->fitSheet = fit_;
    for (size_t i = 0; i < 4; ++i)
        settings_->views[i] = views_[i];
    settings_->hiddenLineFlag = 1;
    return true;
}

void kelDrawWizDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The init event goes on to the base class after Show, whereas a handled OK or Cancel stops
    // here.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Show();
    } else if (dlg_HandleOkCancel(*this, controlId, event, [this] { return Store(); })) {
        return;
    }
    if (controlId == DRAWWIZ_FIT && event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        // The state is read back from the box rather than toggled, so fit_ cannot drift from what
        // is shown.
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DRAWWIZ_FIT)))
            fit_ = box->IsChecked() ? 1 : 0;
        EnableItem(DRAWWIZ_SCALE, fit_ == 0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void drawwiz_Install() {
    // The pointer stays valid because the dialog object is static; it keeps no state between runs.
    drawingsheet_SetDialog(&g_dialog);
}
