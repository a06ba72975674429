// The "Curvature Settings" dialog (see curvature_opts.h).
#include "modeling/dialogs/modeling/falsecolor/curvature_opts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user edit the sample count and scale of curvature combs and writes them to the
// program's settings. The constructor copies the current settings into the dialog's own members,
// and the init event puts them in the fields. Each edit by the user runs Validate, which parses
// both texts and switches OK and Apply together. Either button calls Store, which parses the texts
// again, updates members and settings and redraws the current view. The parsing functions take
// plain text and need no dialog.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 10140;
constexpr uint32_t kCurvatureSamplesLabel = 4647;
constexpr uint32_t kCurvatureScaleLabel = 10141;
constexpr uint32_t kSamplesName = 5205;
constexpr uint32_t kScaleName = 5206;
constexpr uint32_t kRange = 2851;
constexpr uint32_t kOk = 128;
constexpr uint32_t kApply = 2159;
constexpr uint32_t kRightAligned = 0x4;

// The whole text as one number; false for anything else.
bool ReadNumber(const char* text, double* value) {
    if (text == nullptr)
        return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod leaves end at the start when it finds no number, as with an empty text.
    if (end == text)
        return false;
    // Leading blanks are skipped by strtod itself, trailing ones here, so "12 " reads as 12 while
    // "12mm" stops at the m and is refused.
    while (*end == ' ' || *end == '\t')
        ++end;
    // strtod also accepts "inf" and "nan" and returns infinity for something like 1e999; the
    // finite test turns these away.
    if (*end != '\0' || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

std::string FieldText(kelDialog& dialog, int32_t id) {
    char buffer[128] = {};
    dialog.GetItemText(id, buffer, static_cast<int16_t>(sizeof buffer));
    return buffer;
}

// "%.4f" with the trailing zeros cut.
std::string Trimmed(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

}  // namespace

bool curvopts_ReadSamples(const char* text, uint32_t* samples) {
    double v = 0.0;
    // The limit is tested before the cast, because converting a double that does not fit into
    // uint32_t is undefined behaviour. "-20.7" gives 20.
    if (!ReadNumber(text, &v) || std::fabs(v) > 4294967295.0)
        return false;
    *samples = static_cast<uint32_t>(std::trunc(std::fabs(v)));
    return true;
}

bool curvopts_ReadScale(const char* text, double* scale) {
    return ReadNumber(text, scale);
}

bool curvopts_Valid(const char* samplesText, const char* scaleText) {
    uint32_t n = 0;
    double v = 0.0;
    // The order matters: n and v are compared only after their read succeeded. Limits apply to the
    // truncated count, so "9.9" becomes 9 and fails while "4000.9" passes as 4000. A scale keeps
    // its sign, so a negative one is refused.
    return curvopts_ReadSamples(samplesText, &n) && n >= CURVOPTS_MIN_SAMPLES && n <= CURVOPTS_MAX_SAMPLES &&
           curvopts_ReadScale(scaleText, &v) && v >= CURVOPTS_MIN_SCALE && v <= CURVOPTS_MAX_SCALE;
}

kelCurvatureOptsDlgC::kelCurvatureOptsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(244, 59), flags, helpValue,
                "Curvature Settings") {
    LoadPosition(DLG_PLACE_ON_FRAME);
    // Without settings the members keep their initial 0 and 1.0.
    if (globals != nullptr) {
        scale_ = globals->CurvatureScale;
        // The setting is a double; the fraction is cut and a negative or NaN value becomes 0
        // before the cast, so 25.9 gives 25 and -3 gives 0. The result is not raised to the
        // minimum: the dialog then opens with both buttons disabled.
        samples_ = static_cast<uint32_t>(std::max(0.0, std::trunc(globals->CurvatureSamples)));
    }
    AddControl(new kelTextControl(this, CURVOPTS_SAMPLES_LABEL, kRightAligned,
                                  IString_Text(kCurvatureSamplesLabel).c_str(), dlg_UnitRect(6, 9, 90, 24)));
    AddControl(new kelEditControl(this, CURVOPTS_SAMPLES, 0x20000000, "", dlg_UnitRect(94, 6, 160, 27)));
    AddControl(new kelTextControl(this, CURVOPTS_SCALE_LABEL, kRightAligned,
                                  IString_Text(kCurvatureScaleLabel).c_str(), dlg_UnitRect(6, 35, 90, 50)));
    AddControl(new kelEditControl(this, CURVOPTS_SCALE, 0x20000000, "", dlg_UnitRect(94, 32, 160, 53)));
    AddControl(new kelPushBtnControl(this, CURVOPTS_OK, 0, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(170, 5, 238, 27)));
    AddControl(new kelPushBtnControl(this, CURVOPTS_APPLY, 1, IString_Text(kApply).c_str(),
                                     dlg_UnitRect(170, 32, 238, 54)));
    const std::string range = IString_Text(kRange);
    char help[256];
    // The casts make the arguments match %lu, as uint32_t need not be unsigned long. The temporary
    // strings behind the c_str() calls live until the statement ends.
    std::snprintf(help, sizeof help, "%s / %s: %lu --> %lu", IString_Text(kSamplesName).c_str(),
                  range.c_str(), static_cast<unsigned long>(CURVOPTS_MIN_SAMPLES),
                  static_cast<unsigned long>(CURVOPTS_MAX_SAMPLES));
    for (const int32_t id : {CURVOPTS_SAMPLES_LABEL, CURVOPTS_SAMPLES})
        if (kelControl* c = FindControl(id))
            c->SetHelpText(help, 0);
    std::snprintf(help, sizeof help, "%s / %s: %s --> %s", IString_Text(kScaleName).c_str(), range.c_str(),
                  Trimmed(CURVOPTS_MIN_SCALE).c_str(), Trimmed(CURVOPTS_MAX_SCALE).c_str());
    for (const int32_t id : {CURVOPTS_SCALE_LABEL, CURVOPTS_SCALE})
        if (kelControl* c = FindControl(id))
            c->SetHelpText(help, 0);
}

kelCurvatureOptsDlgC::~kelCurvatureOptsDlgC() {
    SavePosition();
}

void kelCurvatureOptsDlgC::Validate() {
    // Both buttons share one state because both lead to Store.
    const bool valid =
        curvopts_Valid(FieldText(*this, CURVOPTS_SAMPLES).c_str(), FieldText(*this, CURVOPTS_SCALE).c_str());
    EnableItem(CURVOPTS_OK, valid);
    EnableItem(CURVOPTS_APPLY, valid);
}

void kelCurvatureOptsDlgC::Store() {
    // Only valid values reach here (the buttons are disabled otherwise), but a
    // field that is no number still leaves the dialog's copy as it was.
    uint32_t n = samples_;
    double v = scale_;
    // The fields are not rewritten afterwards, so "-20.7" stays on screen while 20 is stored.
    if (curvopts_ReadSamples(FieldText(*this, CURVOPTS_SAMPLES).c_str(), &n))
        samples_ = n;
    if (curvopts_ReadScale(FieldText(*this, CURVOPTS_SCALE).c_str(), &v))
        scale_ = v;
    // The members are already updated at this point, so Samples() and Scale() report the new
    // values even without settings.
    if (globals == nullptr)
        return;
    globals->CurvatureScale = scale_;
    // A double holds every 32-bit count exactly, so the next dialog reads back the same number.
    globals->CurvatureSamples = static_cast<double>(samples_);
    // With no current window, view or render options the new settings are stored but nothing is
    // redrawn.
    if (globals->CurDrawWindow >= 0 && gCurView != nullptr && gRenderOptions != nullptr) {
        // The window is made active before its view is drawn.
        win_ActivateWindow(globals->CurDrawWindow, 0);
        view_Redraw(gCurView, gRenderOptions->staticMode, 1, 1, nullptr);
    }
}

void kelCurvatureOptsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, CURVOPTS_APPLY)) {
        Store();
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, CURVOPTS_OK)) {
        // Store has to read the fields before the dialog is ended.
        Store();
        EndDialog(1);
        event->result = 1;
    } else if (controlId == kDialogId && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        SetItemULong(CURVOPTS_SAMPLES, samples_);
        SetItemDouble(CURVOPTS_SCALE, scale_, 0, 16);
        // Called once after both fields are filled, since the buttons depend on the two texts
        // together.
        Validate();
    } else if ((controlId == CURVOPTS_SAMPLES || controlId == CURVOPTS_SCALE) &&
               event->code == KEL_EDIT_TEXTCHANGE) {
        kelControl* field = FindControl(controlId);
        // Changes made by the program while it sets a text are skipped, so the buttons are not
        // judged on a half-filled dialog; only the validation is left out, the event still gets
        // result 1.
        if (field == nullptr || !field->IsSettingText())
            Validate();
        event->result = 1;
    }
}
