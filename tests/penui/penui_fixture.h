// The pen attribute tests' set-up: the application state, the real menu bars
// on the frame (texts "S<id>"), the named colour table, a model list of test
// entities, an undo history, English texts of the ids the commands use, the
// preferences file in a temporary folder, message boxes answered by script,
// and fake services for the pen-style list, polygons and solids.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_services.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ports/solid_port.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "tests/base/language_file.h"
#include "tests/menus/menu_fixture.h"
#include "tests/penui/test_entities.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// A pen-style list, polygons' fills and solids' face colours over test entities.
// The selection's update bracket refreshes the pen menus at its outermost end.
class PenSelection : public SelectionPort {
  public:
    // Passes the mode straight on and keeps no nesting count here, so deciding which end is the
    // outermost is left to penui_SelectionUpdate.
    void BeginEndUpdate(int mode) override { penui_SelectionUpdate(mode); }
};

// One object stands behind two ports: PenTest::SetUp hands it to both penui_SetServices and
// solid_SetPort. Its state is public on purpose, because tests fill the styles, fills, face
// colours and answers directly and read them back after a command.
class FakePenUi : public PenUiServices, public SolidPort {
  public:
    struct Style {
        std::string name;
        LineFont pen;
    };
    // Built-in styles come first and user styles follow. Callers count styles from 1, so style k
    // sits at styles[k - 1]; with nine built-in styles the first user style is number 10, at index
    // 9.
    std::vector<Style> styles;
    // The number of leading entries in styles that are built in. Every style numbered above it is
    // a user style, so it must be kept in step with the list.
    int builtIn = 0;
    bool PenStyle(int k, LineFont* out) const override {
        // Style numbers outside 1..size are refused and *out keeps its old value. That covers 0,
        // the number a pen holds when it refers to no style.
        if (k < 1 || k > static_cast<int>(styles.size()))
            return false;
        *out = styles[static_cast<std::size_t>(k - 1)].pen;
        return true;
    }
    // Counts the built-in styles only; PenStyleCountAll adds the user styles, so the difference
    // between the two is the number of user styles.
    int PenStyleCount() const override { return builtIn; }
    int PenStyleCountAll() const override { return static_cast<int>(styles.size()); }
    // Needs a k from 1 to PenStyleCountAll(): unlike PenStyle it does no range check before
    // indexing.
    std::string PenStyleName(int k) const override { return styles[static_cast<std::size_t>(k - 1)].name; }
    bool PenStyleIsUser(int k) const override { return k > builtIn; }
    // A match needs colour, weight, pattern and pattern scale all exactly equal, with no tolerance
    // on the floats. When several styles are equal the lowest number wins, and 0 means that none
    // fits.
    int PenStyleFindMatch(const Color8& c, float w, uint8_t p, float s) const override {
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const LineFont& pen = styles[i].pen;
            if (pen.GetColor() == c && pen.GetWeight() == w && pen.GetPattern() == p &&
                pen.GetPatScale() == s)
                return static_cast<int>(i + 1);
        }
        return 0;
    }
    // Here n counts user styles only, from 1. With nine built-in styles n = 1 gives k = 10 and
    // erases index 9; the styles behind it each move down by one number, so references to them
    // held elsewhere have to be renumbered.
    bool PenStyleRemoveUser(int n) override {
        const int k = builtIn + n;
        // The test is on n and not just on k: n = 0 would give k = 9, a valid index that belongs
        // to the last built-in style.
        if (n < 1 || k > static_cast<int>(styles.size()))
            return false;
        styles.erase(styles.begin() + (k - 1));
        return true;
    }
    // Adds nine built-in styles (weights 1..9) and the named user styles.
    void MakeStyles(const std::vector<std::string>& user) {
        // Each built-in style gets its own number as weight, which makes it recognisable later:
        // applying style 3 must show up as weight 3.
        for (int k = 1; k <= 9; ++k) {
            LineFont pen;
            pen.SetWeight(static_cast<float>(k));
            styles.push_back({"Built-in " + std::to_string(k), pen});
        }
        // Set, not added to, so the call expects an empty style list; the boundary is right only
        // when the nine styles above are the first entries.
        builtIn = 9;
        for (std::size_t i = 0; i < user.size(); ++i) {
            LineFont pen;
            // The green part rises with the position, (10,20,30) for the first user style and
            // (10,21,30) for the second, so that PenStyleFindMatch and the tests can tell them
            // apart by colour.
            pen.SetColor(Color8(10, static_cast<uint8_t>(20 + i), 30));
            // A negative weight cannot coincide with the built-in weights 1 to 9, so no user style
            // is ever equal to a built-in one.
            pen.SetWeight(-0.02f);
            styles.push_back({user[i], pen});
        }
    }

    struct Fill {
        Color8 color;
        uint8_t pattern = 0;
    };
    // Keyed by the entity's address and stored outside the entity. GoogleTest builds a new fixture
    // object for each test, so every test starts with an empty map.
    std::map<const EntData*, Fill> fills;
    bool PolygonFill(const EntData& polygon, Color8* color, uint8_t* pattern) const override {
        if (polygon.Type() != ENT_POLY)
            return false;
        // Uses find because a lookup in this const method must not insert. A polygon without an
        // entry still succeeds and reports a default Fill, pattern 0; only entities that are not
        // polygons return false, with both outputs untouched.
        auto it = fills.find(&polygon);
        const Fill f = it != fills.end() ? it->second : Fill{};
        *color = f.color;
        *pattern = f.pattern;
        return true;
    }
    void SetPolygonFillColor(EntData& polygon, const Color8& color) override {
        // The index operator creates the entry on first use, so a polygon given only a colour has
        // pattern 0, and one that already has a pattern keeps it.
        fills[&polygon].color = color;
    }
    void SetPolygonFillPattern(EntData& polygon, uint8_t pattern) override {
        fills[&polygon].pattern = pattern;
    }

    // Colours by solid and then by face number. A solid counts as having face colours only while
    // its inner map holds at least one entry.
    std::map<const EntData*, std::map<int32_t, Color8>> faceColors;
    bool HasFaceColors(EntData& solid) const override {
        auto it = faceColors.find(&solid);
        return it != faceColors.end() && !it->second.empty();
    }
    // Erasing a solid that has no entry does nothing, so callers need not ask HasFaceColors first.
    void RemoveFaceColors(EntData& solid) override { faceColors.erase(&solid); }
    void SetFaceColor(EntData& solid, int32_t face, const Color8& color) override {
        faceColors[&solid][face] = color;
    }

    std::vector<std::pair<std::string, std::string>> patternNames;
    // Patterns count from 0 here, unlike styles. Returning false past the end of the list leaves
    // both strings alone and tells the menu code that the pattern has no name.
    bool PatternName(int p, std::string* name, std::string* preview) const override {
        if (p < 0 || p >= static_cast<int>(patternNames.size()))
            return false;
        *name = patternNames[static_cast<std::size_t>(p)].first;
        *preview = patternNames[static_cast<std::size_t>(p)].second;
        return true;
    }

    // False plays the user cancelling the weight prompt, which is the starting state; a test sets
    // it to true together with typedWeight to play an entered value.
    bool askWeightAnswer = false;
    double askedWeight = 0.0;
    std::string weightPrompt;
    bool AskWeight(const std::string& prompt, const std::string&, double* value) override {
        weightPrompt = prompt;
        // Recorded before *value may be overwritten, so a test sees the weight the command
        // proposed and not the one typed. On cancel *value is left as it came in.
        askedWeight = *value;
        if (askWeightAnswer)
            *value = typedWeight;
        return askWeightAnswer;
    }
    double typedWeight = 0.0;
};

// What the scripted message boxes saw, and their answer.
inline std::vector<std::string>& BoxTexts() {
    // A static inside an inline function is a single object shared by all source files that
    // include this header. It also outlives each test, which is why SetUp clears it.
    static std::vector<std::string> texts;
    return texts;
}
inline int16_t& BoxAnswer() {
    // Shared in the same way, so an answer set by one test would carry over into the next if SetUp
    // did not put it back to 1.
    static int16_t answer = 1;
    return answer;
}
// Has the signature msgbox_SetAnswerHook takes and ignores the last argument. Each box adds one
// entry, so the vector's size is the number of boxes shown; text and title are joined, as in
// "Remove face colors? / Face Colors", and a null pointer becomes an empty string.
inline int16_t ScriptedBox(const char* text, const char* title, uint16_t) {
    BoxTexts().push_back(std::string(text ? text : "") + " / " + (title ? title : ""));
    return BoxAnswer();
}

// SetUp registers members of this object in program-wide pointers: the model list, the undo
// history, the services and the ports. TearDown takes them all back while the members still exist.
// A derived fixture calls this SetUp first and this TearDown last, so that its own registrations
// find everything in place.
class PenTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The menu fixture's roots read the program's data; these replace them
        // with a temporary installation holding the texts the commands use.
        roots_.reset();
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        std::filesystem::create_directories(dir_.file("config") + "/torvex");
        // Text ids count from 1, so id 893 lies at index 892. The highest id used is 5827, which
        // 6000 slots cover, and the ids not listed stay empty strings.
        std::vector<std::string> texts(6000);
        for (const auto& [id, text] :
             std::vector<std::pair<int, const char*>>{{893, "Pen Color"},
                                                      {894, "Fill Pattern"},
                                                      {896, "Fill Color"},
                                                      {932, "Start Arrowhead"},
                                                      {933, "End Arrowhead"},
                                                      {935, "Layer overrides"},
                                                      {936, "Layer Color"},
                                                      {937, "Pen Color"},
                                                      {938, "Pen Weight"},
                                                      {939, "Line Pattern"},
                                                      {940, "Arrowhead Style"},
                                                      {941, "Fill Color"},
                                                      {942, "Fill Pattern"},
                                                      {943, "Protected color"},
                                                      {944, "Edit Color"},
                                                      {945, "Cannot rename"},
                                                      {946, "Rename Color"},
                                                      {947, "Color name:"},
                                                      {3537, "Weight of selection"},
                                                      {3538, "Default weight"},
                                                      {3539, "Pen Color (default)"},
                                                      {3540, "Pen Color (selection)"},
                                                      {3541, "Fill Color (default)"},
                                                      {3542, "Fill Color (selection)"},
                                                      {3981, "Patterns (default)"},
                                                      {3982, "Patterns (selection)"},
                                                      {4997, "Name used"},
                                                      {4998, "Color defined"},
                                                      {5168, "Pen Style"},
                                                      {5341, "Choose a cell"},
                                                      {5782, "Face Colors"},
                                                      {5827, "Remove face colors?"}})
            texts[static_cast<std::size_t>(id - 1)] = text;
        WriteEnglishTexts(dir_.file("share"), NumberedLanguageFile(texts));
        // A fatal failure here or below leaves SetUp early. GoogleTest then skips the test body
        // but still runs TearDown, so TearDown has to cope with a half-finished set-up.
        ASSERT_EQ(IString_Init(), 1);
        // The pictures of the fill-pattern and arrowhead rows.
        std::filesystem::create_directories(dir_.file("share") + "/Bitmaps");
        std::vector<int> pictures = {10060, 10061, 10062, 10063, 10064, 10065,
                                     10066, 10067, 10083, 10084, 10085};
        // Adds the eight pictures 10102 to 10109 to the eleven listed above, nineteen files in
        // all.
        for (int id = 10102; id <= 10109; ++id)
            pictures.push_back(id);
        for (int id : pictures) {
            // Plain grey squares are enough, since the tests look at item texts, states and check
            // marks and not at the pictures. They are written before menu_BuildMenuBars so that
            // the files exist when the bars are built.
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(Qt::gray);
            ASSERT_TRUE(image.save(
                QString::fromStdString(dir_.file("share") + "/Bitmaps/" + std::to_string(id) + ".bmp"),
                "BMP"));
        }
        menu_BuildMenuBars();
        ASSERT_NE(gMainMenuBar, nullptr);
        colortable_Create();
        // The list owns its entities, so a test creates them through Add and never deletes them.
        // model_ in turn owns the list, and ModelList only borrows it.
        model_ = std::make_unique<EntListClass>(EntListOwnership::Owning);
        ModelList = model_.get();
        undo_SetCurrent(&history_);
        penui_SetServices(&fake_);
        selection_SetPort(&selection_);
        solid_SetPort(&fake_);
        BoxTexts().clear();
        BoxAnswer() = 1;
        msgbox_SetAnswerHook(ScriptedBox);
        // Inches are the starting unit for each test; the weight menu's check marks depend on the
        // unit, and a test that needs millimetres switches after this.
        SetUnit(UNIT_INCH);
    }
    void TearDown() override {
        TXT_SetDisplayPrefsProvider(nullptr);
        msgbox_SetAnswerHook(nullptr);
        penui_SetServices(nullptr);
        selection_SetPort(nullptr);
        solid_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        // Cleared before the list is destroyed, so the global pointer never refers to a deleted
        // list.
        ModelList = nullptr;
        model_.reset();
        colortable_Delete();
        IString_Term();
        MenuTest::TearDown();
    }

    // A visible entity of the type in the model list, selected or not.
    EntData* Add(int32_t type, bool selected) { return AddTestEntity(model_.get(), type, selected); }
    static bool Checked(int16_t menu, int16_t item) {
        kelMenuItem* i = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
        // A number without a menu item counts as unchecked and not as an error, which lets
        // CheckedItems try numbers that a menu does not have.
        return i != nullptr && i->IsChecked();
    }
    // The items of a menu that carry a check mark.
    static std::vector<int> CheckedItems(int16_t menu) {
        std::vector<int> out;
        // Goes through the item numbers 1 to 40 in rising order, so the result is sorted and can
        // be compared with a literal list. An item numbered above 40 would go unnoticed.
        for (int item = 1; item <= 40; ++item) {
            if (Checked(menu, static_cast<int16_t>(item)))
                out.push_back(item);
        }
        return out;
    }
    static void SetUnit(int16_t unit) {
        // The unit is captured by value because the provider is called long after SetUnit has
        // returned. The other preference fields keep their defaults.
        TXT_SetDisplayPrefsProvider([unit]() {
            TXT_DisplayPrefs prefs;
            prefs.UnitType = unit;
            return prefs;
        });
    }
    std::string Prefs() const { return app_Services().PreferencesPath(); }
    void WritePrefs(const std::string& text) { WriteFileBytes(Prefs(), text); }
    std::string PrefsText() {
        // Flushes first, so that values still held in memory by the preferences code are in the
        // file before its bytes are read.
        IniFile_FlushAll();
        return ReadFileBytes(Prefs());
    }

    std::unique_ptr<EntListClass> model_;
    UndoList history_;
    FakePenUi fake_;
    PenSelection selection_;
};

}  // namespace torvex::test
