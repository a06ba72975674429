// The face-material page of the Edit Object window.
//
// kelMaterialFaceEditPage is a general page over one face material: a
// render-properties record whose material covers only some faces of the
// solid it dresses. It lists every face of the solid ("Face_0012  On"),
// selects and marks on the solid the faces the user picks, and assigns
// or releases them. Apply rewrites the material's face list; a face that
// another face material of the same solid covers is moved only after the
// user agrees, asked once per Apply. When the solid's faces cannot be
// gathered the page writes nothing (the material keeps its faces); faces the
// solid no longer has are dropped only when its face list is known. The
// face marks go when the page is left, the selection changes or the window
// closes.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/dialogs/properties/entedit_page.h"

class kelEntEditDlgC;
class kelListControl;

// Control ids.
inline constexpr int32_t MATFACEPAGE_FRAME = 4400;
inline constexpr int32_t MATFACEPAGE_ASSIGN = 4401;
inline constexpr int32_t MATFACEPAGE_RELEASE = 4402;
inline constexpr int32_t MATFACEPAGE_FACES = 4403;
// The mark kind of a highlighted face.
inline constexpr int16_t MATFACEPAGE_FACE_MARK = 6;
// The texts of the question asked when faces move from another material.
inline constexpr uint32_t MATFACEPAGE_TEXT_MOVE = 6773;
inline constexpr uint32_t MATFACEPAGE_TEXT_MOVE_QUESTION = 6774;

class kelMaterialFaceEditPage : public kelEntEditCtlPage {
  public:
    struct FaceRow {
        int32_t id = 0;
        int16_t assigned = 0;
        int16_t gathered = 0;  // assigned when the page gathered
        int16_t selected = 0;
    };

    kelMaterialFaceEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelMaterialFaceEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    // The solid's faces with their states; false when they cannot be gathered.
    bool GatherFaces();
    void FillFaceList();
    void UpdateSelectionTitle();
    void HighlightSelectedFaces();

    const std::vector<FaceRow>& Faces() const { return faces_; }
    bool Gathered() const { return gathered_; }
    // The solid whose faces the page lists (null without one).
    EntData* Solid() const;

  private:
    // The entity the record dresses (its parent under LINK_RENDER_PROPS).
    EntData* Owner() const;
    void ClearMarks();

    std::vector<FaceRow> faces_;
    bool gathered_ = false;
    EntData* marked_ = nullptr;  // the solid carrying the page's face marks
    kelListControl* list_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeMaterialFacePage(kelEntEditDlgC* dialog, int16_t general);
