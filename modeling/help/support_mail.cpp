// The support mail (see support_mail.h).
#include "modeling/help/support_mail.h"

#include "modeling/base/iniutils.h"
#include "modeling/crash/sysinfo.h"
#include "modeling/help/help_menu.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/win2d/win2d_system.h"

namespace {

constexpr std::size_t kSettingLength = 1023;
constexpr std::size_t kUserLength = 256;
// The message asking for a name and organisation, and its title.
constexpr uint32_t kTextNoUser = 5749;
constexpr uint32_t kTextNoUserTitle = 25;

// A line feed that is already encoded. It has to be appended after mail_Encode; passed through it,
// the "%" would become "%25" and the mail would show "%0A" as text.
constexpr const char* kLine = "%0A";

std::string Cut(std::string text, std::size_t longest) {
    if (text.size() > longest)
        text.resize(longest);
    return text;
}

std::string Setting(IniFile& help, const std::string& entry, const std::string& key) {
    return Cut(help.GetText(entry.c_str(), key.c_str(), ""), kSettingLength);
}

}  // namespace

std::string mail_Encode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes are taken as unsigned because c >> 4 serves as an index: a negative char would
    // point before the table. Each byte of a multi-byte character gets its own escape.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: "&" is 0x26, which gives hex[2] and hex[6], so "A&B" becomes
            // "A%26B".
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string mail_ProcessorName(int type) {
    switch (type) {
        case 386:
            return "Intel 386";
        case 486:
            return "Intel 486";
        case 586:
            return "Intel Pentium";
        case 2200:
            return "Intel IA64";
        case 8664:
            return "AMD   x8664";
        default:
            // An unknown number leaves the "CPU:" line of the mail without a name.
            return std::string();
    }
}

void mail_ReadSettings(SupportMail* mail, IniFile& help, const std::string& entry) {
    mail->address = Setting(help, entry, "EMailAddress");
    mail->subject = Setting(help, entry, "TicketSubject");
    // The lines below are appended, so a record used a second time must first lose its old ones.
    mail->body.clear();
    // The numbering starts at 1 and must have no gaps: with str1, str2 and str4 only the first two
    // are read. A blank line in the mail cannot be had from an empty value, because that ends the
    // list.
    for (int n = 1;; ++n) {
        std::string line = Setting(help, entry, "str" + std::to_string(n));
        if (line.empty())
            break;
        mail->body.push_back(std::move(line));
    }
}

void mail_SetSystemInfo(SupportMail* mail) {
    std::string name, version;
    int16_t code = 0;
    // When the system's name cannot be had, platform keeps its former value, which is empty in a
    // new record.
    if (win_GetOSName(&name, &code, &version))
        mail->platform = name + " " + version;
    mail->processor = mail_ProcessorName(sys_ProcessorType());
    uint64_t total = 0, available = 0;
    if (sys_MemoryFigures(&total, &available)) {
        // Bytes to MB by whole division, so a remainder is dropped: 8589934592 bytes give "8192".
        // If the figures are not available both texts stay unchanged.
        mail->totalMemory = std::to_string(total / 1048576);
        mail->availableMemory = std::to_string(available / 1048576);
    }
}

void mail_SetProductInfo(SupportMail* mail) {
    // With the default services both names are empty, which leads to the message in help_RunMail.
    mail->userName = Cut(help_Services().UserName(), kUserLength);
    mail->organisation = Cut(help_Services().Organisation(), kUserLength);
    mail->product = APP_PRODUCT_NAME;
    mail->version = APP_VERSION_TEXT;
}

std::string mail_Link(const SupportMail& m) {
    const std::string separator = std::string(43, '-') + kLine;
    // The "?", "&" and "=" written here divide the link into its fields and stay unencoded; the
    // same characters inside the address or subject are escaped and cannot start a field.
    std::string link = "mailto:" + mail_Encode(m.address) + "?subject=" + mail_Encode(m.subject) + "&body=";
    for (const std::string& line : m.body)
        link += mail_Encode(line) + kLine;
    link += separator;
    link += std::string("User Information") + kLine;
    link += "Name: " + mail_Encode(m.userName) + kLine;
    link += "Company: " + mail_Encode(m.organisation) + kLine;
    link += separator;
    link += std::string("Product Information") + kLine;
    link += "Product: " + mail_Encode(m.product) + kLine;
    link += "Version: " + mail_Encode(m.version) + kLine;
    link += separator;
    link += std::string("System Information") + kLine;
    link += "Platform: " + mail_Encode(m.platform) + kLine;
    link += "CPU: " + mail_Encode(m.processor) + kLine;
    link += "Total Memory: " + mail_Encode(m.totalMemory) + " MB" + kLine;
    link += "Available Memory: " + mail_Encode(m.availableMemory) + " MB" + kLine;
    link += "Video: " + mail_Encode(m.video1) + " " + mail_Encode(m.video2) + kLine;
    link += separator;
    return link;
}

bool mail_Send(const SupportMail& mail) {
    return win_OpenWebPage(mail_Link(mail));
}

int16_t help_RunMail(IniFile& help, const std::string& entry) {
    if (!help_EntryIsType(help, entry, "item"))
        return 0;
    SupportMail mail;
    // The three calls fill different fields of the record, so their order does not matter, but all
    // must come before the test of the names and before the link is made.
    mail_ReadSettings(&mail, help, entry);
    mail_SetSystemInfo(&mail);
    mail_SetProductInfo(&mail);
    // The message does not hold the mail back: it is opened afterwards with the names read above,
    // even when they are empty.
    if (mail.userName.empty() || mail.organisation.empty())
        message_Port().MessageBox(1, app_Text(kTextNoUser), app_Text(kTextNoUserTitle));
    mail_Send(mail);
    // The entry counts as handled even if the link could not be handed over.
    return 1;
}
