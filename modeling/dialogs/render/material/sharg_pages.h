// The shader-argument pages of the render material dialog: one page of
// controls for each kind of argument value, all drawn in the dialog's value
// frame, of which only the page of the chosen argument is shown.
//
// A page reaches the argument only through the dialog's current shader: it
// asks the kit for the argument's type, range and value when it is opened
// (SetArgName, then Activate (true, true)) and writes each change back at once
// (Apply), telling the dialog through Changed, which marks the preview out of
// date. The ranges go into the dialog's help line.
//
// Values typed outside an argument's range are held to the range, with a
// beep, before they are written; an integer range wider than the slider's
// 16-bit positions is mapped onto them.
//
// This header holds the base and the scalar pages (enumeration, boolean,
// integer, decimal); sharg_triple_pages.h the colour, point, vector and bounds
// pages; sharg_shader_pages.h the sub-shader and string pages.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/controls/ctlpage.h"

class kelDialog;
class kelDropDownControl;
class kelEditControl;
class kelEvent;
class kelFloatControl;
class kelRadioBtnControl;
class kelRenderMaterialDlgC;
class kelShader;
class kelSliderControl;

class ShArgCtlPage : public kelCtlPage {
  public:
    ShArgCtlPage(kelRenderMaterialDlgC& owner, int32_t pageId, const char* title, uint32_t flags);

    // The base's activation, then: the argument type is read when activating
    // on a shader (0 otherwise); the members go on only for their own types.
    void Activate(bool active, bool setFocus) override;
    void Deactivate() override { Activate(false, true); }
    // An event the dialog left unhandled, with the id it came from.
    virtual void HandleControlEvent(int32_t /*controlId*/, kelEvent* /*event*/) {}
    // Keeps up to 63 characters.
    virtual void SetArgName(const char* name);
    // Writes the page's controls into the argument.
    virtual void Apply() = 0;

    const std::string& ArgName() const { return argName_; }
    uint32_t ArgType() const { return argType_; }

  protected:
    // The dialog marks the preview out of date.
    void Changed();
    kelShader* Shader() const;
    // The page's control, added to the dialog and to the page (hidden).
    template <class Control>
    Control* Add(Control* control) {
        AddOwned(control);
        return control;
    }
    kelRenderMaterialDlgC& owner_;

  private:
    void AddOwned(kelControl* control);

    std::string argName_;
    uint32_t argType_ = 0;
};

// ---- Range texts ----

// "%ld" of a bounded end, "-" or "+" with the unbounded word otherwise.
std::string sharg_FormatIntEnd(int64_t value, bool unbounded);
// The decimal form of the document's number of decimals, trailing zeros
// trimmed; "-" or "+" with the unbounded word for an unbounded end.
std::string sharg_FormatFloatEnd(double value, bool unbounded);
// "<low> to <high>".
std::string sharg_RangeText(const std::string& low, const std::string& high);
// The names joined with ", " within limit characters: a name that does not
// fit ends the text with "..." when at least four characters are left, else
// with "<".
std::string sharg_JoinNames(const std::vector<std::string>& names, std::size_t limit);

// The slider of an integer range: positions 0 to span (at most 65535), each
// position standing for a step of whole values, so that both ends are
// reached however wide the range is.
struct IntSliderMap {
    int64_t min = 0;
    int64_t max = 0;
    int64_t perPosition = 1;

    void Set(int64_t low, int64_t high);
    uint16_t Positions() const;
    uint16_t ToPosition(int64_t value) const;
    int64_t FromPosition(uint16_t position) const;
};

// ---- Scalar pages ----

class EnumCtlPage : public ShArgCtlPage {
  public:
    EnumCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    kelDropDownControl* list_;
    std::vector<int32_t> values_;
};

class BoolCtlPage : public ShArgCtlPage {
  public:
    BoolCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    kelRadioBtnControl* yes_;
    kelRadioBtnControl* no_;
};

class IntCtlPage : public ShArgCtlPage {
  public:
    IntCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // The slider's range and steps for the argument's range.
    void SetSliderRange(int64_t min, int64_t max);
    const IntSliderMap& SliderMap() const { return map_; }

  private:
    bool ReadValue(int64_t* value) const;
    bool WriteValue(int64_t value);

    kelEditControl* field_;
    kelSliderControl* slider_;
    int16_t setBySlider_ = 0;
    IntSliderMap map_;
    bool noLower_ = false;
    bool noUpper_ = false;
};

class FloatCtlPage : public ShArgCtlPage {
  public:
    FloatCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // The argument's value in display units by the sub-type (12 none, 13 a
    // length, 14 an area, 15 a volume, in the document's unit) and back.
    static double ToDisplay(double value, int32_t subType);
    static double FromDisplay(double value, int32_t subType);
    void SetSliderRange(double min, bool noMin, double max, bool noMax);

  private:
    kelFloatControl* field_;
    kelSliderControl* slider_;
    int32_t subType_ = 12;
    // The range in display units.
    double min_ = 0, max_ = 0;
    bool noMin_ = true, noMax_ = true;
};
