// The marks of the solid pages (see solid_page_marks.h).
#include "modeling/dialogs/properties/solid/solid_page_marks.h"

#include <utility>

#include "modeling/acis/draw/wireframe.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/redraw/redraw.h"

namespace {

// Keeps highlighted body parts and diamond points on screen for a page. Show replaces the previous
// marks and registers a painter that calls Paint, the owner object is told which of its parts are
// marked, and Clear undoes all of it.
constexpr int kDiamondNormal = 1;

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

}  // namespace

// The registered painter holds a pointer to this object, so it has to be removed before the object
// goes away.
SolidPageMarks::~SolidPageMarks() {
    Clear();
}

void SolidPageMarks::Show(EntData* shownOn, PartKind kind, std::vector<SolidPageMark> parts,
                          std::vector<Pt3D> diamonds) {
    // The old owner is redrawn and loses its marks while shownOn_ still points to it; after the
    // assignment it could no longer be reached.
    Invalidate();
    SetOwnerMarks(false);
    shownOn_ = shownOn;
    kind_ = kind;
    parts_ = std::move(parts);
    diamonds_ = std::move(diamonds);
    if (Empty()) {
        Clear();
        return;
    }
    if (painter_ == 0)
        painter_ = view_AddMarkPainter([this](const ViewClass&) { Paint(); });
    SetOwnerMarks(true);
    Invalidate();
}

void SolidPageMarks::Clear() {
    if (painter_ != 0) {
        view_RemoveMarkPainter(painter_);
        painter_ = 0;
    }
    // Noted before the lists are emptied, so that a redraw is asked for only if something was
    // shown. shownOn_ is reset last because both calls need it.
    const bool had = !Empty();
    SetOwnerMarks(false);
    parts_.clear();
    diamonds_.clear();
    if (had)
        Invalidate();
    shownOn_ = nullptr;
}

// Each body is tested again at every paint, since it may have been deleted after Show.
void SolidPageMarks::Paint() const {
    for (const SolidPageMark& m : parts_)
        if (Live(m.body))
            GEI_HighlightSubEntity(m.id, m.body, 1);
    if (diamonds_.empty())
        return;
    EntServices& s = ent_Services();
    s.win2d_SetColor(prefs_Port().SelectColor());
    for (const Pt3D& p : diamonds_)
        s.draw_Diamond3D(p, kDiamondNormal, kDiamondNormal);
    s.win2d_SetPaletteColor(0);
}

void SolidPageMarks::SetOwnerMarks(bool on) const {
    if (!Live(shownOn_))
        return;
    std::vector<int32_t> ids;
    if (on)
        for (const SolidPageMark& m : parts_)
            ids.push_back(m.id);
    // A body with part marks draws those parts highlighted instead of itself.
    shownOn_->SetPointMarks(static_cast<int32_t>(ids.size()), ids.empty() ? nullptr : ids.data(),
                            static_cast<int16_t>(kind_));
}

void SolidPageMarks::Invalidate() const {
    if (Live(shownOn_))
        shownOn_->DrawAs(5);
}
