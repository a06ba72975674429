// The batch conversion dialog (see convertfiles.h).
#include "modeling/dialogs/convertfiles/convertfiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/iofiles/iofiles.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/filedialogs/winfutls.h"
#include "modeling/files/filters/FFltrBMP.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"

namespace fs = std::filesystem;

namespace {

// Turns files of one format into another through a pair of filters, importing each source into a
// drawing and exporting that drawing; pictures go straight from file to file. The constructor
// builds four parallel sets of list, page and filters, and the init event fills the lists and
// restores the stored choices. List and tab events end in ActivateList, which sets input_ or
// output_, the two filters that OnOk passes the OK press to, saves and converts with. ConvertFiles
// asks its questions and shows its messages through the replaceable ConvertServices.
constexpr char kSource[] = "dialogs/convertfiles";

// Texts.
constexpr uint32_t kTextTitle = 8650;
constexpr uint32_t kTextInputFormat = 8651;
constexpr uint32_t kTextInputOptions = 8652;
constexpr uint32_t kTextOutputFormat = 8653;
constexpr uint32_t kTextOutputOptions = 8654;
constexpr uint32_t kTextByPattern = 8655;
constexpr uint32_t kTextByProgram = 8656;
constexpr uint32_t kTextLineEnd = 8657;
constexpr uint32_t kTextNoOptions = 8658;
constexpr uint32_t kTextLineEnds[] = {8659, 8660, 8661};
constexpr uint32_t kTextFolder = 8662;
constexpr uint32_t kTextOneConverted = 8663;
constexpr uint32_t kTextConverted = 8664;
constexpr uint32_t kTextNotConverted = 8665;
constexpr uint32_t kTextNoneConverted = 3986;
constexpr uint32_t kTextOk = 128;
constexpr uint32_t kTextCancel = 129;

// Indexed like kTextLineEnds and the drop-down's items, and used as their fallback texts. All
// three must keep one order, or GetLineEnd answers another ending than the one shown.
constexpr const char* kLineEnds[] = {"\r", "\r\n", "\n"};
// The dialog opens with "\r\n" each time: neither the line end nor the folder box is kept in the
// settings.
constexpr int32_t kDefaultLineEndItem = 1;

constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr uint32_t kDefaultButton = 0x1;
constexpr int32_t kOkId = 98;
constexpr int32_t kCancelId = 99;
constexpr uint32_t kPlacementFlags = 0x10000000;
// The longest list text and tab text read back.
constexpr int16_t kListTextSize = 33;
constexpr int16_t kTabTextSize = 256;

// Per list (list id - 2): its page id, the frames' ids and texts.
struct ListSide {
    int32_t pageId;
    int32_t listGroup, optionGroup;
    uint32_t listText, optionText;
    bool forImport;
};
// The row is the list id minus 2, so id 4 gives row 2. Even rows are by pattern, odd ones by
// program; rows 0 and 1 are input, 2 and 3 output. lists_, pages_, noOptions_ and kListKeys share
// this index, so a reordering has to reach them all.
constexpr ListSide kSides[] = {
    {21, 6, 8, kTextInputFormat, kTextInputOptions, true},
    {23, 7, 9, kTextInputFormat, kTextInputOptions, true},
    {22, 10, 12, kTextOutputFormat, kTextOutputOptions, false},
    {24, 11, 13, kTextOutputFormat, kTextOutputOptions, false},
};
constexpr const char* kListKeys[] = {"FilterInput", "FilterInputSoft", "FilterOutput", "FilterOutputSoft"};

std::string Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

// The file requests and the picture converter answer a number of which only 1 counts as success;
// any other answer becomes false.
ConvertServices DefaultServices() {
    ConvertServices services;
    services.chooseFolder = [](kelDialog* owner) {
        return win_BrowseForFolder(owner != nullptr ? owner->GetHwnd() : nullptr);
    };
    services.chooseOpenFile = [](int16_t type, FileSpec* spec) {
        return win_OpenFileRequest(spec, type) == 1;
    };
    services.chooseSaveFile = [](int16_t type, FileSpec* spec) {
        return win_SaveFileRequest(type, spec) == 1;
    };
    services.message = [](const std::string& text, const std::string& title) {
        msgbox_Run(text.c_str(), title.c_str(), 1);
    };
    services.closeDrawing = [] {};
    services.convertPicture = [](const std::string& source, const std::string& target) {
        return pict_ConvertImageFile(source, target) == 1;
    };
    return services;
}

// One set for the whole program, made at the first call. The answer is a reference, so a caller
// holding it sees what convert_SetServices installs later.
ConvertServices& Services() {
    static ConvertServices services = DefaultServices();
    return services;
}

// The part of a name after its first '.'; empty without one.
std::string AfterFirstDot(const std::string& name) {
    // Only the part before the first dot goes: "part.v2.step" gives "v2.step", and "part" gives an
    // empty text.
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// A name that stays one file in its folder: not empty, no separator, no NUL,
// not "." or "..".
bool IsOneComponent(const std::string& name) {
    // ConvertFiles appends the name to a folder path, where a '/' or ".." could put the file
    // somewhere else than the chosen folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string WithSlash(std::string folder) {
    // An empty folder gives "/", not an empty text, so a caller has to test for a cancelled choice
    // before this or compare with "/" after it.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The plain files of a folder, by name; empty when it cannot be read.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A failed open or step ends the loop through the error code instead of an exception, keeping
    // the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Separate from the loop's error, so one entry whose type cannot be read is left out
        // without ending the listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes the order of conversions and messages
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsWritten(const std::string& path) {
    std::error_code error;
    // On failure file_size answers the largest value, so the size test alone would pass; the error
    // has to be read after it. An empty file counts as not written.
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

// No drawing window of a conversion is drawn: each is closed as soon as its
// file is written, and drawing a large model would cost more than its
// conversion. The switch is back as it was on every path out.
class NoRedrawScope {
  public:
    NoRedrawScope() : kept_(globals != nullptr ? globals->RedrawEnabled : 1) {
        if (globals != nullptr)
            globals->RedrawEnabled = 0;
    }
    ~NoRedrawScope() {
        if (globals != nullptr)
            globals->RedrawEnabled = kept_;
    }
    // A copy would restore the switch a second time, perhaps while another scope still needs it
    // off.
    NoRedrawScope(const NoRedrawScope&) = delete;
    NoRedrawScope& operator=(const NoRedrawScope&) = delete;

  private:
    uint8_t kept_;
};

}  // namespace

ConvertServices convert_SetServices(const ConvertServices& services) {
    // This has to be a copy taken first: current refers to the same set and is overwritten below.
    ConvertServices previous = Services();
    ConvertServices& current = Services();
    const ConvertServices defaults = DefaultServices();
    // An empty member takes the built-in service, not the one installed before. The answered set
    // has no empty members, so installing it again restores everything.
    current.chooseFolder = services.chooseFolder ? services.chooseFolder : defaults.chooseFolder;
    current.chooseOpenFile = services.chooseOpenFile ? services.chooseOpenFile : defaults.chooseOpenFile;
    current.chooseSaveFile = services.chooseSaveFile ? services.chooseSaveFile : defaults.chooseSaveFile;
    current.message = services.message ? services.message : defaults.message;
    current.closeDrawing = services.closeDrawing ? services.closeDrawing : defaults.closeDrawing;
    current.convertPicture = services.convertPicture ? services.convertPicture : defaults.convertPicture;
    return previous;
}

kelConvertFilesDlgC::kelConvertFilesDlgC(int32_t helpValue, uint32_t flags)
    : kelIOFilesDlgC(CONVERT_DIALOG_ID, Text(kTextTitle, "Convert").c_str(), dlg_UnitRect(151, 115, 570, 620),
                     flags, helpValue, CONVERT_SECTION) {
    LoadPosition(kPlacementFlags);
    // The titles are members because OnTabChanged and the settings tell the tabs apart by their
    // text. The two must differ, or the program tab would be taken for the pattern tab.
    patternTitle_ = Text(kTextByPattern, "By pattern");
    programTitle_ = Text(kTextByProgram, "By program");

    inputTabs_ = new kelTabPgMgrControl(this, CONVERT_TABS_INPUT, 0, dlg_UnitRect(3, 4, 300, 250));
    outputTabs_ = new kelTabPgMgrControl(this, CONVERT_TABS_OUTPUT, 0, dlg_UnitRect(3, 254, 300, 500));
    AddControl(inputTabs_);
    AddControl(outputTabs_);

    for (int i = 0; i < 4; ++i) {
        const ListSide& side = kSides[i];
        const std::string& title = (i % 2 == 0) ? patternTitle_ : programTitle_;
        pages_[i] = new kelCtlPage(this, side.pageId, title.c_str(), 0);
        filter_Place(this, pages_[i],
                     new kelGroupControl(this, side.listGroup, 0, Text(side.listText, "Format").c_str(),
                                         dlg_UnitRect(4, 3, 145, 214)));
        filter_Place(this, pages_[i],
                     new kelGroupControl(this, side.optionGroup, 0, Text(side.optionText, "Options").c_str(),
                                         dlg_UnitRect(150, 3, 287, 214)));
        // The list after its frame: a window made later lies above the
        // earlier ones and takes their clicks.
        filter_Place(
            this, pages_[i],
            new kelListControl(this, CONVERT_LIST_INPUT + i, kTabStop, dlg_UnitRect(10, 17, 139, 207), 0));
        // These four texts share the id -1, so they are reached through noOptions_ and not by id.
        noOptions_[i] =
            filter_Place(this, pages_[i],
                         new kelTextControl(this, -1, 0, Text(kTextNoOptions, "No options").c_str(),
                                            dlg_UnitRect(175, 38, 274, 55)));
    }
    // The filters must be in their lists before the loop below has them make their option
    // controls, and those must exist before the pages join the tab sets.
    iofiles_BuildFileTypes(this, &lists_[0], pages_[0], &lists_[1], pages_[1], true);
    iofiles_BuildFileTypes(this, &lists_[2], pages_[2], &lists_[3], pages_[3], true);

    AddControl(new kelGroupControl(this, CONVERT_LINE_END_GROUP, 0, Text(kTextLineEnd, "Line end").c_str(),
                                   dlg_UnitRect(314, 370, 406, 412)));
    lineEnd_ = new kelDropDownControl(this, CONVERT_LINE_END, kTabStop, dlg_UnitRect(318, 385, 403, 470));
    AddControl(lineEnd_);
    for (int i = 0; i < 3; ++i)
        lineEnd_->AddString(Text(kTextLineEnds[i], kLineEnds[i]).c_str());
    AddControl(new kelPushBtnControl(this, kOkId, kDefaultButton, Text(kTextOk, "OK").c_str(),
                                     dlg_UnitRect(324, 11, 399, 34)));
    AddControl(new kelPushBtnControl(this, kCancelId, 0, Text(kTextCancel, "Cancel").c_str(),
                                     dlg_UnitRect(324, 41, 399, 64)));
    folderBox_ = new kelCheckBtnControl(this, CONVERT_FOLDER, kTabStop | kGroupStart,
                                        Text(kTextFolder, "Folder").c_str(), dlg_UnitRect(323, 79, 373, 95));
    AddControl(folderBox_);

    // Every filter makes its option controls now, on its page, so that adding
    // the pages to the tab sets places them with the rest of the page.
    for (int i = 0; i < 4; ++i)
        for (const auto& filter : lists_[i])
            filter->ShowOptions(kSides[i].forImport ? 1 : 0);
    inputTabs_->AddPage(pages_[0]);
    inputTabs_->AddPage(pages_[1]);
    outputTabs_->AddPage(pages_[2]);
    outputTabs_->AddPage(pages_[3]);
    inputTabs_->SelectPage(0);
    outputTabs_->SelectPage(0);
    // Showing a page shows all its controls: only the current filters'
    // options may stay, and none is current yet.
    HideAllOptions();
}

void kelConvertFilesDlgC::HideAllOptions() {
    for (int i = 0; i < 4; ++i) {
        for (const auto& filter : lists_[i])
            filter->HideOptions();
        noOptions_[i]->SetVisible(0);
    }
}

// Pairs with LoadPosition in the constructor, so the position is kept after Cancel as well as
// after OK.
kelConvertFilesDlgC::~kelConvertFilesDlgC() {
    SavePosition();
}

bool kelConvertFilesDlgC::AddFilter(kelFileFilterC* filter, kelFilterList* list) {
    return kelIOFilesDlgC::AddFilter(filter, list);
}

bool kelConvertFilesDlgC::AddFilterByDirection(kelFileFilterC* filter, bool toOutput) {
    // Row 2 is output by pattern and row 0 input by pattern; the by-program lists are not reached
    // this way.
    return AddFilter(filter, &lists_[toOutput ? 2 : 0]);
}

void kelConvertFilesDlgC::ShowLineEnd(bool show) {
    ShowItem(CONVERT_LINE_END_GROUP, show);
    ShowItem(CONVERT_LINE_END, show);
}

void kelConvertFilesDlgC::RefreshTextFormat(int16_t which) {
    // Only the value 1 has an effect, and only once an output filter is current: the input format
    // has no say in the line end.
    if (which == 1 && output_ != nullptr)
        ShowLineEnd(output_->IsTextFormat() != 0);
}

const char* kelConvertFilesDlgC::GetLineEnd(char* buffer, std::size_t size) {
    int32_t item = -1;
    const char* text = IOFILES_DEFAULT_LINE_END;
    // The item indexes kLineEnds, which has three entries, so anything outside 0 to 2 keeps the
    // default.
    if (lineEnd_ != nullptr && lineEnd_->GetCurSel(&item, nullptr, 0) && item >= 0 && item < 3)
        text = kLineEnds[item];
    return CopyOut(text, buffer, size);
}

// Ids 2 to 5 are the four lists. Any other id logs a warning, answers null and leaves forImport
// unwritten, so callers give it a value first.
kelFilterList* kelConvertFilesDlgC::ListOf(int32_t listId, bool* forImport) const {
    if (listId < CONVERT_LIST_INPUT || listId > CONVERT_LIST_OUTPUT_PROGRAM) {
        LOGGER_Warning("Error in Convertfiles : _FindFilter(): unknown ListCtlID", kSource, __LINE__);
        return nullptr;
    }
    const int index = listId - CONVERT_LIST_INPUT;
    *forImport = kSides[index].forImport;
    return &lists_[index];
}

// The answer is borrowed: the list goes on owning the filter. input_ and output_ hold such
// pointers, so a filter must not leave its list while it is current.
kelFileFilterC* kelConvertFilesDlgC::FindFilter(const char* text, int32_t listId) const {
    bool forImport = false;
    kelFilterList* list = ListOf(listId, &forImport);
    if (list == nullptr || text == nullptr)
        return nullptr;
    // A filter is asked for its name in the list's direction, and one without a name there is
    // passed over.
    for (const auto& filter : *list)
        if (const char* name = filter->GetName(forImport ? 1 : 0);
            name != nullptr && std::strcmp(name, text) == 0)
            return filter.get();
    return nullptr;
}

void kelConvertFilesDlgC::FillList(int32_t listId) {
    bool forImport = false;
    kelFilterList* list = ListOf(listId, &forImport);
    auto* control = dynamic_cast<kelBaseListControl*>(FindControl(listId));
    if (list == nullptr || control == nullptr)
        return;
    // A filter without a name for this direction gets no item, so an item's position can differ
    // from the filter's position in the list; lookups therefore go by text.
    for (const auto& filter : *list)
        if (const char* name = filter->GetName(forImport ? 1 : 0))
            control->AddItem(name, 0);
    if (!list->empty())
        ActivateList(listId);
}

void kelConvertFilesDlgC::ActivateList(int32_t listId) {
    bool forImport = false;
    if (ListOf(listId, &forImport) == nullptr)
        return;
    const int index = listId - CONVERT_LIST_INPUT;
    // A reference to the member itself: the pattern and program lists of one direction share one
    // current filter, so a choice in either replaces the other's.
    kelFileFilterC*& current = forImport ? input_ : output_;
    // The old filter's options must go while current still points to it; afterwards they would
    // stay on the page among the new ones.
    if (current != nullptr)
        current->HideOptions();
    bool hasOptions = false;
    auto* control = dynamic_cast<kelBaseListControl*>(FindControl(listId));
    char text[kListTextSize] = {};
    if (control != nullptr && control->GetSelText(text, kListTextSize)) {
        // A text that no filter bears makes current null, and OnOk then does nothing.
        current = FindFilter(text, listId);
        if (current != nullptr)
            hasOptions = current->ShowOptions(forImport ? 1 : 0) != 0;
    }
    // On a by-program page the text is built with the filter's default extension, so it needs a
    // current filter; a by-pattern page can show its text without one.
    const bool byProgram = listId == CONVERT_LIST_INPUT_PROGRAM || listId == CONVERT_LIST_OUTPUT_PROGRAM;
    if (byProgram && current != nullptr)
        noOptions_[index]->SetText(
            FormatFilter(Text(kTextNoOptions, "No options"), current->DefaultExtension()).c_str());
    // Controls are the dialog's windows: a hidden page's text stays hidden.
    noOptions_[index]->SetVisible(pages_[index]->IsActive() && !hasOptions &&
                                  (!byProgram || current != nullptr));
    // The line end belongs to the output, so a change of the input format leaves it as it is.
    if (!forImport)
        ShowLineEnd(output_ != nullptr && output_->IsTextFormat() != 0);
}

void kelConvertFilesDlgC::OnTabChanged(bool input) {
    const int first = input ? 0 : 2;
    // Changing the page can bring up the option controls of all its filters. Both pages of the
    // direction are cleared first, then ActivateList shows what the selected filter needs.
    for (int i = first; i < first + 2; ++i) {
        for (const auto& filter : lists_[i])
            filter->HideOptions();
        noOptions_[i]->SetVisible(0);
    }
    kelTabPgMgrControl* tabs = input ? inputTabs_ : outputTabs_;
    char text[kTabTextSize] = {};
    tabs->GetCurText(text, kTabTextSize);
    if (patternTitle_ == text)
        ActivateList(input ? CONVERT_LIST_INPUT : CONVERT_LIST_OUTPUT);
    else if (programTitle_ == text)
        ActivateList(input ? CONVERT_LIST_INPUT_PROGRAM : CONVERT_LIST_OUTPUT_PROGRAM);
    else
        LOGGER_Warning("Error in ExportDlg : no  current tab found", kSource, __LINE__);
}

void kelConvertFilesDlgC::LoadSettings() {
    IniFile ini(GetIniFileName(nullptr, 0), false);
    for (int i = 0; i < 4; ++i) {
        auto* control = dynamic_cast<kelBaseListControl*>(FindControl(CONVERT_LIST_INPUT + i));
        if (control == nullptr)
            continue;
        const std::string stored = ini.GetText(CONVERT_SECTION, kListKeys[i], "");
        // With no stored text, as on a first run, the first item is selected.
        if (stored.empty())
            control->SetCurSel(0);
        else
            control->SelectString(stored.c_str());
    }
    // The stored tabs decide which list's selection is current; the tab sets
    // keep showing their first pages.
    const std::string inputTab = ini.GetText(CONVERT_SECTION, "CurInputTab", patternTitle_.c_str());
    const std::string outputTab = ini.GetText(CONVERT_SECTION, "CurOutputTab", patternTitle_.c_str());
    // A stored title that matches neither tab, for instance after the title texts changed,
    // activates nothing here, and the filter that FillList left current remains.
    if (inputTab == patternTitle_)
        ActivateList(CONVERT_LIST_INPUT);
    else if (inputTab == programTitle_)
        ActivateList(CONVERT_LIST_INPUT_PROGRAM);
    if (outputTab == patternTitle_)
        ActivateList(CONVERT_LIST_OUTPUT);
    else if (outputTab == programTitle_)
        ActivateList(CONVERT_LIST_OUTPUT_PROGRAM);
}

void kelConvertFilesDlgC::SaveSettings() {
    {
        // The block ends this IniFile's life before the filters save their own options below.
        IniFile ini(GetIniFileName(nullptr, 0), true);
        for (int i = 0; i < 4; ++i) {
            auto* control = dynamic_cast<kelBaseListControl*>(FindControl(CONVERT_LIST_INPUT + i));
            char text[kListTextSize] = {};
            // A list without a selection writes nothing, so its stored text from an earlier run
            // stays.
            if (control != nullptr && control->GetSelText(text, kListTextSize))
                ini.WriteString(CONVERT_SECTION, kListKeys[i], text);
        }
        char tab[kTabTextSize] = {};
        if (inputTabs_->GetCurText(tab, kTabTextSize))
            ini.WriteString(CONVERT_SECTION, "CurInputTab", tab);
        if (outputTabs_->GetCurText(tab, kTabTextSize))
            ini.WriteString(CONVERT_SECTION, "CurOutputTab", tab);
    }
    if (input_ != nullptr)
        input_->SaveOptions();
    if (output_ != nullptr)
        output_->SaveOptions();
}

void kelConvertFilesDlgC::OnOk() {
    // Without both filters the press has no effect and the dialog stays open.
    if (input_ == nullptr || output_ == nullptr)
        return;
    input_->scopeFlag = 0;
    output_->scopeFlag = 0;
    // Both filters get the OK press before SaveSettings, so whatever they take from their controls
    // on it is in place for SaveOptions and for the conversion.
    kelEvent ok(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    input_->HandleEvent(kOkId, &ok);
    output_->HandleEvent(kOkId, &ok);
    SaveSettings();
    // Hidden but still alive during the run: ConvertFiles reads the folder box and the line end,
    // and passes the dialog as owner to the folder requests.
    Show(0);
    ConvertFiles();
    // The dialog also closes after a cancelled file request; it does not come back for another
    // try.
    EndDialog(1);
}

void kelConvertFilesDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    switch (controlId) {
        case CONVERT_DIALOG_ID:
            if (event->code == KEL_DLG_INIT) {
                lineEnd_->SetCurSel(kDefaultLineEndItem);
                folderBox_->SetCheck(0);
                FillList(CONVERT_LIST_INPUT);
                FillList(CONVERT_LIST_OUTPUT);
                FillList(CONVERT_LIST_INPUT_PROGRAM);
                FillList(CONVERT_LIST_OUTPUT_PROGRAM);
                // This comes last because it selects among the items FillList adds, and because
                // FillList activates lists in turn: the ActivateList calls in here settle which
                // pair is current.
                LoadSettings();
                return;
            }
            kelDialog::HandleEvent(controlId, event);
            return;
        case CONVERT_LIST_INPUT:
        case CONVERT_LIST_INPUT_PROGRAM:
        case CONVERT_LIST_OUTPUT:
        case CONVERT_LIST_OUTPUT_PROGRAM:
            if (event->code == KEL_LIST_SELCHANGE)
                ActivateList(controlId);
            return;
        case CONVERT_TABS_INPUT:
        case CONVERT_TABS_OUTPUT:
            if (event->code == KEL_TAB_CHANGED)
                OnTabChanged(controlId == CONVERT_TABS_INPUT);
            return;
        // A click needs no action, as ConvertFiles reads the box when it runs.
        case CONVERT_FOLDER:
            return;
        case kOkId:
        case kCancelId:
            if (event->code != KEL_BTN_PRESSED)
                return;
            event->result = 1;
            if (controlId == kOkId)
                OnOk();
            else
                EndDialog(0);
            return;
        default:
            // Any other control, such as a filter's option, is offered to both current filters,
            // since the dialog does not record whose it is.
            if (input_ != nullptr)
                input_->HandleEvent(controlId, event);
            if (output_ != nullptr)
                output_->HandleEvent(controlId, event);
            return;
    }
}

bool kelConvertFilesDlgC::ConvertFiles() {
    // Reset before the checks, so that a refused or cancelled run does not show the count of the
    // run before.
    converted_ = 0;
    if (input_ == nullptr || output_ == nullptr)
        return false;
    ConvertServices& services = Services();
    const bool folderMode = folderBox_ != nullptr && folderBox_->IsChecked();
    const std::string failedText = Text(kTextNotConverted, "This file could not be converted:");
    const std::string failedTitle = Text(kTextNoneConverted, "Torvex");
    // Pictures skip Import and Export and go through convertPicture. That takes both an input
    // filter of the bitmap class and an output filter of type 62.
    const bool pictures = dynamic_cast<kelBMPFilterC*>(input_) != nullptr && output_->GetType() == 62;

    std::vector<std::string> names;
    std::string sourceFolder;
    FileSpec single;
    if (folderMode) {
        sourceFolder = services.chooseFolder(this);
        // Tested before WithSlash, which would turn the empty answer of a cancelled request into
        // "/".
        if (sourceFolder.empty())
            return false;
        sourceFolder = WithSlash(sourceFolder);
        names = ListFolder(sourceFolder);
    } else {
        if (!services.chooseOpenFile(input_->GetType(), &single))
            return false;
        sourceFolder = single.folder;
        names.push_back(single.name);
    }
    const NoRedrawScope noRedraw;
    const std::string outputExtension = "." + output_->DefaultExtension();
    // The destination is asked for at the first successful import and then kept, so a run in which
    // no file can be imported never asks for one.
    bool destinationPending = true;
    std::string destinationFolder;
    FileSpec chosenOutput;

    for (const std::string& name : names) {
        // A file of the folder is converted when the input filter takes what
        // follows the first dot of its name, in any case ("part.STEP").
        if (folderMode && !input_->TakesExtension(AfterFirstDot(name)))
            continue;
        FileSpec inputSpec;
        inputSpec.SetFolderAndName(sourceFolder, name);
        // Folder mode has only a name to build the spec from; a single file passes on the whole
        // spec that the request filled in.
        if (folderMode)
            inputSpec.untitled = 0;
        else
            inputSpec = single;
        const std::string failed = failedText + "\n" + name;

        if (pictures) {
            FileSpec target;
            // Each picture asks for its own target, with the source's name proposed. Cancelling
            // one ends the whole run without the closing report, though pictures already converted
            // stay counted.
            target.name = name;
            if (!services.chooseSaveFile(output_->GetType(), &target))
                return false;
            if (services.convertPicture(inputSpec.FullPath(), target.FullPath()))
                ++converted_;
            continue;
        }
        // Once an import has succeeded, each path out of this pass must call closeDrawing, the
        // early returns included; a failed import goes on to the next file without it.
        if (input_->Import(&inputSpec) == 0) {
            services.message(failed, failedTitle);
            continue;
        }
        if (destinationPending) {
            destinationPending = false;
            if (folderMode) {
                destinationFolder = WithSlash(services.chooseFolder(this));
                // This is the empty answer of a cancelled request after WithSlash. The imported
                // drawing is open by now and has to be closed before leaving.
                if (destinationFolder == "/") {
                    services.closeDrawing();
                    return false;
                }
            } else {
                // stem() drops only the last extension, while folder mode below cuts at the first
                // dot: "part.v2.step" proposes "part.v2" plus the output extension here, but
                // becomes "part" plus that extension there.
                chosenOutput.name = fs::path(name).stem().string() + outputExtension;
                if (!services.chooseSaveFile(output_->GetType(), &chosenOutput)) {
                    services.closeDrawing();
                    return false;
                }
            }
        }
        std::string outputPath = chosenOutput.FullPath();
        if (folderMode) {
            // A name without a dot is kept whole, because find then answers npos and substr takes
            // everything.
            const std::string outputName = name.substr(0, name.find('.')) + outputExtension;
            std::error_code error;
            // A folder that exists already is no error. One that cannot be made shows up below,
            // when IsWritten finds no file.
            fs::create_directories(destinationFolder, error);
            if (!IsOneComponent(outputName)) {
                services.closeDrawing();
                services.message(failed, failedTitle);
                continue;
            }
            outputPath = destinationFolder + outputName;
        }
        std::error_code error;
        // This must be asked before Export, which may create the file. Afterwards an older file of
        // the user's could not be told from a failed writer's remains, and only the latter may be
        // removed.
        const bool existed = fs::exists(outputPath, error);
        FileSpec outputSpec;
        outputSpec.SetPath(outputPath);
        outputSpec.untitled = 0;
        // The filter's own answer is not enough: the file must also exist and hold at least one
        // byte.
        const bool exported = output_->Export(outputSpec) != 0 && IsWritten(outputPath);
        // Only text is rewritten; in other formats a byte that looks like a line end can be data.
        if (exported && output_->IsTextFormat())
            output_->RewriteLineEnds(outputPath, GetLineEnd(nullptr, 0), 1);
        services.closeDrawing();
        if (!exported) {
            // What a failed writer left behind is no converted file.
            if (!existed)
                fs::remove(outputPath, error);
            services.message(failed, failedTitle);
            continue;
        }
        ++converted_;
    }
    // If five files are taken, one fails to import and one fails to export, converted_ is 3 and
    // the fallback texts give "3 files converted". A folder without a matching file reports 0,
    // under the title used for failures.
    const std::string report = std::to_string(converted_) + " " +
                               (converted_ == 1 ? Text(kTextOneConverted, "file converted")
                                                : Text(kTextConverted, "files converted"));
    services.message(report, converted_ == 0 ? failedTitle : Text(kTextTitle, "Convert"));
    // True means the run reached its end, even when no file was converted.
    return true;
}

void convert_RunDialog() {
    // The whole conversion runs inside DoModal, from OnOk; the destructor saves the position when
    // this function returns.
    kelConvertFilesDlgC dialog(0, 1);
    dialog.DoModal();
}
