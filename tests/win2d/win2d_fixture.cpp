// Shared set-up of the 2D drawing layer's tests.
#include "tests/win2d/win2d_fixture.h"

#include <QApplication>

#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"

namespace torvex::test {

void EnsureQtApp() {
    if (QCoreApplication::instance() != nullptr)
        return;
    // QApplication keeps references to argc and argv for its whole life, so they are static, not
    // locals.
    static int argc = 1;
    static char name[] = "torvex-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

void Win2dTest::SetUp() {
    EnsureQtApp();
    app_ = std::make_unique<AppSettingsScope>();
    win2d_ResetState();
    win2d_SetServices(nullptr);
    win2d_SetGLServices(nullptr);
    NewImage(32, 32);
}

void Win2dTest::TearDown() {
    // The port is cleared first, so the layer is not left with a current context that the next
    // line destroys.
    win2d_SetCurrentDC(nullptr);
    dc_.reset();
    win2d_SetServices(nullptr);
    win2d_SetGLServices(nullptr);
    app_.reset();
}

void Win2dTest::NewImage(int w, int h, uint32_t fill) {
    image_ = QImage(w, h, QImage::Format_ARGB32);
    image_.fill(fill);
    // The assignment destroys the previous context, so the new one has to become current before
    // anything draws.
    dc_ = std::make_unique<Win2dImageDC>(&image_);
    win2d_SetCurrentDC(dc_.get());
}

// Compares whole ARGB values, alpha included: right after SetUp, kWhite gives 0 and kBlack gives
// 32 * 32 = 1024.
int Win2dTest::CountNot(uint32_t pixel) const {
    int n = 0;
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x)
            n += image_.pixel(x, y) != pixel ? 1 : 0;
    return n;
}

}  // namespace torvex::test
