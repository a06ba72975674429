// The program's own clipboard format (see clip_payload.h).
//
// The native reader and writer work on files, so a payload passes through a
// temporary file of a unique name in the user's temp folder (mkstemp), which
// goes again at once: two running copies of the program never share one.
#include "modeling/clipboard/clip_payload.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_sections.h"

namespace {

constexpr char kMagic[8] = {'T', 'V', 'X', 'C', 'L', 'I', 'P', '1'};
constexpr size_t kHeaderSize = 16;

// A temporary file of a unique name, removed when the scope ends.
class TempFile {
  public:
    TempFile() {
        FILE_CreateFolder(FILE_GetTempFolder());
        std::string pattern = FILE_GetTempFolder() + "clipXXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~TempFile() {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

void PutWord(std::vector<unsigned char>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<unsigned char>(value >> shift));
}

uint32_t GetWord(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    unsigned char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out->insert(out->end(), buffer, buffer + got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool WriteWholeFile(const std::string& path, const unsigned char* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// An empty view list in place of the document's for the life of the scope.
class ViewListScope {
  public:
    ViewListScope() : saved_(ViewList), empty_(EntListOwnership::Owning) { ViewList = &empty_; }
    ~ViewListScope() { ViewList = saved_; }
    ViewListScope(const ViewListScope&) = delete;
    ViewListScope& operator=(const ViewListScope&) = delete;

  private:
    EntListClass* saved_;
    EntListClass empty_;
};

// The entities of a failed read go all together; their link records are
// released as they are (a damaged payload may name missing counterparts).
void DiscardRead(EntListClass* list) {
    for (EntListElement* e = list->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            link_FreeList(&entity->LinkHead());
    list->Clear(1);
}

}  // namespace

bool clip_EncodePayload(const EntListClass& list, LayerClass* layers, const ClipPayloadOrigin& origin,
                        std::vector<unsigned char>* out) {
    if (out == nullptr)
        return false;
    out->clear();
    TempFile temp;
    if (temp.Path().empty())
        return false;
    FILE* stream = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, temp.Path().c_str());
    if (stream == nullptr)
        return false;
    bool ok = false;
    {
        // The writer writes the current model: the clipboard list stands in
        // for it, and the document's views stay out of the payload.
        DocGlobalsScope scope(const_cast<EntListClass*>(&list), layers);
        ViewListScope views;
        FileSpec spec;
        ok = DOC_WriteDocument(spec, false, stream, FIO_MODE_BINARY_DOC) == 1;
    }
    ok = FIO_Close(stream, FIO_MODE_BINARY_DOC) && ok;
    if (!ok)
        return false;
    out->assign(kMagic, kMagic + sizeof kMagic);
    PutWord(out, origin.process);
    PutWord(out, origin.serial);
    return ReadWholeFile(temp.Path(), out);
}

bool clip_PayloadOrigin(const std::vector<unsigned char>& bytes, ClipPayloadOrigin* origin) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return false;
    if (origin != nullptr) {
        origin->process = GetWord(bytes.data() + 8);
        origin->serial = GetWord(bytes.data() + 12);
    }
    return true;
}

bool clip_DecodePayload(const std::vector<unsigned char>& bytes, EntListClass* out, std::string* error) {
    auto fail = [error](const char* reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    if (out == nullptr)
        return fail("No list");
    out->Clear(1);
    if (!clip_PayloadOrigin(bytes, nullptr))
        return fail("The clipboard data is not a copy of this program's entities");
    TempFile temp;
    if (temp.Path().empty() ||
        !WriteWholeFile(temp.Path(), bytes.data() + kHeaderSize, bytes.size() - kHeaderSize))
        return fail("The clipboard data could not be read");
    double version = 0.0;
    FILE* stream = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, temp.Path().c_str(), &version);
    if (stream == nullptr)
        return fail("The clipboard data is not a document of this program");
    if (!std::isfinite(version) || version < DOC_OLDEST_VERSION - 0.00001 ||
        version > DOC_NEWEST_VERSION + 0.00001) {
        FIO_Close(stream, FIO_MODE_BINARY_DOC);
        return fail("The clipboard data's version is not one of this program");
    }
    LayerClass scratchLayers(1, 0);
    DocReadContext context;
    context.layers = &scratchLayers;
    bool ok = false;
    {
        // Code that consults the current model, views or layers sees scratch ones.
        DocGlobalsScope scope(out, &scratchLayers);
        ViewListScope views;
        ok = DOC_ReadBody(stream, FIO_MODE_BINARY_DOC, version, nullptr, *out, context);
    }
    const bool closed = FIO_Close(stream, FIO_MODE_BINARY_DOC);
    if (!ok || !closed) {
        DiscardRead(out);
        return fail(context.error.empty() ? "The clipboard data is damaged" : context.error.c_str());
    }
    return true;
}
