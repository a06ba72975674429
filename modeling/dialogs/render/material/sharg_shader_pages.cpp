// The sub-shader and string pages (see sharg_shader_pages.h).
#include "modeling/dialogs/render/material/sharg_shader_pages.h"

#include <strings.h>

#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/render/material/image_import.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/dialogs/render/material/rendermaterialdlg.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/render/kit_args.h"

namespace {

// Edits the shader arguments whose value is not a number. Activation goes through the base class
// first, which settles the argument type, and each page stops there when the type is not its own.
// The sub-shader page keeps the class it read at activation, and its button uses that class to
// open a nested modal dialog. The string page keeps a sub-type instead, which decides both how its
// list is filled and how a selection is written back. Changes reach the argument through the
// current shader, followed by Changed.
constexpr int16_t kLeft = 316, kTop = 50, kRight = 450;
// The flags of a nested shader face.
constexpr uint32_t kNestedFlags = 0x8000001;

// The text after the last folder mark of a stored path (either kind).
std::string BareName(const std::string& path) {
    // find_last_of takes a set of characters, so the later of the two marks counts:
    // "maps/old\oak.jpg" gives "oak.jpg". A path without a mark is returned whole.
    const std::size_t mark = path.find_last_of("\\/");
    return mark == std::string::npos ? path : path.substr(mark + 1);
}

// Selects the item whose text is exactly the text; none when there is none.
void SelectExactly(kelDropDownControl* list, const std::string& text) {
    // The comparison respects case, and the first of several equal items wins.
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        char item[256] = {};
        if (list->GetItemText(i, item, sizeof item) && text == item) {
            list->SetCurSel(i);
            return;
        }
    }
    list->SetCurSel(-1);
}

}  // namespace

// ---- Sub-shader ----

ShaderCtlPage::ShaderCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : ShArgCtlPage(owner, 7, "Shader", flags) {
    button_ =
        Add(new kelPushBtnControl(&owner, SHARG_SHADER_BUTTON, 0, IString_Text(mattext::kEditShader).c_str(),
                                  kelRect(kLeft, kTop, kRight, kTop + 22)));
}

const char* ShaderCtlPage::DefaultType(int32_t shaderClass) {
    // Indexed by class minus 1, so class 5 reads entry 4, "auto axis". "none" is a type name that
    // is passed on to Create like the others; only the null result means that there is nothing to
    // create.
    static const char* const kTypes[8] = {"plain",     "constant", "none", "none",
                                          "auto axis", "none",     "none", "point"};
    return shaderClass >= 1 && shaderClass <= 8 ? kTypes[shaderClass - 1] : nullptr;
}

void ShaderCtlPage::Activate(bool active, bool setFocus) {
    // The base call has to come first, because it sets the type tested next. That type is 0 when
    // the page goes off or there is no shader, so Shader() is used below only while there is one.
    ShArgCtlPage::Activate(active, setFocus);
    if (ArgType() != KIT_SHADER)
        return;
    int32_t value = 0;
    if (Shader()->GetArgChoices(ArgName().c_str(), false, &value, 1) >= 1) {
        class_ = value;
        // The help texts of classes 1 to 8 have consecutive ids: class 3 takes kClassHelpFirst +
        // 2.
        const uint32_t help = class_ >= 1 && class_ <= 8
                                  ? mattext::kClassHelpFirst + static_cast<uint32_t>(class_ - 1)
                                  : mattext::kClassHelpOther;
        owner_.SetHelpText(IString_Text(help).c_str());
    }
}

void ShaderCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (controlId == SHARG_SHADER_BUTTON && event->code == KEL_BTN_PRESSED) {
        // EditSubShader stores the result in the argument itself, so Apply only has to report the
        // change here.
        EditSubShader();
        Apply();
        event->result = 1;
    }
}

void ShaderCtlPage::Apply() {
    if (Shader() != nullptr)
        Changed();
}

void ShaderCtlPage::EditSubShader() {
    kelShader* parent = Shader();
    const char* type = DefaultType(class_);
    if (parent == nullptr || ArgType() != KIT_SHADER || type == nullptr)
        return;
    const char* name = ArgName().c_str();
    // The wrapper views the argument's sub-shader, which the parent keeps.
    kelShader sub;
    // Remembers that the argument was empty before, which decides below whether Cancel has
    // something to take away.
    bool created = false;
    if (parent->GetArgShader(name, sub)) {
        sub.SetOwned(false);
    } else {
        // An argument without a sub-shader gets the class's default first.
        if (!sub.Create(class_, type) || !parent->SetArgShader(name, sub))
            return;
        created = true;
    }
    if (sub.GetShPtr() == nullptr)
        return;
    int16_t result = 0;
    {
        // The inner block destroys the nested dialog before the result is acted on. The owner is
        // disabled while the modal loop runs and must be enabled again whatever the result.
        kelRenderMaterialDlgC nested(&sub, nullptr, 1, kNestedFlags);
        owner_.Disable();
        result = nested.DoModal();
        owner_.Enable(1);
    }
    if (result != 0) {
        // The nested dialog gave the wrapper its edited copy: the argument
        // takes it over.
        parent->SetArgShader(name, sub);
    } else if (created) {
        // Storing an empty wrapper removes the default put in above. A sub-shader that was there
        // before is not touched on Cancel.
        kelShader empty;
        parent->SetArgShader(name, empty);
    }
}

// ---- String ----

StringCtlPage::StringCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : ShArgCtlPage(owner, 8, "String", flags) {
    list_ = Add(new kelDropDownControl(&owner, SHARG_STRING, 0, kelRect(kLeft, kTop, kRight, 210)));
}

void StringCtlPage::FillImageList() {
    kelFolder folder(RENDMAT_TEXTURE_FOLDER, "", "", 1, 31);
    folder.Sort(1);
    list_->SetRedraw(0);
    for (int i = 0; i < folder.GetCount(); ++i) {
        std::string name;
        // The list and the import take the same pictures.
        if (folder.GetName(i, name) && imageimport_HasPictureExtension(name, false))
            list_->AddString(name.c_str());
    }
    // Added after the sorted pictures, so it stays last. Apply recognises it by its text.
    list_->AddString(IString_Text(mattext::kImportEntry).c_str());
    owner_.SetHelpText(IString_Text(mattext::kImageHelp).c_str());
    char value[256] = {};
    // The argument holds a path while the list shows bare names, so only the name part is
    // compared.
    if (Shader()->GetArgString(ArgName().c_str(), value, sizeof value) && value[0] != '\0')
        SelectExactly(list_, BareName(value));
    else
        list_->SetCurSel(-1);
    list_->SetRedraw(1);
}

void StringCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    if (ArgType() != KIT_STRING)
        return;
    const char* name = ArgName().c_str();
    // An argument with the image name, in any case, counts as a picture (9) when the shader states
    // no sub-type of its own.
    const int32_t fallback = strcasecmp(name, IString_Text(mattext::kImageArgName).c_str()) == 0 ? 9 : 0;
    subType_ = fallback;
    Shader()->GetArgSubType(name, &subType_, fallback);
    // The page serves one argument after another, so the earlier items go first. Sub-types other
    // than 9 and 10 leave the list empty and only explain themselves in the help line.
    list_->ResetContent();
    switch (subType_) {
        case 9:
            FillImageList();
            break;
        case 10: {
            list_->SetRedraw(0);
            std::string label;
            // Labels are numbered from 0 without gaps, and the first refusal ends the list: with
            // labels 0 to 2 the loop stops at 3. The cut to 255 characters lets each fit the
            // 256-byte buffers that items are read back into.
            for (uint32_t value = 0; Shader()->GetArgValueLabel(name, value, false, label); ++value)
                list_->AddString(label.substr(0, 255).c_str());
            owner_.SetHelpText(IString_Text(mattext::kNamedHelp).c_str());
            char text[256] = {};
            if (Shader()->GetArgString(name, text, sizeof text))
                SelectExactly(list_, text);
            list_->SetRedraw(1);
            break;
        }
        case 11:
            owner_.SetHelpText(IString_Text(mattext::kLightFileHelp).c_str());
            break;
        default:
            owner_.SetHelpText(IString_Text(mattext::kStringHelp).c_str());
            break;
    }
}

void StringCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (controlId == SHARG_STRING && event->code == KEL_LIST_SELCHANGE)
        Apply();
}

void StringCtlPage::Apply() {
    kelShader* shader = Shader();
    if (shader == nullptr || ArgType() != KIT_STRING)
        return;
    char selected[256] = {};
    const bool chosen = list_->GetSelText(selected, sizeof selected) && selected[0] != '\0';
    if (chosen && subType_ == 9) {
        std::string text = selected;
        if (text == IString_Text(mattext::kImportEntry)) {
            std::string imported;
            if (ImportImageFile(&imported, RENDMAT_TEXTURE_FOLDER, 0) == 1) {
                text = imported;
                // Activating again refills the list so that it includes the new file. It also
                // selects the argument's stored value, so the imported name has to be selected
                // afterwards.
                Activate(true, true);
                SelectExactly(list_, text);
            } else {
                list_->SetCurSel(-1);
            }
        }
        kelFolder folder(RENDMAT_TEXTURE_FOLDER, "", "", 1, 31);
        std::string path;
        // What is stored is the path that Find delivers, not the name shown. When the folder has
        // no such name the argument keeps its value.
        if (folder.Find(text, path))
            shader->SetArgString(ArgName().c_str(), path.c_str());
    } else if (chosen && subType_ == 10) {
        // For named values the label itself is the stored text, which is why Activate compares it
        // without cutting a path.
        shader->SetArgString(ArgName().c_str(), selected);
    }
    Changed();
}
