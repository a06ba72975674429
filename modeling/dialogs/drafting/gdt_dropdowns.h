// The drop-down lists of the feature-control dialog. Each codes one field of
// the frame record: its entry 0 is empty and stands for -1 (none), and every
// further entry's index is the value it gives. Symbol lists show one GD&T
// symbol per entry in the GD&T font; the qualifier list shows texts.
//
// A list remembers the value it was given: while the user leaves it on the
// entry that value showed, it gives that value back, so a stored code that no
// entry carries (a row's characteristic 0, "row present, no symbol") survives
// an OK untouched.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/ui/controls/dropdown.h"

// The entry that shows a value: -1 gives 0, a value within 1..count gives
// itself, anything else 0.
int32_t gdt_EntryOfValue(int32_t value, int32_t count);
// The value an entry gives: 0 gives -1, the others themselves.
int32_t gdt_ValueOfEntry(int32_t entry);

class GdtCodedDropDown : public kelDropDownControl {
  public:
    // symbols: the symbol indexes of entries 1.., shown in the GD&T font;
    // texts (when symbols is empty): the string ids of the entries.
    GdtCodedDropDown(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                     std::vector<int> symbols, std::vector<uint32_t> texts = {});
    ~GdtCodedDropDown() override;

    // The entries after the empty one.
    int32_t CodeCount() const { return static_cast<int32_t>(symbols_.size() + texts_.size()); }
    void SetValue(int32_t value);
    int32_t GetValue();

  private:
    std::vector<int> symbols_;
    std::vector<uint32_t> texts_;
    int32_t given_ = -1;
    int32_t shownEntry_ = 0;
    bool filled_ = false;
    void Fill();
};

// Characteristic: Flatness .. Concentricity (symbols 20..33), values 1..14.
class DDGeomCharac : public GdtCodedDropDown {
  public:
    DDGeomCharac(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDGeomCharac() override;
};
// Zone shape: the diameter symbol, value 1.
class DDTolShape : public GdtCodedDropDown {
  public:
    DDTolShape(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDTolShape() override;
};
// Material condition: maximum 1, least 2, regardless of feature size 3.
class DDTolModMatCond : public GdtCodedDropDown {
  public:
    DDTolModMatCond(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDTolModMatCond() override;
};
// Other modifier: free state 1, statistical 2, tangent plane 3.
class DDTolModOther : public GdtCodedDropDown {
  public:
    DDTolModOther(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDTolModOther() override;
};
// Projected tolerance zone, value 1.
class DDProjTolZone : public GdtCodedDropDown {
  public:
    DDProjTolZone(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDProjTolZone() override;
};
// The callout's feature symbol, values 1..11.
class DDFeature : public GdtCodedDropDown {
  public:
    DDFeature(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDFeature() override;
};
// The size qualifier: minimum 1, maximum 2, average 3, through 4 (texts).
class DDMinMaxAvg : public GdtCodedDropDown {
  public:
    DDMinMaxAvg(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDMinMaxAvg() override;
};
// The size tolerance type: free state 1, statistical 2.
class DDTolType : public GdtCodedDropDown {
  public:
    DDTolType(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~DDTolType() override;
};
