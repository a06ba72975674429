// The spline pages of the Edit Object window.
//
// kelSplineEditPage edits splines through fit points: for any number of
// them whether each end tangent is fixed and its direction as an angle in
// the work plane (a box ticked for some and clear for others shows its
// third state until clicked, which chooses); for exactly one, its fit
// points one by one in the point list (the two tangent handles are not
// listed). kelBezSplineEditPage edits the points of one spline with
// handles: its on-curve points, or every def point while its control
// points are shown. kelVectorSplEditPage edits every def point of one
// control-point spline. Each writes only the rows the user moved, and
// records nothing when nothing changed. Geometry of a drawing view is
// never taken.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"

class BSplClass;
class kelCheckBtnControl;
class kelEntEditDlgC;

// Control ids of the fit-point spline page.
inline constexpr int32_t SPLINEPAGE_START_ANGLE = 500;
inline constexpr int32_t SPLINEPAGE_START_FIXED = 501;
inline constexpr int32_t SPLINEPAGE_END_ANGLE = 502;
inline constexpr int32_t SPLINEPAGE_END_FIXED = 503;
inline constexpr EntEditPointListIds SPLINEPAGE_POINTS{504, 505, 506, 507, 508, 509, 510, 511};
// Of the spline page with handles and of the control-point spline page.
inline constexpr EntEditPointListIds BEZSPLINEPAGE_POINTS{3650, 3651, 3652, 3653, 3654, 3655, 3656, 3657};
inline constexpr EntEditPointListIds VECTORSPLPAGE_POINTS{2500, 2501, 2502, 2503, 2504, 2505, 2506, 2507};

class kelSplineEditPage : public kelEntEditCtlPage {
  public:
    kelSplineEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelSplineEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    EntEditPointList& Points() { return points_; }
    kelCheckBtnControl* StartFixed() const { return startCheck_; }
    kelCheckBtnControl* EndFixed() const { return endCheck_; }

  private:
    // One end's tangent: its angle and fixed state, each with the flag that
    // says the splines differ (while gathering) or it was not changed (Apply).
    struct End {
        double angle = 0.0;
        int16_t angleFlag = 0;
        int16_t fixed = 0;
        int16_t fixedFlag = 0;
    };

    bool TakesEntity(EntData* entity) const;
    void ShowTangent(const End& end, int32_t angleId, int16_t state);
    void OnCheck(End* end, kelCheckBtnControl* box, int32_t angleId);
    void ReadEnd(End* end, kelCheckBtnControl* box, int32_t angleId);

    End start_;
    End end_;
    kelCheckBtnControl* startCheck_ = nullptr;
    kelCheckBtnControl* endCheck_ = nullptr;
    EntEditPointList points_;
};

// The page of one spline whose points the list edits alone: the spline
// with handles (page id 79) and the control-point spline (page id 56).
class kelPointSplinePage : public kelEntEditCtlPage {
  public:
    ~kelPointSplinePage() override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    EntEditPointList& Points() { return points_; }

  protected:
    kelPointSplinePage(kelEntEditDlgC* dialog, int16_t general, int32_t pageId, uint8_t subType,
                       const EntEditPointListIds& ids);
    // How many def points the list shows.
    virtual int32_t ListedRows(const BSplClass& spline) const = 0;
    // The undo action the spline is recorded with.
    virtual int UndoAction() const = 0;

  private:
    bool TakesEntity(EntData* entity) const;

    uint8_t subType_;
    EntEditPointList points_;
};

class kelBezSplineEditPage : public kelPointSplinePage {
  public:
    kelBezSplineEditPage(kelEntEditDlgC* dialog, int16_t general);

  protected:
    int32_t ListedRows(const BSplClass& spline) const override;
    int UndoAction() const override;
};

class kelVectorSplEditPage : public kelPointSplinePage {
  public:
    kelVectorSplEditPage(kelEntEditDlgC* dialog, int16_t general);

  protected:
    int32_t ListedRows(const BSplClass& spline) const override;
    int UndoAction() const override;
};

kelEntEditCtlPage* entedit_MakeSplinePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeBezSplinePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeVectorSplPage(kelEntEditDlgC* dialog, int16_t general);
