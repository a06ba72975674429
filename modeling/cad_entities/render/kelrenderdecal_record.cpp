// Render decals: the document record, undo, and the mask and logo pictures
// made from a picture's transparency (see kelrenderdecal.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/folder.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "platform/render/image_files.h"

namespace {

// Saves and loads a decal's placement, crop, wrap, mask and logo as one block, captures them for
// undo, and splits one picture into a mask and a logo file. WriteData and ReadData share a field
// order in which each mode number decides which payload follows it, so a change to one needs the
// same change in the other. Undo stores either the placement by value or a pointer to a whole copy
// of the decal, and the two restore functions read those layouts back. MakeMaskAndLogo ends by
// pointing the decal's mask and logo at the files it made.
constexpr const char* kSource = "photorender/kelrenderdecal";
constexpr int16_t kVersion = 2;

// For damage that does not end the read: the caller logs it here and carries on.
void LogDamage(const kelRenderDecal& decal, const std::string& what) {
    const std::string text = "Decal " + std::to_string(static_cast<long>(decal.GetId())) + ": " + what;
    LOGGER_Error(text.c_str(), kSource, 0);
}

}  // namespace

// ---- The record ---------------------------------------------------------------------------

int kelRenderDecal::WriteData(FILE* stream, signed char mode, int generation) {
    const long start = FIO_BeginBlock(stream, mode);
    // Generation 9 gives version 2 and generation 8 gives version 1. The fields after it are the
    // same for both, and ReadData gets the number back as head.version.
    FIO_WriteShort(stream, mode, generation > 8 ? 2 : 1);
    FIO_WriteLong(stream, mode, place_.faceId);
    FIO_WriteDouble(stream, mode, place_.faceU);
    FIO_WriteDouble(stream, mode, place_.faceV);
    FIO_WriteChar(stream, mode, place_.lockNormal ? 1 : 0);
    FIO_WriteChar(stream, mode, place_.autoWrap ? 1 : 0);
    FIO_WriteDouble(stream, mode, place_.rotation);
    FIO_WriteDouble(stream, mode, place_.width);
    FIO_WriteDouble(stream, mode, place_.height);
    FIO_WriteShort(stream, mode, place_.cropMode);
    // A mode of DECAL_CROP_SHADER or DECAL_CROP_TILE requires crop_ to exist, since it is used
    // without a check. Other crop modes write their number and no payload.
    if (place_.cropMode == DECAL_CROP_SHADER) {
        crop_->Write(stream, mode);
    } else if (place_.cropMode == DECAL_CROP_TILE) {
        // A tile crop is reduced to its two fuzz values; ReadData rebuilds the shader from them
        // with SetCropTile.
        double s = 0.0, t = 0.0;
        crop_->GetArgDouble("s fuzz", &s);
        crop_->GetArgDouble("t fuzz", &t);
        FIO_WriteDouble(stream, mode, s);
        FIO_WriteDouble(stream, mode, t);
    }
    FIO_WriteShort(stream, mode, place_.wrapMode);
    if (place_.wrapMode == DECAL_WRAP_SHADER)
        texSpace_->Write(stream, mode);
    FIO_WriteShort(stream, mode, place_.maskMode);
    // The payload differs by mode: a whole shader, a string for text and stencil, or one double
    // for the factor. A mode without a case writes no payload, so the logo mode follows its number
    // directly.
    switch (place_.maskMode) {
        case DECAL_MASK_SHADER:
            mask_->Write(stream, mode);
            break;
        case DECAL_MASK_TEXT:
            FIO_WriteString(stream, mode, GetMaskText().c_str());
            break;
        case DECAL_MASK_STENCIL:
            FIO_WriteString(stream, mode, GetMaskStencil().c_str());
            break;
        case DECAL_MASK_FACTOR:
            FIO_WriteDouble(stream, mode, GetMaskFactor());
            break;
        default:
            break;
    }
    // The colour logo stores just its mode number, because ReadData takes the colour from the
    // decal itself.
    FIO_WriteShort(stream, mode, place_.logoMode);
    if (place_.logoMode == DECAL_LOGO_SHADER)
        logo_->Write(stream, mode);
    else if (place_.logoMode == DECAL_LOGO_IMAGE)
        FIO_WriteString(stream, mode, GetLogoImage().c_str());
    FIO_EndBlock(stream, mode, start);
    // The single writes are not checked; a fault in one of them shows up here and turns the result
    // into 0.
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

namespace {

// The buffer has room for 255 characters and the terminator.
std::string ReadName(FILE* stream, signed char mode) {
    char text[256] = "";
    FIO_ReadString(stream, mode, text, sizeof text);
    return text;
}

// A picture a record names: the user hears of a missing one; the name stays either way.
void CheckPicture(const std::string& name) {
    if (!name.empty())
        rendmat_TextureCheckPort().CheckTextureFile(name.c_str(), DECAL_TEXTURE_FOLDER);
}

}  // namespace

// Takes the fields in the order WriteData puts them. ENT_READ_DECLINED means that the record's
// content was not accepted, ENT_READ_FAILED that the block's head could not be read or its end
// could not be reached.
int kelRenderDecal::ReadData(FILE* stream, signed char mode) {
    if (!stream || mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version < 1 || head.version > kVersion) {
        LOGGER_Error("AAA", nullptr, -1);
        return ENT_READ_DECLINED;
    }
    place_.faceId = FIO_ReadLong(stream, mode);
    place_.faceU = FIO_ReadDouble(stream, mode);
    place_.faceV = FIO_ReadDouble(stream, mode);
    // Flags come back as exactly 0 or 1, whatever nonzero byte was stored.
    place_.lockNormal = FIO_ReadChar(stream, mode) ? 1 : 0;
    place_.autoWrap = FIO_ReadChar(stream, mode) ? 1 : 0;
    SetRotation(FIO_ReadDouble(stream, mode));
    SetWidth(FIO_ReadDouble(stream, mode));
    SetHeight(FIO_ReadDouble(stream, mode));

    const int16_t crop = FIO_ReadShort(stream, mode);
    if (crop == DECAL_CROP_SHADER) {
        // The mode is set before the read because crop_ has to exist by then. Rewire follows the
        // read and gets the number of the member just filled: 0 for crop, 1 for texture space, 2
        // for mask, 3 for logo.
        SetCropMode(crop, true);
        crop_->Read(stream, mode);
        Rewire(0);
    } else if (crop == DECAL_CROP_TILE) {
        const double s = FIO_ReadDouble(stream, mode);
        const double t = FIO_ReadDouble(stream, mode);
        SetCropTile(s, t);
    } else if (crop != 0) {
        // An unknown mode leaves the crop as it is. No payload is skipped for it, so the wrap mode
        // is read from the very next bytes.
        LogDamage(*this, "unknown crop mode " + std::to_string(crop) + " ignored");
    }

    const int16_t wrap = FIO_ReadShort(stream, mode);
    if (wrap == DECAL_WRAP_SHADER) {
        SetWrapMode(wrap, true);
        texSpace_->Read(stream, mode);
        Rewire(1);
    } else if (wrap >= DECAL_WRAP_PLANAR && wrap <= DECAL_WRAP_NORMAL) {
        SetWrapMode(wrap, true);
    } else if (wrap != 0) {
        LogDamage(*this, "unknown wrap mode " + std::to_string(wrap) + " ignored");
    }

    const int16_t mask = FIO_ReadShort(stream, mode);
    if (mask == DECAL_MASK_SHADER) {
        SetMaskMode(mask, true);
        mask_->Read(stream, mode);
        Rewire(2);
    } else if (mask == DECAL_MASK_TEXT) {
        SetMaskText(ReadName(stream, mode).c_str());
    } else if (mask == DECAL_MASK_STENCIL) {
        const std::string name = ReadName(stream, mode);
        CheckPicture(name);
        SetMaskStencil(name.c_str());
    } else if (mask == DECAL_MASK_FACTOR) {
        SetMaskFactor(FIO_ReadDouble(stream, mode));
    } else if (mask != 0) {
        LogDamage(*this, "unknown mask mode " + std::to_string(mask) + " ignored");
    }

    const int16_t logo = FIO_ReadShort(stream, mode);
    if (logo == DECAL_LOGO_SHADER) {
        SetLogoMode(logo, true);
        logo_->Read(stream, mode);
        Rewire(3);
    } else if (logo == DECAL_LOGO_IMAGE) {
        const std::string name = ReadName(stream, mode);
        CheckPicture(name);
        SetLogoImage(name.c_str());
    } else if (logo == DECAL_LOGO_COLOR) {
        // There is no colour in the record: the logo takes the decal's own colour, which must
        // therefore be known before this point.
        Color8 own;
        GetColor(&own);
        SetLogoColor(own);
    } else if (logo == DECAL_LOGO_LEGACY) {
        // The old form becomes an image logo. Its name is not used, but it must still be read so
        // that the stream moves past it.
        SetLogoMode(DECAL_LOGO_IMAGE, false);
        ReadName(stream, mode);
    } else if (logo != 0) {
        LogDamage(*this, "unknown logo mode " + std::to_string(logo) + " ignored");
    }

    // One check covers all the reads above. The error is cleared so that the stream can be used
    // again after the record is declined.
    if (FIO_Failed(stream)) {
        FIO_ClearError(stream);
        return ENT_READ_DECLINED;
    }
    // Moves to the end of the block even if some of its bytes were not read. A length of 0 gives
    // no end to move to.
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    // The texture space needs two points, the location and the wrap centre. When they nearly
    // coincide they give no direction, so it is not rebuilt.
    if (AllocatedPts() >= 2) {
        if (WrapRadius() <= DECAL_MIN_SIZE)
            LogDamage(*this, "its wrap centre lies on its location; the texture space is left as it was");
        else
            SetTextureSpace(RefPts(0), RefPts(1));
    }
    return ENT_READ_OK;
}

// ---- Undo ----------------------------------------------------------------------------------------

namespace {

// The placement block: the recorded fields, then the def points.
struct PlacementBlock {
    // The block is copied to and from the undo history byte by byte, so its members must stay
    // plain values; a string or vector here would leave two owners of one buffer.
    DecalPlacement fields;
    // Number of valid entries in points, from 0 to 2.
    int32_t count = 0;
    Pt3D points[2];
};

// Fits RestorePlacement to the callback type, which has no result to return.
void RestorePlacementFn(EntData* entity, void* block, int32_t size) {
    kelRenderDecal::RestorePlacement(entity, block, size);
}

// Undo calls this for the first block and also hands it to the history as the capture callback, so
// both kinds of block have the one layout that RestorePlacement accepts.
bool CapturePlacement(EntData* entity, std::vector<unsigned char>* out) {
    kelRenderDecal* decal = decal_Of(entity);
    if (!decal || !out)
        return false;
    PlacementBlock block;
    block.fields = decal->Placement();
    // More than two def points are cut to the first two; with none, count is 0 and a restore
    // leaves the points alone.
    block.count = std::min<int32_t>(decal->AllocatedPts(), 2);
    for (int32_t i = 0; i < block.count; ++i)
        block.points[i] = decal->RefPts(i);
    out->resize(sizeof block);
    std::memcpy(out->data(), &block, sizeof block);
    return true;
}

void RestoreCopyFn(EntData* entity, void* block, int32_t size) {
    kelRenderDecal::RestoreCopy(entity, block, size);
}

// The block is a byte buffer holding a pointer, hence the memcpy instead of a cast. It must run
// just once for a block, as it deletes the copy behind it.
void ReleaseCopy(void* block) {
    kelRenderDecal* copy = nullptr;
    std::memcpy(&copy, block, sizeof copy);
    delete copy;
}

// Only the pointer goes into the block, so whoever keeps the block owns the copy and has to give
// it up through ReleaseCopy.
bool CaptureCopy(EntData* entity, std::vector<unsigned char>* out) {
    kelRenderDecal* decal = decal_Of(entity);
    if (!decal || !out)
        return false;
    auto* copy = new (std::nothrow) kelRenderDecal(*decal);
    if (!copy)
        return false;
    out->resize(sizeof copy);
    std::memcpy(out->data(), &copy, sizeof copy);
    return true;
}

}  // namespace

bool kelRenderDecal::RestorePlacement(EntData* entity, const void* block, int32_t size) {
    kelRenderDecal* decal = decal_Of(entity);
    // A block of another size is refused before anything in the decal changes.
    if (!decal || !block || size != static_cast<int32_t>(sizeof(PlacementBlock)))
        return false;
    PlacementBlock saved;
    std::memcpy(&saved, block, sizeof saved);
    // Every recorded field comes back, modes with their member shaders.
    decal->place_.faceId = saved.fields.faceId;
    decal->place_.faceU = saved.fields.faceU;
    decal->place_.faceV = saved.fields.faceV;
    decal->place_.lockNormal = saved.fields.lockNormal;
    decal->place_.autoWrap = saved.fields.autoWrap;
    decal->SetRotation(saved.fields.rotation);
    decal->SetWidth(saved.fields.width);
    decal->SetHeight(saved.fields.height);
    std::memcpy(decal->place_.maskText, saved.fields.maskText, sizeof saved.fields.maskText);
    // A mode is set only if it differs; an equal mode keeps its present member shader and that
    // shader's settings.
    if (saved.fields.cropMode != decal->place_.cropMode)
        decal->SetCropMode(saved.fields.cropMode, false);
    if (saved.fields.wrapMode != decal->place_.wrapMode)
        decal->SetWrapMode(saved.fields.wrapMode, false);
    if (saved.fields.maskMode != decal->place_.maskMode)
        decal->SetMaskMode(saved.fields.maskMode, false);
    if (saved.fields.logoMode != decal->place_.logoMode)
        decal->SetLogoMode(saved.fields.logoMode, false);
    // The range check keeps a bad count from running past the two stored points. The points are
    // assigned first so that WrapRadius measures the restored ones.
    if (saved.count > 0 && saved.count <= 2) {
        decal->AssignPts(saved.points, saved.count);
        if (saved.count == 2 && decal->WrapRadius() > DECAL_MIN_SIZE)
            decal->SetTextureSpace(saved.points[0], saved.points[1]);
    }
    return true;
}

// Puts back the whole decal from the copy, but only while the decal is still linked to a parent.
// The copy stays with the block, so the same block can be restored again.
bool kelRenderDecal::RestoreCopy(EntData* entity, const void* block, int32_t size) {
    kelRenderDecal* decal = decal_Of(entity);
    if (!decal || !block || size != static_cast<int32_t>(sizeof(kelRenderDecal*)))
        return false;
    kelRenderDecal* copy = nullptr;
    std::memcpy(&copy, block, sizeof copy);
    EntData* parent = nullptr;
    if (!copy || !link_FindParent(decal->LinkHead(), LINK_RENDER_DECAL, 1, &parent) || !parent)
        return false;
    // The header flags are held over CopyFrom, so a restore changes the decal's data and leaves
    // its present flags.
    const FlagData kept = decal->Flags();
    decal->CopyFrom(*copy);
    decal->Flags() = kept;
    return true;
}

// Returns nonzero when something was saved for the action, and 0 for an unknown action, a closed
// undo or a failed capture.
int16_t kelRenderDecal::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", kSource, 2154);
        return 0;
    }
    switch (action) {
        case UNDO_PTS: {
            std::vector<unsigned char> block;
            if (!undo_IsOpen() || !CapturePlacement(this, &block))
                return 0;
            UndoMiscCallbacks callbacks;
            // No release callback is needed here, because the block holds values and owns nothing.
            callbacks.restore = RestorePlacementFn;
            callbacks.capture = CapturePlacement;
            const int16_t saved =
                undo_SaveMiscData(this, block.data(), static_cast<int32_t>(block.size()), callbacks);
            // The points are saved even if the placement was not; either one is enough for a
            // result of 1.
            const int16_t points = undo_SavePoints(this);
            return static_cast<int16_t>(saved != 0 || points != 0);
        }
        case UNDO_FLAGS:
            return undo_SaveHeader(this);
        case UNDO_REMOVE:
            return undo_SaveRemove(this, value);
        case UNDO_FLAG:
            return undo_SaveFlag(this, value);
        case UNDO_MISC_DATA: {
            std::vector<unsigned char> block;
            // The test for an open undo comes first, so no copy is made that nobody would take.
            if (!undo_IsOpen() || !CaptureCopy(this, &block))
                return 0;
            UndoMiscCallbacks callbacks;
            callbacks.restore = RestoreCopyFn;
            callbacks.release = ReleaseCopy;
            callbacks.capture = CaptureCopy;
            const int16_t saved =
                undo_SaveMiscData(this, block.data(), static_cast<int32_t>(block.size()), callbacks);
            // The history did not take the block, so the copy still belongs to this call and is
            // freed here.
            if (!saved)
                ReleaseCopy(block.data());
            return saved;
        }
        default:
            return 0;
    }
}

// ---- Mask and logo pictures -------------------------------------------------------------------------

namespace {

// A name for a new picture in the folder: base + suffix, with a number
// added while a file of that name is there, so nothing is overwritten.
std::string NewEntryPath(const kelFolder& folder, const std::string& base, const std::string& suffix) {
    // For base "oak" and suffix "Mask" the names tried are oakMask.jpg, oakMask_1.jpg,
    // oakMask_2.jpg and so on to oakMask_9999.jpg. An empty result means that no name was free or
    // that the folder gave no path.
    for (int n = 0; n < 10000; ++n) {
        const std::string name = base + suffix + (n ? "_" + std::to_string(n) : std::string()) + ".jpg";
        std::string path;
        if (!folder.GetEntryPath(name, path))
            return {};
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            continue;
        }
        return path;
    }
    return {};
}

}  // namespace

// The picture must be a plain entry name in the texture folder, so names with a slash or backslash
// and ".." are refused. JPEG has no alpha channel, which is why the transparency goes into a
// picture of its own.
bool kelRenderDecal::MakeMaskAndLogo(const char* picture, double factor) {
    if (!picture || !*picture || std::strpbrk(picture, "\\/") || std::strcmp(picture, "..") == 0)
        return false;
    kelFolder folder(static_cast<short>(DECAL_TEXTURE_FOLDER), "", "", 1, 31);
    std::string source;
    if (!folder.Find(picture, source))
        return false;
    ImgPixels logo;
    std::string message;
    if (!img_Read(source, img_FileFormat(source), &logo, &message)) {
        LOGGER_Error(("Decal picture " + source + " could not be read: " + message).c_str(), kSource, 0);
        return false;
    }
    ImgPixels mask = logo;
    // The alpha, scaled by factor and cut to 0..255, becomes the red value, and the mask itself is
    // made opaque. Alpha 128 with factor 0.5 gives red 64; alpha 200 with factor 2 gives 400,
    // stored as 255.
    for (std::size_t i = 0; i + 3 < mask.rgba.size(); i += 4) {
        const double red = mask.rgba[i + 3] * factor;
        mask.rgba[i] = static_cast<uint8_t>(std::clamp(red, 0.0, 255.0));
        mask.rgba[i + 1] = 0;
        mask.rgba[i + 2] = 0;
        mask.rgba[i + 3] = 255;
    }
    const std::string name(picture);
    // The base ends at the first dot: "oak.v2.png" gives "oak". A name without a dot is used
    // whole.
    const std::string base = name.substr(0, name.find('.'));
    const std::string maskPath = NewEntryPath(folder, base, "Mask");
    const bool maskWritten = !maskPath.empty() && img_Write(maskPath, IMG_JPEG, mask, &message);
    const std::string logoPath = NewEntryPath(folder, base, "Logo");
    const bool logoWritten = !logoPath.empty() && img_Write(logoPath, IMG_JPEG, logo, &message);
    if (!maskWritten || !logoWritten)
        LOGGER_Error(("Decal pictures could not be written: " + message).c_str(), kSource, 0);
    // Both setters run before their results are combined, so a refused mask does not keep the logo
    // from being set.
    const bool stencil = SetMaskStencil(maskPath.c_str());
    const bool image = SetLogoImage(logoPath.c_str());
    return maskWritten && logoWritten && stencil && image;
}
