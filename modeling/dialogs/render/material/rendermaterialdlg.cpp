// The render material dialog (see rendermaterialdlg.h).
#include "modeling/dialogs/render/material/rendermaterialdlg.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/render/kit_args.h"
#include "platform/win/winpaint.h"

namespace {

constexpr int32_t kDialogId = 100;
// Entity types that are no preview shape of their own.
constexpr int16_t kRenderProps = 34, kLight = 25, kDecal = 36;
// Every preview render; a timer firing during one starts no second one.
bool gRendering = false;

// Returns by value, so the .c_str() that callers take from it lasts only to the end of their full
// expression; keep the string itself when the text is needed longer.
std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Takes int so that coordinates can be written plainly; each is narrowed to int16_t, the range
// that dialog coordinates must stay in.
kelRect R(int l, int t, int r, int b) {
    return kelRect(static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                   static_cast<int16_t>(b));
}

// A kit copy of the shader; none for a class outside 1 to 8.
std::unique_ptr<kelShader> CopyOfClass(const kelShader& shader) {
    // With no copy, editedShader_ stays empty: the dialog then has no current shader to edit, and
    // OK has nothing to write back.
    const ShaderClassId id = shader.GetClassId();
    if (id < 1 || id > SHADER_CLASS_LAST_NAMED)
        return nullptr;
    return std::make_unique<kelShader>(shader);
}

}  // namespace

// ---- The countdown ----

UpdateTimer::UpdateTimer(kelRenderMaterialDlgC& owner) : kelTimer(nullptr, 0), owner_(owner) {}

// Ten ticks, which at the period of one tenth set by SetDirty make one second. Calling it again
// during a countdown starts over at ten. The caption is written before the first tick, so the
// button shows 1.0 at once.
void UpdateTimer::Start() {
    remaining_ = 10;
    owner_.ShowCountdown();
    Enable(true);
}

// The count is cleared first, since ShowCountdown reads it to choose the plain caption and Notify
// reads it to tell a stopped countdown from a running one.
void UpdateTimer::Stop() {
    remaining_ = 0;
    owner_.ShowCountdown();
    Disable();
}

int32_t UpdateTimer::Notify(int32_t mode) {
    // A notification of a stopped countdown (one already due when it
    // stopped) renders nothing.
    if (mode != kFired || remaining_ == 0)
        return 0;
    if (remaining_ > 0)
        --remaining_;
    // The timer is armed again for each further tick. From 10, the first nine notifications leave
    // 9 down to 1 and return here; the tenth reaches 0 and goes on to the render.
    if (remaining_ != 0) {
        Enable(true);
        owner_.ShowCountdown();
        return 0;
    }
    // Stopped before the render starts, so the button has its plain caption back and no tick is
    // pending while CountdownDone does its work.
    Stop();
    owner_.CountdownDone();
    return 0;
}

// ---- Construction ----

kelRenderMaterialDlgC::kelRenderMaterialDlgC(kelRenderMaterial* material, EntData* entity, kelUserObj* parent,
                                             int32_t helpValue, uint32_t flags)
    : kelDialog(parent, kDialogId, Text(mattext::kTitleMaterial).c_str(), R(0, 0, 650, 304), flags, helpValue,
                "Render Material Settings"),
      callerMaterial_(material),
      entity_(entity) {
    // BuildControls reads entity_ and callerShader_ to choose the shapes and the state of the
    // render-in-view box, so both must be set in the initializer list and not later in the body.
    LoadPosition(0);
    BuildControls();
    classes_->ResetContent();
    const bool decal = entity != nullptr && entity->Type() == kDecal;
    // The entry added first matters, because Initialise selects index 0. A decal is offered
    // classes 4 and 2 only; any other entity, or none, gets 1, 4, 2, 3 and 5.
    for (const ShaderClassId id :
         decal ? std::vector<ShaderClassId>{4, 2} : std::vector<ShaderClassId>{1, 4, 2, 3, 5})
        classes_->AddString(kelShader::ClassIdToName(id));
    if (material != nullptr) {
        // Called on the caller's own material before the copy is made, so the edited copy starts
        // from the same state.
        material->ApplyDecal(nullptr);
        edited_ = std::make_unique<kelRenderMaterial>(*material);
    } else {
        edited_ = std::make_unique<kelRenderMaterial>("");
    }
    // Only a starting value: Initialise runs ChooseClass, which sets current_ again from the class
    // selected in the list.
    current_ = edited_->GetShaderOfClass(1);
}

kelRenderMaterialDlgC::kelRenderMaterialDlgC(kelShader* shader, kelUserObj* parent, int32_t helpValue,
                                             uint32_t flags)
    : kelDialog(parent, kDialogId, Text(mattext::kTitleShader).c_str(), R(0, 0, 650, 304), flags, helpValue,
                "Render Shader Settings"),
      callerShader_(shader) {
    LoadPosition(0);
    BuildControls();
    classes_->ResetContent();
    if (shader != nullptr) {
        // An unnamed class adds no entry; the list then stays empty, and ChooseClass finds no
        // class name to work from.
        if (const char* name = kelShader::ClassIdToName(shader->GetClassId()))
            classes_->AddString(name);
        editedShader_ = CopyOfClass(*shader);
    }
    // A single shader keeps its class. The list holds at most one entry, which is also what stops
    // RenderPreview from enabling it again after a render.
    classes_->Disable();
    // Borrowed from editedShader_, which stays the owner; null when the caller passed no shader or
    // one of a class that CopyOfClass refuses.
    current_ = editedShader_.get();
}

kelRenderMaterialDlgC::~kelRenderMaterialDlgC() {
    // The timer goes first, so that no tick asks for a render while the page, the image and the
    // world are being taken down. Disable is used rather than Stop, which would also write the
    // button's caption.
    timer_.Disable();
    SavePosition();
    if (page_ != nullptr)
        page_->Deactivate();
    page_ = nullptr;
    image_.reset();
    world_.reset();
}

// Makes the controls and fills the shape and quality lists for both constructors. The class list
// is left to them, since its entries depend on what is edited; the shader and argument lists are
// filled later, by ShowClass.
void kelRenderMaterialDlgC::BuildControls() {
    world_ = std::make_unique<RenderWorld>(RenderWorld::Kind::preview);
    // The input set that is active while no argument page is: CreateArgumentPage goes back to it
    // before it activates another page.
    inputSet_ = std::make_unique<dlg_NoFieldsSet>(this);
    AddInputSet(inputSet_.get(), true);
    // Right and bottom are one less here than in the rectangles used for painting and invalidating
    // the preview, which take the MATDLG_PREVIEW values as they are.
    image_ = std::make_unique<RenderImage>(RenderImage::RenderImageFromRect(
        RenderRect{MATDLG_PREVIEW_LEFT, MATDLG_PREVIEW_TOP, static_cast<int16_t>(MATDLG_PREVIEW_RIGHT - 1),
                   static_cast<int16_t>(MATDLG_PREVIEW_BOTTOM - 1)}));
    // Hands the control to the dialog and returns it with its own type, so the lists can be kept
    // as typed pointers without a cast.
    const auto add = [this](auto* control) {
        AddControl(control);
        return control;
    };
    add(new kelTextControl(this, MATDLG_CLASS_LABEL, 0, Text(mattext::kClassLabel).c_str(), R(5, 9, 81, 22)));
    classes_ = add(new kelDropDownControl(this, MATDLG_CLASS, 0, R(83, 4, 183, 173)));
    add(new kelCheckBtnControl(this, MATDLG_OBJECT_COLOUR, 0, Text(mattext::kObjectColour).c_str(),
                               R(191, 8, 367, 24)));
    add(new kelGroupControl(this, MATDLG_SHADER_FRAME, 0, Text(mattext::kShaderFrame).c_str(),
                            R(4, 30, 151, 217)));
    shaders_ = add(new kelListControl(this, MATDLG_SHADERS, 0, R(10, 46, 145, 212), 0));
    add(new kelGroupControl(this, MATDLG_ARGUMENT_FRAME, 0, Text(mattext::kArgumentFrame).c_str(),
                            R(157, 30, 303, 217)));
    arguments_ = add(new kelListControl(this, MATDLG_ARGUMENTS, 0, R(163, 46, 297, 212), 0));
    add(new kelGroupControl(this, MATDLG_PAGE_FRAME, 0, Text(mattext::kPageFrame).c_str(),
                            R(309, 30, 456, 217)));
    add(new kelGroupControl(this, MATDLG_PREVIEW_FRAME, 0, Text(mattext::kPreviewFrame).c_str(),
                            R(462, 30, 646, 264)));
    shapes_ = add(new kelDropDownControl(this, MATDLG_SHAPE, 0, R(471, 46, 637, 212)));
    add(new kelCheckBtnControl(this, MATDLG_AUTO_UPDATE, 0, Text(mattext::kAutoUpdate).c_str(),
                               R(494, 192, 548, 208)));
    add(new kelCheckBtnControl(this, MATDLG_RENDER_IN_VIEW, 0, Text(mattext::kRenderInView).c_str(),
                               R(494, 217, 618, 233)));
    qualities_ = add(new kelDropDownControl(this, MATDLG_QUALITY, 0, R(471, 238, 637, 396)));
    add(new kelPushBtnControl(this, MATDLG_UPDATE, 0, Text(mattext::kUpdate).c_str(), R(551, 190, 640, 211)));
    add(new kelTextControl(this, MATDLG_HELP, 0, "Help text goes here", R(8, 226, 415, 239)));
    add(new kelPushBtnControl(this, KEL_ID_OK, 0, Text(mattext::kOk).c_str(), R(466, 275, 541, 297)));
    add(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(mattext::kCancel).c_str(), R(552, 275, 626, 297)));
    // The frames lie under the controls they hold (the argument pages were
    // made before them).
    for (const int32_t frame :
         {MATDLG_SHADER_FRAME, MATDLG_ARGUMENT_FRAME, MATDLG_PAGE_FRAME, MATDLG_PREVIEW_FRAME})
        if (kelControl* control = FindControl(frame))
            control->SetZOrder(1);
    // The entries are localised texts, and BuildPreviewScene finds the chosen shape by comparing
    // with the same string ids. A new shape needs an entry here and a branch there; without the
    // branch it is drawn as the box.
    for (const uint32_t shape :
         {mattext::kCone, mattext::kCube, mattext::kCylinder, mattext::kFlat, mattext::kSphere})
        shapes_->AddString(Text(shape).c_str());
    // A decal does get the entity entry here, but Initialise does not preselect it; render
    // properties and lights do not get the entry at all.
    const bool entityShape =
        entity_ != nullptr && entity_->Type() != kRenderProps && entity_->Type() != kLight;
    if (entityShape) {
        shapes_->AddString(Text(mattext::kEntity).c_str());
    } else {
        // Without an entity shape, rendering in the view is left on only for a shader of class 6
        // or 7, the two that RenderPreview uses as foreground and background. A material edited
        // without an entity gives id 0 here, so the box is disabled.
        const ShaderClassId id = callerShader_ != nullptr ? callerShader_->GetClassId() : 0;
        if (id != 6 && id != 7)
            DisableItem(MATDLG_RENDER_IN_VIEW);
    }
    for (const uint32_t quality : mattext::kQualities)
        qualities_->AddString(Text(quality).c_str());
    qualities_->SetCurSel(0);
    // Automatic update is the start-up state.
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(MATDLG_AUTO_UPDATE)))
        box->SetCheck(1);
}

// ---- Events ----

void kelRenderMaterialDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const int16_t code = event->code;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (code == KEL_DLG_INIT) {
            // The base class handles the start first; Initialise then selects entries and renders,
            // which needs the controls in place.
            kelDialog::HandleEvent(controlId, event);
            Initialise();
            event->result = 1;
            return;
        }
        // Closing the window counts as Cancel: it ends with 0 and the edited copy is not written
        // back.
        if (code == KEL_DLG_CLOSE_REQUEST) {
            EndDialog(0);
            event->result = 1;
            return;
        }
        if (code == KEL_DLG_PAINT) {
            kelDialog::HandleEvent(controlId, event);
            // Drawn after the base class has painted, so that the picture lies on top. Before the
            // first finished render there is no image and the area is left as the base class
            // painted it.
            if (image_ && image_->HasImage())
                image_->DrawInControl(this,
                                      RenderRect{MATDLG_PREVIEW_LEFT, MATDLG_PREVIEW_TOP,
                                                 MATDLG_PREVIEW_RIGHT, MATDLG_PREVIEW_BOTTOM},
                                      false);
            if (page_ != nullptr)
                page_->HandleControlEvent(controlId, event);
            return;
        }
    }
    switch (controlId) {
        case MATDLG_CLASS:
            if (code == KEL_LIST_SELCHANGE) {
                ChooseClass();
                event->result = 1;
            }
            break;
        case MATDLG_OBJECT_COLOUR:
            // The flag belongs to the material's class 1 slot, so the click is ignored for the
            // other classes and when a lone shader is edited.
            if (code == KEL_CHECK_CLICKED && edited_ != nullptr && class_ == 1) {
                edited_->SetUseEntityColor(IsChecked(MATDLG_OBJECT_COLOUR) ? 1 : 0);
                SetDirty(true);
                event->result = 1;
            }
            break;
        case MATDLG_SHADERS:
            if (code == KEL_LIST_SELCHANGE) {
                ChooseShader();
                event->result = 1;
            }
            break;
        case MATDLG_ARGUMENTS:
            if (code == KEL_LIST_SELCHANGE) {
                ShowArgumentPage();
                event->result = 1;
            }
            break;
        case MATDLG_AUTO_UPDATE:
            if (code == KEL_CHECK_CLICKED) {
                // Unticking drops a running countdown but keeps dirty_, so ticking the box again
                // with a change still waiting starts a fresh countdown.
                if (!IsChecked(MATDLG_AUTO_UPDATE))
                    timer_.Stop();
                else if (dirty_ != 0)
                    SetDirty(true);
                event->result = 1;
            }
            break;
        case MATDLG_RENDER_IN_VIEW:
            if (code == KEL_CHECK_CLICKED) {
                // A finished preview leaves the button disabled, though the view may not have been
                // rendered; a click on this box makes it available again.
                EnableItem(MATDLG_UPDATE, true);
                event->result = 1;
            }
            break;
        case MATDLG_UPDATE:
            if (code == KEL_BTN_PRESSED) {
                UpdateNow();
                event->result = 1;
            }
            break;
        case MATDLG_SHAPE:
            // The shape and quality cases leave the result at 0, so their events also go on to the
            // page and the base class.
            if (code == KEL_LIST_SELCHANGE)
                MarkChanged();
            break;
        case MATDLG_QUALITY:
            if (code == KEL_LIST_SELCHANGE) {
                int32_t index = 0;
                // quality_ counts from 1 while the list counts from 0: the third entry has index 2
                // and gives 3. Without a selection the former quality is kept.
                if (qualities_->GetCurSel(&index, nullptr, 0) && index >= 0)
                    quality_ = index + 1;
                MarkChanged();
            }
            break;
        case KEL_ID_OK:
            if (code == KEL_BTN_PRESSED) {
                Ok();
                event->result = 1;
            }
            break;
        case KEL_ID_CANCEL:
            if (code == KEL_BTN_PRESSED) {
                EndDialog(0);
                event->result = 1;
            }
            break;
        default:
            break;
    }
    // A page sees only what the dialog did not take. page_ is null while a page is being
    // activated, so events raised during that time skip it.
    if (event->result == 0 && page_ != nullptr)
        page_->HandleControlEvent(controlId, event);
    if (event->result == 0)
        kelDialog::HandleEvent(controlId, event);
}

// A control that is missing or is no check box counts as unticked, since the cast then gives null.
bool kelRenderMaterialDlgC::IsChecked(int32_t id) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked();
}

void kelRenderMaterialDlgC::Initialise() {
    classes_->SetCurSel(0);
    // Shows whether the preview should start with a library shape. A decal is included although
    // the list offers its entity shape; that entry is then left for the user to pick.
    const bool ownShape = entity_ == nullptr || entity_->Type() == kRenderProps ||
                          entity_->Type() == kLight || entity_->Type() == kDecal;
    if (ownShape || !shapes_->SelectString(Text(mattext::kEntity).c_str()))
        shapes_->SetCurSel(0);
    ChooseClass();
    // With automatic update ticked this starts a countdown, so it is stopped again at once and the
    // first preview is rendered directly; otherwise a second, identical render would follow a
    // second later.
    SetDirty(true);
    timer_.Stop();
    RenderPreview();
}

// ---- Classes, shaders, arguments ----

kelShader* kelRenderMaterialDlgC::ShaderOfClass(int32_t shaderClass, const char* type, bool create) {
    if (editedShader_ != nullptr)
        return editedShader_.get();
    if (edited_ == nullptr)
        return nullptr;
    kelShader* shader = edited_->GetShaderOfClass(shaderClass);
    if (shader == nullptr && create && type != nullptr) {
        kelShader* made = kelRenderMaterial::NewShader(shaderClass, type);
        // A shader that has no kit shader behind it, or that the material does not accept, is
        // deleted here and null is returned; once accepted it is not deleted here and becomes the
        // result. Deleting null does nothing, so one branch serves all three failures.
        if (made == nullptr || made->GetShPtr() == nullptr || !edited_->SetShaderOfClass(made)) {
            delete made;
            return nullptr;
        }
        shader = made;
    }
    return shader;
}

void kelRenderMaterialDlgC::ChooseClass() {
    char name[64] = {};
    classes_->GetSelText(name, sizeof name);
    class_ = kelShader::ClassIdFromName(name);
    // Create is false: looking through the classes must not add shaders to the material. One is
    // made only when the user picks a type in ChooseShader.
    current_ = ShaderOfClass(class_, nullptr, false);
    ShowClass();
}

// Brings the lists, the page and the object colour box into line with class_ and current_, so both
// must be set before the call.
void kelRenderMaterialDlgC::ShowClass() {
    const char* className = kelShader::ClassIdToName(class_);
    shaderName_ = current_ != nullptr ? current_->GetTypeName() : std::string();
    if (current_ != nullptr && className != nullptr && !shaderName_.empty()) {
        for (const int32_t id : {MATDLG_SHADERS, MATDLG_ARGUMENTS, MATDLG_SHADER_FRAME, MATDLG_ARGUMENT_FRAME,
                                 MATDLG_PAGE_FRAME})
            EnableItem(id, true);
        // The order counts: ShowArgumentPage reads the selected texts of both lists, so each is
        // filled and given its selection before the page is chosen.
        FillShaderList();
        shaders_->SelectString(shaderName_.c_str());
        FillArgumentList();
        arguments_->SetCurSel(0);
        ShowArgumentPage();
    } else {
        // The slot is empty or unusable. The types of the class are still listed, so that picking
        // one can create the shader; clearing shaderName_ makes ChooseShader accept any of them as
        // new.
        current_ = nullptr;
        shaderName_.clear();
        FillShaderList();
        arguments_->ResetContent();
        DisableItem(MATDLG_PAGE_FRAME);
        if (page_ != nullptr)
            page_->Deactivate();
        page_ = nullptr;
    }
    const bool objectColour =
        current_ != nullptr && edited_ != nullptr && class_ == 1 && editedShader_ == nullptr;
    // The box is hidden rather than disabled where it has no meaning, and is set from the material
    // each time it appears.
    ShowItem(MATDLG_OBJECT_COLOUR, objectColour);
    if (objectColour)
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(MATDLG_OBJECT_COLOUR)))
            box->SetCheck(edited_->GetUseEntityColor() != 0 ? 1 : 0);
}

void kelRenderMaterialDlgC::FillShaderList() {
    shaders_->ResetContent();
    // Redrawing is off while the entries are added, so the list is painted once when full and not
    // after each entry.
    shaders_->SetRedraw(0);
    char name[64] = {};
    // The cursor holds the place of the walk between FirstType and NextType; it starts at -1 and
    // must be passed on unchanged.
    int32_t cursor = -1;
    for (bool more = kelShader::FirstType(class_, name, sizeof name, &cursor); more;
         more = kelShader::NextType(class_, name, sizeof name, &cursor))
        shaders_->AddString(name);
    shaders_->SetRedraw(1);
}

void kelRenderMaterialDlgC::FillArgumentList() {
    arguments_->ResetContent();
    // The names are gathered before the list is filled, because whether there are any decides if
    // the frame and the list are enabled.
    std::vector<std::string> names;
    char name[64] = {};
    int32_t cursor = -1;
    if (current_ != nullptr)
        for (bool more = current_->FirstArg(name, sizeof name, &cursor); more;
             more = current_->NextArg(name, sizeof name, &cursor))
            names.emplace_back(name);
    EnableItem(MATDLG_ARGUMENT_FRAME, !names.empty());
    EnableItem(MATDLG_ARGUMENTS, !names.empty());
    arguments_->SetRedraw(0);
    for (const std::string& text : names)
        arguments_->AddString(text.c_str());
    arguments_->SetRedraw(1);
}

void kelRenderMaterialDlgC::ChooseShader() {
    char name[64] = {};
    // Picking the type already in use does nothing, so the argument values the user has set are
    // not replaced by a newly created shader's.
    if (!shaders_->GetSelText(name, sizeof name) || shaderName_ == name)
        return;
    if (current_ != nullptr) {
        // The object colour belongs to the colour slot, not to its prototype.
        const int useEntity = edited_ != nullptr ? edited_->GetUseEntityColor() : 0;
        // On failure the stored name is cleared, so choosing the same type again is a new attempt
        // instead of being taken for no change.
        if (!current_->Create(class_, name)) {
            shaderName_.clear();
            return;
        }
        if (edited_ != nullptr) {
            edited_->SetShaderOfClass(current_);
            if (class_ == 1)
                edited_->SetUseEntityColor(useEntity);
        }
    } else {
        current_ = ShaderOfClass(class_, name, true);
        if (current_ == nullptr) {
            shaderName_.clear();
            return;
        }
    }
    // Set before the page is made, because CreateArgumentPage puts this name into its warnings.
    shaderName_ = name;
    FillArgumentList();
    arguments_->SetCurSel(0);
    ShowArgumentPage();
    MarkChanged();
}

void kelRenderMaterialDlgC::ShowArgumentPage() {
    char argument[64] = {};
    char shader[64] = {};
    int32_t type = 0;
    if (current_ != nullptr && current_->GetShPtr() != nullptr && class_ != 0 &&
        shaders_->GetSelText(shader, sizeof shader) && arguments_->GetSelText(argument, sizeof argument) &&
        argument[0] != '\0') {
        // A type that cannot be found becomes -1, which matches no case in CreateArgumentPage and
        // ends with the text that there is no page.
        if (!current_->GetArgType(argument, &type))
            type = -1;
        CreateArgumentPage(argument, type);
    } else {
        CreateArgumentPage(nullptr, 0);
    }
}

// Replaces the argument page by the one that fits the type and whether the argument has a range; a
// null or empty name shows the state without an argument. With a name, current_ must not be null,
// which ShowArgumentPage has checked.
void kelRenderMaterialDlgC::CreateArgumentPage(const char* name, int32_t type) {
    // The old page is taken down first because the pages are members used again and again: two
    // integer arguments in a row share intPage_, which must be inactive before it gets the next
    // name.
    if (page_ != nullptr)
        page_->Deactivate();
    page_ = nullptr;
    SetActiveInputSet(inputSet_.get());
    if (name == nullptr || *name == '\0') {
        arguments_->ResetContent();
        arguments_->AddString(Text(mattext::kNoArgument).c_str());
        if (kelControl* frame = FindControl(MATDLG_PAGE_FRAME))
            frame->SetText(Text(mattext::kPageFrame).c_str());
        SetHelpText(Text(mattext::kNoArgument).c_str());
    } else {
        // Numbers, enumerations, vectors and points need a range to get a page, while colours,
        // strings, shaders and booleans get one either way. Bounds are the reverse: a page without
        // a range, a beep with one.
        const bool ranged = current_->HasArgConstraint(name, false);
        const char* warning = nullptr;
        ShArgCtlPage* chosen = nullptr;
        bool beep = false;
        switch (type) {
            case KIT_INT32:
            case KIT_UINT32:
            case KIT_INT16:
            case KIT_UINT16:
                chosen = ranged ? &intPage_ : nullptr;
                break;
            case KIT_SFLOAT:
            case KIT_DFLOAT:
                chosen = ranged ? &floatPage_ : nullptr;
                break;
            case KIT_ENUM:
                chosen = ranged ? &enumPage_ : nullptr;
                break;
            case KIT_BOOLEAN:
                chosen = &boolPage_;
                break;
            case KIT_COLOR:
                chosen = &colorPage_;
                warning = ranged ? nullptr : "COLOR";
                break;
            case KIT_VECTOR:
                chosen = ranged ? &vectorPage_ : nullptr;
                break;
            case KIT_POINT:
                chosen = ranged ? &pointPage_ : nullptr;
                break;
            case KIT_STRING:
                chosen = &stringPage_;
                warning = ranged ? nullptr : "STRING";
                break;
            case KIT_BOUNDS:
                chosen = ranged ? nullptr : &boundsPage_;
                beep = ranged;
                warning = ranged ? nullptr : "BOUNDS";
                break;
            case KIT_SHADER:
                chosen = &shaderPage_;
                warning = ranged ? nullptr : "SHADER";
                break;
            default:
                beep = ranged;
                break;
        }
        // An integer without a range, for example, gets no page and does not beep, so it is logged
        // as UNKNOWN. A beep case is not logged.
        if (chosen == nullptr && !beep && type != KIT_BOOLEAN)
            warning = "UNKNOWN";
        if (beep)
            Beep();
        if (warning != nullptr) {
            char text[261] = {};
            std::snprintf(text, sizeof text, "%s.%s.%s:%s arg without range",
                          kelShader::ClassIdToName(class_), shaderName_.c_str(), name, warning);
            LOGGER_Warning(text, "modeling/dialogs/render/material", __LINE__);
        }
        // Written before the page is activated, so a page that sets its own help text replaces it.
        // The no-page text below likewise overwrites this one when both conditions hold.
        if (!ranged && type != KIT_BOOLEAN)
            SetHelpText(Text(mattext::kNoRange).c_str());
        if (chosen == nullptr && (type <= 0 || beep))
            SetHelpText(Text(mattext::kNoPage).c_str());
        if (chosen != nullptr) {
            // Filling the page's controls can look like an edit. While the flag is set MarkChanged
            // ignores such reports, so merely showing an argument does not start a countdown.
            settingUpPage_ = true;
            chosen->SetArgName(name);
            chosen->Activate(true, true);
            settingUpPage_ = false;
            page_ = chosen;
        }
    }
    // Comes last, as the lists may have been enabled for the class before it was known that there
    // is no argument to show.
    const bool named = name != nullptr && *name != '\0';
    EnableItem(MATDLG_ARGUMENT_FRAME, named);
    EnableItem(MATDLG_ARGUMENTS, named);
    EnableItem(MATDLG_PAGE_FRAME, named);
}

// ---- Help line ----

void kelRenderMaterialDlgC::ShowHint(const std::string& description, const std::string& hint) {
    std::string text;
    if (!description.empty() && !hint.empty())
        text = Text(mattext::kRange) + ": " + description + " - Hint: " + hint;
    else if (!description.empty())
        text = Text(mattext::kRange) + ": " + description;
    else if (!hint.empty())
        text = "Hint: " + hint;
    // Cut to 511 characters, which with the closing null fill the 512-byte buffer that HelpText
    // reads the line back into.
    SetHelpText(text.substr(0, 511).c_str());
}

void kelRenderMaterialDlgC::SetHelpText(const char* text) {
    SetItemText(MATDLG_HELP, text != nullptr ? text : "");
}

std::string kelRenderMaterialDlgC::HelpText() {
    char text[512] = {};
    GetItemText(MATDLG_HELP, text, sizeof text);
    return text;
}

void kelRenderMaterialDlgC::Beep() {
    beep_Port().win_Beep();
}

void kelRenderMaterialDlgC::MarkChanged() {
    if (!settingUpPage_)
        SetDirty(true);
}

// ---- The countdown and the preview ----

void kelRenderMaterialDlgC::SetDirty(bool dirty) {
    dirty_ = dirty ? 1 : 0;
    EnableItem(MATDLG_UPDATE, dirty);
    if (dirty && IsChecked(MATDLG_AUTO_UPDATE)) {
        timer_.Disable();
        timer_.SetPeriodTenths(1);
        timer_.Start();
    }
}

void kelRenderMaterialDlgC::ShowCountdown() {
    std::string caption = Text(mattext::kUpdate);
    // The count is in tenths of a second: 7 left adds "0.7" to the caption, and 0 gives the
    // caption alone.
    if (timer_.Remaining() != 0) {
        char text[128] = {};
        std::snprintf(text, sizeof text, "%s %2.1f", caption.c_str(), timer_.Remaining() / 10.0);
        caption = text;
    }
    SetItemText(MATDLG_UPDATE, caption.c_str());
}

// Unlike UpdateNow, this does not call Apply on the page; it renders the values the edited copy
// already has.
void kelRenderMaterialDlgC::CountdownDone() {
    if (IsChecked(MATDLG_RENDER_IN_VIEW))
        RenderInView();
    else
        RenderPreview();
}

void kelRenderMaterialDlgC::UpdateNow() {
    // Applied before the timer is stopped: should the page report a change, the countdown this
    // starts is ended by the next step and no second render follows.
    if (page_ != nullptr)
        page_->Apply();
    timer_.Stop();
    if (IsChecked(MATDLG_RENDER_IN_VIEW))
        RenderInView();
    else
        RenderPreview();
}

// Gives the selected entry's localised text, or an empty string without a selection;
// BuildPreviewScene then builds nothing and the last picture stays.
std::string kelRenderMaterialDlgC::ShapeKeyword() {
    char text[32] = {};
    if (!shapes_->GetSelText(text, sizeof text))
        return std::string();
    return text;
}

// Puts the chosen shape with the material into the world and aims the camera at it; false when
// nothing was built. The world must have been reset by the caller, and material may be null.
bool kelRenderMaterialDlgC::BuildPreviewScene(kelRenderMaterial* material) {
    const std::string shape = ShapeKeyword();
    if (shape.empty())
        return false;
    // The camera for the cone, cylinder, sphere and cube; the flat shape and an entity with
    // extents set their own.
    DPt3D eye(10, 10, 7), target(0, 0, 0.15), up(0, 0, 10);
    double field = 1.6;
    if (material != nullptr)
        material->ApplyDecal(nullptr);
    // The shapes wear the world's copy of the material, made as a model
    // render makes its scene's copies: the copy carries the kit's meaning of
    // the transparency colour, so an opaque material does not render clear.
    if (material != nullptr && shape != Text(mattext::kEntity))
        material = world_->KeepMaterial(std::make_unique<kelRenderMaterial>(*material));
    const RenderPrimitiveFlags flags;
    bool built = false;
    if (shape == Text(mattext::kCone)) {
        built = world_->AddCone(Pt3D(0.7, 0.7, 0.23), 0.7, Pt3D(0.7, 0.7, 1.43), 0, material, flags);
    } else if (shape == Text(mattext::kCylinder)) {
        built = world_->AddCylinder(Pt3D(0.7, 0.7, 1.15), Pt3D(0.7, 0.7, 0.15), 0.7, material, flags);
    } else if (shape == Text(mattext::kSphere)) {
        built = world_->AddSphere(Pt3D(0.7, 0.7, 0.77), 0.7, material, flags);
    } else if (shape == Text(mattext::kFlat)) {
        built = world_->AddBox(Pt3D(0, 0, 0), 1, 1, 1, material, flags);
        // Looks straight down at the middle of the box's upper face with a field as wide as its
        // edge of 1, so the shape appears as a flat square.
        eye = DPt3D(0.5, 0.5, 4);
        target = DPt3D(0.5, 0.5, 0);
        up = DPt3D(0, 0, 1);
        field = 1.0;
    } else if (shape == Text(mattext::kEntity) && entity_ != nullptr) {
        built = world_->AddObject(entity_, nullptr, material);
        // Starts as an inside-out box: if the entity reports no extents, low.x stays above high.x
        // and the default camera is kept.
        Pt3D low(1e12, 1e12, 1e12), high(-1e12, -1e12, -1e12);
        entity_->ComputeExtents(EXT_WORLD);
        entity_->GetExtents(EXT_WORLD, &low, &high);
        if (low.x <= high.x) {
            target = DPt3D((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
            // The longest edge sets the distance. Extents of 2 by 4 by 1 from the origin give size
            // 4, target (1, 2, 0.5), eye (9, 10, 6.1) and a field of 7.2. The floor of 1e-6 keeps
            // the eye apart from the target when the extents are a single point.
            const double size = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1e-6});
            eye = DPt3D(target.x + size * 2, target.y + size * 2, target.z + size * 1.4);
            up = DPt3D(0, 0, 1);
            field = size * 1.8;
        }
    } else {
        // Draws the cube, and also serves any text that matched none of the branches above.
        built = world_->AddBox(Pt3D(0, 0, 0), 1, 1, 1, material, flags);
    }
    if (!built)
        return false;
    // A view that cannot be set is only logged; the scene still counts as built and is rendered.
    if (!world_->SetView(eye, target, up))
        LOGGER_Error("_pPreviewWorld->SetViewCamera() failed", __FILE__, __LINE__);
    if (field > 0)
        world_->SetOrthoFieldOfView(field);
    return true;
}

void kelRenderMaterialDlgC::RenderPreview() {
    if (gRendering || world_ == nullptr || image_ == nullptr)
        return;
    // One flag for all dialogs of this kind. It is set before the controls are disabled and
    // cleared as the last step, so each way out after this point must clear it or no preview would
    // render again.
    gRendering = true;
    for (const int32_t id :
         {MATDLG_UPDATE, MATDLG_CLASS, MATDLG_SHADERS, MATDLG_ARGUMENTS, MATDLG_SHAPE, MATDLG_AUTO_UPDATE})
        DisableItem(id);
    world_->Reset();
    world_->SetRenderMode(quality_);
    world_->SetProjection(2);
    world_->Options().autoClip = 1;
    // A shader face of one of the material classes shows the shader on a
    // material of its own for this render.
    std::unique_ptr<kelRenderMaterial> temporary;
    // Null in a shader dialog. Classes 1 to 5 are then shown on a temporary material, while
    // classes 6 and 7 come in as foreground and background and leave the shape without a material.
    kelRenderMaterial* material = edited_.get();
    if (material == nullptr && editedShader_ != nullptr && class_ >= 1 && class_ <= 5) {
        temporary = std::make_unique<kelRenderMaterial>("");
        if (kelShader* slot = temporary->GetShaderOfClass(class_)) {
            *slot = *editedShader_;
            temporary->SetShaderOfClass(slot);
        }
        material = temporary.get();
    }
    if (BuildPreviewScene(material)) {
        // The preview's own backdrop: the edited background, else a copy of
        // the model's, else the default; the model is left as it is.
        world_->SetBackground(kelShaderBackground());
        if (editedShader_ != nullptr && class_ == 7) {
            world_->SetBackground(*editedShader_);
        } else if (kelShaderBackground* model = rend_GetModelBackgroundShader(false)) {
            world_->SetBackground(*model);
        } else {
            world_->SetBackground(kelShaderBackground("plain"));
        }
        world_->SetForeground(kelShaderForeground());
        if (editedShader_ != nullptr && class_ == 6)
            world_->SetForeground(*editedShader_);
        // Every preview reads the same lights: the file is parsed once and
        // again only when its path or its time stamp changes.
        const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, 8);
        std::error_code error;
        // With the error argument a missing file does not throw but gives the smallest time. That
        // value stays equal from render to render, so the file is read again only once it appears.
        const std::filesystem::file_time_type stamp = std::filesystem::last_write_time(path, error);
        if (!lightsFile_ || path != lightsPath_ || stamp != lightsStamp_) {
            lightsFile_ = std::make_unique<IniFile>(path, false);
            lightsPath_ = path;
            lightsStamp_ = stamp;
        }
        // Without a light from the file, three distant lights and an ambient one are used, so the
        // shape is not left in the dark.
        if (world_->LoadLights(*lightsFile_, "PreviewLights", false) <= 0) {
            const Pt3D white(1, 1, 1);
            world_->AddDistantLight(0.4, white, Pt3D(9, 0.5, 9), Pt3D(0, 0, 0));
            world_->AddDistantLight(0.4, white, Pt3D(0.5, 9, 9), Pt3D(0, 0, 0));
            world_->AddDistantLight(0.4, white, Pt3D(5, 5, 0), Pt3D(0, 0, 0.5));
            world_->AddAmbientLight(0.2, white);
        }
        world_->RenderToImage(*image_);
        ++previews_;
        // Only the preview area is marked for repainting and its background is not erased, which
        // avoids flicker; the paint event then draws the new image.
        const RECT r{MATDLG_PREVIEW_LEFT, MATDLG_PREVIEW_TOP, MATDLG_PREVIEW_RIGHT, MATDLG_PREVIEW_BOTTOM};
        InvalidateRect(GetHwnd(), &r, false);
    }
    // The scene may still refer to the temporary material, which is destroyed on return, so the
    // world is emptied before that.
    world_->Reset();
    dirty_ = 0;
    // A list with one entry offers no choice, so the class list of a shader dialog stays disabled.
    EnableItem(MATDLG_CLASS, classes_->GetCount() > 1);
    for (const int32_t id : {MATDLG_SHADERS, MATDLG_SHAPE, MATDLG_AUTO_UPDATE})
        EnableItem(id, true);
    EnableItem(MATDLG_ARGUMENTS, current_ != nullptr);
    EnableItem(MATDLG_UPDATE, IsChecked(MATDLG_RENDER_IN_VIEW));
    gRendering = false;
}

// Renders the model itself with the edited values. They are put into the caller's object for the
// length of the render and taken out again, so that a later Cancel finds it as it was.
void kelRenderMaterialDlgC::RenderInView() {
    DisableItem(MATDLG_UPDATE);
    std::unique_ptr<kelRenderMaterial> savedMaterial;
    std::unique_ptr<kelShader> savedShader;
    if (callerMaterial_ != nullptr && edited_ != nullptr) {
        savedMaterial = std::make_unique<kelRenderMaterial>(*callerMaterial_);
        *callerMaterial_ = *edited_;
    } else if (callerShader_ != nullptr && editedShader_ != nullptr) {
        savedShader = CopyOfClass(*callerShader_);
        *callerShader_ = *editedShader_;
    }
    char quality[30] = {};
    qualities_->GetSelText(quality, sizeof quality);
    // The mode is found by comparing the selected text with the quality names: the first entry
    // gives 7, the third 9, the sixth 12. Without a match it stays 7.
    int32_t mode = 7;
    for (int i = 0; i < 6; ++i)
        if (Text(mattext::kQualities[i]) == quality)
            mode = 7 + i;
    // The pipeline refines the view's last render of the same scene further.
    ren2_MenuRender(mode, 0, REN_CROP_NEVER);
    // The same order of tests as above, so just the object that was overwritten gets its saved
    // copy back.
    if (savedMaterial != nullptr)
        *callerMaterial_ = *savedMaterial;
    else if (savedShader != nullptr)
        *callerShader_ = *savedShader;
}

void kelRenderMaterialDlgC::Ok() {
    // Ends the countdown first, so that no preview starts while the dialog is closing.
    timer_.Stop();
    if (page_ != nullptr) {
        if (callerMaterial_ != nullptr)
            callerMaterial_->PreviewSettings().SetShape(ShapeKeyword());
        // Has to come before the copy below, so that a value still standing in the page's controls
        // reaches the edited copy and goes back with it.
        page_->Apply();
    }
    if (callerMaterial_ != nullptr && edited_ != nullptr)
        *callerMaterial_ = *edited_;
    else if (callerShader_ != nullptr && editedShader_ != nullptr)
        *callerShader_ = *editedShader_;
    // The value 1 tells the caller that the edits were taken over; Cancel and closing the window
    // end with 0.
    EndDialog(1);
}
