// The product demo chooser (see demo_chooser.h).
#include "modeling/demo/demo_chooser.h"

#include <sys/stat.h>

#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/journal/journal_file.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/ui/native/sysutil.h"

namespace {

// Lets the user pick a demonstration file and plays it. demo_Run shows the dialog modally; its
// init event and each click on a product button call FillList, which lists the files of the common
// and the product's folder and shows those that demo_KindOf recognises. Run stores the chosen name
// and the replay speed in the dialog and ends it with 1, after which demo_Run reads them back and
// passes them to demo_Play.
constexpr int32_t kDialogId = 100;
constexpr int32_t kListId = 101;
constexpr int32_t kFilesGroupId = 102;
constexpr int32_t kProductsGroupId = 103;
// The three ids must stay consecutive, because HandleEvent computes the product number from the
// id.
constexpr int32_t kFirstProductId = 104;  // 104, 105, 106: products 1, 2, 3
constexpr int32_t kFastReplayId = 107;
constexpr int32_t kRunId = 98;
constexpr int32_t kCancelId = 99;
constexpr uint32_t kCancelText = 129;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr char kCommonFolder[] = "Common";

// A titled group frame, built from the native layer (the dialog controls have
// no titled frame).
class DemoGroupControl : public kelControl {
  public:
    DemoGroupControl(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

std::string WithSlash(std::string folder) {
    // An empty folder stays empty, so that paths built from it stay relative instead of starting
    // at the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one. A folder does not,
    // which also turns down an empty name appended to a folder path.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void AppendNames(const std::string& folder, std::vector<std::string>* names) {
    // The entries are fixed-size name fields of DIR_NAME_SIZE bytes; each is copied into a string
    // before the list goes out of scope.
    kelList found(DIR_NAME_SIZE, 10);
    dir_ScanFiles(folder.c_str(), "", &found, false);
    for (int32_t i = 0; i < found.GetCount(); ++i)
        names->emplace_back(static_cast<const char*>(found.GetAt(i)));
}

}  // namespace

DemoKind demo_KindOf(const std::string& name) {
    // The journal marks are tested first, so "a.mov.mj" is a journal. The comparison is
    // case-sensitive: "A.MOV" is no demo.
    if (name.find(".mj") != std::string::npos || name.find(".wj") != std::string::npos)
        return DemoKind::Journal;
    if (name.find(".mov") != std::string::npos)
        return DemoKind::Movie;
    return DemoKind::None;
}

const char* demo_ProductFolder(int16_t product) {
    switch (product) {
        case 1:
            return "Pemrix";
        case 2:
            return "Ostrel";
        case 3:
            return "Torvex";
        default:
            return nullptr;
    }
}

std::vector<std::string> demo_ListFiles(const std::string& demoFolder, int16_t product) {
    std::vector<std::string> names;
    const std::string folder = WithSlash(demoFolder);
    AppendNames(folder + kCommonFolder, &names);
    // A product without a folder of its own lists the common files only.
    if (const char* own = demo_ProductFolder(product))
        AppendNames(folder + own, &names);
    return names;
}

std::string demo_PlayFolder(const std::string& demoFolder, int16_t product, const std::string& name) {
    const std::string folder = WithSlash(demoFolder);
    const std::string common = folder + kCommonFolder + "/";
    // The common folder wins when both folders hold the name.
    if (IsRegularFile(common + name))
        return common;
    const char* own = demo_ProductFolder(product);
    return folder + (own ? own : "") + "/";
}

void demo_Play(const std::string& demoFolder, int16_t product, const std::string& name, bool fastReplay) {
    // The delay is set on each call, so a fast replay does not carry over to the next demo. It
    // must be set before Play starts.
    journal_File().SetEventDelay(fastReplay ? 0 : 1);
    const std::string folder = demo_PlayFolder(demoFolder, product, name);
    switch (demo_KindOf(name)) {
        case DemoKind::Journal:
            journal_File().Play(name, folder);
            break;
        case DemoKind::Movie:
            movie_OpenWithShell(name, folder);
            break;
        case DemoKind::None:
            break;
    }
}

kelDemoDlgC::kelDemoDlgC() : kelDialog(kDialogId, "Demo", kelRect(300, 131, 600, 310), DLG_MODAL, 0, "Demo") {
    LoadPosition(0);
    HWND window = GetHwnd();
    AddControl(new DemoGroupControl(
        this, kFilesGroupId,
        win_CreateGroupBox(window, kFilesGroupId, kelRect(4, 1, 142, 186), "Demo Files", 0)));
    list_ = new kelListControl(this, kListId, kTabStop, kelRect(8, 17, 138, 172), 0);
    AddControl(list_);
    AddControl(new DemoGroupControl(
        this, kProductsGroupId,
        win_CreateGroupBox(window, kProductsGroupId, kelRect(158, 1, 265, 86), "Product Demos", 0)));
    // Only the first of the three radio buttons carries kTabStop and kGroupStart; the other two
    // are created right after it.
    firstProduct_ = new kelRadioBtnControl(this, kFirstProductId, kTabStop | kGroupStart, "Pemrix",
                                           kelRect(168, 22, 260, 38));
    AddControl(firstProduct_);
    AddControl(new kelRadioBtnControl(this, kFirstProductId + 1, 0, "Ostrel", kelRect(168, 45, 260, 61)));
    AddControl(new kelRadioBtnControl(this, kFirstProductId + 2, 0, "Torvex", kelRect(168, 68, 260, 84)));
    fastCheck_ =
        new kelCheckBtnControl(this, kFastReplayId, kTabStop, "Fast Replay", kelRect(168, 91, 260, 108));
    AddControl(fastCheck_);
    AddControl(new kelPushBtnControl(this, kRunId, 1, "Run", kelRect(185, 116, 240, 139)));
    // The text is fetched once and released after the button has been constructed from it, and
    // only when there was one to release.
    const char* cancel = IString_GetString(kCancelText);
    AddControl(new kelPushBtnControl(this, kCancelId, kGroupStart, cancel ? cancel : "",
                                     kelRect(185, 147, 240, 169)));
    if (cancel)
        IString_ReleaseString(kCancelText);
    chosen_.clear();
    files_.clear();
    // The checked button and product_ must agree, since FillList goes by product_ alone. The list
    // itself is filled later, on the init event.
    firstProduct_->SetCheck(true);
    product_ = 1;
}

// The control pointers are plain pointers; this class does not delete them.
kelDemoDlgC::~kelDemoDlgC() = default;

std::vector<std::string> kelDemoDlgC::ListedNames() const {
    std::vector<std::string> names;
    int32_t count = 0;
    if (!list_ || !list_->GetCount(&count))
        return names;
    for (int32_t i = 0; i < count; ++i) {
        // The buffer is cleared for each row, so a GetText that writes nothing gives an empty name
        // and not the previous one.
        char text[512] = {};
        list_->GetText(i, text, sizeof text);
        names.emplace_back(text);
    }
    return names;
}

void kelDemoDlgC::FillList() {
    folder_ = FILE_GetJournalDemosFolder();
    // files_ keeps every file found, while the list shows only the demos, so a row number of the
    // list is no index into files_.
    files_ = demo_ListFiles(folder_, product_);
    if (!list_)
        return;
    list_->ResetContent();
    for (const std::string& name : files_)
        if (demo_KindOf(name) != DemoKind::None)
            list_->AddString(name.c_str());
    list_->SetCurSel(0);
}

void kelDemoDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (!event)
        return;
    if (controlId == kDialogId && event->code == KEL_DLG_INIT) {
        FillList();
    } else if (controlId >= kFirstProductId && controlId <= kFirstProductId + 2 &&
               event->code == KEL_RADIO_CLICKED) {
        // Id 105 gives 105 - 104 + 1 = 2, the second product.
        product_ = static_cast<int16_t>(controlId - kFirstProductId + 1);
        FillList();
        event->result = 1;
    } else if (controlId == kCancelId && event->code == KEL_BTN_PRESSED) {
        EndDialog(0);
        event->result = 1;
    } else if (controlId == kRunId && event->code == KEL_BTN_PRESSED) {
        fastReplay_ = fastCheck_ && fastCheck_->IsChecked() ? 1 : 0;
        char text[256] = {};
        int32_t index = -1;
        // The name is taken as text because list rows and files_ differ. Without a selection
        // chosen_ stays empty, and demo_Play then plays nothing.
        if (list_ && list_->GetCurSel(&index, text, sizeof text) && index >= 0)
            chosen_ = text;
        EndDialog(1);
        event->result = 1;
    }
}

void demo_Run() {
    auto chooser = std::make_unique<kelDemoDlgC>();
    // The results live in the dialog object, so it has to outlast DoModal. Any end other than
    // Run's 1 plays nothing.
    if (chooser->DoModal() == 1)
        demo_Play(chooser->DemoFolder(), chooser->Product(), chooser->ChosenName(), chooser->FastReplay());
}
