// The sound entity (see sound.h): fields, copies, moves, undo records,
// picking and drawing.
#include "modeling/cad_entities/sounds/sound.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "modeling/base/bmpread.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/win2d/win2d_bitmap.h"

namespace {

// Carries an entity's data through undo, moves and copies, and shows it as a fixed-size square
// hanging from its first def point. Undo hands the history a flat byte block, and the restore and
// capture callbacks read and write that same layout. Draw and Pick both derive the square from the
// size below, so the area that answers a click matches what is painted. Without def points,
// neither the icon nor its box exists.
constexpr int32_t kIconSize = 20;

// Builds the value lowest byte first, so the host's byte order does not matter: 36 00 00 00 (hex)
// gives 54. The caller must have four bytes at p.
uint32_t LittleLong(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The undo history's copy of the fields: the block holds a pointer-free copy
// of the file's location and the kept values; the picture stays shared.
struct SavedFields {
    // Members must stay free of pointers, since the block is copied as raw bytes.
    SoundFileSpec spec;
    uint8_t keptByte = 0;
    int32_t keptValue = 0;
};

void RestoreFields(EntData* entity, void* block, int32_t size) {
    SoundClass* sound = sound_Of(entity);
    // A block of any other size is refused whole, leaving the entity unchanged.
    if (sound == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(SavedFields)))
        return;
    SavedFields f;
    std::memcpy(&f, block, sizeof f);
    sound->SetFileSpec(f.spec);
    sound->SetKeptByte(f.keptByte);
    sound->SetKeptValue(f.keptValue);
}

// Produces the same layout and size as the block built in Undo, so RestoreFields accepts either.
bool CaptureFields(EntData* entity, std::vector<unsigned char>* out) {
    SoundClass* sound = sound_Of(entity);
    if (sound == nullptr || out == nullptr)
        return false;
    SavedFields f;
    f.spec = sound->FileSpec();
    f.keptByte = sound->KeptByte();
    f.keptValue = sound->KeptValue();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&f);
    out->assign(bytes, bytes + sizeof f);
    return true;
}

}  // namespace

SoundClass* sound_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SOUND ? dynamic_cast<SoundClass*>(entity) : nullptr;
}

bool sound_IsPicture(const std::vector<uint8_t>& bytes) {
    // The 26-byte minimum keeps the header reads below, which end at byte 17, inside the buffer.
    if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t total = LittleLong(&bytes[2]);
    const uint32_t offset = LittleLong(&bytes[10]);
    const uint32_t info = LittleLong(&bytes[14]);
    // Pixels may not start inside the headers: with a 40-byte information header the offset must
    // be at least 54.
    if (total != bytes.size() || (info != 12 && info != 40) || offset < 14 + info || offset > total)
        return false;
    // The decoded image is thrown away; loading it only proves that the bytes can be read.
    BmpImage image;
    return image.LoadFromMemory(bytes.data(), bytes.size());
}

SoundClass::SoundClass() {
    SetType(ENT_SOUND);
}

std::string SoundClass::FileName() const {
    // The length is bounded by the array, so a name filling all 255 bytes without a terminator is
    // still returned whole.
    return std::string(spec_.name.data(), strnlen(spec_.name.data(), spec_.name.size()));
}

bool SoundClass::SetPicture(std::vector<uint8_t> bytes) {
    if (!sound_IsPicture(bytes))
        return false;
    // Replaces the pointer, not the bytes, so copies sharing the earlier picture keep it.
    picture_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return true;
}

int SoundClass::IconResource() const {
    const int sub = IsSubType();
    return sub == 1 || sub == 3 ? SOUND_ICON_ALT : SOUND_ICON;
}

int16_t SoundClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "sound", [&] {
        SavedFields f;
        f.spec = spec_;
        f.keptByte = keptByte_;
        f.keptValue = keptValue_;
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreFields;
        callbacks.capture = CaptureFields;
        return undo_SaveMiscData(this, &f, sizeof f, callbacks);
    });
}

void SoundClass::Transform(int kind, Matrix3D matrix) {
    // Kind 1 moves a marked point; with no mark the whole entity moves instead.
    if (PointMarks().empty() || !HasPoints())
        kind = 2;
    if (kind == 1) {
        // Only the first mark counts, and only the matrix's translation row: (5, 0, 0) takes a
        // point at (2, 1, 0) to (7, 1, 0).
        const int32_t index = PointMarks().front().index;
        if (Pt3D* p = AccessPts(index); p != nullptr && CheckPtIndex(index))
            *p += Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    } else if ((kind == 2 || kind == 3) && HasPoints()) {
        Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
    }
    Tessellate(1, 0, 0);
    // Kind 3 moves the points like kind 2 but leaves linked entities untold.
    if (kind != 3)
        link_Propagate(0, this);
}

EntData* SoundClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) SoundClass();
    if (copy == nullptr)
        return nullptr;
    if (HasPoints()) {
        // The points are transformed in a separate array, so the source keeps its own.
        std::vector<Pt3D> pts(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
        Pt3D_TransformArray(static_cast<int>(pts.size()), pts.data(), matrix);
        copy->SetPtsArray(std::move(pts));
    }
    FlagData::Duplicate(&copy->Flags(), &Flags());
    // Must follow the flag copy, or a selected source could yield a selected copy.
    copy->Flags().selected = 0;
    copy->spec_ = spec_;
    copy->keptByte_ = keptByte_;
    copy->picture_ = picture_;
    copy->keptValue_ = keptValue_;
    return copy;
}

int SoundClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& h = hittest_Port();
    if (const int found = h.Selection_HitTestEntity(*this, request, hit, hitData); found != 0)
        return found;
    // The icon: the box of the anchor and the view-plane point under the pixel
    // at the icon's far corner, against the pick rectangle.
    double window[4] = {};
    if (!HasPoints() || !h.PickRectangle(request, window))
        return 0;
    EntServices& s = ent_Services();
    int32_t x = 0, y = 0;
    const Pt3D anchor = s.WorldToView(RefPts(0));
    s.ViewToScreen(anchor, &x, &y);
    // The icon is sized in pixels but the pick rectangle is compared in view coordinates, so the
    // far corner is converted back: an anchor at pixel (100, 50) gives a corner at (120, 70).
    const Pt3D corner = s.WorldToView(s.ScreenToWorld(x + kIconSize, y + kIconSize));
    // Sorted because the view's axes may run against the screen's.
    const double minX = std::min(anchor.x, corner.x), maxX = std::max(anchor.x, corner.x);
    const double minY = std::min(anchor.y, corner.y), maxY = std::max(anchor.y, corner.y);
    // Touching edges count as a hit: for an icon spanning x 10 to 30, a window starting at 30 can
    // hit, one starting at 31 misses.
    if (window[0] > maxX || window[2] < minX || window[1] > maxY || window[3] < minY)
        return 0;
    h.Selection_StoreEntityHit(hit, *this, 3, RefPts(0));
    h.PickResultSetLastIndex(hit, 0);
    return 1;
}

void SoundClass::Draw(int mode) {
    EntServices& s = ent_Services();
    // A selected entity drawn in mode 1 takes the highlight path at the end.
    if (mode == 1 && Flags().selected != 0)
        mode = 10;
    s.SetDrewSomething();
    if (!HasPoints() || !s.HasDrawWindow())
        return;
    int32_t x = 0, y = 0;
    s.ViewToScreen(s.WorldToView(RefPts(0)), &x, &y);
    SetupPen(this, mode, nullptr);
    EntRect r;
    r.left = x;
    r.top = y;
    r.right = x + kIconSize;
    r.bottom = y + kIconSize;
    if (mode == 2 || mode == -2 || mode == 0)
        s.win2d_FillRect(r);
    else
        win2d_DrawBitmap(1, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                         static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom), IconResource(), 0);
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    // The selected flag is enough here, so a selected entity is highlighted even in the modes that
    // filled a plain rectangle.
    if (!s.WindowHighlightsByColor() && (mode == 10 || mode == -10 || Flags().selected != 0))
        selection_Port().HighlightEntity(*this, mode);
}
