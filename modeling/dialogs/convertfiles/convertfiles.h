// kelConvertFilesDlgC, the "Convert" dialog: converts files from one exchange
// format into another without opening them one by one.
//
// The upper tab set chooses the input format, the lower one the output
// format, each by file pattern or by the program that uses the format; each
// format's options show beside its list, and the line end of text output is
// chosen below. OK asks for the source (one file, or with the folder box a
// folder whose files of the input format are all converted), imports each
// file into a drawing of its own, asks once for the destination, exports the
// drawing, closes it and reports how many files were written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "modeling/files/filters/iofilesdlg.h"

class FileSpec;
class kelCheckBtnControl;
class kelCtlPage;
class kelDropDownControl;
class kelTabPgMgrControl;
class kelTextControl;

// Control ids: the four lists, the two tab sets, the line-end frame and
// drop-down, the folder box.
inline constexpr int32_t CONVERT_LIST_INPUT = 2;
inline constexpr int32_t CONVERT_LIST_INPUT_PROGRAM = 3;
inline constexpr int32_t CONVERT_LIST_OUTPUT = 4;
inline constexpr int32_t CONVERT_LIST_OUTPUT_PROGRAM = 5;
inline constexpr int32_t CONVERT_TABS_INPUT = 19;
inline constexpr int32_t CONVERT_TABS_OUTPUT = 20;
inline constexpr int32_t CONVERT_LINE_END_GROUP = 14;
inline constexpr int32_t CONVERT_LINE_END = 17;
inline constexpr int32_t CONVERT_FOLDER = 25;
inline constexpr int32_t CONVERT_DIALOG_ID = 101;
// The dialog's settings section.
inline constexpr const char* CONVERT_SECTION = "Convert";

// What a conversion asks of the user and the program; tests and scripted runs
// install their own answers (empty members keep the defaults).
struct ConvertServices {
    // A folder, ending with '/'; empty when cancelled.
    std::function<std::string(kelDialog* owner)> chooseFolder;
    // A file to open or to save of the type; false when cancelled.
    std::function<bool(int16_t fileType, FileSpec* spec)> chooseOpenFile;
    std::function<bool(int16_t fileType, FileSpec* spec)> chooseSaveFile;
    // A one-button message.
    std::function<void(const std::string& text, const std::string& title)> message;
    // Closes the current drawing window (the file just imported).
    std::function<void()> closeDrawing;
    // Converts a picture file into the format of the target's name.
    std::function<bool(const std::string& source, const std::string& target)> convertPicture;
};
// Installs the services and answers the previous set.
ConvertServices convert_SetServices(const ConvertServices& services);

class kelConvertFilesDlgC : public kelIOFilesDlgC {
  public:
    kelConvertFilesDlgC(int32_t helpValue, uint32_t flags);
    ~kelConvertFilesDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool AddFilter(kelFileFilterC* filter, kelFilterList* list) override;
    bool AddFilterByDirection(kelFileFilterC* filter, bool toOutput) override;
    void RefreshTextFormat(int16_t which) override;
    // Item 0 "\r", 1 "\r\n", 2 "\n"; "\r\n" without a selection.
    const char* GetLineEnd(char* buffer, std::size_t size) override;

    // Fills one list control with the texts of its filters for its direction
    // and activates it when the list has filters.
    void FillList(int32_t listId);
    // Makes the selected format of a list current and shows its options.
    void ActivateList(int32_t listId);
    // The first filter of the list whose text for the list's direction is
    // exactly the text; null for none, a null text or an unknown list.
    kelFileFilterC* FindFilter(const char* text, int32_t listId) const;
    void LoadSettings();
    void SaveSettings();
    // Runs the conversion; false when a filter is missing or the user
    // cancelled a choice.
    bool ConvertFiles();

    kelFileFilterC* CurrentInput() const { return input_; }
    kelFileFilterC* CurrentOutput() const { return output_; }
    kelTabPgMgrControl* InputTabs() const { return inputTabs_; }
    kelTabPgMgrControl* OutputTabs() const { return outputTabs_; }
    // The number of files the last run wrote.
    int32_t ConvertedCount() const { return converted_; }

  private:
    kelFilterList* ListOf(int32_t listId, bool* forImport) const;
    void OnTabChanged(bool input);
    // Hides every filter's option controls and the pages' no-options texts.
    void HideAllOptions();
    void ShowLineEnd(bool show);
    void OnOk();

    kelCheckBtnControl* folderBox_ = nullptr;
    kelDropDownControl* lineEnd_ = nullptr;
    kelTextControl* noOptions_[4] = {};
    kelFileFilterC* input_ = nullptr;
    kelFileFilterC* output_ = nullptr;
    mutable kelFilterList lists_[4];
    std::string patternTitle_;
    std::string programTitle_;
    kelTabPgMgrControl* inputTabs_ = nullptr;
    kelTabPgMgrControl* outputTabs_ = nullptr;
    kelCtlPage* pages_[4] = {};
    int32_t converted_ = 0;
};

// File > Batch Convert: the dialog run modally.
void convert_RunDialog();
