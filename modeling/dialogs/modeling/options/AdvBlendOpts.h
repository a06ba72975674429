// The "Advanced Blend Options" dialog (kelAdvBlendOptsDlgC): the Blend and
// Chamfer tools' advanced switches, tangent chain, remote intersections and
// (the Blend tool only) the extra edge. It keeps no option of its own: the
// tool copies its remembered values into the members, runs the dialog and
// copies them back only after OK; a box toggled changes no member until OK.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

class kelCheckBtnControl;

inline constexpr int32_t ADVBLEND_CHAIN = 102;
inline constexpr int32_t ADVBLEND_EXTRA_EDGE = 103;
inline constexpr int32_t ADVBLEND_REMOTE = 104;

class kelAdvBlendOptsDlgC : public kelDialog {
  public:
    // mode 0: the Blend tool (three options), any other: the Chamfer tool.
    kelAdvBlendOptsDlgC(int16_t mode, int32_t helpValue, uint32_t flags);
    ~kelAdvBlendOptsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    int16_t mode = 0;
    int16_t tangentChain = 1;
    int16_t extraEdge = 0;
    int16_t remoteInts = 0;

  private:
    kelCheckBtnControl* chainBox_ = nullptr;
    kelCheckBtnControl* extraEdgeBox_ = nullptr;  // none in the Chamfer form
    kelCheckBtnControl* remoteBox_ = nullptr;
};
