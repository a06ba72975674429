// Menus: the frame's menu bars, their drop-down menus and the context menus
// of dialogs and tools, as a tree of kelMenu objects holding kelMenuItem
// entries, mirrored one to one in the window layer's native menus.
//
// Every command item carries a command id, item + menu x 256 (item 1 to
// 255), through which the program enables, checks, renames and invokes it.
// An item may carry a handler that runs when the command is invoked, and a
// keyboard accelerator that the native layer writes into its text and into
// the program's one accelerator table (matched by the event getter, so
// journals record it).
//
// A menu that stands for menu number n has the id n x 256; a bar's root menu
// has the bar's own number. Positions count from 1 over all entries, items,
// pictures, separators and sub-menus alike, in the order they were appended:
// they equal the positions of the native items, and removing an entry shifts
// the entries after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/wintypes.h"

class kelMenu;
class kelUserObj;
struct WinBitmap;

// Modifiers of an item's accelerator (the first one set counts).
inline constexpr uint8_t KEL_MENU_CONTROL = 1;
inline constexpr uint8_t KEL_MENU_ALT = 2;
inline constexpr uint8_t KEL_MENU_SHIFT = 4;
// The accelerator key that stands for the F4 key.
inline constexpr uint8_t KEL_MENU_KEY_F4 = 0xF3;

// The command id of an item of a menu, and its two parts.
inline constexpr int32_t kel_CommandId(int32_t menu, int32_t item) {
    return item + menu * 256;
}
inline constexpr int32_t kel_CommandMenu(int32_t id) {
    return (id >> 8) & 255;
}
inline constexpr int32_t kel_CommandItem(int32_t id) {
    return id & 255;
}

class kelMenuItem {
  public:
    // Runs when the command is invoked, with the item's two handler arguments.
    using Handler = int16_t (*)(int32_t argument1, int32_t argument2);

    // The text is copied (none: empty). key 0 is no accelerator.
    kelMenuItem(const char* text, int32_t id, uint8_t key = 0, uint8_t modifiers = 0,
                Handler handler = nullptr, int32_t argument1 = 0, int32_t argument2 = 0);
    virtual ~kelMenuItem();
    kelMenuItem(const kelMenuItem&) = delete;
    kelMenuItem& operator=(const kelMenuItem&) = delete;

    // Enables or disables the native item at the item's position in its menu
    // (when it has one) and keeps the flag. An unavailable item stays disabled.
    virtual void Enable(bool flag);
    // Marks the item as one whose command has nothing behind it yet (its
    // subsystem has not landed): it is disabled, and no later Enable or
    // kelMenu::EnableItem turns it on, so a row never offers a command that
    // would do nothing.
    void SetUnavailable();
    bool IsAvailable() const { return available_ != 0; }
    // The native item's text becomes the text (none: empty; the accelerator
    // part is not added again), and the item keeps a copy.
    virtual void SetText(const char* text);
    // Sets or clears the native item's check mark and keeps the flag.
    virtual void Check(bool flag);

    int32_t GetId() const { return id_; }
    const char* GetText() const { return text_.c_str(); }
    bool IsEnabled() const { return enabled_ != 0; }
    bool IsChecked() const { return checked_ != 0; }
    kelMenu* GetOwner() const { return owner_; }
    kelMenu* GetSubMenu() const { return subMenu_; }
    // The accelerator key (0 none) and, when asked, its modifiers.
    uint8_t GetAccelerator(uint8_t* modifiers = nullptr) const;
    // The handler's answer, or 0 without a handler.
    int16_t CallHandler();

  protected:
    int32_t id_;
    int32_t argument1_;
    int32_t argument2_;
    Handler handler_;
    std::string text_;
    kelMenu* subMenu_ = nullptr;
    kelMenu* owner_ = nullptr;
    uint8_t modifiers_;
    uint8_t key_;
    int16_t checked_ = 0;
    int16_t enabled_ = 1;
    int16_t available_ = 1;

  private:
    friend class kelMenu;
    // The item's position in its menu, or -1.
    int32_t Position() const;
};

// A row showing a picture of the program's resources (text "bitmap"); the
// item owns the loaded picture.
class kelBitmapItem : public kelMenuItem {
  public:
    kelBitmapItem(int32_t pictureId, int32_t id, Handler handler = nullptr, int32_t argument1 = 0,
                  int32_t argument2 = 0);
    ~kelBitmapItem() override;
    int32_t GetPictureId() const { return pictureId_; }
    // The loaded picture; null when the resources hold none with the id.
    WinBitmap* GetPicture() const { return picture_; }

  private:
    int32_t pictureId_;
    WinBitmap* picture_;
};

// The line between groups of items: text "-", id 0, no handler, never enabled.
class kelSeparatorItem : public kelMenuItem {
  public:
    kelSeparatorItem();
    void Enable(bool) override {}
};

class kelMenu {
  public:
    // Entry kinds.
    static constexpr uint8_t kItem = 1;
    static constexpr uint8_t kPictureItem = 2;
    static constexpr uint8_t kSeparator = 3;
    static constexpr uint8_t kSubMenu = 4;

    // The root menu of a bar (a native menu bar), id = number, no title.
    explicit kelMenu(int32_t number);
    // A popup menu; the title is copied (none: empty).
    kelMenu(const char* title, int32_t id);
    // Deletes every entry's object (sub-menus with their native menus), then
    // the native menu.
    virtual ~kelMenu();
    kelMenu(const kelMenu&) = delete;
    kelMenu& operator=(const kelMenu&) = delete;

    // In the parent (when the menu has one), the native item at this menu's
    // position gets the text (none: empty); the title becomes a copy.
    virtual void SetText(const char* text);

    // Appends an item (the menu owns it from then on): a native string item
    // with the item's id and text, and its accelerator. False for null or
    // when the native layer refuses it (the item is then deleted).
    bool AppendItem(kelMenuItem* item);
    // Appends a picture row (owned from then on); false as for AppendItem.
    bool AppendBitmapItem(kelBitmapItem* item);
    // Appends a sub-menu (owned from then on) under its title.
    bool AppendSubMenu(kelMenu* menu);
    bool AppendSeparator();

    // Depth-first searches, each sub-menu searched where it stands.
    kelMenuItem* FindItem(int32_t id) const;
    kelMenuItem* FindItemByText(const char* text) const;
    // The first sub-menu at any depth whose id is number x 256; each sub-menu
    // is tested and then searched before the next one.
    kelMenu* FindSubMenu(int32_t number) const;
    kelMenuItem* FindCheckedItem() const;

    // Positions from 1; -1 when absent.
    int32_t IndexOfItem(const kelMenuItem* item) const;
    int32_t IndexOfSubMenu(const kelMenu* menu) const;
    // The item (items, pictures, separators) or the sub-menu at a position;
    // null for another kind or a position outside the menu.
    kelMenuItem* ItemAt(int32_t position) const;
    kelMenu* SubMenuAt(int32_t position) const;
    // Deletes the entry's object, the entry and the native item; false when
    // there is no entry at the position.
    bool RemoveAt(int32_t position);
    // The number of native items (0 without a native menu).
    int32_t GetItemCount() const;
    // The native state of the item at a position, without touching any
    // kelMenuItem: disabled and greyed for false, a check mark for true. An
    // unavailable item is not enabled.
    bool EnableItem(int32_t position, bool flag);
    bool CheckItem(int32_t position, bool flag);

    int32_t GetId() const { return id_; }
    HMENU GetHandle() const { return handle_; }
    const char* GetTitle() const { return title_.c_str(); }
    kelMenu* GetParent() const { return parent_; }
    // The number of entries (all kinds).
    int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }

    // The items by id and the sub-menus by id at any depth, each id kept for
    // the first one the depth-first searches meet.
    struct Index {
        std::unordered_map<int32_t, kelMenuItem*> items;
        std::unordered_map<int32_t, kelMenu*> subMenus;
    };
    void AddToIndex(Index* index) const;
    // Counts every change of the entries of any menu (items and sub-menus
    // appended, removed or deleted): an index made at another count is stale.
    static uint64_t Changes();

  private:
    struct Entry {
        uint8_t kind;
        kelMenuItem* item;  // kinds 1 to 3
        kelMenu* menu;      // kind 4
    };
    static void DeleteEntry(const Entry& entry);

    HMENU handle_ = nullptr;
    int32_t id_;
    std::vector<Entry> entries_;
    std::string title_;
    kelMenu* parent_ = nullptr;
};

// A bar of the frame window; it owns its root menu. Activating a bar makes
// its root menu the frame's menu and rebuilds the accelerator table from
// every accelerator recorded so far.
class kelMenuBar {
  public:
    explicit kelMenuBar(int32_t number);
    virtual ~kelMenuBar();
    kelMenuBar(const kelMenuBar&) = delete;
    kelMenuBar& operator=(const kelMenuBar&) = delete;

    bool IsActive() const { return active_ != 0; }
    kelMenu* GetMenu() const { return root_; }
    int32_t GetNumber() const { return number_; }
    // Stores the flag; setting it puts the bar on the frame (clearing it
    // changes nothing else: the other bar's activation replaces it).
    void SetActive(bool flag);
    // Redraws the frame's menu bar.
    void Redraw();
    // The handler of the item with the command id anywhere in the bar; 0 when none.
    int16_t Invoke(int32_t commandId);
    // The handler of the item at a position of sub-menu number; 0 when none.
    int16_t InvokeAt(int32_t menuNumber, int32_t position);
    // The item with the id item + menu x 256 when there is one; else the
    // native item at position item of sub-menu number (when it exists).
    void CheckItem(int32_t menuNumber, int32_t itemNumber, bool flag);
    void EnableItem(int32_t menuNumber, int32_t itemNumber, bool flag);
    // The item with the id gets the text; without one, the sub-menu itself
    // gets it as its title.
    void SetItemText(int32_t menuNumber, int32_t itemNumber, const char* text);
    // Empties the buffer, then copies up to size - 1 characters of the item's
    // text; nothing without a buffer or size.
    void GetItemText(int32_t menuNumber, int32_t itemNumber, char* buffer, std::size_t size);
    // Every item of the sub-menu, positions 1 to its native count, unchecked.
    void UncheckAll(int32_t menuNumber);
    // Removes the entries of the sub-menu from the last down to the first
    // position (at least 1); answers the position reached.
    int32_t TruncateMenu(int32_t menuNumber, int32_t firstPosition);
    void RemoveLast(int32_t menuNumber);

  private:
    // The bar's lookups by command id and sub-menu number, through an index of
    // the whole bar made again after any menu changed.
    kelMenuItem* FindItem(int32_t id);
    kelMenu* FindSubMenu(int32_t number);
    const kelMenu::Index& CurrentIndex();

    int32_t number_;
    int16_t active_ = 0;
    kelMenu* root_;
    kelMenu::Index index_;
    uint64_t indexedAt_ = 0;
};

// A context menu (title "popup", id base x 256) with its base menu number.
class PopupMenu {
  public:
    explicit PopupMenu(int32_t base);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // An item with id itemNumber + base x 256, no accelerator, no handler.
    bool AddItem(int32_t itemNumber, const char* text);
    bool AddSubMenu(kelMenu* menu);
    bool AddSeparator();
    // Enable or Check on the item at a position (nothing when none).
    void EnableItem(int32_t position, bool flag);
    void CheckItem(int32_t position, bool flag);
    void GetItemText(int32_t position, char* buffer, std::size_t size);
    int32_t GetItemCount() const;

    // Shows the menu at the screen point for the owner window (the frame
    // window when none) and waits for the choice on the event getter: the
    // chosen item number, with its menu number in menuNumber; 0 when the user
    // closed the menu, 255 (and menu number 255) for an invalid menu. During
    // journal playback the choice comes from the journal and nothing is shown;
    // while a journal is recorded the choice is written to it.
    int32_t Track(HWND owner, int16_t x, int16_t y, int32_t reserved, int32_t* menuNumber);
    // Track for the object's window.
    int32_t TrackAt(kelUserObj* object, int16_t x, int16_t y, int32_t reserved, int32_t* menuNumber);
    // Track for the window of an entry of the window table; -1 without
    // showing when that entry has no window.
    int32_t TrackInWindow(int16_t windowNumber, int16_t x, int16_t y, int32_t reserved, int32_t* menuNumber);

    kelMenu* GetMenu() const { return menu_; }
    int32_t GetBase() const { return base_; }

  private:
    kelMenu* menu_;
    int32_t base_;
};

// The program's two bars: the full bar while a drawing window is open and
// the bar shown when none is. Null until the application builds them.
extern kelMenuBar* gMainMenuBar;
extern kelMenuBar* gEmptyMenuBar;
