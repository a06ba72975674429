// The movie compression settings (see MovieCompression.h).
#include "modeling/dialogs/logs/MovieCompression.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/movie/movie_file.h"

namespace {

constexpr int32_t kDialogId = 100;
// This and the constants below, up to kCancel, are text numbers looked up with IString_Text, not
// control ids.
constexpr uint32_t kTitle = 11580;
constexpr uint32_t kCodecLabel = 11581;
constexpr uint32_t kQualityLabel = 11582;
constexpr uint32_t kRateLabel = 11583;
constexpr uint32_t kKeysLabel = 11584;
constexpr uint32_t kOutOfRange = 11585;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;

// The codecs offered, in this order, where this build can write them.
constexpr uint32_t kOffered[] = {MOVIE_CODEC_MJPEG_A, MOVIE_CODEC_JPEG, MOVIE_CODEC_PNG, MOVIE_CODEC_H264,
                                 MOVIE_CODEC_RAW};

// A whole number from a field; false for anything else or outside low..high.
bool FieldNumber(kelDialog* dialog, int32_t id, int32_t low, int32_t high, int32_t* value) {
    // The buffer starts zeroed, so strtol finds an empty string if nothing is written to it.
    char text[32] = {};
    dialog->GetItemText(id, text, sizeof text);
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an error left by an earlier
    // call would otherwise reject a good number.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // Trailing blanks are allowed: strtol skips leading ones itself but stops at those after the
    // digits.
    while (end != nullptr && *end == ' ')
        ++end;
    // For a rate of 1 to 60, "25 " passes, while "25x" stops at the x, "2.5" at the point, and
    // "61" is over the limit. On failure *value keeps what it held.
    if (end == text || end == nullptr || *end != '\0' || errno != 0 || number < low || number > high)
        return false;
    *value = static_cast<int32_t>(number);
    return true;
}

}  // namespace

// Clamps first, then adds half the divisor so that the division rounds to the nearest percent.
// With a maximum of 1023, 512 gives (51200 + 511) / 1023 = 50.
int32_t moviecomp_QualityPercent(int32_t quality) {
    const int32_t q = quality < 0 ? 0 : quality > MOVIE_QUALITY_MAX ? MOVIE_QUALITY_MAX : quality;
    return (q * 100 + MOVIE_QUALITY_MAX / 2) / MOVIE_QUALITY_MAX;
}

// The inverse, rounded the same way: 50 gives (51150 + 50) / 100 = 512. The percent scale is
// coarser, so 515 is shown as 50 and comes back as 512 even if the field is left alone.
int32_t moviecomp_QualityFromPercent(int32_t percent) {
    const int32_t p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    return (p * MOVIE_QUALITY_MAX + 50) / 100;
}

MovieCompression::MovieCompression(const MovieCompressionChoice& start)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), kelRect(200, 90, 500, 250), DLG_MODAL, 0,
                "MovieCompression"),
      choice_(start) {
    LoadPosition(DLG_PLACE_ON_FRAME, nullptr);
    const std::string texts[] = {IString_Text(kCodecLabel), IString_Text(kQualityLabel),
                                 IString_Text(kRateLabel), IString_Text(kKeysLabel)};
    // Rows are 30 units apart; the first label belongs to the codec list and the other three to
    // the edit fields.
    for (int i = 0; i < 4; ++i)
        AddControl(
            new kelTextControl(this, -1, 0, texts[i].c_str(), kelRect(10, 14 + 30 * i, 150, 30 + 30 * i)));
    auto* codecs = new kelDropDownControl(this, MOVIECOMP_CODEC, KEL_OBJ_TABSTOP | KEL_OBJ_GROUP,
                                          kelRect(155, 10, 290, 150));
    AddControl(codecs);
    // Must stay in the same order as ids below, since the loop pairs the two by index.
    const int32_t values[] = {moviecomp_QualityPercent(start.quality), start.framesPerSecond,
                              start.keyFrameRate};
    const int32_t ids[] = {MOVIECOMP_QUALITY, MOVIECOMP_RATE, MOVIECOMP_KEYS};
    for (int i = 0; i < 3; ++i)
        AddControl(new kelEditControl(this, ids[i], KEL_OBJ_TABSTOP, std::to_string(values[i]).c_str(),
                                      kelRect(155, 40 + 30 * i, 220, 60 + 30 * i)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), kelRect(120, 130, 200, 152)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     kelRect(210, 130, 290, 152)));
    // Stays 0, the first row offered, when the starting codec cannot be written by this build.
    int32_t row = 0;
    for (uint32_t codec : kOffered) {
        if (!MovieFile::CodecAvailable(codec))
            continue;
        if (codec == start.codec)
            row = static_cast<int32_t>(codecs_.size());
        // codecs_ and the drop-down grow together, so a row number indexes both. TakeFields relies
        // on this.
        codecs_.push_back(codec);
        codecs->AddString(MovieFile::CodecName(codec).c_str());
    }
    codecs->SetCurSel(row);
}

MovieCompression::~MovieCompression() {
    // Runs however the dialog ended, so the position is also kept after Cancel.
    SavePosition();
}

bool MovieCompression::TakeFields() {
    // Works on a copy, so a bad field leaves choice_ entirely as it was, even if earlier fields
    // were already read.
    MovieCompressionChoice taken = choice_;
    int32_t percent = 0;
    if (!FieldNumber(this, MOVIECOMP_QUALITY, 0, 100, &percent) ||
        !FieldNumber(this, MOVIECOMP_RATE, 1, MOVIECOMP_MAX_RATE, &taken.framesPerSecond) ||
        !FieldNumber(this, MOVIECOMP_KEYS, 1, MOVIECOMP_MAX_KEYS, &taken.keyFrameRate))
        return false;
    taken.quality = moviecomp_QualityFromPercent(percent);
    auto* codecs = dynamic_cast<kelDropDownControl*>(FindControl(MOVIECOMP_CODEC));
    int32_t row = -1;
    // Without a usable selection the codec stays the one in choice_.
    if (codecs != nullptr && codecs->GetCurSel(&row, nullptr, 0) && row >= 0 &&
        row < static_cast<int32_t>(codecs_.size()))
        taken.codec = codecs_[static_cast<size_t>(row)];
    choice_ = taken;
    return true;
}

void MovieCompression::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // With no codec to offer, OK never ends the dialog, whatever the fields hold.
        if (TakeFields() && !codecs_.empty())
            EndDialog(1);
        else
            msgbox_Show(1, IString_Text(kOutOfRange).c_str(), IString_Text(kTitle).c_str());
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        // The fields are not read on this path.
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
