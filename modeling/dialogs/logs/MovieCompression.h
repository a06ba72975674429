// The movie compression settings (MovieCompression), asked before every
// movie is written: the codec among those this build can write, the quality
// (0 to 100, shown from QuickTime's 0 to 1023 scale), the frame rate and how
// often a key frame comes. OK takes the values when they are whole numbers
// in their ranges (else a message says which ranges hold and the dialog
// stays); Cancel changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

struct MovieCompressionChoice {
    uint32_t codec = 0;     // a QuickTime four-character code
    int32_t quality = 512;  // 0..1023
    int32_t framesPerSecond = 10;
    int32_t keyFrameRate = 100;
};

// Control ids.
inline constexpr int32_t MOVIECOMP_CODEC = 101;
inline constexpr int32_t MOVIECOMP_QUALITY = 102;
inline constexpr int32_t MOVIECOMP_RATE = 103;
inline constexpr int32_t MOVIECOMP_KEYS = 104;
// The ranges OK accepts.
inline constexpr int32_t MOVIECOMP_MAX_RATE = 60;
inline constexpr int32_t MOVIECOMP_MAX_KEYS = 1000;

class MovieCompression : public kelDialog {
  public:
    explicit MovieCompression(const MovieCompressionChoice& start);
    ~MovieCompression() override;

    // The choice; read after DoModal answered 1.
    const MovieCompressionChoice& Choice() const { return choice_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    // Reads the fields into choice_; false when one is out of range.
    bool TakeFields();

    MovieCompressionChoice choice_;
    std::vector<uint32_t> codecs_;  // the codec of each row
};

// Quality between QuickTime's scale (0..1023) and the percent the dialog shows.
int32_t moviecomp_QualityPercent(int32_t quality);
int32_t moviecomp_QualityFromPercent(int32_t percent);
