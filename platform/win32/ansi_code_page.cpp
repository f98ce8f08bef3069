#include "platform/ansi_code_page.h"

#include <windows.h>

namespace vl::platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "WCHAR is a UTF-16 unit");

namespace {

UINT ToWindows(CodePage codePage) {
  return codePage == CodePage::kUtf8 ? CP_UTF8 : CP_ACP;
}

}  // namespace

int MultiByteToWide(CodePage codePage, const char* source, int sourceLength,
                    char16_t* destination, int destinationCapacity) {
  return ::MultiByteToWideChar(ToWindows(codePage), 0, source, sourceLength,
                               reinterpret_cast<LPWSTR>(destination), destinationCapacity);
}

int WideToMultiByte(CodePage codePage, const char16_t* source, int sourceLength,
                    char* destination, int destinationCapacity) {
  return ::WideCharToMultiByte(ToWindows(codePage), 0, reinterpret_cast<LPCWSTR>(source),
                               sourceLength, destination, destinationCapacity, nullptr, nullptr);
}

bool IsAnsiLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

std::uint32_t AnsiCodePage() { return ::GetACP(); }

bool SetAnsiCodePage(std::uint32_t codePage) { return codePage == ::GetACP(); }

}  // namespace vl::platform
