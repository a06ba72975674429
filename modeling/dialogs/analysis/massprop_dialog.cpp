// The Mass Properties dialog's window: its controls, its settings and its
// events (see massprop_report.h).
#include <cstring>
#include <optional>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/addmaterial.h"
#include "modeling/dialogs/analysis/analysis_texts.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"

namespace {

// Shows volume, mass, centroid, moments and axes for a list of solids and lets the user change
// density, material and units. The constructor makes the rows and the controls; OnInit fills the
// lists, settles the unit and selects the first row. After that HandleEvent sends control events
// to handlers that change current_, material_, unit_ or gramsOunces_ and refresh the fields
// through SelectRow or ShowValues. The rows keep internal units, and the display unit and mass
// factor come in when numbers are shown or typed. The solids get their new densities and materials
// in OnOK, inside one undo command.
constexpr int32_t kDialogId = 100;
constexpr const char* kSection = "Mass Properties";
constexpr const char* kKeyUnits = "CurUnits";
constexpr const char* kKeyGramsOunces = "UseGramsOunces";
constexpr uint32_t kRight = 0x4;    // a right-aligned label
constexpr int16_t kDecimals = 200;  // the document's decimals, scientific form allowed
constexpr int16_t kWidth = 16;
constexpr uint8_t kTotalMarker = 12;
// The unit list is filled from codes 1 to this count, and the chosen text is turned back into a
// code by name.
constexpr int16_t kUnitCount = 6;

// Texts.
constexpr uint32_t kTitle = 2762;
constexpr uint32_t kSolidCaption = 2847;
constexpr uint32_t kMaterialCaption = 2763;
constexpr uint32_t kAdd = 5399;
constexpr uint32_t kDelete = 5400;
constexpr uint32_t kVolumeCaption = 2764;
constexpr uint32_t kMassCaption = 2766;
constexpr uint32_t kDensityCaption = 2768;
constexpr uint32_t kCentroidCaption = 2769;
constexpr uint32_t kAxisCaption = 2770;  // 2770..2772
constexpr uint32_t kCreateGroup = 2773;
constexpr uint32_t kPoints = 2774;
constexpr uint32_t kReport = 2775;
constexpr uint32_t kMomentsCaption = 2778;
constexpr uint32_t kProductsCaption = 2779;
constexpr uint32_t kPrincipalCaption = 2780;
constexpr uint32_t kUnitsGroup = 2407;
constexpr uint32_t kAxes = 4134;
constexpr uint32_t kUseGrams = 5071;
constexpr uint32_t kUseOunces = 5072;
constexpr uint32_t kNoMaterial = 2998;
constexpr uint32_t kNoSolids = 4135;
constexpr uint32_t kBadDensity = 9930;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;

constexpr int32_t kMassUnit = 104;
constexpr int32_t kVolumeUnit = 106;
constexpr int32_t kDensityLabel = 107;
constexpr int32_t kMomentsLabel = 112;
constexpr int32_t kProductsLabel = 116;
constexpr int32_t kPrincipalLabel = 120;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// "caption (unit)".
std::string WithUnit(uint32_t caption, const std::string& unit) {
    return Text(caption) + " (" + unit + ")";
}

}  // namespace

kelMassProp3DDlgC::kelMassProp3DDlgC(const std::vector<EntData*>& solids, int32_t helpValue, uint32_t flags)
    : kelMassProp3DDlgC(solids, {}, helpValue, flags) {}

kelMassProp3DDlgC::kelMassProp3DDlgC(const std::vector<EntData*>& solids,
                                     const std::vector<MassPropRecord>& records, int32_t helpValue,
                                     uint32_t flags)
    : kelDialog(kDialogId, Text(kTitle).c_str(), kelRect(80, 98, 549, 355), flags, helpValue, kSection),
      materials_(std::make_unique<kelMaterialDB>()),
      unit_(UNIT_GetDocumentUnit()) {
    if (materials_->Damaged())
        msgbox_Show(1, Text(kMaterialTextDamaged).c_str(), Text(kMaterialTextTitle).c_str());
    // With several solids the total row comes first in rows_. OnInit therefore selects it at the
    // start, and the destructor deletes it before the rows it refers to. One solid gets no total,
    // and an empty list is left for OnInit to report.
    MassPropNode* total = nullptr;
    if (solids.size() > 1) {
        total = new MassPropNode(nullptr);
        rows_.Add(total);
    }
    // Records are matched to solids by index, so they count only when there is one for each solid.
    // With 3 solids and 2 records, both records are ignored and the 3 rows compute their own
    // results.
    const bool given = records.size() == solids.size();
    for (std::size_t i = 0; i < solids.size(); ++i) {
        EntData* solid = solids[i];
        auto* row = new MassPropNode(solid, given ? &records[i] : nullptr);
        rows_.Add(row);
        if (total != nullptr)
            total->AddChild(row);
    }

    const auto label = [this](int32_t id, uint32_t flags, const std::string& text, const kelRect& r) {
        AddControl(new kelTextControl(this, id, flags, text.c_str(), r));
    };
    const auto value = [this](int32_t id, const kelRect& r) {
        AddControl(new kelEditControl(this, id, KEL_EDIT_READONLY, "99.9999", r));
    };
    label(0, kRight, Text(kSolidCaption), kelRect(7, 6, 57, 19));
    AddControl(new kelDropDownControl(this, MASSPROP_SOLIDS, KEL_OBJ_TABSTOP, kelRect(62, 2, 361, 257)));
    label(0, kRight, Text(kMaterialCaption), kelRect(7, 30, 57, 43));
    AddControl(new kelDropDownControl(this, MASSPROP_MATERIALS, KEL_OBJ_TABSTOP, kelRect(62, 26, 211, 257)));
    AddControl(
        new kelPushBtnControl(this, MASSPROP_ADD_MATERIAL, 0, Text(kAdd).c_str(), kelRect(214, 26, 284, 46)));
    AddControl(new kelPushBtnControl(this, MASSPROP_DELETE_MATERIAL, 0, Text(kDelete).c_str(),
                                     kelRect(289, 26, 359, 46)));
    AddControl(new kelBoxControl(this, 0, 0, kelRect(4, 50, 364, 52)));
    label(0, kRight, Text(kVolumeCaption), kelRect(7, 58, 57, 71));
    value(MASSPROP_VOLUME, kelRect(62, 55, 131, 74));
    label(kVolumeUnit, 0, "", kelRect(136, 58, 191, 71));
    label(0, kRight, Text(kMassCaption), kelRect(7, 80, 57, 93));
    value(MASSPROP_MASS, kelRect(62, 77, 131, 96));
    label(kMassUnit, 0, "", kelRect(136, 80, 191, 93));
    label(kDensityLabel, kRight, Text(kDensityCaption), kelRect(196, 69, 291, 82));
    AddControl(new kelEditControl(this, MASSPROP_DENSITY, 0, "", kelRect(296, 66, 361, 87)));
    AddControl(new kelBoxControl(this, 0, 0, kelRect(4, 99, 364, 101)));
    // Seven rows of three values: the centroid, the moments, the products,
    // the principal moments and the three principal axes.
    const int32_t captionIds[7] = {0, kMomentsLabel, kProductsLabel, kPrincipalLabel, 124, 128, 132};
    const uint32_t captionTexts[7] = {kCentroidCaption, kMomentsCaption,  kProductsCaption, kPrincipalCaption,
                                      kAxisCaption,     kAxisCaption + 1, kAxisCaption + 2};
    // Each row's ids start 4 after those of the row above, and the id just below the first value
    // belongs to the row's caption where it has one: 112 for the moments, then 113 to 115.
    // ShowValues computes field ids from this step, so the two must change together.
    const int32_t firstValue[7] = {109, 113, 117, 121, 125, 129, 133};
    for (int i = 0; i < 7; ++i) {
        const auto top = static_cast<int16_t>(104 + 22 * i);
        label(captionIds[i], kRight, Text(captionTexts[i]),
              kelRect(7, static_cast<int16_t>(top + 3), 120, static_cast<int16_t>(top + 16)));
        for (int16_t c = 0; c < 3; ++c) {
            const auto left = static_cast<int16_t>(124 + 80 * c);
            value(firstValue[i] + c,
                  kelRect(left, top, static_cast<int16_t>(left + 77), static_cast<int16_t>(top + 19)));
        }
    }
    AddControl(new kelGroupControl(this, 0, 0, Text(kUnitsGroup).c_str(), kelRect(370, 99, 465, 162)));
    AddControl(new kelDropDownControl(this, MASSPROP_UNITS, KEL_OBJ_TABSTOP, kelRect(374, 114, 461, 257)));
    AddControl(new kelCheckBtnControl(this, MASSPROP_GRAMS_OUNCES, KEL_OBJ_TABSTOP, "Use grams",
                                      kelRect(378, 140, 461, 155)));
    AddControl(new kelGroupControl(this, 0, 0, Text(kCreateGroup).c_str(), kelRect(370, 170, 465, 235)));
    AddControl(new kelCheckBtnControl(this, MASSPROP_MAKE_POINTS, KEL_OBJ_TABSTOP, Text(kPoints).c_str(),
                                      kelRect(374, 185, 462, 200)));
    AddControl(new kelCheckBtnControl(this, MASSPROP_MAKE_REPORT, KEL_OBJ_TABSTOP, Text(kReport).c_str(),
                                      kelRect(374, 200, 462, 215)));
    AddControl(new kelCheckBtnControl(this, MASSPROP_MAKE_AXES, KEL_OBJ_TABSTOP, Text(kAxes).c_str(),
                                      kelRect(374, 215, 462, 230)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), kelRect(382, 11, 457, 37)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(), kelRect(382, 42, 457, 68)));
    if (auto* units = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_UNITS))) {
        for (int16_t code = 1; code <= kUnitCount; ++code)
            units->AddString(UNIT_GetName(code, 1).c_str());
    }
    DisableItem(MASSPROP_DELETE_MATERIAL);
    LoadPosition(DLG_PLACE_ON_FRAME);
}

// Deleting a row that is still highlighted restores its solid's pen and selection, so that solid
// must exist until then.
kelMassProp3DDlgC::~kelMassProp3DDlgC() {
    SavePosition();
    // The total row refers to the solid rows: it goes first.
    for (int32_t i = 0; i < rows_.GetCount(); ++i)
        delete rows_.GetAt(i);
}

IniFile& kelMassProp3DDlgC::Settings() {
    if (!settings_)
        settings_ = std::make_unique<IniFile>(GetIniFileName(nullptr, 0), true);
    return *settings_;
}

bool kelMassProp3DDlgC::Checked(int32_t id) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked();
}

void kelMassProp3DDlgC::ShowNumber(int32_t id, double value) {
    SetItemDouble(id, value, kDecimals, kWidth);
}

// Control and event code are tested together, as several lists send the same selection event. A
// handled control event ends here with result 1, while the dialog's own init event also goes on to
// the base class, as do the events no branch takes.
void kelMassProp3DDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT)
        OnInit();
    else if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE &&
             controlId == MASSPROP_SOLIDS)
        OnSolidSelected();
    else if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE &&
             controlId == MASSPROP_MATERIALS)
        OnMaterialSelected();
    else if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE &&
             controlId == MASSPROP_UNITS)
        OnUnitsSelected();
    else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
             controlId == MASSPROP_DENSITY)
        OnDensityEdited();
    else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED &&
             controlId == MASSPROP_GRAMS_OUNCES)
        OnGramsOuncesClicked();
    else if (kel_ButtonPushed(event, controlId, MASSPROP_ADD_MATERIAL))
        OnAddMaterial();
    else if (kel_ButtonPushed(event, controlId, MASSPROP_DELETE_MATERIAL))
        OnDeleteMaterial();
    else if (kel_ButtonPushed(event, controlId, KEL_ID_OK))
        OnOK();
    else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL))
        OnCancel();
    else
        handled = false;
    if (handled) {
        event->result = 1;
        if (controlId != GetId())
            return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// The order matters: the lists must be filled before anything can be selected in them, and unit_
// and gramsOunces_ must be settled before SelectRow writes converted numbers. Without rows the
// dialog ends at once with 0.
void kelMassProp3DDlgC::OnInit() {
    if (rows_.GetCount() == 0) {
        MessageBox(1, Text(kNoSolids).c_str(), Text(kTitle).c_str());
        EndDialog(0);
        return;
    }
    FillSolidList();
    FillMaterialList();
    IniFile& ini = Settings();
    // The unit is saved by name. A name that gives no code, or one longer than 63 characters,
    // leaves unit_ at the document's unit from the constructor, and name is set to match so that
    // the list shows it.
    std::string name = ini.GetText(kSection, kKeyUnits, "");
    int16_t code = 0;
    if (name.size() > 63 || !UNIT_CodeFromName(name.c_str(), &code))
        name = UNIT_GetName(unit_, 1);
    else
        unit_ = code;
    if (auto* units = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_UNITS));
        units != nullptr && !units->SelectString(name.c_str())) {
        // The name is not in the list, so the first entry is taken and unit_ follows its text;
        // otherwise the list could show one unit and the numbers another.
        units->SetCurSel(0);
        char text[32] = {};
        if (units->GetSelText(text, sizeof text) && UNIT_CodeFromName(text, &code))
            unit_ = code;
    }
    gramsOunces_ = ini.GetBool(kSection, kKeyGramsOunces, false) ? 1 : 0;
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(MASSPROP_GRAMS_OUNCES)))
        box->SetCheck(gramsOunces_);
    current_ = rows_.GetAt(0);
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_SOLIDS)))
        list->SetCurSel(0);
    SelectRow(true);
}

void kelMassProp3DDlgC::FillSolidList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_SOLIDS));
    if (list == nullptr)
        return;
    // Entries are added in row order because OnSolidSelected uses the list index as the row index.
    // Going by index also keeps solids with equal names apart.
    for (int32_t i = 0; i < rows_.GetCount(); ++i) {
        char name[256] = {};
        list->AddString(rows_.GetAt(i)->GetName(name, sizeof name));
    }
    EnableItem(MASSPROP_SOLIDS, rows_.GetCount() > 1);
}

// Appends only, so a caller that refills the list must call ResetContent first. The entry for no
// material comes first, because SetCurSel(0) on this list is used to mean no material.
void kelMassProp3DDlgC::FillMaterialList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_MATERIALS));
    if (list == nullptr)
        return;
    list->AddString(Text(kNoMaterial).c_str());
    int32_t cursor = -1;
    for (MaterialRecord* m = materials_->First(&cursor); m != nullptr; m = materials_->Next(&cursor))
        list->AddString(m->GetName(true));
}

// The old highlight goes off before the new one comes on, because a total row and a solid row can
// share a solid. The other way round, going from the total to one of its children, the child would
// already be on, and switching the total off would then switch it off as well.
void kelMassProp3DDlgC::SelectRow(bool refreshLabels) {
    if (highlighted_ != nullptr)
        highlighted_->Highlight(false);
    if (current_ != nullptr) {
        current_->Highlight(true);
        bool mixedDensity = false;
        bool mixedMaterial = false;
        const double density = current_->GetDensity(0, &mixedDensity);
        const int16_t id = current_->GetMaterialId(&mixedMaterial);
        material_ = materials_->FindById(id);
        // The id alone is not enough: a row with a material's id but density 0.30, where the
        // database says 0.28, is shown as having no material.
        if (material_ != nullptr && !MassProp_DensityEqual(material_->GetDensity(), density))
            material_ = nullptr;
        if (mixedDensity)
            SetItemText(MASSPROP_DENSITY, "");
        else
            ShowNumber(MASSPROP_DENSITY, UNIT_DensityToDisplay(density, unit_) * MassFactor());
        if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_MATERIALS))) {
            // With differing children -1 is passed, since index 0 would claim that they have no
            // material.
            if (material_ == nullptr || !list->SelectString(material_->GetName(true)))
                list->SetCurSel(mixedMaterial ? -1 : 0);
        }
        ShowValues(refreshLabels);
    }
    highlighted_ = current_;
}

// The density field is written only with refreshLabels, so a call made while the user types in it
// does not replace the text.
void kelMassProp3DDlgC::ShowValues(bool refreshLabels) {
    if (current_ == nullptr)
        return;
    const int16_t u = unit_;
    // The factor goes on the mass, the density and the moments, which contain mass, but not on the
    // volume, the centroid or the axes.
    const double f = MassFactor();
    if (refreshLabels) {
        bool mixed = false;
        const double density = current_->GetDensity(u, &mixed);
        if (!mixed)
            ShowNumber(MASSPROP_DENSITY, density * f);
        SetItemText(kVolumeUnit, UNIT_VolumeLabel(u, nullptr, 0));
        SetItemText(kMassUnit, MassUnitName().c_str());
        densityCaption_ = WithUnit(kDensityCaption, DensityUnitName());
        SetItemText(kDensityLabel, densityCaption_.c_str());
        const std::string inertia = InertiaUnitName();
        SetItemText(kMomentsLabel, WithUnit(kMomentsCaption, inertia).c_str());
        SetItemText(kProductsLabel, WithUnit(kProductsCaption, inertia).c_str());
        SetItemText(kPrincipalLabel, WithUnit(kPrincipalCaption, inertia).c_str());
        SetItemText(MASSPROP_GRAMS_OUNCES, Text(UNIT_IsMetric(u) ? kUseGrams : kUseOunces).c_str());
    }
    const MassPropNode& r = *current_;
    ShowNumber(MASSPROP_VOLUME, r.GetVolume(u));
    ShowNumber(MASSPROP_MASS, r.GetMass(u) * f);
    // The order here must follow the field ids. Value 7, the zx product, goes to offset 4 * (7 /
    // 3) + 7 % 3 = 9, the middle field of the third row.
    const double values[] = {r.GetCentroidX(u),
                             r.GetCentroidY(u),
                             r.GetCentroidZ(u),
                             r.GetIxx(u) * f,
                             r.GetIyy(u) * f,
                             r.GetIzz(u) * f,
                             r.GetIyz(u) * f,
                             r.GetIzx(u) * f,
                             r.GetIxy(u) * f,
                             r.GetPrincipalMoment1(u) * f,
                             r.GetPrincipalMoment2(u) * f,
                             r.GetPrincipalMoment3(u) * f};
    // Four rows of three values, each row's fields after its caption.
    for (int32_t i = 0; i < 12; ++i)
        ShowNumber(MASSPROP_CENTROID_X + 4 * (i / 3) + i % 3, values[i]);
    for (int axis = 0; axis < 3; ++axis) {
        const Pt3D v = r.GetPrincipalAxis(axis);
        // The axes take the rows after the first four, so axis 0 starts at offset 16 and axis 2 at
        // 24.
        const int32_t first = MASSPROP_CENTROID_X + 4 * (axis + 4);
        ShowNumber(first, v.x);
        ShowNumber(first + 1, v.y);
        ShowNumber(first + 2, v.z);
    }
    for (int32_t id = MASSPROP_PRINCIPAL_FIRST; id <= MASSPROP_PRINCIPAL_LAST; ++id)
        ShowItem(id, !r.IsTotal());
}

// Density and id are set together, so that the row does not pair a material with another density.
// No material means density 0 and id -1. On a total row the change reaches each child; the solids
// stay as they are until OnOK.
void kelMassProp3DDlgC::ApplyMaterial(bool refreshLabels) {
    const double density = material_ != nullptr ? material_->GetDensity() : 0.0;
    const int16_t id = material_ != nullptr ? material_->GetId() : int16_t{-1};
    ShowNumber(MASSPROP_DENSITY, UNIT_DensityToDisplay(density, unit_) * MassFactor());
    if (current_ != nullptr) {
        current_->SetDensity(density);
        current_->SetMaterialId(id);
    }
    ShowValues(refreshLabels);
}

void kelMassProp3DDlgC::OnSolidSelected() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_SOLIDS));
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0) || index < 0 || index >= rows_.GetCount())
        return;
    if (rows_.GetAt(index) == current_)
        return;
    current_ = rows_.GetAt(index);
    SelectRow(false);
}

void kelMassProp3DDlgC::OnMaterialSelected() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_MATERIALS));
    char text[128] = {};
    if (list == nullptr || !list->GetSelText(text, sizeof text))
        return;
    MaterialRecord* record = materials_->FindByName(text);
    if (record == nullptr || record == material_)
        return;
    char category[MATERIAL_CATEGORY_SIZE] = {};
    // The button is on only for a material that is not an installed one, so installed materials
    // cannot be deleted from here.
    EnableItem(
        MASSPROP_DELETE_MATERIAL,
        !materialdb_IsInstalled(record->GetCategory(category, sizeof category), record->GetName(false)));
    material_ = record;
    ApplyMaterial(false);
}

// Text set by the program is ignored; otherwise the rounded number written by SelectRow could be
// read back as the density and clear the material.
void kelMassProp3DDlgC::OnDensityEdited() {
    kelControl* field = FindControl(MASSPROP_DENSITY);
    if (field == nullptr || field->IsSettingText() || current_ == nullptr)
        return;
    double value = 0.0;
    // A density is a number above 0: anything else leaves the row as it was.
    if (field->GetDouble(&value) != 1 || !(value > 0.0)) {
        // The message takes the place of the mass until the next ShowValues. The test is written
        // as not above 0 so that a NaN is refused too.
        SetItemText(MASSPROP_MASS, Text(kBadDensity).c_str());
        return;
    }
    // The display steps in reverse: first the mass factor, then the unit. With a factor of 1000, a
    // typed 7850 becomes 7.85 before the unit conversion.
    current_->SetDensity(UNIT_DensityFromDisplay(value / MassFactor(), unit_));
    current_->SetMaterialId(-1);
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_MATERIALS)))
        list->SetCurSel(0);
    material_ = nullptr;
    ShowValues(false);
}

// The rows hold internal units, so a new unit needs only a new display. The name is saved at once
// and stays saved if the dialog is cancelled.
void kelMassProp3DDlgC::OnUnitsSelected() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_UNITS));
    char text[32] = {};
    int16_t code = 0;
    if (list == nullptr || !list->GetSelText(text, sizeof text) || !UNIT_CodeFromName(text, &code) ||
        code == unit_)
        return;
    unit_ = code;
    ShowValues(true);
    Settings().WriteString(kSection, kKeyUnits, text);
}

void kelMassProp3DDlgC::OnGramsOuncesClicked() {
    gramsOunces_ = Checked(MASSPROP_GRAMS_OUNCES) ? 1 : 0;
    ShowValues(true);
    Settings().WriteBool(kSection, kKeyGramsOunces, gramsOunces_ != 0);
}

// The new dialog gets the current material, which may be null, and the density caption, so that
// the user types in the unit shown here.
void kelMassProp3DDlgC::OnAddMaterial() {
    kelAddMaterialDlgC add(this, 0, DLG_MODAL, material_, densityCaption_);
    if (add.DoModal() != 1)
        return;
    // The density was typed in the unit of the caption.
    const double density = UNIT_DensityFromDisplay(add.GetDensity() / MassFactor(), unit_);
    MaterialRecord* created = nullptr;
    const MaterialAdd outcome =
        materialdb_AddMaterial(materials_.get(), add.GetCategory(), add.GetMaterialName(), density, &created);
    if ((outcome != MaterialAdd::added && outcome != MaterialAdd::replaced) || created == nullptr)
        return;
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_MATERIALS));
    if (list == nullptr)
        return;
    // Emptied first because FillMaterialList only appends. The new material is then selected by
    // the same form of its name that filled the list.
    list->ResetContent();
    FillMaterialList();
    list->SelectString(created->GetName(true));
    material_ = created;
    ApplyMaterial(false);
}

void kelMassProp3DDlgC::OnDeleteMaterial() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(MASSPROP_MATERIALS));
    char text[128] = {};
    if (list == nullptr || !list->GetSelText(text, sizeof text))
        return;
    // The database's procedure takes the record out of the list itself.
    if (!materialdb_DeleteMaterial(materials_.get(), text))
        return;
    list->ResetContent();
    FillMaterialList();
    list->SetCurSel(0);
    // The pointer is cleared before ApplyMaterial, which would otherwise read the density of the
    // deleted record. The current row ends with density 0 and no material.
    material_ = nullptr;
    ApplyMaterial(false);
    DisableItem(MASSPROP_DELETE_MATERIAL);
}

void kelMassProp3DDlgC::OnOK() {
    const bool points = Checked(MASSPROP_MAKE_POINTS);
    const bool axes = Checked(MASSPROP_MAKE_AXES);
    // The undo command is opened by the first change, so pressing OK with nothing to change
    // records no empty command.
    std::optional<UndoCommandScope> command;
    const auto open = [&command] {
        if (!command)
            command.emplace(Text(kMassPropTextCommand).c_str());
    };
    // Draws the entity, adds it to the model and records it for undo as something to remove. The
    // command must be open before that record is made, which is why open comes first.
    const auto place = [&open](EntData* entity) {
        open();
        entity->DrawAs(1);
        ModelList->Append(entity);
        entity->Undo(UNDO_REMOVE, 0);
    };
    static const uint8_t kAxisColours[3][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (int32_t i = 0; i < rows_.GetCount(); ++i) {
        MassPropNode* row = rows_.GetAt(i);
        // Runs before the test for a result, so a new density is stored even for a solid the
        // kernel could not integrate. The total row is passed over, as the changes it handed down
        // are found in the solid rows.
        if (!row->IsTotal() && row->IsChanged()) {
            open();
            row->Apply(true);
        }
        // A row the kernel gave nothing for has no centre to mark.
        if (!row->HasResult())
            continue;
        Pt3D centre;
        // Unit 0, since the new points and lines are placed in internal inches, not in the
        // displayed unit.
        row->GetCentroid(&centre, 0);
        if (points) {
            auto* point = new PointClass(centre);
            if (row->IsTotal())
                point->Pen().SetArrowStartStyle(kTotalMarker);
            place(point);
        }
        // The axes are unit vectors, so each line runs one inch from the centre: from (2, 3, 4)
        // along (0, 1, 0) it ends at (2, 4, 4).
        if (axes && !row->IsTotal()) {
            for (int axis = 0; axis < 3; ++axis) {
                const Pt3D v = row->GetPrincipalAxis(axis);
                Pt3D end(centre.x + v.x, centre.y + v.y, centre.z + v.z);
                auto* line = new LineClass(&centre, &end);
                line->SetColorRGB(kAxisColours[axis][0], kAxisColours[axis][1], kAxisColours[axis][2]);
                place(line);
            }
        }
    }
    // Closes the command, if one was opened, before the report is saved, so that saving is not
    // part of the undo step.
    command.reset();
    if (Checked(MASSPROP_MAKE_REPORT))
        SaveReport();
    if (highlighted_ != nullptr)
        highlighted_->Highlight(false);
    EndDialog(1);
}

// The solids' densities and materials need no undoing, because edits were made to the rows alone.
// Saved settings and changes to the material database are not taken back.
void kelMassProp3DDlgC::OnCancel() {
    if (highlighted_ != nullptr)
        highlighted_->Highlight(false);
    EndDialog(0);
}
