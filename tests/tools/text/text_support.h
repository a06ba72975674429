// What the text tools' cases share: the texts of the model and of a saved
// document as plain rows, and the fixture that runs the program with a fixed
// view and the text palette built.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modeling/cad_entities/text/text.h"
#include "modeling/math/pt3d.h"
#include "modeling/ports/beep_port.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {

struct TextRow {
    int kind = 0;
    std::string text;
    std::string font;
    double height = 0;
    double angle = 0;
    uint8_t style = 0;
    uint8_t justification = 0;
    std::vector<Pt3D> points;
    std::optional<std::string> longText;
};

TextRow RowOf(const TextClass& text);
// The live texts of the model, in list order.
std::vector<TextClass*> LiveTexts();
// The texts of a native document read back with the program's reader.
std::vector<TextRow> ReadTexts(const std::string& path);

class BeepCounter : public BeepPort {
  public:
    BeepCounter();
    ~BeepCounter() override;
    void win_Beep() override { ++beeps; }
    int beeps = 0;

  private:
    BeepPort* previous_;
};

class TextToolsTest : public DrawingSessionTest {
  protected:
    void SetUp() override;
    int UndoCount() const;
    // The pixel of a world point.
    static void PixelOf(const Pt3D& at, int16_t* x, int16_t* y);
};

}  // namespace torvex::test
