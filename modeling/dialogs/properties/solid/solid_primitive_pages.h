// The pages of the primitive solids in the Edit Object window: sphere,
// block, cylinder, cone, torus, pyramid and prism. Each takes every selected
// solid of its kind (all three ways of making it), shows its defining sizes
// (radii as diameters, lengths in the display unit, ratios as stored), the
// sphere's and torus's centre, and the pyramid's and prism's side count,
// and writes what the user typed through the primitives' setters
// (modeling/cad_entities/solids/solid_primitives.h) by the rules of the
// solid page base.
//
// Where the pages differ: a cone's top diameter may be 0 (a pointed cone)
// and its values are written as magnitudes, while a cylinder's are written
// with their sign and its top radius always follows its base radius; a
// pyramid's top diameter is not checked; a side count below 3 or text that
// is no number is ignored without a word, one above the kernel's limit
// (tvk::kMaxPolygonSides) is refused with a message, and a side count
// changed alone is written without the size setter.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/solid/solid_page.h"

class kelEntEditDlgC;

// Field ids.
inline constexpr int32_t SPHEREPAGE_DIAMETER = 953;
inline constexpr int32_t SPHEREPAGE_CENTER_X = 950;
inline constexpr int32_t BLOCKPAGE_LENGTH = 1052;
inline constexpr int32_t BLOCKPAGE_WIDTH = 1051;
inline constexpr int32_t BLOCKPAGE_HEIGHT = 1050;
inline constexpr int32_t CYLPAGE_DIAMETER = 1100;
inline constexpr int32_t CYLPAGE_HEIGHT = 1101;
inline constexpr int32_t CYLPAGE_RATIO = 1102;
inline constexpr int32_t CONEPAGE_HEIGHT = 1150;
inline constexpr int32_t CONEPAGE_TOP_DIAMETER = 1151;
inline constexpr int32_t CONEPAGE_RATIO = 1152;
inline constexpr int32_t CONEPAGE_BASE_DIAMETER = 1153;
inline constexpr int32_t TORUSPAGE_RING_DIAMETER = 1200;
inline constexpr int32_t TORUSPAGE_TUBE_DIAMETER = 1201;
inline constexpr int32_t TORUSPAGE_CENTER_X = 1202;
inline constexpr int32_t PYRPAGE_HEIGHT = 1250;
inline constexpr int32_t PYRPAGE_TOP_DIAMETER = 1251;
inline constexpr int32_t PYRPAGE_RATIO = 1252;
inline constexpr int32_t PYRPAGE_BASE_DIAMETER = 1253;
inline constexpr int32_t PYRPAGE_SIDES = 1254;
inline constexpr int32_t PRISMPAGE_DIAMETER = 1300;
inline constexpr int32_t PRISMPAGE_RATIO = 1301;
inline constexpr int32_t PRISMPAGE_SIDES = 1302;
inline constexpr int32_t PRISMPAGE_HEIGHT = 1303;

// The labels of these pages and the refusal of too many sides.
inline constexpr uint32_t SOLIDPAGE_TEXT_SIDES = 6834;
inline constexpr uint32_t SOLIDPAGE_TEXT_RING_DIAMETER = 6835;
inline constexpr uint32_t SOLIDPAGE_TEXT_TUBE_DIAMETER = 6836;
inline constexpr uint32_t SOLIDPAGE_TEXT_TOO_MANY_SIDES = 6837;

// A side count shown, gathered and read back (32 bits, so that a large
// number typed is refused rather than wrapped).
struct SolidPageCount {
    int32_t value = 0;
    int16_t varies = 0;
    int16_t keep = 1;
};

class kelSolSphereEditPage : public kelSolidEditPage {
  public:
    kelSolSphereEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolSphereEditPage() override;
    static bool IsSphere(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue radius_;
    MixedValue centre_;
};

class kelSolBlockEditPage : public kelSolidEditPage {
  public:
    kelSolBlockEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolBlockEditPage() override;
    static bool IsBlock(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue sizes_[3];  // first size, second size, height
};

class kelSolCylinderEditPage : public kelSolidEditPage {
  public:
    kelSolCylinderEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolCylinderEditPage() override;
    static bool IsCylinder(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue height_, radius_, ratio_;
};

class kelSolConeEditPage : public kelSolidEditPage {
  public:
    kelSolConeEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolConeEditPage() override;
    static bool IsCone(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue height_, topRadius_, ratio_, baseRadius_;
};

class kelSolTorusEditPage : public kelSolidEditPage {
  public:
    kelSolTorusEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolTorusEditPage() override;
    static bool IsTorus(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue ring_, tube_;  // radii
    MixedValue centre_;
};

class kelSolPyramidEditPage : public kelSolidEditPage {
  public:
    kelSolPyramidEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolPyramidEditPage() override;
    static bool IsPyramid(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue height_, topRadius_, ratio_, baseRadius_;
    SolidPageCount sides_;
};

class kelSolPrismEditPage : public kelSolidEditPage {
  public:
    kelSolPrismEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolPrismEditPage() override;
    static bool IsPrism(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue height_, radius_, ratio_;
    SolidPageCount sides_;
};

kelEntEditCtlPage* entedit_MakeSpherePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeBlockPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeCylinderPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeConePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeTorusPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakePyramidPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakePrismPage(kelEntEditDlgC* dialog, int16_t general);
