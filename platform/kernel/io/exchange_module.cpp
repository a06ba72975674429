// The exchange module's one exported function (see exchange_entries.h). The
// module is built with hidden visibility, so the translators' own functions,
// which have the same names as the file layer's, bind inside the module.
#include "platform/kernel/io/exchange_entries.h"

extern "C" __attribute__((visibility("default"))) const tvk::ExchangeEntries* tvk_ExchangeEntries() {
    static const tvk::ExchangeEntries entries = {
        &tvk::readStep, &tvk::readStep, &tvk::writeStep, &tvk::readIges, &tvk::readIges, &tvk::writeIges,
    };
    return &entries;
}
