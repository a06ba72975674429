// The view entity: defaults, perspective switch, its "View" record, cloning,
// and the two current-view globals.
#include "modeling/display/view/view.h"

#include <cmath>
#include <cstring>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_text.h"

// Builds a view with usable defaults, switches its perspective, and moves its state to and from a
// versioned block in a document stream. WriteData and ReadData mirror each other field by field,
// so a change to the order or type of a field in one must be made in the other and needs a new
// record version. ReadData fills a local ViewData and assigns it to the view once the stream has
// proved good. The functions at the end choose the current views; the constructor's counterpart,
// the destructor, goes through the same setter, so the two globals here and the entity model's two
// pointers change together.
ViewClass* gWindowView = nullptr;
ViewClass* gCurView = nullptr;

namespace {

void WriteTriple(FILE* s, signed char mode, const char* label, const double* v) {
    FIO_WriteRecordStart(s, mode, label);
    for (int i = 0; i < 3; ++i)
        FIO_WriteDouble(s, mode, v[i]);
    FIO_WriteRecordEnd(s, mode);
}

// Tests nothing itself: after a failed read the three values mean nothing, and the caller must ask
// FIO_Failed before using them.
void ReadTriple(FILE* s, signed char mode, double* v) {
    FIO_ReadRecordStart(s, mode);
    for (int i = 0; i < 3; ++i)
        v[i] = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
}

}  // namespace

// ---- the entity -------------------------------------------------------------------

ViewClass::ViewClass() {
    // The entity part has initialised the flag record already.
    Flags().hiddenState = 1;  // a view never draws itself
    SetType(ENT_VIEW);
    SetSubType(VIEW_SUBTYPE_NEW);
    SetViewName(view_Text(VIEW_STR_DEFAULT_NAME).c_str());
    // Fills the ring with the default window, (0, 0, -1000) to (1000, 1000, 1000), so that a slot
    // never pushed to still holds a window with a size instead of a zero box.
    for (int slot = 0; slot < VIEW_RING_SIZE; ++slot) {
        data_.ring[0][slot] = data_.viewMin.x;
        data_.ring[1][slot] = data_.viewMin.y;
        data_.ring[2][slot] = data_.viewMin.z;
        data_.ring[3][slot] = data_.viewMax.x;
        data_.ring[4][slot] = data_.viewMax.y;
        data_.ring[5][slot] = data_.viewMax.z;
    }
}

// Clears just the pointer that names this view and passes the other through unchanged. It uses
// view_SetViews because view_SetCurrent would work out gCurView anew from the active drawing view.
ViewClass::~ViewClass() {
    // A view that is deleted while current must not stay reachable.
    if (gWindowView == this || gCurView == this)
        view_SetViews(gWindowView == this ? nullptr : gWindowView, gCurView == this ? nullptr : gCurView);
}

void ViewClass::SetViewName(const char* name) {
    // Zeroing the whole field first supplies the terminator, since strncpy adds none when the name
    // has 255 characters or more.
    data_.name.fill('\0');
    if (name != nullptr)
        std::strncpy(data_.name.data(), name, VIEW_NAME_SIZE - 1);
}

// Only the sign changes, so the eye distance survives switching: -100 becomes 100 when turned on
// and -100 again when turned off.
void ViewClass::SetPerspective(int16_t on) {
    const double d = std::fabs(data_.perspectiveDistance);
    data_.perspectiveDistance = on != 0 ? d : -d;
}

// Not const, because the replacement for 0 or NaN is stored. The stored value is negative, so
// asking for the distance leaves perspective off, while the caller receives 100.
double ViewClass::GetPerspectiveDistance() {
    if (data_.perspectiveDistance == 0.0 || std::isnan(data_.perspectiveDistance))
        data_.perspectiveDistance = -100.0;
    return std::fabs(data_.perspectiveDistance);
}

void ViewClass::SetPerspectiveDistance(double d) {
    const double magnitude = std::fabs(d);
    // The switch is read from the old value before it is overwritten. With -100 stored, a new
    // distance of 250 is kept as -250; with 100 stored, it becomes 250.
    data_.perspectiveDistance = IsPerspective() ? magnitude : -magnitude;
}

void ViewClass::SetScreenExtents(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    data_.sMinX = left;
    data_.sMinY = top;
    data_.sMaxX = right;
    data_.sMaxY = bottom;
}

// ---- the "View" record ------------------------------------------------------------

int ViewClass::WriteData(FILE* s, signed char mode, int) {
    if (s == nullptr)
        return 0;
    const ViewData& d = data_;
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, VIEW_RECORD_VERSION);
    FIO_WriteRecordStart(s, mode, "View");
    // The count includes the terminating zero, so an empty name is written as length 1 and the
    // longest as 256, the largest length ReadData accepts.
    const int16_t n = static_cast<int16_t>(std::strlen(d.name.data()) + 1);
    FIO_WriteShort(s, mode, n);
    FIO_WriteBytes(s, mode, d.name.data(), static_cast<std::size_t>(n));
    d.matrix.WriteRecord(s, mode, "View matrix");
    d.inverse.WriteRecord(s, mode, "View matrix Inverse");
    FIO_WriteShort(s, mode, d.displayMode);
    FIO_WriteShort(s, mode, d.displayModeCopy);
    d.eye.WriteRecord(s, mode, "Eye Pt");
    d.reference.WriteRecord(s, mode, "Ref Pt");
    d.up.WriteRecord(s, mode, "Up Pt");
    d.normal.WriteRecord(s, mode, "View Norm");
    const double viewMin[3] = {d.viewMin.x, d.viewMin.y, d.viewMin.z};
    const double viewMax[3] = {d.viewMax.x, d.viewMax.y, d.viewMax.z};
    WriteTriple(s, mode, "View Min", viewMin);
    WriteTriple(s, mode, "View Max", viewMax);
    // The record pairs the two x values and then the two y values, unlike the left, top, right,
    // bottom order of SetScreenExtents.
    FIO_WriteRecordStart(s, mode, "SMinX, SMaxX, SMinY, SMaxY");
    FIO_WriteShort(s, mode, d.sMinX);
    FIO_WriteShort(s, mode, d.sMaxX);
    FIO_WriteShort(s, mode, d.sMinY);
    FIO_WriteShort(s, mode, d.sMaxY);
    FIO_WriteRecordEnd(s, mode);
    const double scales[3] = {d.xScale, d.yScale, d.depth};
    WriteTriple(s, mode, "X-Scale, Y-Scale, Depth", scales);
    // Only ring slot 0 is stored.
    const double oldMin[3] = {d.ring[0][0], d.ring[1][0], d.ring[2][0]};
    const double oldMax[3] = {d.ring[3][0], d.ring[4][0], d.ring[5][0]};
    WriteTriple(s, mode, "Old View Min", oldMin);
    WriteTriple(s, mode, "Old View Max", oldMax);
    FIO_WriteDouble(s, mode, d.requestedDepthLow);
    FIO_WriteDouble(s, mode, d.requestedDepthHigh);
    FIO_WriteDouble(s, mode, d.perspectiveAngle);
    FIO_WriteDouble(s, mode, d.perspectiveDistance);
    FIO_WriteRecordEnd(s, mode);
    FIO_EndBlock(s, mode, start);
    // The writes above are not checked one by one; this single test decides the result for the
    // whole record.
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

int ViewClass::ReadData(FILE* s, signed char mode) {
    // Declined before anything is read, so the stream position is untouched.
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (s == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(s, mode, &head))
        return ENT_READ_FAILED;
    // A record this reader does not know is refused; the rest of its block is
    // stepped over so that the next record starts where it should.
    auto refuse = [&]() {
        // Declined means the skip worked and reading can go on with the next record; failed means
        // that even the skip did not succeed.
        return FIO_SkipBlockFrom(s, mode, head.start, head.level) ? ENT_READ_DECLINED : ENT_READ_FAILED;
    };
    if (head.version != VIEW_RECORD_VERSION)
        return refuse();

    // Read into a copy, so that a damaged record leaves the view as it was.
    ViewData d = data_;
    FIO_ReadRecordStart(s, mode);
    const int16_t n = FIO_ReadShort(s, mode);
    // Tested here already, because the length just read is about to be used as a byte count.
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    // The name field holds 255 characters and the zero; a longer name is
    // refused rather than cut, since it did not come from this program.
    if (n < 0 || n > VIEW_NAME_SIZE)
        return refuse();
    d.name.fill('\0');
    if (n > 0 && FIO_ReadBytes(s, mode, d.name.data(), static_cast<std::size_t>(n)) < 0)
        return ENT_READ_FAILED;
    // A stored name of 256 bytes without a zero would otherwise leave the field unterminated, and
    // WriteData's strlen would run past it.
    d.name[VIEW_NAME_SIZE - 1] = '\0';
    d.matrix.ReadRecord(s, mode);
    d.inverse.ReadRecord(s, mode);
    d.displayMode = FIO_ReadShort(s, mode);
    d.displayModeCopy = FIO_ReadShort(s, mode);
    d.eye.ReadRecord(s, mode);
    d.reference.ReadRecord(s, mode);
    d.up.ReadRecord(s, mode);
    d.normal.ReadRecord(s, mode);
    double triple[3];
    ReadTriple(s, mode, triple);
    d.viewMin = Pt3D(triple[0], triple[1], triple[2]);
    ReadTriple(s, mode, triple);
    d.viewMax = Pt3D(triple[0], triple[1], triple[2]);
    FIO_ReadRecordStart(s, mode);
    d.sMinX = FIO_ReadShort(s, mode);
    d.sMaxX = FIO_ReadShort(s, mode);
    d.sMinY = FIO_ReadShort(s, mode);
    d.sMaxY = FIO_ReadShort(s, mode);
    FIO_ReadRecordEnd(s, mode);
    ReadTriple(s, mode, triple);
    d.xScale = triple[0];
    d.yScale = triple[1];
    d.depth = triple[2];
    double oldMin[3];
    double oldMax[3];
    ReadTriple(s, mode, oldMin);
    ReadTriple(s, mode, oldMax);
    d.requestedDepthLow = FIO_ReadDouble(s, mode);
    d.requestedDepthHigh = FIO_ReadDouble(s, mode);
    d.perspectiveAngle = FIO_ReadDouble(s, mode);
    d.perspectiveDistance = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;

    // The stored slot fills the whole ring; the index starts again at 0.
    for (int slot = 0; slot < VIEW_RING_SIZE; ++slot) {
        // Components 0 to 2 take the minimum corner and 3 to 5 the maximum, the layout the
        // constructor and WriteData use.
        for (int c = 0; c < 3; ++c) {
            d.ring[c][slot] = oldMin[c];
            d.ring[c + 3][slot] = oldMax[c];
        }
    }
    d.ringIndex = 0;
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 60. An
    // angle of 0 becomes 60 too, while 180 is kept.
    if (!(d.perspectiveAngle >= 1e-6 && d.perspectiveAngle <= 180.0))
        d.perspectiveAngle = 60.0;
    data_ = d;
    return ENT_READ_OK;
}

EntData* ViewClass::Clone(const Matrix3D&) const {
    ViewClass* copy = new (std::nothrow) ViewClass();
    if (copy == nullptr)
        return nullptr;
    copy->data_ = data_;
    // Must come before SetSubType, or the source's subtype would replace the one set for the copy.
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->SetSubType(VIEW_SUBTYPE_NAMED);
    return copy;
}

std::string view_Text(uint32_t id) {
    return IString_Text(id);
}

// ---- current views ----------------------------------------------------------------

void view_SetViews(ViewClass* windowView, ViewClass* curView) {
    gWindowView = windowView;
    gCurView = curView;
    WindowView = windowView;
    CurrentView = curView;
}

// The window view is set to the argument as given; only the drawing view can differ. If the host
// reports no own view for the active drawing view, both end up the same. A null argument clears
// the window view.
void view_SetCurrent(ViewClass* view) {
    ViewClass* current = view;
    if (globals != nullptr && globals->ActiveDrawingView != nullptr) {
        if (ViewClass* own = view_Host().DrawingViewOwnView(globals->ActiveDrawingView); own != nullptr)
            current = own;
    }
    view_SetViews(view, current);
}

bool view_IsLive(const EntData* entity) {
    if (entity == nullptr)
        return false;
    const FlagData& f = entity->Flags();
    return f.typeCode == ENT_VIEW && f.deleteState == ENT_LIVE && f.shown != 0;
}

ViewClass* view_LiveViewAt(const EntListElement* element) {
    if (element == nullptr)
        return nullptr;
    EntData* entity = element->GetEntity();
    // The type code is tested first, then the cast confirms the class, so an entity marked as a
    // view but of another class gives null.
    return view_IsLive(entity) ? dynamic_cast<ViewClass*>(entity) : nullptr;
}
