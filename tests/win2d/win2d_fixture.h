// Shared set-up of the 2D drawing layer's tests: one QApplication for the
// process, a white ARGB32 image made the current port, a clean layer state,
// and helpers that read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/win2d/win2d_dc.h"

namespace torvex::test {

// Creates the process's QApplication on first use (Qt's offscreen platform in
// gui tests).
void EnsureQtApp();

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

class Win2dTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the port's image with a w x h image filled with the pixel.
    void NewImage(int w, int h, uint32_t fill = kWhite);
    uint32_t Pixel(int x, int y) const { return image_.pixel(x, y); }
    // The number of pixels that differ from the pixel.
    int CountNot(uint32_t pixel) const;

    QImage image_;
    std::unique_ptr<Win2dDC> dc_;
    std::unique_ptr<AppSettingsScope> app_;
};

}  // namespace torvex::test
