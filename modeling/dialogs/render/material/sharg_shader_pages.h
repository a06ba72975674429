// The argument pages of values that are not numbers: a sub-shader, edited in
// a second material dialog stacked over the first, and a text, which is a
// picture of the textures folder (with an entry that imports another one), one
// of a list of named values, or only explained (see sharg_pages.h for the
// family).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/dialogs/render/material/sharg_pages.h"

class kelPushBtnControl;

class ShaderCtlPage : public ShArgCtlPage {
  public:
    ShaderCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // Opens the shader face of the dialog on the argument's sub-shader; an
    // argument without one first gets the class's default, which Cancel
    // takes away again. OK leaves the edited sub-shader in the argument.
    void EditSubShader();
    int32_t ShaderClass() const { return class_; }
    // The default prototype of a class 1 to 8; null for another class.
    static const char* DefaultType(int32_t shaderClass);

  private:
    int32_t class_ = 0;
    kelPushBtnControl* button_;
};

class StringCtlPage : public ShArgCtlPage {
  public:
    StringCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    int32_t SubType() const { return subType_; }

  private:
    void FillImageList();

    int32_t subType_ = 0;
    kelDropDownControl* list_;
};
