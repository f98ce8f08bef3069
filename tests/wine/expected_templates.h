// What dialog templates 201, 206 and 207 must hold, control by control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/wine/dialog_template.h"

namespace vl::testing {

struct ExpectedDialog {
  int id;
  DWORD style, exStyle;
  short cx, cy;
  std::wstring caption;
  std::vector<TemplateControl> controls;
};

inline std::vector<ExpectedDialog> ExpectedDialogs() {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD text = SS_LEFT | SS_CENTERIMAGE | WS_GROUP | child;
  const DWORD value = ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP | child;
  const DWORD picture = SS_BITMAP | child;
  const DWORD group = BS_GROUPBOX | child;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP | child;
  auto c = [](DWORD id, const wchar_t* cls, const wchar_t* caption, DWORD style, short x, short y, short cx,
              short cy) { return TemplateControl{id, cls, caption, style, 0, x, y, cx, cy}; };
  const DWORD page = DS_SETFONT | WS_CHILD;
  return {
      {201, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 371, 306, L"서명 속성",
       {
           c(2001, L"SysTabControl32", L"", child, 7, 7, 357, 270),
           c(1, L"BUTTON", L"확인", BS_DEFPUSHBUTTON | WS_TABSTOP | child, 240, 282, 58, 17),
           c(2, L"BUTTON", L"취소", push, 306, 282, 58, 17),
       }},
      {206, page, WS_EX_TRANSPARENT, 360, 256, L"",
       {
           c(2002, L"STATIC", L"#208", picture, 23, 27, 20, 13),
           c(2003, L"STATIC", L"전자서명이 유효합니다.", text, 57, 28, 289, 13),
           c(2004, L"STATIC", L"서명자:", text, 15, 60, 45, 14),
           c(2006, L"EDIT", L"", value, 65, 60, 281, 14),
           c(2008, L"STATIC", L"서명사유:", text, 15, 91, 45, 14),
           c(2020, L"EDIT", L"", value, 65, 91, 100, 14),
           c(2009, L"STATIC", L"서명위치:", text, 15, 111, 45, 14),
           c(2021, L"EDIT", L"", value, 65, 111, 100, 14),
           c(2011, L"STATIC", L"연락처:", text, 193, 111, 45, 14),
           c(2023, L"EDIT", L"", value, 246, 111, 100, 14),
           c(2015, L"STATIC", L"서명일시:", text, 15, 131, 45, 14),
           c(2022, L"EDIT", L"", value, 65, 131, 100, 14),
           c(2019, L"STATIC", L"알고리즘:", text, 193, 131, 45, 14),
           c(2024, L"EDIT", L"", value, 246, 131, 100, 14),
           c(2012, L"BUTTON", L"서명 정보", group, 14, 163, 332, 86),
           c(2013, L"STATIC", L"- 이 문서는 전자서명 후 변경되지 않았습니다.", text, 25, 185, 311, 13),
           c(2016, L"STATIC", L"- 이 문서에 서명된 서명자의 인증서가 유효합니다.", text, 25, 203, 311, 13),
           c(2017, L"STATIC", L"- 전자서명에 타임스템프가 적용되어 있습니다.", text, 25, 221, 311, 13),
       }},
      {207, page, WS_EX_TRANSPARENT, 360, 256, L"",
       {
           c(2020, L"STATIC", L"#208", picture, 23, 27, 20, 13),
           c(2021, L"STATIC", L"전자서명에 타임스템프가 적용되어 있습니다.", text, 57, 28, 289, 13),
           c(2035, L"STATIC", L"TSA 서명자:", text, 15, 60, 45, 14),
           c(2045, L"EDIT", L"", value, 65, 60, 219, 14),
           c(2038, L"BUTTON", L"인증서 보기", push, 289, 60, 57, 14),
           c(2022, L"STATIC", L"버전:", text, 15, 91, 45, 14),
           c(2046, L"EDIT", L"", value, 65, 91, 100, 14),
           c(2024, L"STATIC", L"정책 OID:", text, 15, 111, 45, 14),
           c(2047, L"EDIT", L"", value, 65, 111, 100, 14),
           c(2026, L"STATIC", L"일련번호:", text, 195, 111, 45, 14),
           c(2050, L"EDIT", L"", value, 244, 111, 102, 14),
           c(2028, L"STATIC", L"생성일시:", text, 15, 131, 45, 14),
           c(2048, L"EDIT", L"", value, 65, 131, 100, 14),
           c(2030, L"STATIC", L"순서:", text, 195, 131, 45, 14),
           c(2051, L"EDIT", L"", value, 244, 129, 102, 14),
           c(2033, L"STATIC", L"정확도:", text, 15, 151, 45, 14),
           c(2049, L"EDIT", L"", value, 65, 151, 100, 14),
           c(2036, L"STATIC", L"초", text, 170, 151, 35, 14),
           c(2037, L"BUTTON", L"해시정보", group, 14, 180, 331, 69),
           c(2040, L"STATIC", L"해시 알고리즘:", text, 22, 199, 45, 14),
           c(2052, L"EDIT", L"", value, 75, 199, 89, 14),
           c(2044, L"STATIC", L"해시 길이:", text, 195, 199, 45, 14),
           c(2053, L"EDIT", L"", value, 244, 199, 79, 14),
           c(2042, L"STATIC", L"해시 값:", text, 22, 222, 45, 14),
           c(2054, L"EDIT", L"", value, 75, 222, 263, 14),
           c(2055, L"STATIC", L"bits", text, 325, 199, 13, 14),
       }},
  };
}

}  // namespace vl::testing
