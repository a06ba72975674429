// The section handlers of the legacy stream. Counts read from a file are never
// trusted for allocation: entries are appended one by one while their bytes
// are there, so a damaged count fails the stream instead of exhausting memory.
#include "modeling/files/legacy/legacy_sections.h"

namespace {

// Millimetres, one for each of the eight pens; LegacySection_Settings divides them by 25.4 before
// writing, while the inch table below goes out unscaled.
constexpr double kMetricWeights[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
constexpr double kInchWeights[8] = {0.002, 0.005, 0.01, 0.016, 0.02, 0.032, 0.04, 0.05};

// A count read from the stream that no remaining byte could back (every entry
// takes at least one byte) fails the stream.
bool CountFits(LegacyStream& stream, int32_t count, const char* what) {
    // The sign is tested before the cast, because a negative count turned into size_t would become
    // a huge number. With 10 bytes left, a count of 10 passes and 11 fails the stream.
    if (count < 0 || static_cast<size_t>(count) > stream.in.Remaining()) {
        stream.Fail(std::string("the count of the ") + what + " passes the end of the file");
        return false;
    }
    return true;
}

}  // namespace

// Entries keep their file order, since the position of an entry in stream.classes is the type
// number that each record header stores. LegacyStream_ReadRecord indexes this table with it, so
// nothing may be dropped or sorted here.
void LegacySection_Classes(LegacyStream& stream, int operation) {
    if (operation == LEGACY_SECTION_READ) {
        int32_t count = 0;
        LegacyStream_Fields(stream, "i", {count});
        // When CountFits refuses, it has already recorded its own reason, and LegacyStream::Fail
        // keeps the first one. The text below is therefore seen only when the limit itself is
        // passed.
        if (count > LEGACY_MAX_CLASSES || !CountFits(stream, count, "class dictionary")) {
            stream.Fail("the class dictionary holds too many entries");
            stream.classes.clear();
            return;
        }
        stream.classes.clear();
        for (int32_t i = 0; i < count && !stream.failed; ++i) {
            std::string name;
            int16_t version = 0;
            LegacyStream_Fields(stream, "C", {LegacyField(name, 256)});
            // Streams of format version 0 carry names alone, so their classes keep version 0.
            if (stream.formatVersion != 0)
                LegacyStream_Fields(stream, "s", {version});
            // A name that Legacy_ClassOfName does not know is still entered, as class 0. This
            // keeps the positions of later entries right, and the records of that entry are
            // stepped over without a dispatch.
            stream.classes.push_back({Legacy_ClassOfName(name), version, false});
        }
        // A dictionary cut short is emptied as a whole, so no record can be matched against half a
        // table.
        if (stream.failed || stream.in.overrun)
            stream.classes.clear();
    } else if (operation == LEGACY_SECTION_WRITE) {
        // This section has to be written after the others: the settings records and the view names
        // can themselves add classes through LegacyStream_ClassIndex and Legacy_FileVersion.
        int32_t count = static_cast<int32_t>(stream.classes.size());
        LegacyStream_Fields(stream, "i", {count});
        for (LegacyClassEntry& entry : stream.classes) {
            std::string name = Legacy_ClassName(entry.classNumber);
            LegacyStream_Fields(stream, "C", {LegacyField(name, 256)});
            if (stream.formatVersion != 0)
                LegacyStream_Fields(stream, "s", {entry.version});
        }
    }
}

// The loop also stops at an overrun, which the field reader can raise without setting failed;
// LegacyStream's opening code turns that into a refusal of the whole file.
void LegacySection_Layers(LegacyStream& stream, int operation) {
    if (operation == LEGACY_SECTION_READ) {
        int32_t count = 0;
        LegacyStream_Fields(stream, "i", {count});
        if (!CountFits(stream, count, "layer table"))
            return;
        stream.layers.clear();
        for (int32_t i = 0; i < count && !stream.failed && !stream.in.overrun; ++i) {
            LegacyLayerEntry entry;
            int32_t flags = 0;
            LegacyStream_Fields(stream, "Sls", {entry.name, flags, entry.value});
            // The file holds the flags as a 32-bit field but the entry keeps 16 bits, so 65537 is
            // kept as 1.
            entry.flags = static_cast<int16_t>(flags);
            stream.layers.push_back(std::move(entry));
        }
    } else if (operation == LEGACY_SECTION_WRITE) {
        int32_t count = static_cast<int32_t>(stream.layers.size());
        LegacyStream_Fields(stream, "i", {count});
        for (LegacyLayerEntry& entry : stream.layers) {
            // The "l" field needs a 32-bit variable, so the 16-bit flags are widened into a copy
            // first.
            int32_t flags = entry.flags;
            LegacyStream_Fields(stream, "Sls", {entry.name, flags, entry.value});
        }
    }
}

// Reading needs a handler for the field code "G", registered before the section is run, because
// the size of that block is known only to the handler.
void LegacySection_Symbols(LegacyStream& stream, int operation) {
    if (operation == LEGACY_SECTION_READ) {
        int32_t count = 0;
        LegacyStream_Fields(stream, "i", {count});
        if (!CountFits(stream, count, "symbol library") || count == 0)
            return;
        bool groups = false;
        for (auto& extension : stream.extensions)
            groups = groups || extension.first == 'G';
        if (!groups) {
            // Returning with the bytes unread does no harm to the next section, which is found by
            // its own header offset. The stream is not failed, so the rest of the file still
            // opens.
            stream.Note("the symbol library of " + std::to_string(count) + " symbols was not read");
            return;
        }
        // Each entry takes at least one byte: the count has been checked
        // against the section's bytes above.
        stream.symbols.assign(static_cast<size_t>(count), LegacySymbolEntry());
        for (int32_t i = 0; i < count && !stream.failed && !stream.in.overrun; ++i) {
            std::string path;
            int32_t group = -1;
            LegacySymbolEntry entry;
            LegacyStream_Fields(stream, "SGl3d.s",
                                {LegacyField(path), LegacyField::Extension(&group), entry.value, entry.base,
                                 LegacyField::Bit(1, entry.flag)});
            // An entry cut short is not stored; its slot keeps the default value from the assign
            // above.
            if (stream.failed || stream.in.overrun)
                break;
            // Only the part after the last slash becomes the name: "a/b/c" gives "c", and a path
            // without a slash is taken whole. The full path still goes to makeSymbol.
            const size_t slash = path.rfind('/');
            entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
            entry.filled = true;
            // Slots are filled from the back: with a count of 3, the first entry read lands in
            // slot 2 and the last in slot 0.
            LegacySymbolEntry& slot = stream.symbols[static_cast<size_t>(count - 1 - i)];
            slot = entry;
            // The slot is complete before the call, and the callback gets the stored entry by
            // reference, so what it changes there stays in stream.symbols.
            if (stream.makeSymbol)
                stream.makeSymbol(stream, path, group, slot);
        }
    } else if (operation == LEGACY_SECTION_WRITE) {
        // Symbols are not written; a count of zero keeps the section well formed, and the reader
        // returns at once on it.
        int32_t none = 0;
        LegacyStream_Fields(stream, "i", {none});
    } else if (operation == LEGACY_SECTION_RELEASE_READ || operation == LEGACY_SECTION_RELEASE_WRITE) {
        // The entries live until the stream is closed or finished, so pointers or references to
        // them must not be kept beyond that.
        stream.symbols.clear();
    }
}

void LegacySection_Settings(LegacyStream& stream, int operation) {
    if (operation != LEGACY_SECTION_WRITE)
        return;
    // Wraps one setting in a record of class 0 that starts with its name. Beginning the record can
    // add class 0 to the dictionary, which is one reason the dictionary is written later.
    auto named = [&](const char* name, auto&& body) {
        LegacyStream_BeginRecord(stream, 0);
        std::string text = name;
        LegacyStream_Fields(stream, "C", {LegacyField(text, 256)});
        body();
        LegacyStream_EndRecord(stream, true);
    };
    named("$PENWEIGHTS", [&] {
        double weights[8];
        // Weights are written in inches and negated: the first metric pen gives -(0.18 / 25.4),
        // about -0.0071, and the first inch pen gives -0.002.
        for (int i = 0; i < 8; ++i)
            weights[i] = -(stream.metric ? kMetricWeights[i] / 25.4 : kInchWeights[i]);
        // The count goes out as a field of its own, and Count(8) tells the "*" how many reals to
        // take from the array; both must match its size.
        int32_t count = 8;
        LegacyStream_Fields(stream, "i*R", {count, LegacyField::Count(8), weights});
    });
    named("$INTUNITS", [&] {
        int16_t zero = 0;
        LegacyStream_Fields(stream, "s", {zero});
    });
    // A record with a name and no body closes the list of settings.
    named("$END", [] {});
}

// Holds the total lengths of records that were written in several chunks. A record header refers
// to an entry by its index, so the order must be kept.
void LegacySection_Lengths(LegacyStream& stream, int operation) {
    if (operation == LEGACY_SECTION_READ) {
        int32_t value = 0;
        int32_t count = 0;
        LegacyStream_Fields(stream, "ii", {value, count});
        if (!CountFits(stream, count, "record-length table"))
            return;
        stream.lengths.clear();
        for (int32_t i = 0; i < count && !stream.failed && !stream.in.overrun; ++i) {
            int32_t length = 0;
            LegacyStream_Fields(stream, "l", {length});
            stream.lengths.push_back(length);
        }
        // Index 0 stands for "no entry" in the record code, so the table is given that slot even
        // when the file's table is empty.
        if (stream.lengths.empty())
            stream.lengths.push_back(0);
    } else if (operation == LEGACY_SECTION_WRITE) {
        int32_t value = 0;
        int32_t count = static_cast<int32_t>(stream.lengths.size());
        LegacyStream_Fields(stream, "ii", {value, count});
        for (int32_t& length : stream.lengths)
            LegacyStream_Fields(stream, "l", {length});
    }
}

// The name comes first and its layout depends on the file version, so the class dictionary must
// have been read by then. A negative result from the fields gives false, and the caller drops the
// view.
bool Legacy_ReadView(LegacyStream& stream, LegacyViewEntry* view) {
    Legacy_ReadName(&view->name, stream);
    return LegacyStream_Fields(stream, "i 3d 3d 3d", {view->value, view->target, view->eye, view->up}) >= 0;
}

// Reading appends to stream.views without clearing it, so views already there are kept in front.
void LegacySection_Views(LegacyStream& stream, int operation) {
    if (operation == LEGACY_SECTION_READ) {
        int32_t value = 0;
        int32_t count = 0;
        LegacyStream_Fields(stream, "ii", {value, count});
        if (!CountFits(stream, count, "named views"))
            return;
        for (int32_t i = 0; i < count && !stream.failed && !stream.in.overrun; ++i) {
            LegacyViewEntry view;
            if (Legacy_ReadView(stream, &view))
                stream.views.push_back(std::move(view));
        }
    } else if (operation == LEGACY_SECTION_WRITE) {
        int32_t value = 0;
        int32_t count = static_cast<int32_t>(stream.views.size());
        LegacyStream_Fields(stream, "ii", {value, count});
        for (LegacyViewEntry& view : stream.views) {
            // Despite its name, Legacy_ReadName also writes when the stream is in write mode. It
            // asks for the file version, which can add the file class to the dictionary.
            Legacy_ReadName(&view.name, stream);
            LegacyStream_Fields(stream, "i 3d 3d 3d", {view.value, view.target, view.eye, view.up});
        }
    }
}

// Operations a section has no branch for pass through without effect, so prepare and release can
// be sent to all six.
void LegacySection_Run(LegacyStream& stream, int code, int operation) {
    switch (code) {
        case 1:
            LegacySection_Classes(stream, operation);
            break;
        case 2:
            LegacySection_Layers(stream, operation);
            break;
        case 3:
            LegacySection_Symbols(stream, operation);
            break;
        case 4:
            LegacySection_Settings(stream, operation);
            break;
        case 5:
            LegacySection_Lengths(stream, operation);
            break;
        case 6:
            LegacySection_Views(stream, operation);
            break;
        // An unknown code is ignored and does not fail the stream.
        default:
            break;
    }
}

void LegacySection_RunAll(LegacyStream& stream, int operation) {
    for (int code : {6, 4, 3, 2, 5, 1})
        LegacySection_Run(stream, code, operation);
}
