// Windows text: what the Windows files of dysk and konsola share to read
// bytes as letters. Valid UTF-8 reads as UTF-8, anything else in the ANSI
// code page (CP1250 on a Polish Windows). Windows only.

#ifndef NPC_CHECK_TEKST_WIN32_H_
#define NPC_CHECK_TEKST_WIN32_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "znaki.h"

namespace tekst_win32 {

// Whether `t` is all ASCII.
inline bool ascii(std::string_view t) {
  for (const char c : t) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Whether `t` is valid UTF-8, at any length.
inline bool poprawne_utf8(std::string_view t) {
  return znaki::poprawne_utf8(t);
}

// The ANSI code page's characters for the bytes 0x80 to 0xFF, made once,
// where it takes one byte a character (CP1250 and the other Windows code
// pages of Europe): 0 for a byte it has no character for (CP1250's 0x81,
// 0x83, 0x88, 0x90, 0x98), which the system would turn into a C1 control
// or drop. Where it takes more (Asian code pages), none.
struct Ansi {
  bool jednobajtowa = false;
  wchar_t znaki[128] = {};
};

inline const Ansi& ansi() {
  static const Ansi a = [] {
    Ansi w;
    CPINFO info;
    w.jednobajtowa = GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
    for (int b = 0x80; w.jednobajtowa && b < 0x100; ++b) {
      const char c = static_cast<char>(b);
      wchar_t z = 0;
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &z, 1) == 1 &&
          !(z >= 0x80 && z < 0xA0)) {
        w.znaki[b - 0x80] = z;
      }
    }
    return w;
  }();
  return a;
}

inline constexpr char kCyfry[] = "0123456789abcdef";

// `t` from the code page `strona` (CP_UTF8 or CP_ACP) as UTF-16.
inline std::wstring szerokie(std::string_view t, UINT strona) {
  if (t.empty()) return std::wstring();
  const int n = MultiByteToWideChar(strona, 0, t.data(), static_cast<int>(t.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(strona, 0, t.data(), static_cast<int>(t.size()), &w[0], n);
  return w;
}

// `w` as UTF-8.
inline std::string utf8(std::wstring_view w) {
  if (w.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string t(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &t[0], n, nullptr, nullptr);
  return t;
}

}  // namespace tekst_win32

#endif  // NPC_CHECK_TEKST_WIN32_H_
