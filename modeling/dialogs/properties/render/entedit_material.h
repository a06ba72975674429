// The material page of the Edit Object window.
//
// kelMaterialEditPage is a general page over the render material of the
// selected entities: four quick numbers, each a field with a slider, the
// texture picture, the four render flags of the render-properties record,
// the material's use-entity-colour switch, and a button that opens the full
// material dialog for one entity. Its objects are the records (one per
// entity taken, a shared record twice), found through the render data
// (entedit_render_data.h); a feature solid uses its root solid's record. An
// entity without a record or material makes the page decline the selection.
// A number whose label differs among the materials is out of reach and
// never written; anything else is written only when the user changed it,
// to the materials that have it.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"

class kelBoolChkBtnControl;
class kelCheckBtnControl;
class kelEntEditDlgC;
class kelFilesDropDownControl;
class kelFloatControl;
class kelSliderControl;

// Control ids: each number's label, field and slider in rows of three from
// MATPAGE_FIRST_ROW.
inline constexpr int32_t MATPAGE_FIRST_ROW = 3150;
inline constexpr int32_t MATPAGE_TEXTURE_LABEL = 3162;
inline constexpr int32_t MATPAGE_TEXTURE = 3164;
inline constexpr int32_t MATPAGE_FIRST_FLAG = 3165;
inline constexpr int32_t MATPAGE_ENTITY_COLOR = 3169;
inline constexpr int32_t MATPAGE_EDIT = 3170;

inline constexpr int32_t MatPage_Label(int number) {
    return MATPAGE_FIRST_ROW + 3 * (number - 1);
}
inline constexpr int32_t MatPage_Field(int number) {
    return MatPage_Label(number) + 1;
}
inline constexpr int32_t MatPage_Slider(int number) {
    return MatPage_Label(number) + 2;
}

class kelMaterialEditPage : public kelEntEditCtlPage {
  public:
    kelMaterialEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelMaterialEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    // Whether a quick number (1 to 4) is in reach for this selection.
    bool NumberAvailable(int number) const { return rows_[number - 1].available != 0; }
    EntData* SingleObject() const { return single_; }

  private:
    struct Row {
        std::string label;
        int16_t available = 0;
        int16_t sliderMoving = 0;
        kelFloatControl* field = nullptr;
        kelSliderControl* slider = nullptr;
    };
    struct Flag {
        int16_t value = 0;
        int16_t varies = 0;
        kelCheckBtnControl* box = nullptr;
    };
    void GatherLabel(std::string* label, int16_t* available, const std::string& own);

    EntData* single_ = nullptr;
    Row rows_[REND_QUICK_NUMBERS];
    std::string textureLabel_;
    int16_t textureAvailable_ = 0;
    std::string texture_;
    int16_t textureVaries_ = 0;
    Flag flags_[REND_FLAGS];
    kelFilesDropDownControl* textures_ = nullptr;
    kelBoolChkBtnControl* entityColor_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeMaterialPage(kelEntEditDlgC* dialog, int16_t general);
