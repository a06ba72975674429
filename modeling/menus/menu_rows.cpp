// Menus and rows from string ids (see menu_rows.h), and the menu services.
#include "modeling/menus/menu_rows.h"

#include "modeling/base/istring.h"
#include "modeling/menus/menu_bars.h"

namespace {

// Builds menus and rows out of string ids and (menu, item) pairs, taking texts and availability
// from the installed services or, without any, from the defaults. Both are asked for while a row
// is being built, so services installed later do not change the rows that already exist. Direct
// rows look the services up again when they run. Each helper that adds a command row appends it
// first and then finds it again by command id to mark it unavailable if need be.
MenuServices gDefaults;
MenuServices* gServices = nullptr;

// A row's handler receives two values and has no room for the function, so the function is baked
// in as a template argument, with one handler per MenuDirect value.
template <MenuDirect F>
int16_t DirectHandler(int32_t value1, int32_t value2) {
    return menu_Services().Direct(F, value1, value2);
}

// The switch turns a run-time value into the compile-time argument the template needs. A new
// MenuDirect value needs its own case here, otherwise its row is built with a null handler.
kelMenuItem::Handler HandlerOf(MenuDirect function) {
    switch (function) {
        case MenuDirect::RenderView:
            return DirectHandler<MenuDirect::RenderView>;
        case MenuDirect::RenderToFile:
            return DirectHandler<MenuDirect::RenderToFile>;
        case MenuDirect::RenderDriverCommand:
            return DirectHandler<MenuDirect::RenderDriverCommand>;
        case MenuDirect::SaveLastImage:
            return DirectHandler<MenuDirect::SaveLastImage>;
        case MenuDirect::RenderToggleSun:
            return DirectHandler<MenuDirect::RenderToggleSun>;
        case MenuDirect::RenderToggleEnvironment:
            return DirectHandler<MenuDirect::RenderToggleEnvironment>;
        case MenuDirect::RenderToggleWireframe:
            return DirectHandler<MenuDirect::RenderToggleWireframe>;
        case MenuDirect::RenderEditForeground:
            return DirectHandler<MenuDirect::RenderEditForeground>;
        case MenuDirect::RenderEditBackground:
            return DirectHandler<MenuDirect::RenderEditBackground>;
        case MenuDirect::SunLight:
            return DirectHandler<MenuDirect::SunLight>;
        case MenuDirect::EnvironmentMap:
            return DirectHandler<MenuDirect::EnvironmentMap>;
        case MenuDirect::WireframeSettings:
            return DirectHandler<MenuDirect::WireframeSettings>;
        case MenuDirect::RenderSettings:
            return DirectHandler<MenuDirect::RenderSettings>;
        case MenuDirect::RenderShowProgress:
            return DirectHandler<MenuDirect::RenderShowProgress>;
        case MenuDirect::AmbientLight:
            return DirectHandler<MenuDirect::AmbientLight>;
        case MenuDirect::CrossHatch:
            return DirectHandler<MenuDirect::CrossHatch>;
        case MenuDirect::RenderLibraryWindow:
            return DirectHandler<MenuDirect::RenderLibraryWindow>;
    }
    return nullptr;
}

// The result needs 32 bits: menu 132, item 1 gives 132 x 256 + 1 = 33793, more than an int16_t can
// hold.
int32_t CommandId(int16_t menu, int16_t item) {
    return kel_CommandId(menu, item);
}

// The row just appended, unavailable when nothing stands behind it.
void MarkAvailability(kelMenu* parent, int16_t menu, int16_t item, bool available) {
    if (available)
        return;
    // The search goes through the parent, so the row must have been appended before this is
    // called.
    if (kelMenuItem* row = parent->FindItem(CommandId(menu, item)))
        row->SetUnavailable();
}

}  // namespace

std::string MenuServices::Text(uint32_t id) {
    return IString_Text(id);
}

MenuServices& menu_Services() {
    return gServices ? *gServices : gDefaults;
}

void menu_SetServices(MenuServices* services) {
    // Just the pointer is kept, and rows call through it long after the menus are built, so the
    // object must live until it is replaced or null is set.
    gServices = services;
}

namespace menu_rows {

kelMenu* NewMenu(int16_t menu, uint32_t titleId) {
    // Item 0 stands for the menu itself, which gives the plain id menu x 256.
    return new kelMenu(menu_Services().Text(titleId).c_str(), CommandId(menu, 0));
}

void Item(kelMenu* parent, int16_t menu, int16_t item, uint32_t textId, uint8_t key, uint8_t modifiers) {
    // The last two arguments are what the handler is called with, so menu_CommandHandler gets the
    // same pair that forms the command id.
    parent->AppendItem(new kelMenuItem(menu_Services().Text(textId).c_str(), CommandId(menu, item), key,
                                       modifiers, menu_CommandHandler, menu, item));
    MarkAvailability(parent, menu, item, menu_Services().RowAvailable(menu, item));
}

void Items(kelMenu* parent, int16_t menu, int16_t first, int16_t last, uint32_t firstTextId) {
    // The text id moves along with the item: items 6 to 9 from text 1805 show texts 1805 to 1808.
    // Nothing is appended when last is below first.
    for (int16_t item = first; item <= last; ++item)
        Item(parent, menu, item, firstTextId + static_cast<uint32_t>(item - first));
}

void Items(kelMenu* parent, int16_t menu, int16_t first, std::initializer_list<uint32_t> textIds) {
    int16_t item = first;
    for (uint32_t textId : textIds)
        Item(parent, menu, item++, textId);
}

void Literal(kelMenu* parent, int16_t menu, int16_t item, const char* text) {
    parent->AppendItem(new kelMenuItem(text, CommandId(menu, item), 0, 0, menu_CommandHandler, menu, item));
    MarkAvailability(parent, menu, item, menu_Services().RowAvailable(menu, item));
}

void Direct(kelMenu* parent, int16_t menu, int16_t item, uint32_t textId, MenuDirect function, int32_t value1,
            int32_t value2) {
    // The handler gets value1 and value2 here, not menu and item, which serve just for the command
    // id.
    parent->AppendItem(new kelMenuItem(menu_Services().Text(textId).c_str(), CommandId(menu, item), 0, 0,
                                       HandlerOf(function), value1, value2));
    // Asked by function and first value, because several rows can share one function: the
    // RenderView rows differ by their mode alone.
    MarkAvailability(parent, menu, item, menu_Services().DirectAvailable(function, value1));
}

void Bitmap(kelMenu* parent, int16_t menu, int16_t item, int32_t bitmapId) {
    parent->AppendBitmapItem(
        new kelBitmapItem(bitmapId, CommandId(menu, item), menu_CommandHandler, menu, item));
    MarkAvailability(parent, menu, item, menu_Services().RowAvailable(menu, item));
}

void Separator(kelMenu* parent) {
    parent->AppendSeparator();
}

void Sub(kelMenu* parent, kelMenu* menu) {
    // A builder may have nothing to show, as menu_BuildTutorialsMenu does when it finds no
    // description file.
    if (menu)
        parent->AppendSubMenu(menu);
}

void EnableRow(kelMenu* parent, int16_t menu, int16_t item, bool on) {
    if (kelMenuItem* row = parent->FindItem(CommandId(menu, item)))
        row->Enable(on);
}

void CheckRow(kelMenu* parent, int16_t menu, int16_t item, bool on) {
    if (kelMenuItem* row = parent->FindItem(CommandId(menu, item)))
        row->Check(on);
}

kelMenu* ListMenu(int16_t menu, uint32_t titleId, int16_t count, uint32_t firstText) {
    kelMenu* m = NewMenu(menu, titleId);
    Items(m, menu, 1, count, firstText);
    return m;
}

kelMenu* ColorMenu(int16_t menu, uint32_t titleId, uint32_t firstText, uint32_t otherText) {
    kelMenu* m = NewMenu(menu, titleId);
    Items(m, menu, 1, 8, firstText);
    Separator(m);
    // Number 9 is left to the separator, so that numbers and positions agree. The text is passed
    // separately because it need not follow the eight colour names.
    Item(m, menu, 10, otherText);
    return m;
}

kelMenu* WeightMenu(int16_t menu, uint32_t titleId, uint32_t firstText) {
    kelMenu* m = NewMenu(menu, titleId);
    Items(m, menu, 1, 8, firstText);
    Separator(m);
    // The separators use up numbers 9 and 14 but no text, so the texts fall behind the items: item
    // 10 shows firstText + 8, item 13 firstText + 11 and item 15 firstText + 12, thirteen
    // consecutive strings altogether.
    Items(m, menu, 10, 13, firstText + 8);
    Separator(m);
    Item(m, menu, 15, firstText + 12);
    return m;
}

kelMenu* SizeMenu(int16_t menu, uint32_t titleId, uint32_t firstText) {
    kelMenu* m = NewMenu(menu, titleId);
    Items(m, menu, 1, 9, firstText);
    Separator(m);
    // Numbers 10 and 16 belong to the separators: item 11 shows firstText + 9, item 15 firstText +
    // 13 and item 17 firstText + 14, so fifteen consecutive strings are needed.
    Items(m, menu, 11, 15, firstText + 9);
    Separator(m);
    Item(m, menu, 17, firstText + 14);
    return m;
}

kelMenu* ArrowMenu(int16_t menu, uint32_t titleId) {
    // Rows 5 and 6 show 10065, then 10064.
    static const int32_t kArrowBitmaps[11] = {10060, 10061, 10062, 10063, 10065, 10064,
                                              10066, 10067, 10083, 10084, 10085};
    kelMenu* m = NewMenu(menu, titleId);
    // Items count from 1 and the table from 0, so the upper limit must match the table's eleven
    // entries.
    for (int16_t item = 1; item <= 11; ++item)
        Bitmap(m, menu, item, kArrowBitmaps[item - 1]);
    return m;
}

}  // namespace menu_rows
