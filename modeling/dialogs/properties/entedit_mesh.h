// The mesh pages of the Edit Object window.
//
// kelMeshArbEditPage shows one free-form mesh (built from three or four
// picked nodes): its vertex and facet counts and, for a mesh of 3 or 4 def
// points, those points in the point list, each movable by typed
// coordinates. kelMeshCCrvEditPage shows meshes built from curves: their
// counts, the sampling method (meshes of subtype 5 only) and the segment
// count, written to every selected mesh. A segment count outside 2 to 1,000
// is refused with a status message; nothing is recorded for undo unless a
// value really changed.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"

class kelDropDownControl;
class kelEntEditDlgC;

// Control ids.
inline constexpr int32_t MESHARBPAGE_VERTICES = 609;
inline constexpr int32_t MESHARBPAGE_FACETS = 611;
inline constexpr EntEditPointListIds MESHARBPAGE_POINTS{600, 601, 602, 603, 604, 605, 606, 607};
inline constexpr int32_t MESHCRVPAGE_METHOD = 650;
inline constexpr int32_t MESHCRVPAGE_SEGMENTS = 651;
inline constexpr int32_t MESHCRVPAGE_VERTICES = 653;
inline constexpr int32_t MESHCRVPAGE_FACETS = 655;
// The segment counts a curve mesh takes.
inline constexpr int32_t MESHCRVPAGE_MIN_SEGMENTS = 2;
inline constexpr int32_t MESHCRVPAGE_MAX_SEGMENTS = 1000;
// Status-line text of a refused segment count.
inline constexpr uint32_t MESHCRVPAGE_TEXT_SEGMENTS = 6608;

class kelMeshArbEditPage : public kelEntEditCtlPage {
  public:
    kelMeshArbEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelMeshArbEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    bool Editable() const { return editable_ != 0; }
    EntEditPointList& Points() { return points_; }

  private:
    int16_t editable_ = 0;  // the mesh has 3 or 4 def points
    EntEditPointList points_;
};

class kelMeshCCrvEditPage : public kelEntEditCtlPage {
  public:
    kelMeshCCrvEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelMeshCCrvEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    int16_t method_ = 0;  // 1 to 4
    int16_t methodFlag_ = 0;
    int32_t segments_ = 0;
    int16_t segmentsFlag_ = 0;
    bool sampled_ = false;  // some mesh is of subtype 5
    kelDropDownControl* methods_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeMeshArbPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeMeshCCrvPage(kelEntEditDlgC* dialog, int16_t general);
