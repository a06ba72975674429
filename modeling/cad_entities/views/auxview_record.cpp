// The drawing view's record in documents (see auxview.h). The version follows the
// generation written: below 6 version 2 (hidden-line draw modes 2 to 6 stored as 20),
// from 6 to 8 version 3, above 8 version 7. Fields in order: the frame and scale, the
// flags, the draw mode, the update flag, the section settings, four doubles, the two
// modes (7 and later), the scale flag (5 and later), the camera as a whole entity, the
// sheet normal (2 and later), the edge pens (3 and later), and the picture flag (4 and
// later) with a picture entity when it is set.
#include <memory>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"

namespace {

int16_t VersionFor(int generation) {
    if (generation < 6)
        return 2;
    if (generation <= 8)
        return 3;
    return AUXVIEW_RECORD_VERSION;
}

// The two modes an older record derives from its draw mode.
void DeriveModes(AuxViewSettings& s) {
    const int16_t d = s.drawMode;
    if (d == 2 || d == 3 || d == 5 || d == 17 || d == 19) {
        s.hiddenLineMode = d;
        s.shadeMode = 0;
    } else if (d == 18) {
        s.hiddenLineMode = 18;
        s.shadeMode = 20;
    } else {
        s.hiddenLineMode = 0;
        s.shadeMode = d;
    }
}

// The edge pens of a record from before they were stored: visible and smooth edges in
// the model's pen, hidden edges too for mode 10 and hidden circles for mode 11.
void DerivePens(AuxViewSettings& s) {
    s.edgePens = {255, 0, 0, 255, 0};
    if (s.drawMode == 10)
        s.edgePens[1] = 255;
    if (s.drawMode == 11)
        s.edgePens[2] = 255;
}

// The one draw mode an older record keeps for the two modes, which DeriveModes turns
// back into them. Not the settings' draw mode: that is the mode of whichever pass ran
// last (a regeneration ends on the hidden-line pass), so it would save a line view as
// one that shows nothing. A pair the old modes cannot hold keeps the shade mode.
int16_t OldDrawMode(const AuxViewSettings& s) {
    const int16_t h = s.hiddenLineMode;
    if (s.shadeMode == 0 && (h == 2 || h == 3 || h == 5 || h == 17 || h == 19))
        return h;
    if (h == 18 && s.shadeMode == 20)
        return 18;
    return s.shadeMode != 0 ? s.shadeMode : h;
}

bool InRange(const Matrix3D& m) {
    for (const auto& row : m.m)
        for (double v : row)
            if (!ent_InModelRange(v))
                return false;
    return true;
}

// The camera's fields that place what the view shows.
bool CameraInRange(const ViewClass& camera) {
    const ViewData& v = camera.Data();
    for (const Pt3D& p : {v.eye, v.reference, v.up, v.normal, v.viewMin, v.viewMax})
        if (!ent_InModelRange(p))
            return false;
    for (double d : {v.xScale, v.yScale, v.depth, v.requestedDepthLow, v.requestedDepthHigh,
                     v.perspectiveAngle, v.perspectiveDistance})
        if (!ent_InModelRange(d))
            return false;
    for (const auto& component : v.ring)
        for (double d : component)
            if (!ent_InModelRange(d))
                return false;
    return InRange(v.matrix) && InRange(v.inverse);
}

}  // namespace

bool AuxViewClass::ModelValuesInRange() const {
    if (!EntData::ModelValuesInRange())
        return false;
    const AuxViewSettings& s = settings_;
    for (double v : {s.frameMinX, s.frameMaxX, s.frameMinY, s.frameMaxY, s.scale, s.hiddenPatternScale})
        if (!ent_InModelRange(v))
            return false;
    if (s.scale == 0 || !ent_InModelRange(s.sheetNormal))
        return false;
    return !camera_ || CameraInRange(*camera_);
}

int AuxViewClass::Write(FILE* stream, signed char mode, int generation) {
    // What the reader would refuse is not written, not even its header: the save
    // fails, naming the view, and the document on disk stays as it was.
    if (!ModelValuesInRange()) {
        const std::string message = "The drawing view " + std::to_string(GetId()) +
                                    " is not saved: its camera, frame or scale holds a number that is not "
                                    "within the model's range.";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        return 0;
    }
    return EntData::Write(stream, mode, generation);
}

int AuxViewClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    const int16_t version = VersionFor(generation);
    const AuxViewSettings& s = settings_;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, version);
    FIO_WriteRecordStart(stream, mode, "AuxView");
    for (double v : {s.frameMinX, s.frameMaxX, s.frameMinY, s.frameMaxY, s.scale})
        FIO_WriteDouble(stream, mode, v);
    FIO_WriteShort(stream, mode, s.initFlag);
    for (int16_t v : {s.autoFrame, s.opaque, s.showFrame, s.showLabel})
        FIO_WriteShort(stream, mode, v);
    FIO_WriteShort(stream, mode, s.reverseDirection);
    int16_t drawMode = version >= 7 ? s.drawMode : OldDrawMode(s);
    if (version == 2 && drawMode >= 2 && drawMode <= 6)
        drawMode = 20;
    FIO_WriteShort(stream, mode, drawMode);
    FIO_WriteShort(stream, mode, s.updateFlag);
    for (int16_t v : {s.sectionStyle, s.sectionOptionA, s.sectionOptionB, s.hiddenLineOption})
        FIO_WriteShort(stream, mode, v);
    for (double v : {s.hiddenPatternScale, s.reservedValue, s.hiddenLineParameter, s.regenHold})
        FIO_WriteDouble(stream, mode, v);
    if (version >= 7) {
        FIO_WriteShort(stream, mode, s.hiddenLineMode);
        FIO_WriteShort(stream, mode, s.shadeMode);
    }
    if (version >= 5)
        FIO_WriteShort(stream, mode, s.showScale);
    // A view without a camera writes a blank one. It is made only then: every new
    // entity takes the next entity id, and a save must not use up ids.
    std::unique_ptr<ViewClass> blank;
    if (!camera_)
        blank = std::make_unique<ViewClass>();
    ViewClass* camera = camera_ ? camera_.get() : blank.get();
    if (camera->Write(stream, mode, generation) == 0)
        return 0;
    if (version >= 2) {
        FIO_WriteDouble(stream, mode, s.sheetNormal.x);
        FIO_WriteDouble(stream, mode, s.sheetNormal.y);
        FIO_WriteDouble(stream, mode, s.sheetNormal.z);
    }
    if (version >= 3) {
        for (uint8_t pen : s.edgePens)
            FIO_WriteShort(stream, mode, pen);
    }
    // The photo-rendered picture is made by no renderer yet: a view never has one.
    if (version >= 4)
        FIO_WriteHex(stream, mode, 0);
    FIO_WriteRecordEnd(stream, mode);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int AuxViewClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    auto stepOver = [&]() {
        return head.length > 0 && FIO_SkipBlockFrom(stream, mode, head.start, head.level);
    };
    if (head.version < 1 || head.version > AUXVIEW_RECORD_VERSION) {
        // A newer record: the view keeps its defaults and the document reads on.
        return stepOver() ? ENT_READ_DECLINED : ENT_READ_FAILED;
    }
    const int16_t version = head.version;
    // Read into a copy so that a refused record leaves the view as it was.
    AuxViewSettings s = settings_;
    FIO_ReadRecordStart(stream, mode);
    s.frameMinX = FIO_ReadDouble(stream, mode);
    s.frameMaxX = FIO_ReadDouble(stream, mode);
    s.frameMinY = FIO_ReadDouble(stream, mode);
    s.frameMaxY = FIO_ReadDouble(stream, mode);
    s.scale = FIO_ReadDouble(stream, mode);
    s.initFlag = FIO_ReadShort(stream, mode);
    s.autoFrame = FIO_ReadShort(stream, mode);
    s.opaque = FIO_ReadShort(stream, mode);
    s.showFrame = FIO_ReadShort(stream, mode);
    s.showLabel = FIO_ReadShort(stream, mode);
    s.reverseDirection = FIO_ReadShort(stream, mode);
    s.drawMode = FIO_ReadShort(stream, mode);
    s.updateFlag = static_cast<uint8_t>(FIO_ReadShort(stream, mode));
    s.sectionStyle = FIO_ReadShort(stream, mode);
    s.sectionOptionA = FIO_ReadShort(stream, mode);
    s.sectionOptionB = FIO_ReadShort(stream, mode);
    s.hiddenLineOption = FIO_ReadShort(stream, mode);
    s.hiddenPatternScale = FIO_ReadDouble(stream, mode);
    s.reservedValue = FIO_ReadDouble(stream, mode);
    s.hiddenLineParameter = FIO_ReadDouble(stream, mode);
    s.regenHold = FIO_ReadDouble(stream, mode);
    if (version >= 7) {
        s.hiddenLineMode = FIO_ReadShort(stream, mode);
        s.shadeMode = FIO_ReadShort(stream, mode);
    } else {
        DeriveModes(s);
    }
    s.showScale = version >= 5 ? FIO_ReadShort(stream, mode) : 0;
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;

    // The camera is always made afresh. One that does not read refuses the record: the
    // rest of the block is stepped over so that the document reads on without this view.
    auto camera = std::make_unique<ViewClass>();
    const int cameraRead = camera->Read(stream, mode);
    if (cameraRead != ENT_READ_OK || FIO_Failed(stream)) {
        FIO_ClearError(stream);
        return stepOver() ? ENT_READ_DECLINED : ENT_READ_FAILED;
    }
    if (version >= 2) {
        s.sheetNormal.x = FIO_ReadDouble(stream, mode);
        s.sheetNormal.y = FIO_ReadDouble(stream, mode);
        s.sheetNormal.z = FIO_ReadDouble(stream, mode);
    }
    if (version >= 3) {
        for (uint8_t& pen : s.edgePens)
            pen = static_cast<uint8_t>(FIO_ReadShort(stream, mode));
    } else {
        DerivePens(s);
    }
    const uint32_t hasPicture = version >= 4 ? FIO_ReadHex(stream, mode) : 0;
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (hasPicture != 0) {
        // No picture is kept (no renderer makes one yet): the rest of the block, the
        // picture's entity with it, is stepped over.
        if (!stepOver())
            return ENT_READ_FAILED;
    } else {
        FIO_ReadRecordEnd(stream, mode);
        if (FIO_Failed(stream))
            return ENT_READ_FAILED;
        if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
            return ENT_READ_FAILED;
    }
    s.updateFlag = 1;
    s.active = 0;
    settings_ = s;
    SetCamera(std::move(camera));
    return ENT_READ_OK;
}
