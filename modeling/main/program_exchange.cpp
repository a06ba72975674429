// The foreign model formats behind the document entries and the filters' port.
#include "modeling/main/program_exchange.h"

#include "modeling/files/claris/claris_import.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/threeds/threeds_reader.h"

namespace {

// The 3D Studio reader in the port; every other translator stays with the
// port installed before this one (or the refusing default).
class ThreeDSPort : public ForeignFormatPort {
  public:
    ForeignFormatPort* previous = nullptr;

    int16_t tds_ReadFile(const FileSpec* spec, kelFileFilterC* filter) override {
        return ThreeDS_Import(spec, filter);
    }
    int16_t IGES_Import(const FileSpec& spec, kelIGSFilterC* filter) override {
        return Base().IGES_Import(spec, filter);
    }
    int16_t IGES_Export(const FileSpec& spec, int16_t scope, kelIGSFilterC* filter) override {
        return Base().IGES_Export(spec, scope, filter);
    }
    int16_t STEP_Import(const FileSpec& spec, kelSTEPFilterC* filter) override {
        return Base().STEP_Import(spec, filter);
    }
    int16_t STEP_Export(const FileSpec& spec, int16_t scope, kelSTEPFilterC* filter) override {
        return Base().STEP_Export(spec, scope, filter);
    }
    int16_t Legacy_Import(const FileSpec& spec, kelTRKFilterC* filter) override {
        return Base().Legacy_Import(spec, filter);
    }
    int16_t Legacy_Export(const FileSpec& spec, int16_t scope, kelTRKFilterC* filter) override {
        return Base().Legacy_Export(spec, scope, filter);
    }

  private:
    ForeignFormatPort& Base() {
        static ForeignFormatPort refusing;
        return previous != nullptr ? *previous : refusing;
    }
};

ThreeDSPort g_threeds;

}  // namespace

void program_InstallExchange() {
    ClarisCad_Register();
    g_threeds.previous = foreign_SetPort(&g_threeds);
}

void program_RemoveExchange() {
    foreign_SetPort(g_threeds.previous);
    g_threeds.previous = nullptr;
    ClarisCad_Unregister();
}
