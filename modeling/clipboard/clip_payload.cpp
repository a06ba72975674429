// The program's own clipboard format (see clip_payload.h).
//
// The writer writes a payload into a memory stream. The native reader works
// on streams opened by path and checks sizes against the file's, so a payload
// it reads passes through an anonymous memory file (memfd): it has no name in
// any folder, so two running copies of the program never share one and
// nothing is left behind, and its size is known to the reader's checks as a
// real file's is. The file is opened through its /proc/self/fd path and goes
// with the scope.
#include "modeling/clipboard/clip_payload.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// An anonymous memory file, closed when the scope ends.
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("torvex-clip", MFD_CLOEXEC)) {
        if (fd_ >= 0)
            path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    // The path by which the stream functions open the file; empty when none was made.
    const std::string& Path() const { return path_; }

    // The file's content becomes the bytes.
    bool WriteAll(const unsigned char* data, size_t size) const {
        if (fd_ < 0 || ftruncate(fd_, 0) != 0)
            return false;
        size_t done = 0;
        while (done < size) {
            const ssize_t put = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (put <= 0)
                return false;
            done += static_cast<size_t>(put);
        }
        return true;
    }

  private:
    int fd_ = -1;
    std::string path_;
};

void PutWord(std::vector<unsigned char>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<unsigned char>(value >> shift));
}

uint32_t GetWord(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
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
    // The writer needs no size checks: it writes into a memory stream.
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = FIO_OpenWriteStream(open_memstream(&buffer, &size), FIO_MODE_BINARY_DOC);
    if (stream == nullptr) {
        std::free(buffer);
        return false;
    }
    bool ok = false;
    {
        // The writer writes the current model: the clipboard list stands in
        // for it, and the document's views stay out of the payload.
        DocGlobalsScope scope(const_cast<EntListClass*>(&list), layers);
        ViewListScope views;
        FileSpec spec;
        ok = DOC_WriteDocument(spec, false, stream, FIO_MODE_BINARY_DOC) == 1;
    }
    // Closing the stream leaves its bytes in buffer.
    ok = FIO_Close(stream, FIO_MODE_BINARY_DOC) && ok && buffer != nullptr;
    if (ok) {
        out->reserve(kHeaderSize + size);
        out->assign(kMagic, kMagic + sizeof kMagic);
        PutWord(out, origin.process);
        PutWord(out, origin.serial);
        out->insert(out->end(), buffer, buffer + size);
    }
    std::free(buffer);
    return ok;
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
    MemoryFile file;
    if (file.Path().empty() || !file.WriteAll(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize))
        return fail("The clipboard data could not be read");
    double version = 0.0;
    FILE* stream = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, file.Path().c_str(), &version);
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
