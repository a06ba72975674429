// The render library item (see render_item.h).
#include "modeling/photorender/render_item.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/preview_world.h"

namespace {

// Keeps one library item in step with its INI file and its preview picture. The constructor reads
// the header texts through ReadSpecFile and then looks for the picture, while WriteSpecFile puts
// the same header entries back. Picture names are built from category and name by GetLabel and
// turned into folder paths by MakePath, which refuses names that could leave the folder.
// GetPreviewImage decides between a named file, a fresh render and the listed picture, and keeps
// the result in the item. filePath_, category_ and name_ must all be filled before IsValid lets
// the preview code work.
class NoPreview : public PreviewRenderPort {
  public:
    std::unique_ptr<PreviewWorld> NewPreviewWorld() override { return nullptr; }
};

PreviewRenderPort* gPreviewPort = nullptr;

// Cuts the text to size - 1 characters and always ends it with a zero; null text becomes "". Field
// and text must not overlap, as snprintf does not allow it.
void Copy(char* field, std::size_t size, const char* text) {
    std::snprintf(field, size, "%s", text ? text : "");
}

// Without a buffer the caller gets the source pointer itself, so it lives only as long as that
// storage does and follows its changes. With a buffer the text is copied and cut to fit.
const char* Give(const char* text, char* buffer, std::size_t length) {
    if (!buffer || length == 0)
        return text;
    Copy(buffer, length, text);
    return buffer;
}

bool EqualNoCase(const char* a, const char* b) {
    return FOLDER_CompareNoCase(a, b) == 0;
}

// A file name of an item must stay in its folder.
bool SafeBaseName(const std::string& name) {
    return name.find_first_of("\\/") == std::string::npos && name.find("..") == std::string::npos;
}

void Refuse(const std::string& text) {
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
}

// Reads a text entry that must fit its field; false (logged) when it does not.
bool ReadField(IniFile& ini, const char* section, const char* key, char* field, std::size_t size,
               const char* path) {
    const std::string text = ini.GetText(section, key);
    // The size includes the closing zero: for a 32-byte category, 31 characters pass and 32 are
    // refused. On refusal the field keeps what it held before.
    if (text.size() >= size) {
        Refuse(std::string("Invalid TSM file: ") + key + " longer than " + std::to_string(size - 1) +
               " characters in " + path);
        return false;
    }
    Copy(field, size, text.c_str());
    return true;
}

}  // namespace

PreviewRenderPort& renderspec_PreviewPort() {
    // Stands in while no port is installed, so callers get a usable reference and need no null
    // test; its null world then means no render.
    static NoPreview none;
    return gPreviewPort ? *gPreviewPort : none;
}

// Only the pointer is kept. The caller still owns the port and must keep it alive until another
// port, or null, is set here.
void renderspec_SetPreviewPort(PreviewRenderPort* port) {
    gPreviewPort = port;
}

bool renderspec_PreviewPortInstalled() {
    return gPreviewPort != nullptr;
}

kelRenderSpec::kelRenderSpec(int32_t folderId, const char* path, const char* section) : folderId_(folderId) {
    // This marker makes the first GetPreviewImage call on a valid item look up "ImgFile"; the
    // value read then replaces it, even when it is empty.
    Copy(imageFile_, sizeof imageFile_, RENDERSPEC_NOT_READ);
    Copy(name_, sizeof name_, RENDERSPEC_NONE);
    Copy(section_, sizeof section_, section ? section : "Info");
    if (!path || !*path)
        return;
    // Named with its class because a virtual call made during construction would not reach a
    // derived override anyway. A derived kind that reads more must do so in its own constructor.
    kelRenderSpec::ReadSpecFile(path);
    // After a failed read name_ is still "<None>", so MakePath answers with a "<None>.bmp" name,
    // reports nothing found, and no picture is opened.
    ReadTsiPicture();
}

kelRenderSpec::kelRenderSpec(const kelRenderSpec& other) {
    CopyFrom(other);
}

kelRenderSpec::~kelRenderSpec() = default;

void kelRenderSpec::CopyFrom(const kelRenderSpec& other) {
    if (this == &other)
        return;
    sysDefined_ = other.sysDefined_;
    imgAllowed_ = other.imgAllowed_;
    // Both sides are arrays of the same fixed size, so copying them whole takes the closing zero
    // along.
    std::memcpy(filePath_, other.filePath_, sizeof filePath_);
    std::memcpy(imageFile_, other.imageFile_, sizeof imageFile_);
    std::memcpy(category_, other.category_, sizeof category_);
    std::memcpy(name_, other.name_, sizeof name_);
    std::memcpy(section_, other.section_, sizeof section_);
    preview_ = other.preview_;
    folderId_ = other.folderId_;
    damaged_ = other.damaged_;
}

int kelRenderSpec::ReadSpecFile(const char* path) {
    if (!path || !*path || std::strlen(path) > kPathLength)
        return 0;
    // Reading changes nothing, so the file is opened read-only.
    IniFile ini(path, false);
    const char* section = GetSectionName();
    // Category goes straight into the item, so it stays there when the name then fails;
    // MarkDamaged counts on this to keep what the file did tell.
    if (!ReadField(ini, section, "Category", category_, sizeof category_, path) || !category_[0])
        return 0;
    char name[kNameLength + 1] = "";
    if (!ReadField(ini, section, "Name", name, sizeof name, path) || !name[0])
        return 0;
    // Name and path are stored only after both texts passed. On a new item a failed read therefore
    // leaves filePath_ empty, which makes IsValid false.
    Copy(name_, sizeof name_, name);
    Copy(filePath_, sizeof filePath_, path);
    // The two defaults differ: a missing "SysDefined" counts as off, a missing "ImgAllowed" as on.
    // WriteSpecFile depends on this when it leaves out entries that hold their default.
    sysDefined_ = ini.GetBool(section, "SysDefined", false) ? 1 : 0;
    imgAllowed_ = ini.GetBool("Preview", "ImgAllowed", true) ? 1 : 0;
    return 1;
}

int kelRenderSpec::WriteSpecFile(const char* path, const char* category, const char* name) {
    if (!path || !*path)
        path = filePath_;
    // Null or overlong texts are passed over and the item's present category or name is written
    // instead.
    if (category && std::strlen(category) <= kCategoryLength)
        Copy(category_, sizeof category_, category);
    if (name && std::strlen(name) <= kNameLength)
        Copy(name_, sizeof name_, name);
    if (!*path || !category_[0] || !name_[0] || std::strlen(path) > kPathLength)
        return 0;
    // Copying filePath_ onto itself through snprintf would be an overlapping copy, so the path
    // goes through a string of its own.
    const std::string target = path;  // path may be filePath_ itself
    Copy(filePath_, sizeof filePath_, target.c_str());
    IniFile ini(target, true);
    // Only the header section is the writer's: the shader, decal,
    // environment and preview sections of the item stay as they are.
    const char* section = GetSectionName();
    // Deleting the section first also drops an old "SysDefined" entry, which is written again only
    // when the flag is set.
    ini.DeleteSection(section);
    ini.WriteString(section, "Category", category_);
    ini.WriteString(section, "Name", name_);
    if (sysDefined_)
        ini.WriteBool(section, "SysDefined", true);
    if (imgAllowed_ == 1)
        ini.DeleteEntry("Preview", "ImgAllowed");
    else
        ini.WriteBool("Preview", "ImgAllowed", imgAllowed_ != 0);
    return 1;
}

// MakePath also returns a path for a file that does not exist yet, so its result alone proves
// nothing; found tells whether the folder listed it.
bool kelRenderSpec::ReadTsiPicture() {
    char picture[kPathLength + 1];
    bool found = false;
    // Only a picture the folder lists is read: no file is probed for each item.
    return MakePath(true, "bmp", "tsi", nullptr, picture, sizeof picture, &found) && found &&
           ReadPicture(picture, true);
}

namespace {

// A preview picture is small: one read of the file serves both the test of
// its format and its decoding, so it is opened once instead of once for each.
constexpr std::streamoff kInMemoryPicture = 1 << 20;

// A file of up to 1,048,576 bytes is decoded from memory. A bigger one returns false with tooLarge
// set, which tells ReadPicture to use the file reader instead.
bool ReadPictureOnce(const std::string& path, ImgPixels* pixels, bool* tooLarge) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    *tooLarge = size > kInMemoryPicture;
    // tellg gives -1 when it fails, so this test covers that as well as an empty file, before the
    // size is cast to an unsigned type.
    if (size <= 0 || *tooLarge)
        return false;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return img_ReadBuffer(bytes.data(), bytes.size(), pixels, nullptr);
}

}  // namespace

bool kelRenderSpec::ReadPicture(const std::string& path, bool listed) {
    std::error_code error;
    if (path.empty() || (!listed && !std::filesystem::is_regular_file(path, error)))
        return false;
    ImgPixels pixels;
    bool tooLarge = false;
    // The second reader runs only for a file that was too large. A small file that does not decode
    // is not tried again.
    const bool read = ReadPictureOnce(path, &pixels, &tooLarge) ||
                      (tooLarge && img_Read(path, img_FileFormat(path), &pixels, nullptr));
    // preview_ is replaced only after a decode with a positive width and height, so a failed read
    // leaves the former picture in place.
    if (!read || pixels.width <= 0 || pixels.height <= 0)
        return false;
    preview_ = std::move(pixels);
    return true;
}

// The result refers to this item's own preview_, so a later call or read can change it under the
// caller. Order of sources: the file named by "ImgFile", then a render if asked for and allowed,
// then the "tsi" picture.
const ImgPixels& kelRenderSpec::GetPreviewImage(kelRenderSpec* spec, int regenerate) {
    if (!spec)
        spec = this;
    if (regenerate)
        regenerationFailed_ = false;
    if (!spec->IsValid())
        return preview_;
    IniFile ini(filePath_, true);
    // Without regenerate the entry is read once. Later calls skip this block and return the
    // picture already held.
    if (regenerate || !std::strcmp(imageFile_, RENDERSPEC_NOT_READ)) {
        ini.GetString("Preview", "ImgFile", "", imageFile_, sizeof imageFile_);
        if (imageFile_[0]) {
            const std::filesystem::path folder = std::filesystem::path(filePath_).parent_path();
            // The name is tried as written, then beside the item file, then in its "tsi" folder.
            // An item with a named picture is never rendered: the method returns here even when
            // all three fail.
            const bool read = ReadPicture(imageFile_) || ReadPicture((folder / imageFile_).string()) ||
                              ReadPicture((folder / "tsi" / imageFile_).string());
            regenerationFailed_ = regenerate != 0 && !read;
            return preview_;
        }
    }
    if (regenerate && imgAllowed_) {
        // Emptying the held picture makes the test below load the file from disk again, be it the
        // new render or the earlier one.
        preview_ = ImgPixels();
        // A render that made nothing leaves the picture of before in the
        // folder: it is shown again below, but it is not a new one.
        regenerationFailed_ = RenderPreview(spec) == 0;
    }
    if (preview_.rgba.empty())
        ReadTsiPicture();
    return preview_;
}

int kelRenderSpec::DeletePreviewImage() {
    const char* picture = _MakeImageFileName("bmp", "tsi", nullptr, nullptr, 0);
    // A "<None>.bmp" answer carries no folder, so removing it would act on the working directory;
    // -1 is returned instead.
    if (!picture || std::strstr(picture, "<None>.bmp"))
        return -1;
    return std::remove(picture);
}

bool kelRenderSpec::IsValid() const {
    return filePath_[0] && category_[0] && name_[0];
}

// Call this after testing IsValid: it fills in a path and a name, so an item whose category was
// read can pass that test afterwards. For "lib/Chrome.tsm" the name becomes "Chrome", cut to 63
// characters; with no name to take it is "?".
void kelRenderSpec::MarkDamaged(const char* path) {
    damaged_ = true;
    if (path && std::strlen(path) <= kPathLength)
        Copy(filePath_, sizeof filePath_, path);
    const std::string stem = std::filesystem::path(path ? path : "").stem().string();
    Copy(name_, sizeof name_, stem.substr(0, kNameLength).c_str());
    // The category is what the file told, if anything: an unreadable file has none.
    if (!name_[0])
        Copy(name_, sizeof name_, "?");
}

bool kelRenderSpec::AcceptsEntityType(int32_t typeCode, int32_t) const {
    switch (typeCode) {
        case 2:
        case 3:
        case 4:
        case 15:
        case 22:
        case 25:
        case 36:
            return true;
        default:
            return false;
    }
}

const char* kelRenderSpec::GetCategory(char* buffer, std::size_t length) const {
    return Give(category_, buffer, length);
}

// With no buffer this returns name_ itself, not GetLabel's static text, so the names of two items
// can be held side by side.
const char* kelRenderSpec::GetName(char* buffer, std::size_t length) const {
    return GetLabel(0, buffer, length, nullptr);
}

const char* kelRenderSpec::GetDisplayName(char* buffer, std::size_t length) const {
    return GetLabel(1, buffer, length, nullptr);
}

// "Metal" and "Chrome" give "Metal.Chrome" with the default separator and "MetalChrome" with "",
// the form used for picture files. Without a buffer the joined text sits in one static array
// shared by all items, so the next joined label overwrites it.
const char* kelRenderSpec::GetLabel(int withCategory, char* buffer, std::size_t length,
                                    const char* separator) const {
    static char label[kCategoryLength + kNameLength + 16];
    if (!separator)
        separator = ".";
    if (withCategory && category_[0] && !IsCategoryNone()) {
        std::snprintf(label, sizeof label, "%s%s%s", category_, separator, name_);
        return Give(label, buffer, length);
    }
    return Give(name_, buffer, length);
}

bool kelRenderSpec::IsCategoryNone() const {
    return EqualNoCase(category_, RENDERSPEC_NONE);
}

bool kelRenderSpec::IsNameNone() const {
    return EqualNoCase(name_, RENDERSPEC_NONE);
}

const char* kelRenderSpec::_MakeFileName(const char* extension, const char* subFolder, const char* baseName,
                                         char* buffer, std::size_t length) const {
    // This array is separate from the one in _MakeImageFileName, so a result of either method
    // survives a call of the other but not a second call of the same one.
    static char shared[kPathLength + 1];
    if (!buffer || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    return MakePath(false, extension, subFolder, baseName, buffer, length, nullptr);
}

const char* kelRenderSpec::_MakeImageFileName(const char* extension, const char* subFolder,
                                              const char* baseName, char* buffer, std::size_t length) const {
    static char shared[kPathLength + 1];
    if (!buffer || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    return MakePath(true, extension, subFolder, baseName, buffer, length, nullptr);
}

const char* kelRenderSpec::MakePath(bool image, const char* extension, const char* subFolder,
                                    const char* baseName, char* buffer, std::size_t length,
                                    bool* found) const {
    if (!extension)
        return nullptr;
    // The label is copied into a string at once, before another GetLabel call can overwrite the
    // static text.
    const std::string base = baseName && *baseName ? std::string(baseName) : GetLabel(1, nullptr, 0, "");
    const std::string file = base + "." + extension;
    // Answered before any folder is opened. found is not written on this way out, so the caller
    // must set it to false beforehand.
    if (image && file.find("<None>.bmp") != std::string::npos) {
        Copy(buffer, length, file.c_str());
        return buffer;
    }
    const std::string sub = subFolder ? subFolder : "";
    if (!SafeBaseName(base) || !SafeBaseName(sub) || !SafeBaseName(extension)) {
        Refuse("kelRenderSpec::_MakeFileName, a name that would leave the library folder: " + file);
        return nullptr;
    }
    // The sub-folder gets its closing slash here, so "tsi" is passed as "tsi/"; an empty one means
    // the library folder itself.
    kelFolder folder(static_cast<short>(folderId_), sub.empty() ? "" : sub + "/", "", 1, 31);
    std::string path;
    if (image && folder.Find(file, path)) {
        // Find also matches a name without its extension; only the file
        // itself, in any letter case, is the picture.
        if (FOLDER_CompareNoCase(std::filesystem::path(path).filename().string(), file) != 0)
            path.clear();
    }
    if (found)
        *found = !path.empty();
    // When no listed file matched, the path is built from the wanted name, which gives a place for
    // a file still to be written.
    if (path.empty() && !folder.GetEntryPath(file, path)) {
        if (!image)
            Refuse("kelRenderSpec::_MakeFileName, !folder.GetFullName(FName, fullname)");
        return buffer;
    }
    // A path that does not fit gives null and is not cut, since a shortened path would name a
    // different file.
    if (path.size() >= length)
        return nullptr;
    Copy(buffer, length, path.c_str());
    return buffer;
}
