// The "Add Material" dialog (kelAddMaterialDlgC): the category of a new
// material, typed or chosen among the categories of the user's materials
// file, its name and its density in the unit of the caption it is given. The
// dialog writes nothing: after OK its owner reads the three values and runs
// the database's add procedure.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

class MaterialRecord;

// Control ids.
inline constexpr int32_t ADDMATERIAL_CATEGORY = 102;
inline constexpr int32_t ADDMATERIAL_CATEGORIES = 103;
inline constexpr int32_t ADDMATERIAL_NAME = 105;
inline constexpr int32_t ADDMATERIAL_DENSITY_CAPTION = 106;
inline constexpr int32_t ADDMATERIAL_DENSITY = 107;

class kelAddMaterialDlgC : public kelDialog {
  public:
    // The density caption names the unit the density is typed in; with a
    // current material its category is proposed.
    kelAddMaterialDlgC(kelUserObj* parent, int32_t helpValue, uint32_t flags, const MaterialRecord* current,
                       const std::string& densityCaption);
    ~kelAddMaterialDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // OK only with a category, a name and a density above 0.
    void UpdateOK();

    const std::string& GetCategory() const { return category_; }
    const std::string& GetMaterialName() const { return name_; }
    double GetDensity() const { return density_; }

  private:
    // A field's text, at most 254 characters.
    std::string FieldText(int32_t id);

    std::string category_;
    std::string name_;
    double density_ = 0.0;
};
