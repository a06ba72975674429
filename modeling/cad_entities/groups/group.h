// GroupClass: the group entity (type 22), which gathers other entities, its
// members, so that they are selected, moved, coloured and copied as one.
//
// Membership is the link graph: every member is linked to its group by a
// LINK_GROUP link in which the member is the parent and the group the child.
// A member stays in the model list, but carries marks that say it is drawn
// through its group: the group mark (the header's owner-subtype byte, set to the
// group's subtype, 1) and hide state 2.
// The group keeps the eight corners of its live members' box as its def
// points. A group of subtype 0 has been dissolved.
//
// The group owns its two catalogue texts; it does not own its members.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linkmgr.h"

// The subtype of a live group.
inline constexpr uint8_t GROUP_SUBTYPE_LIVE = 1;
// The hide state of a member drawn through its group.
inline constexpr uint8_t GROUP_HIDE_MEMBER = 2;
// Sizes of the group's fixed text fields on file.
inline constexpr std::size_t GROUP_TEXT_SIZE = 80;
inline constexpr std::size_t GROUP_RESERVED_SIZE = 6;

class GroupClass : public EntData {
  public:
    GroupClass();
    ~GroupClass() override;

    // The record: version 2 when generation > 2, else version 1 (points, group
    // text and reserved bytes only). Returns 101, 0 when the stream failed.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 100 in stream mode 4, for a version of 0 or less, or for a catalogue text
    // whose length does not fit in the record (the record is then kept as a
    // generic entity); 102 when the stream failed; else 101. The group text is
    // always terminated.
    int ReadData(FILE* stream, signed char mode) override;
    // Records the group (and for UNDO_PTS and UNDO_MISC_DATA its live members
    // too) in the open undo command; an action outside 1..15 is reported.
    int16_t Undo(int action, int32_t value) override;
    void SetDisplayMode(int mode) override;
    // The box of the live members (inverted, 1e12 / -1e12, when none); the def
    // points become its eight corners.
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    // Mode 1 moves the marked corner and the members; modes 2 and 3 transform
    // the corners and the members and accumulate the matrix.
    void Transform(int kind, Matrix3D matrix) override;
    // A new group holding transformed copies of the live members (appended to
    // the model list, linked to the copy); the copy itself is not in any list.
    // Null when it cannot be made.
    EntData* Clone(const Matrix3D& matrix) const override;
    // 1 when a live member is hit; the hit then names the group (kind 3, the
    // box minimum as its point, one id 0). A dissolved group is never hit.
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    // Mode 2 or -2 (the box display) draws the box: one rectangle in the view
    // plane when the view looks exactly along an axis, its twelve edges
    // otherwise. Other modes draw the live members in link order (members on
    // hidden layers skipped when the member-layer flag is set); through OpenGL
    // each member draws with the group's selected byte and transparency lent,
    // in the sweep of its lent kind. A dissolved group draws nothing.
    void Draw(int mode) override;
    // Dissolves a group that is being deleted: the members are released, the
    // links removed, the subtype 0 and the delete state 2. Returns 1.
    int RelinkDrawingViews(int recordUndo, int resetChildren) override;
    void SetColor(const Color8& color) override;
    // A new face list, owned by the caller, holding copies of the faces of
    // every live mesh, solid and kernel-surface member in link order, each
    // renumbered by its position in the combined list. Solids and surfaces
    // whose facets are stale are faceted again first. Null when the list
    // cannot be made.
    void* GetFaceList() override;
    // The combined faces of GetFaceList, kept by the group so that the facet
    // access can hand out their merged arrays: made again on every call, valid
    // until the next one or the group's end. Null when none could be made.
    FaceListClass* MergedFaces();

    // ---- members ----
    // Every member in link order, whatever its delete state.
    std::vector<EntData*> Members() const;
    // The members whose delete state is 0, in link order.
    std::vector<EntData*> LiveMembers() const;
    // Links the entity to the group as its next member and marks it (group
    // mark, hide state 2, deselected). Nothing for null or the group itself.
    void AddMember(EntData* member);
    // Gives an entity already linked to the group the marks of a member
    // (group mark, hide state 2, deselected).
    void MarkMember(EntData* member) const;
    // Clears a member's marks (hide state 0, group mark 0, drawn mark 1) and
    // redisplays it with new extents; the links stay.
    static void ReleaseMember(EntData* member);

    // ---- own fields ----
    const std::array<Pt3D, 4>& KeptPoints() const { return points_; }
    void SetKeptPoint(int i, const Pt3D& p) { points_.at(static_cast<std::size_t>(i)) = p; }
    // The group text (at most 79 characters).
    std::string Text() const;
    void SetText(const std::string& text);
    const std::array<unsigned char, GROUP_RESERVED_SIZE>& Reserved() const { return reserved_; }
    void SetReserved(const std::array<unsigned char, GROUP_RESERVED_SIZE>& bytes) { reserved_ = bytes; }
    int16_t MemberLayerFlag() const { return memberLayerFlag_; }
    void SetMemberLayerFlag(int16_t flag) { memberLayerFlag_ = flag; }
    const std::optional<std::string>& CatalogueText(int which) const {
        return which == 0 ? catalogue1_ : catalogue2_;
    }
    void SetCatalogueText(int which, std::optional<std::string> text);
    int32_t OrderNumber() const { return orderNumber_; }
    void SetOrderNumber(int32_t n) { orderNumber_ = n; }
    const Matrix3D& AccumulatedTransform() const { return transform_; }

  private:
    void DrawBox();
    // Calls f on each live member in link order, walking the links in place:
    // for passes that change no link (drawing, extents), without a list.
    template <typename F>
    void ForEachLiveMember(F&& f) const {
        for (const LinkRecord* r = LinkHead(); r != nullptr; r = r->next) {
            EntData* m = r->other;
            if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD && m != nullptr && m != this &&
                m->Flags().deleteState == ENT_LIVE)
                f(m);
        }
    }

    std::array<Pt3D, 4> points_{};
    std::array<char, GROUP_TEXT_SIZE> text_{};
    std::array<unsigned char, GROUP_RESERVED_SIZE> reserved_{};
    int16_t memberLayerFlag_ = 0;
    std::optional<std::string> catalogue1_;
    std::optional<std::string> catalogue2_;
    int32_t orderNumber_ = 0;
    Matrix3D transform_;
    std::unique_ptr<FaceListClass> mergedFaces_;
};

// The entity as a group (type 22), or null.
GroupClass* group_Of(EntData* entity);
const GroupClass* group_Of(const EntData* entity);

// The eight corners of the box from minimum to maximum, in the order 0 (x0,
// y0, z0), 1 (x1, y0, z0), 2 (x1, y0, z1), 3 (x0, y0, z1), 4 (x0, y1, z0),
// 5 (x1, y1, z0), 6 (x1, y1, z1), 7 (x0, y1, z1).
std::array<Pt3D, 8> group_BoxCorners(const Pt3D& min, const Pt3D& max);
