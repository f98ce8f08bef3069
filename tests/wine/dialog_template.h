// Reads an extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX
// items) as the dialog manager does, for tests that compare a compiled
// template with what it must hold.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vl::testing {

struct TemplateControl {
  DWORD id;
  std::wstring className;  // predefined classes by name: BUTTON, EDIT, STATIC
  std::wstring caption;    // a resource ordinal as "#208"
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0, exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring menu, windowClass, caption;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::wstring face;
  std::vector<TemplateControl> controls;
};

class TemplateReader {
 public:
  TemplateReader(const void* data, std::size_t size)
      : begin_(static_cast<const std::uint8_t*>(data)), at_(begin_), end_(begin_ + size) {}

  bool ok() const { return ok_; }

  template <typename T>
  T Read() {
    T value{};
    if (end_ - at_ < static_cast<std::ptrdiff_t>(sizeof value)) {
      ok_ = false;
      return value;
    }
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

  // sz_Or_Ord: empty, an ordinal ("#N"), or a zero-terminated UTF-16 text.
  std::wstring ReadNameOrOrdinal() {
    const WORD first = Read<WORD>();
    if (first == 0) return std::wstring();
    if (first == 0xFFFF) return L"#" + std::to_wstring(Read<WORD>());
    std::wstring text(1, static_cast<wchar_t>(first));
    for (WORD unit = Read<WORD>(); ok_ && unit != 0; unit = Read<WORD>()) text += static_cast<wchar_t>(unit);
    return text;
  }

  void AlignToDword() {
    while (ok_ && (at_ - begin_) % 4 != 0) ++at_;
  }
  void Skip(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) ok_ = false;
    else at_ += count;
  }

 private:
  const std::uint8_t* begin_;
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  bool ok_ = true;
};

inline std::wstring PredefinedClass(const std::wstring& name) {
  if (name == L"#128") return L"BUTTON";
  if (name == L"#129") return L"EDIT";
  if (name == L"#130") return L"STATIC";
  return name;
}

inline DialogTemplate ReadDialogTemplate(const void* data, std::size_t size, bool* ok) {
  DialogTemplate t;
  TemplateReader reader(data, size);
  const WORD version = reader.Read<WORD>();
  const WORD signature = reader.Read<WORD>();
  t.extended = version == 1 && signature == 0xFFFF;
  if (!t.extended) {
    *ok = false;
    return t;
  }
  reader.Read<DWORD>();  // help id
  t.exStyle = reader.Read<DWORD>();
  t.style = reader.Read<DWORD>();
  const WORD count = reader.Read<WORD>();
  t.x = reader.Read<short>();
  t.y = reader.Read<short>();
  t.cx = reader.Read<short>();
  t.cy = reader.Read<short>();
  t.menu = reader.ReadNameOrOrdinal();
  t.windowClass = reader.ReadNameOrOrdinal();
  t.caption = reader.ReadNameOrOrdinal();
  if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
    t.pointSize = reader.Read<WORD>();
    t.weight = reader.Read<WORD>();
    t.italic = reader.Read<BYTE>();
    t.charset = reader.Read<BYTE>();
    t.face = reader.ReadNameOrOrdinal();
  }
  for (WORD i = 0; i < count && reader.ok(); ++i) {
    reader.AlignToDword();
    TemplateControl c{};
    reader.Read<DWORD>();  // help id
    c.exStyle = reader.Read<DWORD>();
    c.style = reader.Read<DWORD>();
    c.x = reader.Read<short>();
    c.y = reader.Read<short>();
    c.cx = reader.Read<short>();
    c.cy = reader.Read<short>();
    c.id = reader.Read<DWORD>();
    c.className = PredefinedClass(reader.ReadNameOrOrdinal());
    c.caption = reader.ReadNameOrOrdinal();
    reader.Skip(reader.Read<WORD>());
    t.controls.push_back(c);
  }
  *ok = reader.ok();
  return t;
}

}  // namespace vl::testing
