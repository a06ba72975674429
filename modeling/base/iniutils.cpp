// IniFile handles, the shared-document list, text entries and whole sections.
//
// The list holds every document with a live handle, plus documents whose save
// failed (kept, still changed, so no change is lost silently). It is allocated
// once and never destroyed, so the exit-time flush can still walk it after
// other static objects are gone.
#include "modeling/base/iniutils.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "modeling/base/ini_reader.h"
#include "modeling/base/ini_shared.h"
#include "modeling/base/ini_writer.h"
#include "modeling/base/log.h"
#include "modeling/base/msglog.h"
#include "modeling/base/path.h"
#include "modeling/base/txt.h"

namespace {

using Ini::ReportNulls;
constexpr const char* kUnit = Ini::kReportUnit;

using DocumentList = std::vector<IniSharedDocument*>;

std::atomic<uint64_t> gEditCount{0};

void FlushAtExit() {
    IniFile_FlushAll();
}

DocumentList& Documents() {
    static DocumentList* list = [] {
        std::atexit(FlushAtExit);
        return new DocumentList();
    }();
    return *list;
}

// Settings files are named as on a case-insensitive file system: when the path
// does not exist, a file of its folder whose name differs only in case stands
// in for it (the first in name order, so the choice is repeatable).
std::string ResolveFileName(const std::string& path) {
    std::error_code ec;
    if (path.empty() || std::filesystem::exists(path, ec)) {
        return path;
    }
    const std::filesystem::path p(path);
    const std::string wanted = p.filename().string();
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    std::string best;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (Ini::EqualNoCase(name, wanted) && (best.empty() || name < best) && it->is_regular_file(ec)) {
            best = name;
        }
    }
    return best.empty() ? path : (p.parent_path() / best).string();
}

// What makes two handles name the same file: its device and inode when it
// exists, else its absolute, normalised path spelled exactly (names that differ
// only in case are different files here).
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && (exists ? device == o.device && inode == o.inode : path == o.path);
    }
};

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return id;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    id.path = (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
    return id;
}

void Forget(IniSharedDocument* doc) {
    DocumentList& list = Documents();
    for (auto it = list.begin(); it != list.end();) {
        it = (*it == doc) ? list.erase(it) : it + 1;
    }
    delete doc;
}

// Saves a changed document. Answers true when it was saved or had nothing to save.
bool Save(IniSharedDocument& doc) {
    if (!doc.m_changed) {
        return true;
    }
    if (doc.m_damaged) {
        const Log::Source source("IniWriter:" + Path::FileName(doc.m_fn));
        source.Error("'" + doc.m_fn +
                     "' was not read whole; it is left as it is and the changes are not saved.");
        return false;
    }
    try {
        IniWriter writer(doc.m_diskPath);
        doc.m_doc.Write(writer);
    } catch (const Ini::ini_error&) {
        // The writer has reported it; the document stays changed for a later try.
        return false;
    }
    doc.m_changed = false;
    doc.m_edited = false;
    return true;
}

}  // namespace

IniFile::IniFile(const char* i_fn, bool writable) : m_writable(writable) {
    if (i_fn == nullptr || i_fn[0] == '\0') {
        LOGGER_Error("(0!=i_fn) && (0!=i_fn[0])", kUnit, __LINE__);
    }
    Open(i_fn != nullptr ? i_fn : "");
}

IniFile::IniFile(std::string i_fn, bool writable) : m_writable(writable) {
    if (i_fn.empty()) {
        LOGGER_Error("i_fn.length()", kUnit, __LINE__);
    }
    Open(std::move(i_fn));
}

void IniFile::Open(std::string fn) {
    // A path that exists as spelled is its own disk path: one status call
    // gives that and the file's identity.
    std::string diskPath;
    FileIdentity identity;
    struct stat st {};
    if (!fn.empty() && ::stat(fn.c_str(), &st) == 0) {
        diskPath = fn;
        identity.exists = true;
        identity.device = st.st_dev;
        identity.inode = st.st_ino;
    } else {
        diskPath = ResolveFileName(fn);
        identity = IdentityOf(diskPath);
    }
    for (IniSharedDocument* doc : Documents()) {
        // Empty paths share one document with each other only; a document
        // read from the same disk path is the same file without asking.
        const bool same = (doc->m_fn.empty() || fn.empty())
                              ? doc->m_fn.empty() && fn.empty()
                              : doc->m_diskPath == diskPath || IdentityOf(doc->m_diskPath) == identity;
        if (same) {
            m_doc = doc;
            ++doc->m_refCount;
            return;
        }
    }
    auto doc = std::make_unique<IniSharedDocument>();
    doc->m_fn = std::move(fn);
    doc->m_diskPath = diskPath;
    if (doc->m_fn.empty()) {
        LOGGER_Error("!m_fn.empty()", kUnit, __LINE__);
    } else {
        try {
            IniReader reader(doc->m_diskPath);
            doc->m_damaged = !reader.Read(doc->m_doc);
        } catch (const Ini::ini_error&) {
            // Reported by the reader; the document keeps what came before the fault.
            doc->m_damaged = true;
        }
    }
    m_doc = doc.release();
    Documents().push_back(m_doc);
}

IniFile::~IniFile() {
    if (--m_doc->m_refCount > 0) {
        return;
    }
    // A document whose save failed, or that holds changes it may not write
    // over its damaged file, stays listed, still changed, for a later handle or
    // flush, so no change is dropped unreported; one without a path goes.
    if (Save(*m_doc) || m_doc->m_fn.empty()) {
        Forget(m_doc);
    }
}

const char* IniFile::GetFileName() const {
    return m_doc->m_fn.c_str();
}

bool IniFile::IsIntact() const {
    return !m_doc->m_damaged;
}

void IniFile::MarkChanged() {
    ++gEditCount;
    m_doc->m_edited = true;
    if (m_writable) {
        m_doc->m_changed = true;
    }
}

bool IniFile::FindEntry(const char* pSection, const char* pEntry, std::string& value) const {
    if (pSection == nullptr || pEntry == nullptr) {
        return false;
    }
    const Section* section = m_doc->m_doc.FindSection(pSection);
    return section != nullptr && section->FindValue(pEntry, value);
}

void IniFile::SetEntry(const char* pSection, const char* pEntry, const std::string& value) {
    if (ReportNulls({{pSection, "pSection"}, {pEntry, "pEntry"}}, __LINE__)) {
        return;
    }
    // Writing back what the file holds changes nothing: the file is not
    // rewritten (and synced) for it, at every start and exit.
    std::string current;
    if (!m_doc->m_edited && FindEntry(pSection, pEntry, current) && current == value) {
        return;
    }
    m_doc->m_doc.GetSection(pSection).SetValue(pEntry, value);
    MarkChanged();
}

int IniFile::GetString(const char* pSection, const char* pEntry, const char* pDefault, char* pValue,
                       std::size_t size, bool* pIsDefault) {
    ReportNulls({{pSection, "pSection"}, {pEntry, "pEntry"}, {pDefault, "pDefault"}, {pValue, "pValue"}},
                __LINE__);
    if (pIsDefault != nullptr) {
        *pIsDefault = true;
    }
    if (pValue == nullptr || size == 0) {
        return 0;
    }
    std::string value;
    if (FindEntry(pSection, pEntry, value)) {
        if (pIsDefault != nullptr) {
            *pIsDefault = false;
        }
    } else {
        value = pDefault != nullptr ? pDefault : "";
    }
    STR_CopyN(pValue, value.c_str(), size);
    return static_cast<int>(std::strlen(pValue));
}

std::string IniFile::GetText(const char* pSection, const char* pEntry, const char* pDefault,
                             bool* pIsDefault) {
    std::string value;
    const bool found = FindEntry(pSection, pEntry, value);
    if (pIsDefault != nullptr) {
        *pIsDefault = !found;
    }
    if (!found) {
        value = pDefault != nullptr ? pDefault : "";
    }
    return value;
}

void IniFile::WriteString(const char* pSection, const char* pEntry, const char* value) {
    SetEntry(pSection, pEntry, value != nullptr ? value : "");
}

bool IniFile::GetBool(const char* pSection, const char* pEntry, bool def, bool* pIsDefault) {
    if (pIsDefault != nullptr) {
        *pIsDefault = true;
    }
    std::string value;
    if (!FindEntry(pSection, pEntry, value)) {
        return def;
    }
    if (Ini::EqualNoCase(value, "TRUE") || Ini::EqualNoCase(value, "FALSE")) {
        if (pIsDefault != nullptr) {
            *pIsDefault = false;
        }
        return Ini::EqualNoCase(value, "TRUE");
    }
    return def;
}

void IniFile::WriteBool(const char* pSection, const char* pEntry, bool value) {
    SetEntry(pSection, pEntry, value ? "TRUE" : "FALSE");
}

bool IniFile::HasSection(const char* pSection) {
    return pSection != nullptr && m_doc->m_doc.FindSection(pSection) != nullptr;
}

void IniFile::DeleteSection(const char* pSection) {
    if (pSection == nullptr) {
        LOGGER_Error("pSection", kUnit, __LINE__);
        return;
    }
    m_doc->m_doc.RemoveSection(pSection);
    MarkChanged();
}

void IniFile::DeleteEntry(const char* pSection, const char* pEntry) {
    if (ReportNulls({{pSection, "pSection"}, {pEntry, "pEntry"}}, __LINE__)) {
        return;
    }
    if (Section* section = m_doc->m_doc.FindSection(pSection)) {
        section->RemoveValue(pEntry);
    }
    MarkChanged();
}

void IniFile::Clear() {
    m_doc->m_doc.Clear();
    MarkChanged();
}

void IniFile::GetSectionNames(std::list<std::string>& names) {
    m_doc->m_doc.GetSectionNames(names);
}

void IniFile::GetEntryNames(const char* pSection, std::list<std::string>& names) {
    names.clear();
    if (pSection == nullptr) {
        LOGGER_Error("pSection", kUnit, __LINE__);
        return;
    }
    if (const Section* section = m_doc->m_doc.FindSection(pSection)) {
        section->GetKeys(names);
    }
}

void IniFile::SortSections(bool ascending) {
    m_doc->m_doc.SortSections(ascending);
}

void IniFile::MergeSections(IniFile& source) {
    std::list<std::string> sectionNames;
    source.GetSectionNames(sectionNames);
    for (const std::string& name : sectionNames) {
        if (!HasSection(name.c_str())) {
            WriteString(name.c_str(), "importded", "true");
        }
        std::list<std::string> sourceKeys;
        std::list<std::string> ownKeys;
        source.GetEntryNames(name.c_str(), sourceKeys);
        GetEntryNames(name.c_str(), ownKeys);
        const Section* from = source.m_doc->m_doc.FindSection(name);
        for (const std::string& key : sourceKeys) {
            bool present = false;
            for (const std::string& own : ownKeys) {
                if (STR_EqualNoCase(own.c_str(), key.c_str(), -1)) {
                    present = true;
                    break;
                }
            }
            std::string value;
            if (!present && from != nullptr && from->FindValue(key, value)) {
                m_doc->m_doc.GetSection(name).SetValue(key, value);
                MarkChanged();
            }
        }
    }
}

uint64_t IniFile_EditCount() {
    return gEditCount;
}

bool IniFile_FlushAll() {
    bool allSaved = true;
    // Copy: forgetting a document changes the list.
    const DocumentList documents = Documents();
    for (IniSharedDocument* doc : documents) {
        if (!Save(*doc)) {
            // Save has named the file and why it was not written.
            allSaved = false;
        } else if (doc->m_refCount <= 0) {
            // A document kept only for its failed save is done with.
            Forget(doc);
        }
    }
    return allSaved;
}
