// The application state object: construction, palette slots, colours, the
// default text font in the preferences file, and the start-up entry.
#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/default_text.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"

AppSettings* globals = nullptr;

namespace {

AppSettingsServices g_defaultServices;
// Null means the default services are in use. The pointer is not owned, so an installed object
// must outlive its use or be replaced by null first.
AppSettingsServices* g_services = nullptr;
ClipboardListPort g_clipboardPort;

bool SlotInRange(int slot) {
    return slot >= 1 && slot <= APP_PALETTE_SLOTS;
}

}  // namespace

std::string AppSettingsServices::PreferencesPath() const {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS);
}

AppSettingsServices& app_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}
void app_SetServices(AppSettingsServices* services) {
    g_services = services;
}

AppState* app_State() {
    return globals;
}

// ---- the clipboard's list --------------------------------------------------------

void app_SetClipboardListPort(const ClipboardListPort& port) {
    g_clipboardPort = port;
}
const ClipboardListPort& app_ClipboardListPort() {
    return g_clipboardPort;
}

// The deleter carries its own copy of the port, so a list is destroyed by the port that made it
// even if another one has been installed since.
void ClipboardListDeleter::operator()(EntListClass* list) const {
    if (list != nullptr && port.destroy != nullptr)
        port.destroy(list);
}

int32_t AppState::ClipboardCount() const {
    // The port is read from the list's deleter and not from the global one, so the count function
    // matches the list. No list, or a port without a count function, counts as 0.
    const ClipboardListPort& port = ClipboardList.get_deleter().port;
    if (!ClipboardList || port.count == nullptr)
        return 0;
    return port.count(ClipboardList.get());
}

// ---- construction ---------------------------------------------------------------

AppSettings::AppSettings(std::size_t pointBufferSize) {
    // A new object has no palette assigned: ids start at -1, which GetPaletteId also answers for a
    // slot out of range.
    PaletteIds.fill(-1);
    PaletteShown.fill(0);
    FillColor = DefaultPen.GetColor();

    // The error log is created empty and never written; a failed open leaves it null.
    const std::string logPath = FILE_GetLogFilePath(APP_ERROR_LOG_NAME);
    // Mode "w+" empties a log left by an earlier run. With an empty path no file is opened.
    if (!logPath.empty())
        ErrorLog.reset(std::fopen(logPath.c_str(), "w+"));

    // Sized containers: a failed allocation throws here, so an object that
    // exists always has its buffers and (with the clipboard port installed)
    // its clipboard list.
    if (g_clipboardPort.make != nullptr)
        ClipboardList = std::unique_ptr<EntListClass, ClipboardListDeleter>(
            g_clipboardPort.make(), ClipboardListDeleter{g_clipboardPort});
    PointBuffer.resize(pointBufferSize);
    ScreenXBuffer.resize(pointBufferSize);
    ScreenYBuffer.resize(pointBufferSize);
    // The size field is 16 bits wide, so it is capped while the buffers keep their full length: a
    // request for 40000 points makes buffers of 40000 and a stored size of 32767.
    PointBufferSize = static_cast<int16_t>(pointBufferSize > INT16_MAX ? INT16_MAX : pointBufferSize);
}

// The list is released here explicitly, while the other members still exist.
AppSettings::~AppSettings() {
    // The clipboard owns its copies; the owning list deletes them with it.
    ClipboardList.reset();
}

bool AppSettings::CreateGlobals(std::size_t pointBufferSize) {
    // A second call is logged but counts as success. The existing object stays as it is, and the
    // new buffer size is ignored.
    if (globals != nullptr) {
        LOGGER_Error("AppSettings::CreateGlobals -- the state object exists already", __FILE__, __LINE__);
        return true;
    }
    try {
        globals = new AppSettings(pointBufferSize);
    } catch (const std::bad_alloc&) {
        // Both exceptions come down to the same failure: bad_alloc when memory runs out,
        // length_error when the size is beyond what a vector can hold. Other exceptions pass
        // through to the caller.
        globals = nullptr;
    } catch (const std::length_error&) {
        globals = nullptr;
    }
    if (globals == nullptr) {
        SYS_SetLastError(SYS_ERR_OUT_OF_MEMORY);
        LOGGER_Error("AppSettings::CreateGlobals -- out of memory for the shared buffers", __FILE__,
                     __LINE__);
        return false;
    }
    return true;
}

void AppSettings::DeleteGlobals() {
    delete globals;
    // Clearing the pointer lets CreateGlobals build a new object later and makes a repeated delete
    // harmless.
    globals = nullptr;
}

// The current object is set aside and the global cleared first; otherwise CreateGlobals would find
// it and make nothing new. `ok_` tells whether the new object exists.
AppSettingsScope::AppSettingsScope(std::size_t pointBufferSize) : previous_(globals) {
    globals = nullptr;
    ok_ = AppSettings::CreateGlobals(pointBufferSize);
}

// Deletes whatever the global points to and then brings back the object set aside. Nested scopes
// must therefore end in reverse order of their creation.
AppSettingsScope::~AppSettingsScope() {
    AppSettings::DeleteGlobals();
    globals = previous_;
}

int16_t AppSettings::GetLastError() const {
    // The code lives in the system layer and not in this object. It is narrowed to 16 bits, so
    // larger codes do not come through whole.
    return static_cast<int16_t>(SYS_GetLastError());
}
void AppSettings::SetLastError(int16_t code) {
    SYS_SetLastError(code);
}

// ---- palette slots ------------------------------------------------------------

int16_t AppSettings::PaletteMenuItem(int slot) {
    // Slots 11, 23 and 24 have no menu item. 0 stands for none, and every other valid slot has the
    // item of the same number.
    if (!SlotInRange(slot) || slot == 11 || slot == 23 || slot == 24)
        return 0;
    return static_cast<int16_t>(slot);
}

bool AppSettings::SetPaletteShown(int slot, bool shown) {
    if (!SlotInRange(slot))
        return false;
    // Slots count from 1 and the arrays from 0, hence slot - 1. The flag is stored for slots
    // without a menu item as well; only the check mark is left out for them.
    PaletteShown[static_cast<std::size_t>(slot - 1)] = shown ? 1 : 0;
    const int16_t item = PaletteMenuItem(slot);
    if (item != 0)
        app_Services().CheckMenuItem(APP_PALETTE_MENU, item, shown);
    return true;
}

bool AppSettings::IsPaletteShown(int slot) const {
    if (!SlotInRange(slot))
        return false;
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    // Both conditions are needed: a slot whose id is 0 is not shown even if its flag is set.
    return PaletteIds[i] != 0 && PaletteShown[i] != 0;
}

int16_t AppSettings::FindPaletteSlot(int16_t paletteId) const {
    // The lowest matching slot wins when an id is stored twice. 0 means not found, which cannot be
    // confused with a slot because slots start at 1.
    for (int slot = 1; slot <= APP_PALETTE_SLOTS; ++slot) {
        if (PaletteIds[static_cast<std::size_t>(slot - 1)] == paletteId)
            return static_cast<int16_t>(slot);
    }
    return 0;
}

int16_t AppSettings::GetPaletteId(int slot) const {
    return SlotInRange(slot) ? PaletteIds[static_cast<std::size_t>(slot - 1)] : -1;
}

bool AppSettings::SetPaletteId(int slot, int16_t paletteId) {
    if (!SlotInRange(slot))
        return false;
    PaletteIds[static_cast<std::size_t>(slot - 1)] = paletteId;
    return true;
}

// ---- colours ------------------------------------------------------------------

void AppSettings::ShowColorInPalette(int16_t paletteId, const Color8& color) {
    AppSettingsServices& s = app_Services();
    if (!s.PaletteIsShown(paletteId))
        return;
    // A colour missing from the table gives a negative entry. The selection then stays where it
    // was, but the palette is still redrawn.
    const int entry = s.ColorTable_FindRGB(color);
    if (entry >= 0 && entry != s.PaletteCurrentItem(paletteId))
        s.PaletteSetCurrentItem(paletteId, entry);
    s.PaletteRedraw(paletteId);
}

bool AppSettings::SetPenColor(const Color8& color) {
    // False means the colour was already set, not that something failed. Nothing is redrawn in
    // that case.
    if (!color.NotEqual(DefaultPen.GetColor()))
        return false;
    DefaultPen.SetColor(color);
    ShowColorInPalette(APP_PALETTE_PEN_COLOR, color);
    return true;
}

bool AppSettings::SetDimensionPenColor(const Color8& color) {
    // Unlike the pen and fill setters, this one does not compare colours or touch a palette, and
    // it always answers true.
    DimensionPen.SetColor(color);
    return true;
}

bool AppSettings::SetFillColor(const Color8& color) {
    if (!color.NotEqual(FillColor))
        return false;
    FillColor = color;
    ShowColorInPalette(APP_PALETTE_FILL_COLOR, color);
    return true;
}

// ---- default text font ----------------------------------------------------------

bool AppSettings::SetDefaultTextFontId(int16_t fontId) {
    // The id changes in memory, but the file gets the font's name, which LoadDefaultTextFont looks
    // up again. The cut to 63 characters matches the 64-byte buffer used there, with its closing
    // zero.
    DefaultTextFont.SetFontId(fontId);
    std::string name = app_Services().font_GetName(fontId);
    if (name.size() > 63)
        name.resize(63);  // the key holds at most 63 characters
    IniFile ini(app_Services().PreferencesPath(), true);
    ini.WriteString(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_TYPE, name.c_str());
    return true;
}

bool AppSettings::SetDefaultTextStyle(uint8_t style) {
    DefaultTextFont.SetStyle(style);
    IniFile ini(app_Services().PreferencesPath(), true);
    ini.WriteShort(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_STYLE, static_cast<int16_t>(style));
    return true;
}

bool AppSettings::SetDefaultTextHeight(float height, float scale) {
    // The height is divided by the scale before it is kept, so height 12 at scale 4 stores and
    // writes 3. A refused height leaves both the font and the file unchanged.
    if (!DefaultTextFont.SetHeight(height, scale)) {
        LOGGER_Error("AppSettings::SetDefaultTextHeight -- scale != 0", __FILE__, __LINE__);
        return false;
    }
    IniFile ini(app_Services().PreferencesPath(), true);
    ini.WriteFloat(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_HEIGHT, DefaultTextFont.GetHeight());
    return true;
}

// Works as the float version does and writes the same key, but through WriteDFLOAT. The value is
// narrowed to float before it is stored, so no extra precision is kept.
bool AppSettings::SetDefaultTextHeight(double height, double scale) {
    if (!DefaultTextFont.SetHeight(static_cast<float>(height), static_cast<float>(scale))) {
        LOGGER_Error("AppSettings::SetDefaultTextHeight -- scale != 0", __FILE__, __LINE__);
        return false;
    }
    IniFile ini(app_Services().PreferencesPath(), true);
    ini.WriteDFLOAT(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_HEIGHT, DefaultTextFont.GetHeight());
    return true;
}

void AppSettings::LoadDefaultTextFont() {
    AppSettingsServices& s = app_Services();
    IniFile ini(s.PreferencesPath(), true);

    char name[64] = {};
    ini.GetString(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_TYPE, "", name, sizeof name);
    // An empty or missing name selects the default font and skips the lookup.
    DefaultTextFont.SetFontId(name[0] != '\0' ? s.font_Find(name) : s.font_DefaultIndex());

    const int16_t style = ini.GetShort(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_STYLE, 0);
    DefaultTextFont.SetStyle(static_cast<uint8_t>(style));

    // Without a chosen height a new text starts at the document unit's
    // drafting size (never a share of whatever the view shows).
    const auto fallback = static_cast<float>(app_UnitDefaultTextHeight(UNIT_GetDocumentUnit()));
    const float height = ini.GetFloat(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_HEIGHT, fallback);
    // The negated test also catches NaN. A stored height that is zero, negative or not finite is
    // replaced by the fallback, so a damaged entry cannot leave the text without a usable size.
    if (!(height > 0.0f) || !DefaultTextFont.SetHeight(height, 1.0f))
        DefaultTextFont.SetHeight(fallback, 1.0f);
}

double app_UnitDefaultTextHeight(int16_t unit) {
    // Metric units get 5 mm converted from the display unit; all others get 0.25 as it stands.
    return UNIT_IsMetric(unit) ? UNIT_FromDisplay(5.0, UNIT_MM) : 0.25;
}

bool app_DefaultTextHeightChosen(const AppSettings&) {
    IniFile ini(app_Services().PreferencesPath(), true);
    bool missing = true;
    const float height = ini.GetFloat(APP_DEFAULT_TEXT_SECTION, APP_TEXT_FONT_HEIGHT, 0.0f, &missing);
    // A key holding zero or a negative number counts as not chosen, in line with
    // LoadDefaultTextFont, which falls back for such values. The answer comes from the file and
    // not from the settings object.
    return !missing && height > 0.0f;
}

bool app_FollowDocumentTextHeight(AppSettings& settings) {
    if (app_DefaultTextHeightChosen(settings))
        return false;
    // Only the height in memory changes. Nothing is written to the file, so the height still
    // counts as not chosen and can follow the next change of document unit. True means that it
    // really changed.
    const auto height = static_cast<float>(app_UnitDefaultTextHeight(UNIT_GetDocumentUnit()));
    if (std::fabs(settings.DefaultTextFont.GetHeight() - height) <= 1e-6f)
        return false;
    settings.DefaultTextFont.SetHeight(height, 1.0f);
    return true;
}

// ---- text font record -----------------------------------------------------------

bool TextFontSpec::SetHeight(float height, float scale) {
    // The sign of the height is dropped: -6 at scale 2 is kept as 3. A scale of 0 gives infinity
    // or NaN, which the test below refuses, and the old height stays.
    const float value = std::fabs(height) / scale;
    if (!std::isfinite(value))
        return false;
    height_ = value;
    return true;
}

bool TextFontSpec::SetAngle(float degrees) {
    if (!std::isfinite(degrees))
        return false;
    // Whole turns come off at once (so that a huge angle never loops): a
    // negative angle goes up to 0..360, one above 360 down to just above 0
    // through 360 itself, so 720 stays 360 as turn-by-turn subtraction gives.
    double d = degrees;
    // For -90 the floor is -1, so 360 is added and 270 results. For 450 the ceiling of 0.25 is 1,
    // so one turn comes off and 90 remains. Angles from 0 through 360 pass unchanged.
    if (d < 0.0)
        d -= 360.0 * std::floor(d / 360.0);
    else if (d > 360.0)
        d -= 360.0 * std::ceil(d / 360.0 - 1.0);
    angle_ = static_cast<float>(d);
    return true;
}

float TextFontSpec::GetHeight(float* out, float scale) const {
    // Undoes the division in SetHeight: a height set as 6 at scale 2 is kept as 3 and read back as
    // 6 with the same scale. `out` may be null.
    const float value = height_ * scale;
    if (out != nullptr)
        *out = value;
    return value;
}

// ---- support ticket ---------------------------------------------------------------

namespace {

// A template value, at most 1023 characters.
std::string TicketValue(IniFile& file, const char* section, const char* key) {
    std::string value = file.GetText(section, key, "");
    if (value.size() > 1023)
        value.resize(1023);
    return value;
}

}  // namespace

SupportTicket TICKET_ReadTemplate(IniFile& file, const char* section) {
    SupportTicket ticket;
    ticket.strings[0] = TicketValue(file, section, "EMailAddress");
    ticket.strings[1] = TicketValue(file, section, "TicketSubject");
    // The body lines are read as str1, str2 and so on until one is empty or missing, so a gap ends
    // the text: with str1, str2 and str4 present, str4 is not read. The limit of 1023 characters
    // applies to each line, not to the joined text.
    for (int n = 1;; ++n) {
        const std::string key = "str" + std::to_string(n);
        const std::string line = TicketValue(file, section, key.c_str());
        if (line.empty())
            break;
        ticket.strings[2] += line;
        // "%0A" is a line feed in URL encoding. It follows every line, the last one included.
        ticket.strings[2] += "%0A";
    }
    return ticket;
}
