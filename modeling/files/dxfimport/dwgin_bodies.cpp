// The import's modeller-body converters: a 3DSOLID, BODY or REGION carries
// its body as SAT text, which is read from memory (no temporary file) into a
// solid, a surface or a kernel curve with the entity's pen. A body the
// reader refuses, or one kept as binary data, is noted with the reason and
// the walk goes on.
#include <string>

#include "modeling/acis/documents/sat_text.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "platform/dwg/dxf_database.h"

namespace {

class BodyConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const std::string text = DWGIN_SatText(e);
        // From release AC1027 on the data is binary and kept outside the entity.
        if (text.empty()) {
            DWGIN_Skip(e, DWGIN_STR_BINARY_BODY, "it holds no SAT text (binary modeller data)");
            return nullptr;
        }
        EntData* entity = nullptr;
        std::string reason;
        if (!DWGIN_ReadTempSat(text, &entity, &reason)) {
            DWGIN_Skip(e, DWGIN_STR_BODY_REFUSED, "its SAT text holds no body the reader can read", reason);
            return nullptr;
        }
        DWGIN_ApplyCommonProps(e, made, entity);
        return entity;
    }
};

}  // namespace

std::string DWGIN_SatText(const dwg::Record& e) {
    std::string text;
    bool any = false;
    for (const dwg::Group& g : e.groups) {
        if (g.code == 1) {
            if (any)
                text += '\n';
            text += g.text;
            any = true;
        } else if (g.code == 3 && any) {
            text += g.text;
        }
    }
    // The releases before AC1027 keep each character but the blank as 159
    // minus its code, and an "A" (which would become "^") as "^ ", the blank
    // telling it from a "^" that stands for itself; text that begins with a
    // digit (the SAT version) is plain.
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return text;
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto code = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\n' || code < 32 || code > 127) {
            plain += c;
            continue;
        }
        plain += static_cast<char>(159 - code);
        if (c == '^' && i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    return plain;
}

bool DWGIN_ReadTempSat(const std::string& text, EntData** entity, std::string* reason) {
    *entity = nullptr;
    EntData *solid = nullptr, *surface = nullptr, *curve = nullptr;
    if (GEI_RestoreSatText(text.data(), text.size(), nullptr, &solid, &surface, &curve, reason) == 0)
        return false;
    *entity = solid != nullptr ? solid : surface != nullptr ? surface : curve;
    return *entity != nullptr;
}

const OdDbEntity_Dumper* DWGIN_BodyConverter(DwgClass cls) {
    static const BodyConverter body;
    return cls == DwgClass::Solid3d || cls == DwgClass::Body || cls == DwgClass::Region ? &body : nullptr;
}
