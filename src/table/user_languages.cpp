#include "table/user_languages.h"

#include <cstddef>
#include <cstring>

#include "base/alloc.h"

#if defined(_WIN32)
# define WIN32_LEAN_AND_MEAN
# include <windows.h>
#else
# include <cstdlib>
#endif

namespace quorvin {
namespace {

char *Copy(const char *text, std::size_t length) {
  char *copy = static_cast<char *>(Allocate(length + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

#if defined(_WIN32)

// GetUserPreferredUILanguages, from Windows Vista on.
using PreferredLanguagesFunction = BOOL(WINAPI *)(DWORD flags, ULONG *count, WCHAR *names, ULONG *size);
constexpr DWORD kLanguageNames = 0x8;  // MUI_LANGUAGE_NAME

PreferredLanguagesFunction PreferredLanguages() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (!kernel) return nullptr;
  // Through void (*)(), the generic function pointer type, to the real one.
  return reinterpret_cast<PreferredLanguagesFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetUserPreferredUILanguages")));
}

// The names of a list that ends in two NULs, joined by ';'. A name is ASCII;
// any other character becomes '?', which no tag holds.
char *JoinNames(const WCHAR *names, std::size_t size) {
  char *list = static_cast<char *>(Allocate(size + 1));
  if (!list) return nullptr;
  std::size_t n = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (names[i] == 0) {
      if (n == 0 || list[n - 1] == ';') break;  // the list's end
      list[n++] = ';';
    } else {
      list[n++] = names[i] < 0x80 ? static_cast<char>(names[i]) : '?';
    }
  }
  if (n > 0 && list[n - 1] == ';') --n;
  list[n] = '\0';
  return list;
}

// The preferred UI languages, or null when there are none to be had.
char *ReadPreferredLanguages(bool &out_of_memory) {
  const PreferredLanguagesFunction preferred = PreferredLanguages();
  ULONG count = 0, size = 0;
  if (!preferred || !preferred(kLanguageNames, &count, nullptr, &size) || count == 0 || size < 2)
    return nullptr;
  auto *names = AllocateArray<WCHAR>(size);
  if (!names) {
    out_of_memory = true;
    return nullptr;
  }
  char *list = nullptr;
  if (preferred(kLanguageNames, &count, names, &size) && size >= 2) {
    list = JoinNames(names, size);
    out_of_memory = !list;
  }
  Release(names);
  return list;
}

// The default UI language as language-REGION (fr-CA), or as the language
// alone when its region cannot be had.
char *ReadDefaultLanguage() {
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  char name[2 * 9 + 1];
  const int language = GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, name, 9);
  if (language <= 1) return Copy("C", 1);
  std::size_t length = static_cast<std::size_t>(language - 1);
  name[length] = '-';
  const int region = GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, name + length + 1, 9);
  if (region > 1) length += static_cast<std::size_t>(region);
  return Copy(name, length);
}

}  // namespace

char *ReadUserLanguages() {
  bool out_of_memory = false;
  char *list = ReadPreferredLanguages(out_of_memory);
  if (list || out_of_memory) return list;
  return ReadDefaultLanguage();
}

#else

// An environment variable that is set and not empty, or null.
const char *Setting(const char *name) {
  const char *value = std::getenv(name);
  return value && *value ? value : nullptr;
}

bool IsCLocale(const char *locale) {
  const std::size_t name = std::strcspn(locale, ".@");
  return (name == 1 && locale[0] == 'C') || (name == 5 && std::memcmp(locale, "POSIX", 5) == 0);
}

}  // namespace

char *ReadUserLanguages() {
  const char *locale = Setting("LC_ALL");
  if (!locale) locale = Setting("LC_MESSAGES");
  if (!locale) locale = Setting("LANG");
  if (!locale || IsCLocale(locale)) return Copy("C", 1);
  const char *languages = Setting("LANGUAGE");
  const char *list = languages ? languages : locale;
  return Copy(list, std::strlen(list));
}

#endif

}  // namespace quorvin
