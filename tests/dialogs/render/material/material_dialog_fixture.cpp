// The set-up of the render material dialog's tests (see material_dialog_fixture.h).
#include "tests/dialogs/render/material/material_dialog_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "platform/render/kit_registry.h"
#include "platform/win/winwindow.h"
#include "tests/support/program_texts.h"

namespace torvex::test {

namespace {

// Links the free function Answer to the running fixture: it points at that fixture's messages_
// from SetUp to TearDown and is null otherwise.
std::vector<std::string>* gMessages = nullptr;

// Answers message boxes in place of a user. It records each as "title|text", with a null title or
// text written as empty, and returns 1 as the answer.
int16_t Answer(const char* text, const char* title, uint16_t /*code*/) {
    if (gMessages)
        gMessages->push_back(std::string(title ? title : "") + "|" + (text ? text : ""));
    return 1;
}

// Builds a list constraint whose count is the number of values while the values themselves are
// stored as raw bytes in the machine's byte order. List({0, 1}) therefore gives a count of 2 and 8
// bytes.
std::unique_ptr<LiConstraint> List(std::initializer_list<int32_t> values) {
    auto list = std::make_unique<LiConstraint>();
    list->name = "list";
    list->kind = 2;
    list->count = static_cast<uint32_t>(values.size());
    for (const int32_t v : values) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
        list->values.insert(list->values.end(), bytes, bytes + sizeof(v));
    }
    return list;
}

}  // namespace

// The static initialiser runs once per process, so the prototype is added a single time although
// SetUp calls this before each test.
void RegisterProbeShader() {
    static const bool done = [] {
        using namespace kitdecl;
        auto p = std::make_unique<LiPrototype>();
        p->classCode = 0x50001;
        p->name = "probe";
        // IntRange sets both bounds first. For an unbounded argument the flags are then replaced
        // by {1, 0}, which keeps the lower bound and drops the upper one, so the high value passed
        // for "open" does not count.
        const auto integer = [&](const char* name, int32_t value, int32_t low, int32_t high, bool bounded) {
            auto arg = Int32(name, value);
            arg->set4 = IntRange(low, high);
            if (!bounded)
                arg->set4->boundFlags = {1, 0};
            p->args.push_back(std::move(arg));
        };
        integer("count", 7, 0, 100, true);
        integer("small", 1, 0, 3, true);
        // This range has 200001 values, more than the 65536 positions a 16-bit slider can tell
        // apart, so the page has to scale it.
        integer("wide", 0, -100000, 100000, true);
        integer("open", 5, 0, 0, false);
        auto length = Float("length", 1.0f);
        length->set4 = FloatRange(0.0f, 100.0f);
        p->args.push_back(std::move(length));
        p->args.push_back(Bool("flag", true));
        // Differs from "flag" by its list constraint, so the choice of page is tried on a boolean
        // with and without one.
        auto ranged = Bool("ranged", false);
        ranged->set4 = List({0, 1});
        p->args.push_back(std::move(ranged));
        auto box = Triple("box", KIT_BOUNDS, 0, 0, 0);
        box->set4 = ComponentRanges(-10.0f, 10.0f);
        p->args.push_back(std::move(box));
        p->args.push_back(Arg("corners", KIT_BOUNDS));
        auto spot = Triple("spot", KIT_POINT, 1, 2, 3);
        spot->set4 = ComponentRanges(-100.0f, 100.0f);
        p->args.push_back(std::move(spot));
        auto aim = Triple("aim", KIT_VECTOR, 0, 0, 1);
        aim->set4 = ComponentRanges(-1.0f, 1.0f);
        p->args.push_back(std::move(aim));
        p->args.push_back(Enum("names", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        auto tint = Color("tint", 1.0f, 1.0f, 1.0f);
        tint->set4 = ComponentRanges(0.0f, 1.0f);
        p->args.push_back(std::move(tint));
        p->args.push_back(Color("bare", 0.2f, 0.4f, 0.6f));
        auto sub = Shader("sub", 0x50001);
        sub->set4 = List({1});
        p->args.push_back(std::move(sub));
        p->args.push_back(Text("picture", ""));
        kit_AddPrototype(std::move(p));
        return true;
    }();
    (void)done;
}

// The section for "names" has to stay last in the literal, because the loop appends its "1=..." to
// "12=..." lines to the end of the text and they belong to that section.
std::string ProbeRenderFix() {
    std::string text =
        "[Included Shaders]\nColor.probe=TRUE\nColor.plain=TRUE\nColor.wrapped image=TRUE\n"
        "Background.plain=TRUE\nReflectance.mirror=TRUE\nReflectance.plastic=TRUE\n"
        "[Color.probe.length]\nArgSubType=FloatLength\n[Color.probe.picture]\nArgSubType=StrImageFile\n"
        "[Color.probe.names]\n";
    for (int v = 1; v <= 12; ++v)
        text += std::to_string(v) + "=A rather long value name number " + std::to_string(v) + "\n";
    return text;
}

// The base class goes first because dir_ is used straight after it. The texts are closed before
// the new language file is written, so that IString_Init loads that file.
void MaterialDialogTest::SetUp() {
    DialogUserFixture::SetUp();
    // The program's own texts.
    IString_Term();
    WriteEnglishTexts(dir_.file("share"), NumberedLanguageFile(MasterTexts(TORVEX_SOURCE_DIR "/data")));
    ASSERT_EQ(IString_Init(), 1);
    colortable_Create();
    RegisterProbeShader();
    renderFix_ = std::make_unique<RenderFixFile>(ProbeRenderFix());
    // The folder has to exist before a test writes pictures into it. The folder list cache is
    // cleared after that, so a listing kept from an earlier test is not used.
    std::filesystem::create_directories(FILE_GetFolderPathEx(12, ""));
    FILE_ClearFolderListCache();
    beep_SetPort(&beep_);
    gMessages = &messages_;
    msgbox_SetAnswerHook(Answer);
}

// Takes the hook and the beep port out while messages_ and beep_ still exist, since both are
// members of the fixture and end with it.
void MaterialDialogTest::TearDown() {
    msgbox_SetAnswerHook(nullptr);
    gMessages = nullptr;
    beep_SetPort(nullptr);
    renderFix_.reset();
    colortable_Delete();
    FILE_ClearFolderListCache();
    DialogUserFixture::TearDown();
}

// Reads either kind of list control: a drop-down returns its count, a list control writes it
// through a pointer. A control of another kind, or none, gives an empty result. ChooseText uses
// positions in the result as list indexes, which holds as long as each item yields its text.
std::vector<std::string> MaterialDialogTest::Items(kelDialog& d, int32_t id) {
    std::vector<std::string> items;
    char text[512] = {};
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id))) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (list->GetItemText(i, text, sizeof text))
                items.emplace_back(text);
    } else if (auto* box = dynamic_cast<kelListControl*>(d.FindControl(id))) {
        int32_t count = 0;
        box->GetCount(&count);
        for (int32_t i = 0; i < count; ++i)
            if (box->GetText(i, text, sizeof text))
                items.emplace_back(text);
    }
    return items;
}

// Sets the selection and then sends the change event by hand, so that the dialog reacts as it
// would to a user's choice.
void MaterialDialogTest::ChooseIndex(kelDialog& d, int32_t id, int32_t index) {
    auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->SetCurSel(index));
    kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
    kelDialog::SendEvent(&d, id, &chosen);
}

// With equal texts the first one is chosen. A missing text is a non-fatal failure, so the test
// goes on.
void MaterialDialogTest::ChooseText(kelDialog& d, int32_t id, const std::string& text) {
    const std::vector<std::string> items = Items(d, id);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return ChooseIndex(d, id, static_cast<int32_t>(i));
    ADD_FAILURE() << "no item " << text << " in control " << id;
}

// Gives an empty string both for a missing control and for a list without a selection.
std::string MaterialDialogTest::Selected(kelDialog& d, int32_t id) {
    auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
    char text[512] = {};
    if (list == nullptr || !list->GetSelText(text, sizeof text))
        return std::string();
    return text;
}

// The position is set before the event is sent, because the event is built from the code alone and
// does not carry the position.
void MaterialDialogTest::Slide(kelDialog& d, int32_t id, uint16_t position, int16_t code) {
    auto* slider = dynamic_cast<kelSliderControl*>(d.FindControl(id));
    ASSERT_NE(slider, nullptr);
    slider->SetPos(position);
    kelEventSlider moved(code);
    kelDialog::SendEvent(&d, id, &moved);
}

std::string MaterialDialogTest::TextOf(kelDialog& d, int32_t id) {
    char text[512] = {};
    d.GetItemText(id, text, sizeof text);
    return text;
}

// Has to be called before the action that opens the modal dialog, as it only stores the steps and
// starts the timer. A new call replaces the earlier steps.
void MaterialDialogTest::WhenOpen(const char* title, std::vector<std::function<void(kelDialog*)>> steps) {
    title_ = title;
    steps_ = std::move(steps);
    step_ = 0;
    Tick();
}

// Arms one 5 ms shot, which arms the next until the steps are used up. With timerOwner_ as the
// context object, Qt drops a pending shot when the fixture is destroyed.
void MaterialDialogTest::Tick() {
    QTimer::singleShot(5, &timerOwner_, [this] {
        kelDialog* open = nullptr;
        // Searches from the end of the list, so the last matching dialog wins. Finished dialogs
        // are passed over, so one that is closing is not handed another step.
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0 && !open; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            char text[128] = {};
            if (d && d->IsOpen() && !d->IsFinished() && GetWindowText(d->GetHwnd(), text, sizeof text) >= 0 &&
                title_ == text)
                open = d;
        }
        // Without a matching dialog no step is used up and the search is repeated at the next
        // tick.
        if (open && step_ < steps_.size())
            steps_[step_++](open);
        if (step_ < steps_.size())
            Tick();
    });
}

}  // namespace torvex::test
