// A document for the view tests: an application state, a layer table, an
// owning model list and view list, the entity services that map through the
// current view, a language table holding the view names, and a scripted host
// standing in for the window table, menus, prompts and the redraw pipeline.
// Every global is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/appsettings_entservices.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// Records what the views ask of the user interface and answers from a script.
class FakeViewHost : public ViewHost, public MessagePort, public StatusPort {
  public:
    struct MenuItem {
        std::string text;
        int32_t command;
    };
    // The value -1 stands for no window; GetWindowSize then fails even when asked about -1 itself.
    int16_t window = 1;
    int16_t width = 400;
    int16_t height = 400;
    int stores = 0;
    int changedMarks = 0;
    int titles = 0;
    int redraws = 0;
    int lastRedrawMode = 0;
    int statusAreas = 0;
    int trackballs = 0;
    int palettes = 0;
    // Both bars start at -1 so that a test can tell a bar set to 0 from one not set; tests put -1
    // back before a command to see whether it touches the bar.
    int16_t horizontalBar = -1;
    int16_t verticalBar = -1;
    std::map<int16_t, std::vector<MenuItem>> menus;  // every menu has a first fixed item
    std::map<std::pair<int16_t, int16_t>, bool> checks;
    std::map<std::pair<int16_t, int16_t>, bool> enabled;
    std::vector<std::string> messages;
    std::vector<std::string> statusTexts;
    struct Prompt {
        bool ok;
        double value;
    };
    // Answers are used up from the front, one for each prompt. An empty queue acts as a cancelled
    // prompt.
    std::deque<Prompt> prompts;
    std::vector<double> promptStarts;
    bool rectangleOk = false;
    int16_t rect[4] = {0, 0, 0, 0};
    bool leaveTool = false;
    int16_t cursorX = -1;
    int16_t cursorY = -1;
    int propertiesAnswer = 0;
    int defineAnswer = 0;
    double startScale = 1.0;
    int eyeClip = 0;
    bool gridShown = false;
    Pt3D gridMin, gridMax;
    std::vector<int16_t> tools;

    // These three menus exist from the start. The product is an int, since 140 * 256 = 35840 is
    // already too large for the int16_t menu number.
    FakeViewHost() {
        for (int16_t menu : {140, 148, 165})
            menus[menu] = {{"first", menu * 256}};
    }
    int16_t CurrentWindow() const override { return window; }
    // Answers for the current window alone, and leaves the outputs untouched when it returns
    // false.
    bool GetWindowSize(int16_t w, int16_t* x, int16_t* y) const override {
        if (w != window || window == -1)
            return false;
        *x = width;
        *y = height;
        return true;
    }
    void StoreDocumentState() override { ++stores; }
    // Counts the calls that mark the document as changed; a call with false leaves the count
    // alone.
    void SetDocumentChanged(bool changed) override { changedMarks += changed ? 1 : 0; }
    void UpdateTitle(int16_t) override { ++titles; }
    // Bar 1 is the horizontal one, and any other number goes to the vertical one.
    void SetScrollBar(int16_t bar, int16_t position) override {
        (bar == 1 ? horizontalBar : verticalBar) = position;
    }
    void DrawStatusArea() override { ++statusAreas; }
    void RepaintTrackball() override { ++trackballs; }
    void Redraw(ViewClass&, int mode) override {
        ++redraws;
        lastRedrawMode = mode;
    }
    bool MenuExists(int16_t menu) const override { return menus.count(menu) != 0; }
    // A keep of 1 leaves the fixed first item. Indexing the map creates a menu that was not there,
    // after which MenuExists reports it.
    void TruncateMenu(int16_t menu, int16_t keep) override {
        menus[menu].resize(static_cast<std::size_t>(keep));
    }
    void AppendMenuItem(int16_t menu, const char* text, int32_t command) override {
        menus[menu].push_back({text, command});
    }
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override { checks[{menu, item}] = checked; }
    void EnableMenuItem(int16_t menu, int16_t item, bool on) override { enabled[{menu, item}] = on; }
    // Keeps the text, drops the title and answers 1 each time.
    int MessageBox(int, const std::string& text, const std::string&) override {
        messages.emplace_back(text);
        return 1;
    }
    // Joins kind and text, so kind 5 with a null text is recorded as "5:", the same as with an
    // empty text.
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        statusTexts.push_back(std::to_string(kind) + ":" + (text != nullptr ? text : ""));
    }
    bool PromptValue(const char*, double* value, double, double) override {
        // The starting value is recorded before the script is consulted, so cancelled prompts show
        // up in promptStarts as well. The limits are ignored, which lets a test hand back a value
        // such as -3 and see how the caller deals with it.
        promptStarts.push_back(*value);
        if (prompts.empty())
            return false;
        // A copy, because pop_front destroys the element that front refers to.
        const Prompt p = prompts.front();
        prompts.pop_front();
        if (p.ok)
            *value = p.value;
        return p.ok;
    }
    // The corners are filled in even when the answer is false, so a caller has to go by the return
    // value.
    bool TrackRectangle(int16_t* x0, int16_t* y0, int16_t* x1, int16_t* y1) override {
        *x0 = rect[0];
        *y0 = rect[1];
        *x1 = rect[2];
        *y1 = rect[3];
        return rectangleOk;
    }
    // The x coordinate alone decides whether there is a cursor; -1 means none.
    bool CursorPosition(int16_t* x, int16_t* y) const override {
        *x = cursorX;
        *y = cursorY;
        return cursorX != -1;
    }
    bool LeaveCurrentTool() const override { return leaveTool; }
    int RunViewProperties(int, ViewClass*) override { return propertiesAnswer; }
    int DefineWorkPlane() override { return defineAnswer; }
    void RefreshViewPalette() override { ++palettes; }
    void RunViewTool(int16_t command) override { tools.push_back(command); }
    double ModelStartScale() const override { return startScale; }
    int EyeClip() const override { return eyeClip; }
    bool GridBox(Pt3D* min, Pt3D* max) const override {
        *min = gridMin;
        *max = gridMax;
        return gridShown;
    }

    // Looks up with find, as indexing would insert an entry and is not possible in a const method.
    // An item never checked reads the same as one unchecked.
    bool Checked(int16_t menu, int16_t item) const {
        auto it = checks.find({menu, item});
        return it != checks.end() && it->second;
    }
    bool Enabled(int16_t menu, int16_t item) const {
        auto it = enabled.find({menu, item});
        return it != enabled.end() && it->second;
    }
    // Throws for a menu that does not exist, instead of creating it.
    std::vector<std::string> MenuTexts(int16_t menu) const {
        std::vector<std::string> texts;
        for (const MenuItem& item : menus.at(menu))
            texts.push_back(item.text);
        return texts;
    }
};

// The English names of the views the tests look up.
inline const std::vector<LanguageRecord>& ViewTexts() {
    static const std::vector<LanguageRecord> texts = {
        {563, "View"},        {565, "Top"},        {566, "Front"},
        {567, "Isometric"},   {568, "Trimetric"},  {574, "The view shown cannot be deleted."},
        {575, "Delete View"}, {576, "Plane View"}, {586, "User View"},
        {745, "Custom"},      {2139, "Bottom"},    {4012, "Left"},
        {4013, "Right"},      {4014, "Back"},      {4016, "Top Back Right"},
    };
    return texts;
}

// The table numbers its texts from 1 without gaps: every id up to the last
// one named has a record, empty unless the view tests name it.
inline std::string ViewLanguageFile() {
    // Id n sits at index n - 1, so "View" with id 563 goes to index 562. The highest id named is
    // 4016; a text with an id above 4022 needs a longer vector here.
    std::vector<std::string> texts(4022);
    for (const LanguageRecord& r : ViewTexts())
        texts[static_cast<std::size_t>(r.id - 1)] = r.text;
    return NumberedLanguageFile(texts);
}

// SetUp points the globals at members of the fixture and TearDown takes them away before those
// members are destroyed. A derived fixture that overrides SetUp has to call this one first, as
// AddView and AddEntity rely on the lists and ports it installs.
class ViewFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body.
        ASSERT_TRUE(state_.Ok());
        // The text files have to be in the folder before IString_Init runs.
        WriteEnglishTexts(dir_.file("share"), ViewLanguageFile());
        ASSERT_EQ(IString_Init(), 1);
        previousServices_ = ent_InstalledServices();
        ent_SetServices(&services_);
        table_ = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = table_.get();
        previousModel_ = ModelList;
        previousViews_ = ViewList;
        ModelList = &model_;
        ViewList = &views_;
        // One object plays the view host, the status port and the message port, so a test finds
        // all the calls in one place.
        view_SetHost(&host_);
        status_SetPort(&host_);
        message_SetPort(&host_);
        globals->CurDrawWindow = host_.window;
        // The remembered zoom outlives a single test, so it is set afresh here; the first typed
        // factor prompt is expected to start at 2.
        view_SetRememberedZoom(2.0);
        view_ClearSavedDrawingView();
    }
    void TearDown() override {
        // The view globals are cleared before the list deletes the views they may point to.
        view_SetViews(nullptr, nullptr);
        // Both lists are emptied while the entity services and the layer table are still
        // installed.
        views_.Clear(1);
        model_.Clear(1);
        ModelList = previousModel_;
        ViewList = previousViews_;
        view_SetHost(nullptr);
        status_SetPort(nullptr);
        message_SetPort(nullptr);
        // The global is cleared before the table is freed, so it never points to a deleted table.
        CurrentLayerTable = nullptr;
        table_.reset();
        ent_SetServices(previousServices_);
        IString_Term();
    }

    // A view of the list with a window on a 400 x 400 screen, made current.
    ViewClass* AddView(uint8_t subType, const char* name, bool current = false) {
        auto* v = new ViewClass();
        v->SetSubType(subType);
        v->SetViewName(name);
        v->SetScreenExtents(0, 0, 400, 400);
        // The window is written straight into the data, not through SetViewWindow, so preparing a
        // view adds no step for PreviousView to undo.
        v->Data().viewMin = Pt3D(0, 0, -1000);
        v->Data().viewMax = Pt3D(100, 100, 1000);
        // 400 pixels show 100 units, which makes 4 pixels per unit.
        v->Data().xScale = v->Data().yScale = 4;
        // The list owns the view from here on; the returned pointer is good until TearDown clears
        // the list.
        EXPECT_TRUE(views_.Append(v));
        if (current)
            view_SetCurrent(v);
        return v;
    }

    // A live model entity through its def points, extents computed in the current view.
    EntData* AddEntity(std::vector<Pt3D> points) {
        auto* e = new EntData();
        e->SetType(ENT_LINE);
        e->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        // A test that wants the extents in a particular view has to make that view current before
        // calling this.
        e->ComputeExtents(EXT_ALL);
        EXPECT_TRUE(model_.Append(e));
        return e;
    }

    // Members are built in this order and destroyed in reverse: the folder comes first because
    // roots_ takes its path and must not outlive it.
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    AppSettingsScope state_;
    ModelEntServices services_;
    EntServices* previousServices_ = nullptr;
    std::unique_ptr<LayerClass> table_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass views_{EntListOwnership::Owning};
    EntListClass* previousModel_ = nullptr;
    EntListClass* previousViews_ = nullptr;
    FakeViewHost host_;
};

}  // namespace torvex::test
