// kelRenderMaterialDlgC: the modal dialog in which a render material is made
// to look right shader by shader, or one shader (the model's background or
// foreground, a sub-shader of another shader) is edited, with a small preview
// rendered by the kit.
//
// Two faces: the material face ("Render Material Settings") edits a copy of
// a material and, on OK, gives the copy to the caller's material; the shader
// face ("Render Shader Settings") edits a copy of one shader. The dialog lists
// the kit shaders of the chosen class, the arguments of the chosen shader and
// shows the page of the chosen argument (sharg_pages.h).
//
// The preview is rendered in the dialog's own render world with its own
// backdrop and lights; it leaves the document, its materials, its changed
// mark and the main world alone. Changes mark it out of date; with automatic
// update a countdown of ten tenths of a second, restarted by each change,
// renders it once after the last change. Render in view gives the caller's
// material the edited settings for one render of the drawing view and puts
// it back after.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/dialogs/no_fields_set.h"
#include "modeling/dialogs/render/material/sharg_pages.h"
#include "modeling/dialogs/render/material/sharg_shader_pages.h"
#include "modeling/dialogs/render/material/sharg_triple_pages.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/timer.h"

class EntData;
class RenderWorld;
class kelCheckBtnControl;
class kelListControl;
class kelRenderMaterial;

class kelRenderMaterialDlgC;

// The preview countdown: ten ticks of a tenth of a second.
class UpdateTimer : public kelTimer {
  public:
    explicit UpdateTimer(kelRenderMaterialDlgC& owner);
    int32_t Notify(int32_t mode) override;
    void Start();
    void Stop();
    uint32_t Remaining() const { return remaining_; }

  private:
    kelRenderMaterialDlgC& owner_;
    uint32_t remaining_ = 0;
};

class kelRenderMaterialDlgC : public kelDialog {
  public:
    // The material face on the material (null: a new default material) of
    // the entity (null: none).
    kelRenderMaterialDlgC(kelRenderMaterial* material, EntData* entity, kelUserObj* parent, int32_t helpValue,
                          uint32_t flags);
    // The shader face on the shader.
    kelRenderMaterialDlgC(kelShader* shader, kelUserObj* parent, int32_t helpValue, uint32_t flags);
    ~kelRenderMaterialDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // ---- What the pages use ----
    kelShader* GetShader() const { return current_; }
    void ShowHint(const std::string& description, const std::string& hint);
    // Null clears the help line.
    void SetHelpText(const char* text);
    void MarkChanged();
    // Beeps; the pages' out-of-range values.
    void Beep();

    // ---- State the tests and the desktop read ----
    bool IsPreviewDirty() const { return dirty_ != 0; }
    int32_t CurrentClass() const { return class_; }
    ShArgCtlPage* CurrentPage() const { return page_; }
    kelRenderMaterial* EditedMaterial() const { return edited_.get(); }
    kelShader* EditedShader() const { return editedShader_.get(); }
    const RenderImage* PreviewImage() const { return image_.get(); }
    UpdateTimer& Countdown() { return timer_; }
    // The dialog's own input set, without fields.
    kelInputSet* OwnInputSet() const { return inputSet_.get(); }
    // The number of preview renders made so far.
    int32_t PreviewCount() const { return previews_; }
    std::string HelpText();

    // ---- Steps of the dialog (the event handler's actions) ----
    void ChooseClass();
    void ChooseShader();
    void ShowArgumentPage();
    void CreateArgumentPage(const char* name, int32_t type);
    void SetDirty(bool dirty);
    void ShowCountdown();
    void UpdateNow();
    void RenderPreview();
    void RenderInView();
    // The countdown reached its end.
    void CountdownDone();

  private:
    void BuildControls();
    void Initialise();
    void ShowClass();
    void FillShaderList();
    void FillArgumentList();
    kelShader* ShaderOfClass(int32_t shaderClass, const char* type, bool create);
    // Builds the preview scene into the world; false when nothing was built.
    bool BuildPreviewScene(kelRenderMaterial* material);
    std::string ShapeKeyword();
    void Ok();
    bool IsChecked(int32_t id);

    kelShader* current_ = nullptr;
    int32_t class_ = 0;
    std::string shaderName_;
    kelRenderMaterial* callerMaterial_ = nullptr;
    std::unique_ptr<kelRenderMaterial> edited_;
    EntData* entity_ = nullptr;
    kelShader* callerShader_ = nullptr;
    std::unique_ptr<kelShader> editedShader_;
    int16_t dirty_ = 0;
    std::unique_ptr<RenderWorld> world_;
    // The dialog's own input set, active while no argument page takes typed
    // or picked values.
    std::unique_ptr<dlg_NoFieldsSet> inputSet_;
    // The preview lights' settings file, read again only when it changed.
    std::unique_ptr<IniFile> lightsFile_;
    std::string lightsPath_;
    std::filesystem::file_time_type lightsStamp_{};
    std::unique_ptr<RenderImage> image_;
    kelDropDownControl* classes_ = nullptr;
    kelListControl* shaders_ = nullptr;
    kelListControl* arguments_ = nullptr;
    kelDropDownControl* shapes_ = nullptr;
    kelDropDownControl* qualities_ = nullptr;
    ShArgCtlPage* page_ = nullptr;
    bool settingUpPage_ = false;
    EnumCtlPage enumPage_{*this, 0};
    IntCtlPage intPage_{*this, 0};
    FloatCtlPage floatPage_{*this, 0};
    ColorCtlPage colorPage_{*this, 0};
    PointCtlPage pointPage_{*this, 0};
    VectorCtlPage vectorPage_{*this, 0};
    BoolCtlPage boolPage_{*this, 0};
    ShaderCtlPage shaderPage_{*this, 0};
    StringCtlPage stringPage_{*this, 0};
    BoundsCtlPage boundsPage_{*this, 0};
    UpdateTimer timer_{*this};
    int32_t quality_ = 1;
    int32_t previews_ = 0;
};

// The preview rectangle (dialog client coordinates).
inline constexpr int16_t MATDLG_PREVIEW_LEFT = 494, MATDLG_PREVIEW_TOP = 70;
inline constexpr int16_t MATDLG_PREVIEW_RIGHT = 614, MATDLG_PREVIEW_BOTTOM = 186;
