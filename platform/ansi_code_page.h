// Conversions between UTF-8, UTF-16 and the system's ANSI code page, with the
// contract of Windows' MultiByteToWideChar and WideCharToMultiByte (no flags,
// no default character of the caller's own). Windows uses the calls
// themselves; the Linux stand-in converts with iconv and keeps an ANSI code
// page of its own.
#pragma once

#include <cstdint>

namespace vl::platform {

// The code pages the conversions accept: the system's ANSI code page
// (CP_ACP) and UTF-8 (CP_UTF8).
enum class CodePage : std::uint32_t { kAnsi = 0, kUtf8 = 65001 };

// Converts `sourceLength` bytes (-1: up to and including the terminating
// zero) to UTF-16. Returns the number of units written, the terminator
// included when it was converted, or 0 on failure: a destination too small,
// a negative length other than -1, or an empty source. A capacity of 0 asks
// for the number of units needed, and writes nothing. Invalid UTF-8
// sequences become U+FFFD; bytes the ANSI code page does not map become its
// default character.
int MultiByteToWide(CodePage codePage, const char* source, int sourceLength,
                    char16_t* destination, int destinationCapacity);

// Converts `sourceLength` UTF-16 units (-1: up to and including the
// terminating zero) to the code page, with the same results as above.
// Characters the ANSI code page lacks become its default character ('?');
// unpaired surrogates become U+FFFD in UTF-8.
int WideToMultiByte(CodePage codePage, const char16_t* source, int sourceLength,
                    char* destination, int destinationCapacity);

// Whether `byte` starts a two-byte character in the ANSI code page.
bool IsAnsiLeadByte(unsigned char byte);

// The ANSI code page in force (GetACP on Windows).
std::uint32_t AnsiCodePage();

// Makes `codePage` the ANSI code page. The Linux stand-in accepts 1252 and
// 949 (its initial page is 949 when the locale's language is Korean, as Wine
// chooses, else 1252); on Windows the system's page cannot be changed, so the
// call succeeds only when `codePage` is already in force.
bool SetAnsiCodePage(std::uint32_t codePage);

}  // namespace vl::platform
