// The prepared support mail of a Help entry of kind "item".
//
// The entry names the support address ("EMailAddress"), the subject
// ("TicketSubject") and the body's lines ("str1", "str2", ... up to the first
// missing or empty one). The program composes a "mailto:" link from them and
// appends blocks with the user's name and organisation, the product and its
// version, and the computer's system, processor and memory, then hands the
// link to the browser opener, which starts the user's mail program. Nothing is
// sent by the program.
//
// Every text put into the link is percent-encoded (RFC 6068), so "&", "?",
// "#", "=" and blanks in a subject or a line keep their meaning as text; the
// lines and blocks are separated by the literal "%0A".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IniFile;

struct SupportMail {
    std::string address;
    std::string subject;
    std::vector<std::string> body;  // the lines, in order
    std::string userName;
    std::string organisation;
    std::string product;
    std::string version;
    std::string platform;
    std::string processor;
    std::string totalMemory;      // MB, decimal
    std::string availableMemory;  // MB, decimal
    std::string video1;
    std::string video2;
};

// The entry's address, subject and lines (each cut to 1023 characters).
void mail_ReadSettings(SupportMail* mail, IniFile& help, const std::string& entry);
// The system's name and version, the processor's name and the physical and
// free memory in whole MB.
void mail_SetSystemInfo(SupportMail* mail);
// The user's name and organisation (each cut to 256 characters), the product
// and its version.
void mail_SetProductInfo(SupportMail* mail);
// The "mailto:" link of the record.
std::string mail_Link(const SupportMail& mail);
// Opens the link with the browser opener; whether it was handed over.
bool mail_Send(const SupportMail& mail);
// Percent-encodes a text for a mail link: unreserved characters stay.
std::string mail_Encode(const std::string& text);
// 0 for an entry of another kind; else composes and opens the mail (asking
// first for a name and organisation when one is missing) and answers 1.
int16_t help_RunMail(IniFile& help, const std::string& entry);

// The processor name of a processor-type number (8664 "AMD   x8664", ...);
// empty for numbers outside the table.
std::string mail_ProcessorName(int type);
