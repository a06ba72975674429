// The picture placement command (see pict_place.h).
#include "modeling/tools/pictures/pict_place.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_pictfile.h"

namespace {

// Places a picture in the model from an image file at a clicked point. The order is click, file
// check, bitmap, picture entity, corner points and only then the model list and the undo command,
// so a failure in the early steps leaves both untouched. The new entity belongs to this code until
// the model list accepts it.
constexpr uint32_t kPromptText = 642;
constexpr uint32_t kLoadingText = 643;
constexpr uint32_t kUnreadableText = 5555;
constexpr uint32_t kCommandText = 3615;

// Returns 0 so that a caller can show the message and leave in one statement.
int16_t Refuse() {
    message_Port().MessageBox(1, IString_Text(kUnreadableText), "Error");
    return 0;
}

}  // namespace

int16_t pict_PlacePicture(int16_t mode, const FileSpec& spec) {
    if (ModelList == nullptr || gCurView == nullptr)
        return 0;
    status_Port().ui_ShowStatus(1, 0, IString_Text(kPromptText).c_str());
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // gCurView is tested again because user input was handled since the first test and the view is
    // dereferenced below.
    if (gLeaveTool != 0 || record.NumPts < 1 || gCurView == nullptr)
        return 0;
    const int x = record.LastHit.ScreenH, y = record.LastHit.ScreenV;
    if (spec.name.empty())
        return 0;
    if (mode == PICT_PLACE_CHECKED && !win_CheckPictureFile(spec))
        return Refuse();
    status_Port().ui_ShowStatus(1, 0, IString_Text(kLoadingText).c_str());
    int w = 0, h = 0;
    Win2dImage bitmap;
    if (win_LoadPictureBitmap(spec, &w, &h, &bitmap) == 0)
        return Refuse();
    // The nothrow form gives null instead of an exception, and the unique_ptr frees the picture on
    // the early returns below.
    std::unique_ptr<PictClass> picture(new (std::nothrow) PictClass(
        bitmap, &spec, mode == PICT_PLACE_CHECKED ? PICT_SHOW_ICON : PICT_SHOW_IMAGE));
    if (!picture || picture->ImageMissing())
        return Refuse();

    // The on-screen size follows the zoom; the corners are the view plane's
    // points under the screen rectangle from the click.
    const double zoom = gCurView->GetZoomPercent();
    if (!std::isfinite(zoom) || zoom <= 0.0)
        return 0;  // a view without a height shows no picture
    // Truncated to whole pixels, within the screen's range whatever the zoom.
    const auto pixels = [zoom](int n) {
        // Clamping comes before the cast, since converting a huge double to int is undefined. A
        // 300-pixel width at 50 percent gives 150.
        return static_cast<int>(std::clamp(n * zoom / 100.0, -32000.0, 32000.0));
    };
    const int W = pixels(w), H = pixels(h);
    // The corners go in diagonal pairs, not around the outline: top left, bottom right, bottom
    // left, top right.
    const Pt3D corners[4] = {gCurView->ScreenToWorld(x, y), gCurView->ScreenToWorld(x + W, y + H),
                             gCurView->ScreenToWorld(x, y + H), gCurView->ScreenToWorld(x + W, y)};
    picture->AssignPts(corners, 4);

    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(IString_Text(kCommandText).c_str(), 1);
    PictClass* placed = picture.get();
    // The command was opened just above, so this exit has to close it too; the unique_ptr still
    // deletes the refused picture.
    if (!ModelList->Append(placed)) {
        if (history != nullptr)
            history->CloseList();
        return 0;
    }
    // From here the list holds the picture, and keeping it in the unique_ptr would delete it on
    // return.
    picture.release();
    placed->Undo(UNDO_REMOVE, 0);
    if (history != nullptr)
        history->CloseList();
    placed->Update();
    placed->DrawAs(1);
    return 1;
}
