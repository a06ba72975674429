// The round-trip property of native documents, shared by the tests that check
// it with the document layer's own kinds and with the whole program's: whatever
// opens, saves in each encoding, and what is saved opens to the same model (the
// same entities, points and links); saved again, the file is the same byte for
// byte (the tests fix the header clock). A save may only be refused with a
// message, and only for a record kept as text, which has no binary form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/files/doc_generic.h"

namespace torvex::test {

inline constexpr short kDocEncodings[2] = {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT};

inline const char* EncodingName(short type) {
    return type == FILETYPE_NATIVE_TEXT ? "text" : "binary";
}

inline std::string SlurpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void SpillFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entity of a model list: kind, ids, header fields, name, points, what a
// generic record keeps, and its link records (type, role, state and the other
// entity's id).
inline std::string DescribeEntities(const EntListClass* list) {
    std::ostringstream out;
    out.precision(17);
    for (EntListElement* element = EntListClass::GetHead(list); element != nullptr;
         element = element->Next()) {
        EntData* e = element->GetEntity();
        if (e == nullptr)
            continue;
        const FlagData& f = e->Flags();
        out << "entity " << f.typeCode << '/' << int(f.subType) << " id " << f.entityId << " layer "
            << f.layer << " delete " << int(f.deleteState) << " shown " << int(f.shown) << " display "
            << e->DisplayKind() << " name '" << (e->Name() != nullptr ? e->Name() : "") << "'";
        if (const auto* g = dynamic_cast<const GenericClass*>(e))
            out << " generic " << g->RememberedType() << " bytes " << g->Bytes().size() << " text "
                << g->KeepsText() << " edge " << g->EdgeId();
        for (int32_t i = 0; i < e->AllocatedPts(); ++i) {
            const Pt3D& p = e->AccessPts(ENT_PTS_START)[i];
            out << " (" << p.x << ' ' << p.y << ' ' << p.z << ')';
        }
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
            out << " link " << int(r->type) << ' ' << int(r->role) << ' ' << int(r->state) << ' '
                << (r->other != nullptr ? r->other->GetId() : r->otherId);
        out << '\n';
    }
    return out.str();
}

inline bool KeepsTextRecords(const EntListClass* list) {
    for (EntListElement* element = EntListClass::GetHead(list); element != nullptr; element = element->Next())
        if (const auto* g = dynamic_cast<const GenericClass*>(element->GetEntity());
            g != nullptr && g->KeepsText())
            return true;
    return false;
}

// What the property needs of a test: opening a file into a fresh document,
// saving the open one, describing the model read, and the messages shown.
struct RoundTripHooks {
    std::function<bool(const std::string& path, short type)> open;
    std::function<short(const std::string& path, short type)> save;
    std::function<std::string()> model;
    std::function<bool()> keepsTextRecords;
    std::function<std::string()> lastMessage;
    std::function<std::string(const std::string& name)> file;  // a path in the test's folder
};

namespace detail {

// Opens the input, saves it in `encoding`, and goes round twice more.
inline void SavesAndOpensAgain(const RoundTripHooks& h, const std::string& path, short type, short encoding,
                               const std::string& first) {
    const std::string second = h.file(std::string("second.") + EncodingName(encoding));
    const std::string third = h.file(std::string("third.") + EncodingName(encoding));
    const std::string fourth = h.file(std::string("fourth.") + EncodingName(encoding));
    ASSERT_TRUE(h.open(path, type)) << "the input opened once, not twice";
    if (h.save(second, encoding) != 1) {
        // Text kept verbatim has no binary form: that save is refused, said so.
        EXPECT_TRUE(encoding == FILETYPE_NATIVE && h.keepsTextRecords()) << "save refused";
        EXPECT_FALSE(h.lastMessage().empty()) << "a refused save said nothing";
        return;
    }
    ASSERT_TRUE(h.open(second, encoding)) << "the saved file does not open: " << h.lastMessage();
    EXPECT_EQ(h.model(), first) << "the model read back differs from the model read";
    ASSERT_EQ(h.save(third, encoding), 1) << h.lastMessage();
    ASSERT_TRUE(h.open(third, encoding)) << h.lastMessage();
    EXPECT_EQ(h.model(), first) << "the model changes on the second round";
    ASSERT_EQ(h.save(fourth, encoding), 1) << h.lastMessage();
    EXPECT_TRUE(SlurpFile(second) == SlurpFile(third)) << "the second save differs from the first";
    EXPECT_TRUE(SlurpFile(third) == SlurpFile(fourth)) << "the third save differs from the second";
}

}  // namespace detail

// The property for one input; false when the input was refused.
inline bool RoundTrips(const RoundTripHooks& h, const std::string& path, short type,
                       const std::string& label) {
    SCOPED_TRACE(label);
    if (!h.open(path, type))
        return false;
    const std::string first = h.model();
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        detail::SavesAndOpensAgain(h, path, type, encoding, first);
    }
    return true;
}

// Deterministic damage to a saved document, the i-th of a series: bytes
// changed, a run cut out, or (text) a digit changed and (binary) the file cut
// short. `state` carries the series' generator.
inline std::string MutatedDocument(const std::string& original, bool text, int i, uint64_t& state) {
    auto next = [&state](uint64_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return bound == 0 ? 0 : (state >> 33) % bound;
    };
    std::string bytes = original;
    if (bytes.empty())
        return bytes;
    switch (i % 3) {
        case 0:
            for (int k = 0; k < 1 + int(next(3)); ++k)
                bytes[next(bytes.size())] = static_cast<char>(next(256));
            break;
        case 1:
            bytes.erase(next(bytes.size()), 1 + next(16));
            break;
        default:
            if (text) {
                // A digit changed keeps the text well formed more often.
                const std::size_t at = bytes.find_first_of("0123456789", next(bytes.size()));
                if (at != std::string::npos)
                    bytes[at] = static_cast<char>('0' + next(10));
            } else {
                bytes.resize(next(bytes.size()));
            }
            break;
    }
    return bytes;
}

}  // namespace torvex::test
