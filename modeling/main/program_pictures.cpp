// Wires the picture entity (see program_pictures.h).
#include "modeling/main/program_pictures.h"

#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/files/doc_factory.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/win2d/win2d_records.h"

namespace {

// World-scaled pictures can be stretched by their second corner.
class PictureHandles : public HandleSources {
  public:
    int PictureCornerFlag(const EntData& entity) override {
        const PictClass* picture = pict_Of(&entity);
        // The null test comes first because pict_Of gives null for an entity of another type,
        // which then answers 0 like a picture that is not world-scaled.
        return picture != nullptr && picture->WorldScaled() != 0 ? 1 : 0;
    }
};

PictureHandles g_handles;
DocEntityKind g_docBefore;

std::unique_ptr<EntData> MakePictureForDocument(int) {
    return std::make_unique<PictClass>();
}

}  // namespace

void program_InstallPictures() {
    // The entry that stood for this type is kept, and program_RemovePictures registers it again.
    // Installing twice without a removal between would keep this file's own entry instead.
    g_docBefore = DOC_RegisterEntityKind(ENT_PICT, {&MakePictureForDocument, {}});
    hittest_SetHandleSources(&g_handles);
}

void program_RemovePictures() {
    hittest_SetHandleSources(nullptr);
    DOC_RegisterEntityKind(ENT_PICT, g_docBefore);
}

bool program_PictureHit(EntData& picture, int16_t x, int16_t y) {
    const PictClass* p = pict_Of(&picture);
    return p != nullptr && p->HitInsideOnScreen(x, y);
}

int16_t program_PictureState(EntData* picture) {
    const PictClass* p = pict_Of(picture);
    return p != nullptr ? p->GetDisplayKind() : 0;
}

void program_SetPictureState(EntData* picture, int16_t state) {
    // The state is cut to eight bits, so 257 would arrive as 1. An entity that is not a picture is
    // left alone.
    if (PictClass* p = pict_Of(picture))
        p->SetPictureDisplayKind(static_cast<uint8_t>(state));
}

bool program_ClipboardHasBitmap() {
    return win_PasteClipboardBitmap(1, nullptr, true) == 1;
}

EntData* program_PasteClipboardBitmap() {
    // Starts as null because the call's result is not looked at: a paste that places nothing is
    // told by the pointer alone.
    EntData* placed = nullptr;
    win_PasteClipboardBitmap(2, &placed, true);
    return placed;
}

std::unique_ptr<EntData> program_PictureFromBitmap(const Win2dImage& bitmap, int* width, int* height) {
    auto picture = std::make_unique<PictClass>(bitmap, nullptr, PICT_SHOW_IMAGE);
    // Tested before the sizes are written, so a null result leaves the caller's width and height
    // as they were.
    if (picture->ImageMissing())
        return nullptr;
    if (width != nullptr)
        *width = picture->Width();
    if (height != nullptr)
        *height = picture->Height();
    return picture;
}
