// kelPARAFilterC: Parasolid part files, text (".x_t", type 42) and binary
// (".x_b", type 49). The program has no Parasolid translator: an outside
// converter, configured as a command line ("ParasolidConverter" in the
// filter's section of the settings), turns a part file into a SAT file beside
// it and a SAT file into a part file, and our own SAT reader and writer do the
// rest. While the converter runs the program shows a progress dialog with
// Cancel and keeps serving its events; the converter reports on a local
// socket reachable by this user only, opened for the one conversion (its path
// in TORVEX_CONVERTER_SOCKET), in the hand-off framing of winhandoff.h: records
// whose first field is the busy or the done marker and whose second is a
// status text. Records with any other marker are refused and logged.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/files/filters/filefilter.h"

class IniFile;
class kelCtlPage;
class kelDropDownControl;
class kelGroupControl;
class kelProgressDlgC;
class kelRadioBtnControl;

inline constexpr int16_t PARA_FILTER_TYPE_TEXT = 42;
inline constexpr int16_t PARA_FILTER_TYPE_BINARY = 49;
// The open request of either kind of part file.
inline constexpr int16_t PARA_FILE_REQUEST_TYPE = 50;
inline constexpr int32_t PARA_ID_VERSION = 4202;
inline constexpr int32_t PARA_ID_TEXT = 4203;
inline constexpr int32_t PARA_ID_BINARY = 4204;
inline constexpr int32_t PARA_VERSION_COUNT = 10;
// The version of a filter before its options are read, and of a settings file without the key.
inline constexpr int32_t PARA_INITIAL_VERSION_INDEX = 7;
inline constexpr int32_t PARA_STORED_VERSION_DEFAULT = 8;
// The environment variable that names the converter's report socket.
inline constexpr const char* PARA_SOCKET_VARIABLE = "TORVEX_CONVERTER_SOCKET";

inline constexpr uint32_t PARA_STR_VERSION = 8765;
inline constexpr uint32_t PARA_STR_FORMAT = 8766;
inline constexpr uint32_t PARA_STR_CONVERTING = 8767;
inline constexpr uint32_t PARA_STR_NO_CONVERTER = 8768;
inline constexpr uint32_t PARA_STR_NOT_STARTED = 8769;
inline constexpr uint32_t PARA_STR_UNFINISHED = 8770;
inline constexpr uint32_t PARA_STR_NO_OUTPUT = 8771;
inline constexpr uint32_t PARA_STR_NOT_MOVED = 8772;
inline constexpr uint32_t PARA_STR_TITLE = 8773;
inline constexpr uint32_t PARA_STR_UNREADABLE = 8774;

// The label the version list shows for an index ("11.0"); null outside the table.
const char* para_VersionText(int32_t index);
// The path with its file name's extension replaced (added when it has none).
std::string para_ReplaceExtension(const std::string& path, const char* extension);

// The converter's reports, as the frame hands them on: a busy record sets the
// progress dialog's first line to its text; a done record sets the line and
// ends the wait of the conversion that runs. Outside a conversion they change
// nothing.
void PARA_OnConverterBusy(const char* text);
void PARA_OnConverterDone(const char* text);
// The progress dialog of the conversion that runs; null when none runs.
kelProgressDlgC* PARA_ConverterProgressDialog();

// How one conversion ended.
enum class ParaConversion { Done, Cancelled, Failed };
// Starts the configured converter (the command line split into a program and
// its arguments, no shell) with the input path, the converter's code of the
// version index and "1" (text) or "0" (binary) added (win_ZiziVedArguments), shows the progress dialog and
// waits, serving events, until the converter reports done, the user cancels or the process ends. A converter
// that cannot be started or ends without reporting done is named in a message (Failed); Cancel stops the
// process (Cancelled).
ParaConversion PARA_LaunchConverter(const std::string& command, const std::string& input,
                                    int32_t versionIndex, bool textFormat);

class kelPARAFilterC : public kelFileFilterC {
  public:
    // With lowerOptions the controls sit 250 dialog units lower.
    kelPARAFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage, const char* name);

    // Converts the part file to the SAT file of the same name beside it and
    // reads that through the shared model import: 1 when it was read, 0 after
    // a cancel, a failed conversion, a missing or unreadable SAT file.
    int16_t Import(const FileSpec* spec) override;
    // Writes the visible bodies (with scopeFlag: the selected ones) as SAT in
    // a temporary folder of its own, converts it, and puts the part file over
    // the target (its extension made x_t or x_b) in one step. 1 then; 0 and
    // the target untouched after a cancel or any failure.
    int16_t Export(const FileSpec& spec) override;
    bool TakesExtension(const std::string& extension) const override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    void LoadAllOptions() override;

    // The converter's command line from the settings; empty when none is configured.
    std::string ConverterCommand() const;

    int32_t FlavorExport = PARA_INITIAL_VERSION_INDEX;
    // 1 text (".x_t"), 0 binary (".x_b").
    int16_t TextFormat = 1;

  private:
    bool HasOptions() const { return ownerDialog != nullptr && importDirection == 0; }
    void ReadOptions(IniFile& ini);
    // The configured command, or a message saying none is configured.
    bool Converter(std::string* command) const;
    kelGroupControl* versionGroup_ = nullptr;
    kelDropDownControl* versionList_ = nullptr;
    kelGroupControl* formatGroup_ = nullptr;
    kelRadioBtnControl* textButton_ = nullptr;
    kelRadioBtnControl* binaryButton_ = nullptr;
    kelCtlPage* optionPage;
    int32_t lowerOptions;
};
