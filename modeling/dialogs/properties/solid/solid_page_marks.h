// The marks a solid page keeps on the model while it points at faces or
// edges: the parts are drawn in the selection colour, and diamonds mark
// points, in every redraw of every view (a painter of the redraw pipeline),
// so that neither the page's own redraw of the body nor an expose of the
// window wipes them. While marks show, the body the windows draw carries
// them as its own part marks, so that it draws only those parts in the
// selection colour and not the whole selected body. The page owns its
// marks and takes them away when it is reset, left or destroyed; a body
// that was deleted since is skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

// A face or an edge of a body, by its persistent id.
struct SolidPageMark {
    EntData* body = nullptr;
    int32_t id = 0;
};

class SolidPageMarks {
  public:
    SolidPageMarks() = default;
    ~SolidPageMarks();
    SolidPageMarks(const SolidPageMarks&) = delete;
    SolidPageMarks& operator=(const SolidPageMarks&) = delete;

    // The marks become these; shownOn is the body the windows draw (its
    // area is redrawn when the marks change, and it carries the parts'
    // ids as its part marks of the kind: faces or edges).
    enum class PartKind : int16_t { kEdges = 5, kFaces = 6 };
    void Show(EntData* shownOn, PartKind kind, std::vector<SolidPageMark> parts,
              std::vector<Pt3D> diamonds = {});
    // No marks; the area they lay in is redrawn.
    void Clear();

    bool Empty() const { return parts_.empty() && diamonds_.empty(); }
    const std::vector<SolidPageMark>& Parts() const { return parts_; }
    const std::vector<Pt3D>& Diamonds() const { return diamonds_; }

  private:
    void Paint() const;
    void Invalidate() const;
    void SetOwnerMarks(bool on) const;

    EntData* shownOn_ = nullptr;
    PartKind kind_ = PartKind::kEdges;
    std::vector<SolidPageMark> parts_;
    std::vector<Pt3D> diamonds_;
    int painter_ = 0;
};
