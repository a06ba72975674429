// The Planar Area Properties dialog (see planar_area.h).
#include "modeling/dialogs/analysis/planar_area.h"

#include <cstdio>
#include <optional>

#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/dialogs/analysis/report_text.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "platform/filesys/tempbeside.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr const char* kPlacement = "Planar Area Properties";
constexpr uint32_t kRight = 0x4;  // a right-aligned label

// Texts.
constexpr uint32_t kTitle = 2755;
constexpr uint32_t kPerimeterCaption = 4651;
constexpr uint32_t kAreaCaption = 2756;
constexpr uint32_t kCentroidCaption = 2757;
constexpr uint32_t kMomentsCaption = 2758;
constexpr uint32_t kAxisXCaption = 2315;
constexpr uint32_t kAxisYCaption = 2316;
constexpr uint32_t kUnitPlaceholder = 2765;
constexpr uint32_t kCreateGroup = 2773;
constexpr uint32_t kPoint = 2774;
constexpr uint32_t kReport = 2775;
constexpr uint32_t kAxes = 4134;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kNothingToShow = 11740;
constexpr uint32_t kCommandName = 4653;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

std::string Suffixed(const char* unit, const char* power) {
    return std::string(unit) + power;
}

}  // namespace

kelMassProp2DDlgC::kelMassProp2DDlgC(EntData* entity, const PlanarProperties* record, const char* unitName,
                                     int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Text(kTitle).c_str(), kelRect(0, 0, 499, 138), flags, helpValue, kPlacement),
      record_(record),
      unitName_(unitName),
      entity_(entity) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    const auto label = [this](int32_t id, uint32_t align, uint32_t text, const kelRect& r) {
        AddControl(new kelTextControl(this, id, align, text == 0 ? "" : Text(text).c_str(), r));
    };
    const auto field = [this](int32_t id, int left, int top) {
        AddControl(new kelEditControl(this, id, KEL_EDIT_READONLY, "99.9999",
                                      kelRect(left, top, left + 85, top + 19)));
    };
    label(-1, kRight, kPerimeterCaption, kelRect(7, 6, 107, 19));
    field(PLANAR_PERIMETER, 112, 3);
    label(PLANAR_LENGTH_UNIT, 0, kUnitPlaceholder, kelRect(202, 6, 257, 19));
    label(-1, kRight, kAreaCaption, kelRect(7, 28, 107, 41));
    field(PLANAR_AREA, 112, 25);
    label(PLANAR_AREA_UNIT, 0, kUnitPlaceholder, kelRect(202, 28, 257, 41));
    label(106, kRight, kCentroidCaption, kelRect(7, 50, 107, 63));
    for (int i = 0; i < 3; ++i)
        field(PLANAR_CENTROID + i, 112 + 88 * i, 47);
    label(110, kRight, kMomentsCaption, kelRect(7, 72, 107, 85));
    for (int i = 0; i < 2; ++i)
        field(PLANAR_MOMENTS + i, 112 + 88 * i, 69);
    label(PLANAR_MOMENT_UNIT, 0, 0, kelRect(290, 72, 345, 85));
    label(114, kRight, kAxisXCaption, kelRect(7, 94, 107, 107));
    for (int i = 0; i < 3; ++i)
        field(PLANAR_AXIS_X + i, 112 + 88 * i, 91);
    label(118, kRight, kAxisYCaption, kelRect(7, 116, 107, 129));
    for (int i = 0; i < 3; ++i)
        field(PLANAR_AXIS_Y + i, 112 + 88 * i, 113);
    AddControl(new kelGroupControl(this, -1, 0, Text(kCreateGroup).c_str(), kelRect(378, 69, 495, 134)));
    AddControl(new kelCheckBtnControl(this, PLANAR_MAKE_POINT, KEL_OBJ_TABSTOP, Text(kPoint).c_str(),
                                      kelRect(382, 84, 492, 99)));
    AddControl(new kelCheckBtnControl(this, PLANAR_MAKE_REPORT, KEL_OBJ_TABSTOP, Text(kReport).c_str(),
                                      kelRect(382, 99, 492, 114)));
    AddControl(new kelCheckBtnControl(this, PLANAR_MAKE_AXES, KEL_OBJ_TABSTOP, Text(kAxes).c_str(),
                                      kelRect(382, 114, 492, 129)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), kelRect(420, 4, 495, 27)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(), kelRect(420, 33, 495, 56)));
}

kelMassProp2DDlgC::~kelMassProp2DDlgC() {
    SavePosition();
}

bool kelMassProp2DDlgC::Checked(int32_t id) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked();
}

void kelMassProp2DDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        OnInit();
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        OnOK();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void kelMassProp2DDlgC::OnInit() {
    if (record_ == nullptr || unitName_ == nullptr || entity_ == nullptr) {
        msgbox_Show(1, Text(kNothingToShow).c_str(), "");
        EndDialog(0);
        return;
    }
    const PlanarProperties& r = *record_;
    SetItemDouble(PLANAR_AREA, r.area, 0);
    for (int i = 0; i < 3; ++i) {
        SetItemDouble(PLANAR_CENTROID + i, r.centroid[i], 0);
        SetItemDouble(PLANAR_AXIS_X + i, r.axis1[i], 0);
        SetItemDouble(PLANAR_AXIS_Y + i, r.axis2[i], 0);
    }
    SetItemDouble(PLANAR_MOMENTS, r.moment1, 0);
    SetItemDouble(PLANAR_MOMENTS + 1, r.moment2, 0);
    SetItemDouble(PLANAR_PERIMETER, r.perimeter, 0);
    SetItemText(PLANAR_AREA_UNIT, Suffixed(unitName_, "^2").c_str());
    SetItemText(PLANAR_MOMENT_UNIT, Suffixed(unitName_, "^4").c_str());
    SetItemText(PLANAR_LENGTH_UNIT, unitName_);
}

void kelMassProp2DDlgC::OnOK() {
    if (record_ == nullptr || unitName_ == nullptr || entity_ == nullptr) {
        EndDialog(0);
        return;
    }
    const PlanarProperties& r = *record_;
    Pt3D centre;
    UNIT_PointFromDisplay(&centre, Pt3D(r.centroid[0], r.centroid[1], r.centroid[2]), UNIT_DOCUMENT);
    std::optional<UndoCommandScope> command;
    const auto place = [&command](EntData* entity) {
        if (!command)
            command.emplace(Text(kCommandName).c_str());
        entity->DrawAs(1);
        ModelList->Append(entity);
        entity->Undo(UNDO_REMOVE, 0);
    };
    if (Checked(PLANAR_MAKE_POINT))
        place(new PointClass(centre));
    if (Checked(PLANAR_MAKE_AXES)) {
        // The axes are unit vectors added in inches: each line is one inch long.
        const double* axes[2] = {r.axis1, r.axis2};
        static const uint8_t kColours[2][3] = {{255, 0, 0}, {0, 0, 255}};
        for (int a = 0; a < 2; ++a) {
            Pt3D end(centre.x + axes[a][0], centre.y + axes[a][1], centre.z + axes[a][2]);
            auto* line = new LineClass(&centre, &end);
            line->SetColorRGB(kColours[a][0], kColours[a][1], kColours[a][2]);
            place(line);
        }
    }
    command.reset();
    if (Checked(PLANAR_MAKE_REPORT)) {
        FileSpec spec;
        spec.SetFromPath(nullptr);
        if (win_SaveFileRequest(MASSPROP_REPORT_FILE_TYPE, &spec) == 1)
            WriteReport(spec.FullPath());
    }
    EndDialog(1);
}

bool kelMassProp2DDlgC::WriteReport(const std::string& path) const {
    if (record_ == nullptr || unitName_ == nullptr || entity_ == nullptr)
        return false;
    TempBesideStream file(path);
    std::FILE* stream = file.Stream();
    if (stream == nullptr)
        return false;
    // Values that round to zero print as 0, never "-0.000000".
    PlanarProperties r = *record_;
    for (double* v :
         {&r.area, &r.centroid[0], &r.centroid[1], &r.centroid[2], &r.moment1, &r.moment2, &r.axis1[0],
          &r.axis1[1], &r.axis1[2], &r.axis2[0], &r.axis2[1], &r.axis2[2], &r.perimeter})
        *v = report_Shown(*v, 6);
    char name[256] = {};
    entity_->GetName(name, sizeof name);
    {
        const CNumbers numbers;
        report_Line(stream, "Properties for '%s'", name);
        report_Line(stream, "--------------------------------------");
        report_Line(stream, "Perimeter    %lf  %s ", r.perimeter, unitName_);
        report_Line(stream, "Area         %lf  %s ", r.area, Suffixed(unitName_, "^2").c_str());
        report_Line(stream, "Centroid     %lf  %lf  %lf ", r.centroid[0], r.centroid[1], r.centroid[2]);
        report_Line(stream, "Pr. Moments  %lf  %lf %s", r.moment1, r.moment2,
                    Suffixed(unitName_, "^4").c_str());
        report_Line(stream, "Pr. X Axis   %lf  %lf  %lf ", r.axis1[0], r.axis1[1], r.axis1[2]);
        report_Line(stream, "Pr. Y Axis   %lf  %lf  %lf ", r.axis2[0], r.axis2[1], r.axis2[2]);
    }
    return file.Commit();
}
