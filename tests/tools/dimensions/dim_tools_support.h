// What the dimension tools' cases share: the program as start-up leaves it,
// the preferences file of the test's installation read back as text, a
// dimension whose regeneration the test watches, and the document's unit
// set for one test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/ports/beep_port.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {

// A dimension that measures one inch and, instead of regenerating, notes
// what its regeneration saw (and fails when told to).
class ProbeDim : public DimenClass {
  public:
    explicit ProbeDim(uint8_t kind) : DimenClass(DefaultDimStyle, kind) {}
    int Update() override;
    double GetMeasuredValue() override { return 1.0; }

    int updates = 0;
    bool linksDuringUpdate = false;
    bool propagationDuringUpdate = true;
    int16_t documentUnitDuringUpdate = 0;
    bool failUpdate = false;
};

class BeepCount : public BeepPort {
  public:
    BeepCount();
    ~BeepCount() override;
    void win_Beep() override { ++beeps; }
    int beeps = 0;

  private:
    BeepPort* previous_;
};

class DimToolsTest : public DrawingSessionTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The document's unit for the rest of the test (the program's own
    // provider is put back at the end).
    void SetDocumentUnit(int16_t unit);
    // The preferences file's "DefaultDim" section as written on disk: key → value.
    std::map<std::string, std::string> DefaultDimSection() const;
    // Replaces the preferences file with these lines.
    void WritePreferences(const std::vector<std::string>& lines) const;
    // A dimension of the kind appended to the model (selected when asked).
    template <class Dim = ProbeDim>
    Dim* AddDim(uint8_t kind, bool selected) {
        auto* d = new Dim(kind);
        AddEntity(d, selected);
        return d;
    }
    void AddEntity(EntData* entity, bool selected);
    int UndoCount() const;
    static bool Checked(int16_t menu, int16_t item);
    // Every entity taken out of the selection.
    static void DeselectAll();

  private:
    TXT_DisplayPrefsProvider programPrefs_;
    int16_t unit_ = 1;
    bool unitSet_ = false;
};

}  // namespace torvex::test
