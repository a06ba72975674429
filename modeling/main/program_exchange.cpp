#include "modeling/main/program_exchange.h"

#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/trkfilter.h"
#include "modeling/files/legacy/legacy_import.h"

namespace {

// The port's translators; the ones not overridden keep refusing with a message.
class ExchangePort : public ForeignFormatPort {
  public:
    int16_t Legacy_Import(const FileSpec& spec, kelTRKFilterC* filter) override {
        LegacyImportOptions options;
        if (filter != nullptr) {
            options.given = true;
            options.useLayers = filter->CreateLayers;
            options.keepEmptyLayers = filter->KeepEmptyLayers;
            options.showHiddenLayers = filter->DisplayAllLayers;
            options.makeSolids = filter->AutoHeal;
            options.fifth = filter->AutoFeatRec;
        }
        return ::Legacy_Import(spec, options);
    }
};

ExchangePort g_port;
ForeignFormatPort* g_previous = nullptr;

}  // namespace

void program_InstallExchange() {
    g_previous = foreign_SetPort(&g_port);
}

void program_RemoveExchange() {
    foreign_SetPort(g_previous);
    g_previous = nullptr;
}
