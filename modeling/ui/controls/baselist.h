// kelBaseListControl: the base of every control that holds a list of text
// items, list boxes (kelListControl) and drop-down lists
// (kelDropDownControl), so that code can treat them alike.
//
// It declares the eight item operations that the subclasses implement on
// their native windows, keeps a data value beside every item when the
// control's flags have bit 0x4 (KEL_OBJ_ITEM_DATA), and can bind the
// selection to two program variables: the selected index and the selected
// item's data. The start of the dialog selects the item the variables name;
// a selection the user makes is written into them.
//
// Item data are pointer-sized (a caller may keep a pointer in them). The
// native items carry the low 32 bits too, so that the window layer's list
// events and owner-drawn items see them; the full values live here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/dialog/control.h"

class kelDialog;

class kelBaseListControl : public kelControl {
  public:
    // A control of the kind, with no items, no data and no bindings. The
    // subclass makes the window.
    kelBaseListControl(kelDialog* dialog, int16_t kind, int32_t id, uint32_t flags);
    ~kelBaseListControl() override;

    // Start of the dialog: with item data and a bound data variable, the item
    // carrying the variable's value is selected, its index written to the
    // bound index (-1, and no selection, when no item carries it); otherwise,
    // with a bound index, that item is selected, and item 0 when it cannot
    // be. A selection change writes the index and the item's data into the
    // bound variables.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    // ---- item operations of the native list (the base answers false) ----
    virtual bool AddString(const char* text);
    // Before the index (-1 appends).
    virtual bool InsertString(int32_t index, const char* text);
    // No text clears the selection.
    virtual bool SelectString(const char* text);
    // -1 clears the selection (a success).
    virtual bool SetCurSel(int32_t index);
    virtual bool GetSelText(char* buffer, int16_t size);
    virtual bool GetCurSel(int32_t* index, char* buffer, int16_t size);
    virtual bool DeleteString(int32_t index);
    // Removes every item; the subclasses also forget the item data, so the
    // data stay parallel to the items.
    virtual bool ResetContent();

    // ---- items with their data ----
    // InsertString; on success, when the control keeps item data, the value
    // is stored at the item's position (the later values move up). When the
    // value cannot be stored the item is removed again and the answer is false.
    bool InsertItem(int32_t index, const char* text, intptr_t data);
    bool AddItem(const char* text, intptr_t data) { return InsertItem(-1, text, data); }
    // Appends items in one step, the texts moved out of the vector, each with
    // the data at its position (0 past the end of data): a long list is told
    // of its new items once. False, nothing added, when they cannot be stored.
    bool AppendItems(std::vector<std::string>* texts, const std::vector<intptr_t>& data);
    // DeleteString, and the item's value with it.
    bool DeleteItem(int32_t index);
    // False without item data or for an index past the stored values.
    bool GetItemData(int32_t index, intptr_t* data) const;
    bool SetItemData(int32_t index, intptr_t data);
    // The first item after `after` whose data equals the value: index -1
    // first, then the found index.
    bool FindItemByData(intptr_t data, int32_t* index, int32_t after) const;
    // FindItemByData from the start, then selects the found item, or nothing
    // (-1) when none carries the value; true when an item was found and selected.
    bool SelectByData(intptr_t data, int32_t* index);
    // The selected item's data (and index); false without a selection.
    bool GetSelData(intptr_t* data, int32_t* index);

    // The bound variables (null: none); each answers the previous one. They
    // must outlive the dialog.
    int32_t* BindIndex(int32_t* variable);
    intptr_t* BindData(intptr_t* variable);

    bool KeepsItemData() const { return TestFlags(KEL_OBJ_ITEM_DATA) != 0; }
    // The number of stored data values.
    int32_t GetDataCount() const { return static_cast<int32_t>(data_.size()); }

  protected:
    // The native list's appending of many texts with their 32-bit values (the
    // texts moved out); the base inserts them one at a time.
    virtual bool AppendStrings(std::vector<std::string>* texts, const std::vector<uint32_t>& values);
    // The native item's 32-bit value (the subclass's list or combo message).
    virtual bool SetNativeData(int32_t index, uint32_t value);
    // Forgets every stored value (the items are gone).
    void ClearItemData() { data_.clear(); }

  private:
    std::vector<intptr_t> data_;
    int32_t* boundIndex_ = nullptr;
    intptr_t* boundData_ = nullptr;
};
