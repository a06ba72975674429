// The "Curvature Settings" dialog (kelCurvatureOptsDlgC): the number of
// samples along each curve and the scale of the teeth of the curvature combs
// that curves and kernel surfaces draw. Apply stores both into the program's
// settings and redraws the drawing; OK does the same and closes. The two
// buttons are enabled only while both fields hold valid values.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

inline constexpr int32_t CURVOPTS_SAMPLES_LABEL = 101;
inline constexpr int32_t CURVOPTS_SAMPLES = 102;
inline constexpr int32_t CURVOPTS_SCALE_LABEL = 103;
inline constexpr int32_t CURVOPTS_SCALE = 104;
inline constexpr int32_t CURVOPTS_APPLY = 97;
inline constexpr int32_t CURVOPTS_OK = 98;

inline constexpr uint32_t CURVOPTS_MIN_SAMPLES = 10;
inline constexpr uint32_t CURVOPTS_MAX_SAMPLES = 4000;
inline constexpr double CURVOPTS_MIN_SCALE = 0.0001;
inline constexpr double CURVOPTS_MAX_SCALE = 1000000.0;

// A samples text: the magnitude of the number, truncated toward zero. False
// for text that is not a number (or too large for 32 bits).
bool curvopts_ReadSamples(const char* text, uint32_t* samples);
// A scale text; false for text that is not a number.
bool curvopts_ReadScale(const char* text, double* scale);
// Whether both texts hold values within their limits.
bool curvopts_Valid(const char* samplesText, const char* scaleText);

class kelCurvatureOptsDlgC : public kelDialog {
  public:
    kelCurvatureOptsDlgC(int32_t helpValue, uint32_t flags);
    ~kelCurvatureOptsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    uint32_t Samples() const { return samples_; }
    double Scale() const { return scale_; }

  private:
    // Enables the buttons when both fields are valid.
    void Validate();
    // Takes the fields into the settings and redraws the drawing.
    void Store();

    uint32_t samples_ = 0;
    double scale_ = 1.0;
};
