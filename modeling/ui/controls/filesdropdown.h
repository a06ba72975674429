// kelFilesDropDownControl: a drop-down that lists the files of one
// application folder (pictures, environment maps, textures).
//
// Item 0 stands for no file, item 1 lets the user add a file to the folder,
// then come the file names in name order. Several such drop-downs open at the
// same time over the same folder and extension list share one scan: a later
// one copies the items of the first instead of reading the folder again.
// After a file is added, every drop-down of that folder is scanned again,
// keeping its selection.
//
// A file is listed when its name ends in "." and one of the extensions,
// letter case ignored. All files drop-downs in existence are kept in one
// registry, in creation order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/controls/dropdown.h"

class kelDialog;

// The item positions of the two fixed items.
inline constexpr int32_t KEL_FILES_NO_FILE_ITEM = 0;
inline constexpr int32_t KEL_FILES_ADD_FILE_ITEM = 1;

class kelFilesDropDownControl : public kelDropDownControl {
  public:
    // extensions: extensions without dots, each followed by ";" (for example
    // "bmp;jpg;hdr;"); null or empty lists pictures of the known kinds
    // (bmp, jpg, jpeg, lwi, tif, tga).
    kelFilesDropDownControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                            const char* fontFace, int16_t fontSize, int16_t fontStyle, int16_t folderId,
                            const char* extensions);
    ~kelFilesDropDownControl() override;

    // Bindings as every drop-down; choosing the "add file" item lets the user
    // add a file: on success every drop-down of the folder is scanned again
    // and this one selects the new file, otherwise the previous selection
    // comes back. A change made while one of them handles an event starts
    // no nested handling.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    // GetCurSel.
    virtual bool GetCurSelIndex(int32_t* index, char* buffer, int16_t size);
    // The selected item's text; false for the "no file" item or without a selection.
    virtual bool GetSelFileName(char* buffer, int16_t size);

    // Rebuilds the items from the folder and selects item 0.
    void Scan();
    // Scans every registered drop-down of the folder again, each keeping the
    // file it had selected.
    static void RescanAll(int16_t folderId);
    // Appends the name (data 0) to every registered drop-down of the folder.
    static void AddNameToAll(const char* name, int16_t folderId);
    // Whether the name is listed under the extension list (see above).
    static bool Lists(const std::string& name, const std::string& extensions);

    int16_t GetFolderId() const { return folderId_; }
    const std::string& GetExtensions() const { return extensions_; }

    // Every files drop-down in existence, in creation order.
    static const std::vector<kelFilesDropDownControl*>& Registry();

  private:
    // Copies the items of an earlier drop-down over the same folder and list.
    bool CopyFromTwin();
    // The selected item's whole text (empty for the "no file" item).
    std::string SelectedFileName();

    int16_t folderId_;
    std::string extensions_;
};
