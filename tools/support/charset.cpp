/*
 * Converts text through iconv by alternating two steps: a run goes as far as the target set
 * allows, then the character that stopped it is decoded by itself, so that it can be approximated,
 * handed to a fallback or reported. A second class converts there and back to find characters that
 * come back changed. The iconv descriptors are kept between calls and reset before each use, so
 * even the const methods change shared state and one object must not serve two threads at once.
 * Check ok() before converting. The free functions at the end only map language and charset names
 * through tables and open no conversion.
 */
#include "support/charset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

namespace quorvin::tool {
namespace {

// What iconv_open returns on failure. It also marks a transliterating descriptor that was not
// asked for, so both cases take the same path later.
const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

// Puts a descriptor back in its initial state. Without this, a call that stopped in the middle of
// a text could affect the next text converted with the same descriptor.
void Reset(iconv_t cd) { iconv(cd, nullptr, nullptr, nullptr, nullptr); }

}  // namespace

CharsetConversion::CharsetConversion(const std::string &to, const std::string &from, bool transliterate)
    : cd_(iconv_open(to.c_str(), from.c_str())),
      decode_(iconv_open("UTF-32BE", from.c_str())),
      translit_(transliterate ? iconv_open((to + "//TRANSLIT").c_str(), from.c_str()) : kNone) {}

CharsetConversion::~CharsetConversion() {
  for (iconv_t cd : {cd_, decode_, translit_}) {
    if (cd != kNone) iconv_close(cd);
  }
}

// Only the main descriptor counts. Without the decoding one, a failing character is reported as
// one byte with no code point, and is then not approximated either.
bool CharsetConversion::ok() const { return cd_ != kNone; }

// Appends to `out` and returns an offset into the whole text, not a count from `offset`: with 10
// bytes of text and 4 left unread, it returns 6. A result equal to the text's size means that
// everything converted.
std::size_t CharsetConversion::ConvertRun(std::string_view text, std::size_t offset, std::string &out) const {
  Reset(cd_);
  char *in = const_cast<char *>(text.data()) + offset;
  std::size_t in_left = text.size() - offset;
  char buffer[1024];
  bool stopped = false;
  while (in_left > 0 && !stopped) {
    char *to = buffer;
    std::size_t to_left = sizeof buffer;
    // E2BIG only means that the buffer is full, so the loop empties it and goes on. Any other
    // error stops at a character that is invalid, cut short or without a form in the target set.
    // iconv has by then moved `in` past what did convert, and those bytes are still appended.
    stopped = iconv(cd_, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1) && errno != E2BIG;
    out.append(buffer, static_cast<std::size_t>(to - buffer));
  }
  // Ending each run in the initial state lets a caller append separately converted bytes, such as
  // an approximation, before the next run starts.
  char *to = buffer;
  std::size_t to_left = sizeof buffer;
  iconv(cd_, nullptr, nullptr, &to, &to_left);  // the end of a shift state, if any
  out.append(buffer, static_cast<std::size_t>(to - buffer));
  return text.size() - in_left;
}

Unconverted CharsetConversion::CharacterAt(std::string_view text, std::size_t offset) const {
  // The answer for undecodable bytes: one byte long, no code point. The length is never 0, so
  // callers that advance by it always move forward.
  Unconverted c{offset, 1, std::nullopt};
  if (decode_ == kNone) return c;
  Reset(decode_);
  char *const start = const_cast<char *>(text.data()) + offset;
  char *in = start;
  // Eight bytes of input are enough to look at, since only one character is wanted.
  std::size_t in_left = std::min<std::size_t>(text.size() - offset, 8);
  unsigned char unit[4];
  char *to = reinterpret_cast<char *>(unit);
  std::size_t to_left = sizeof unit;
  // The output has room for exactly one UTF-32 unit, so iconv stops after one character and often
  // reports an error for the rest. The result is therefore ignored, and the filled unit is what
  // shows success.
  iconv(decode_, &in, &in_left, &to, &to_left);
  if (to_left != 0 || in == start) return c;
  c.length = static_cast<std::size_t>(in - start);
  // The bytes arrive with the highest first: 00 00 20 2F gives U+202F.
  c.code_point = static_cast<char32_t>(unit[0]) << 24 | static_cast<char32_t>(unit[1]) << 16 |
                 static_cast<char32_t>(unit[2]) << 8 | unit[3];
  return c;
}

// Expects the bytes of one character. An approximation that does not fit the 64-byte buffer makes
// iconv fail and counts as none.
std::optional<std::string> CharsetConversion::Approximation(std::string_view bytes) const {
  if (translit_ == kNone) return std::nullopt;
  Reset(translit_);
  char *in = const_cast<char *>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[64];
  char *to = buffer;
  std::size_t to_left = sizeof buffer;
  if (iconv(translit_, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1)) return std::nullopt;
  iconv(translit_, nullptr, nullptr, &to, &to_left);
  std::string as(buffer, static_cast<std::size_t>(to - buffer));
  // iconv writes "?" for a character it cannot approximate either.
  if (as.empty() || std::all_of(as.begin(), as.end(), [](char b) { return b == '?'; })) return std::nullopt;
  return as;
}

std::optional<std::string> CharsetConversion::Convert(std::string_view text) const {
  Unconverted failure;
  return Convert(text, failure, nullptr);
}

// With "a", a three-byte character and "b", the first run stops at 1, the character moves the
// offset to 4, and the second run ends at 5. `failure` is set only when nullopt is returned;
// `transliterated` may by then already hold earlier characters.
std::optional<std::string> CharsetConversion::Convert(std::string_view text, Unconverted &failure,
                                                      std::vector<Transliterated> *transliterated) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t offset = 0;;) {
    offset = ConvertRun(text, offset, out);
    if (offset >= text.size()) return out;
    const Unconverted c = CharacterAt(text, offset);
    // Bytes that are not valid in the source set have no code point and are never approximated, so
    // they end the conversion.
    std::optional<std::string> as =
        c.code_point ? Approximation(text.substr(offset, c.length)) : std::nullopt;
    if (!as) {
      failure = c;
      return std::nullopt;
    }
    out += *as;
    if (transliterated) transliterated->push_back({c, std::move(*as)});
    offset += c.length;
  }
}

// Does not fail on bad input: invalid bytes reach the fallback one at a time, still in the source
// set.
std::string CharsetConversion::ConvertWith(
    std::string_view text,
    const std::function<void(std::string &out, std::string_view bytes)> &fallback) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t offset = ConvertRun(text, 0, out); offset < text.size();
       offset = ConvertRun(text, offset, out)) {
    const Unconverted c = CharacterAt(text, offset);
    fallback(out, text.substr(offset, c.length));
    offset += c.length;
  }
  return out;
}

// Neither direction transliterates, so an approximated character shows up in Changed as one that
// does not convert.
ReadBack::ReadBack(const std::string &to, const std::string &from) : forward_(to, from), back_(from, to) {}

bool ReadBack::ok() const { return forward_.ok() && back_.ok(); }

std::vector<ChangedCharacter> ReadBack::Changed(std::string_view text, std::string_view converted) const {
  std::vector<ChangedCharacter> changed;
  if (back_.Convert(converted) == text) return changed;  // the usual case
  bool transliterated = false;
  for (std::size_t offset = 0; offset < text.size();) {
    const Unconverted c = forward_.CharacterAt(text, offset);
    const std::string_view bytes = text.substr(offset, c.length);
    offset += c.length;
    const std::optional<std::string> there = forward_.Convert(bytes);
    // Such a character already explains why the whole text differs, so the flag also turns off the
    // search for combined characters below.
    if (!there) {
      transliterated = true;
      continue;
    }
    std::optional<std::string> back = back_.Convert(*there);
    // A character whose converted form cannot be converted back counts as changed, with an empty
    // `reads_back`.
    if (back != bytes) changed.push_back({c, back.value_or("")});
  }
  // Each character reads back alone, but not the text: the code page
  // combines characters (CP1255 a letter and its points). The first place
  // where the text reads back otherwise.
  if (changed.empty() && !transliterated) {
    const std::string back = back_.Convert(converted).value_or("");
    // The common prefix is counted in bytes and may end inside a character, so it is moved back to
    // where one decodes. In UTF-8, E2 80 94 against E2 80 95 agree for two bytes, and the position
    // returns to the E2.
    std::size_t same = 0;
    while (same < text.size() && same < back.size() && text[same] == back[same]) ++same;
    while (same > 0 && forward_.CharacterAt(text, same).code_point == std::nullopt) --same;
    const Unconverted c = forward_.CharacterAt(text, same);
    // `forward_` can decode this text too, because what comes back is in the source set again.
    const Unconverted b = forward_.CharacterAt(back, same);
    changed.push_back({c, same < back.size() ? back.substr(same, b.length) : ""});
  }
  return changed;
}

namespace {

struct LanguageCodePage {
  std::string_view language;
  std::string_view code_page;
};

// Keys are lower-case and must match the whole language code. Chinese is missing because its code
// page depends on the territory or script, and the rows for sr, be and uz hold only their default
// script.
constexpr LanguageCodePage kCodePages[] = {
    {"ru", "CP1251"}, {"uk", "CP1251"}, {"bg", "CP1251"}, {"sr", "CP1251"}, {"be", "CP1251"},
    {"mk", "CP1251"}, {"kk", "CP1251"}, {"ky", "CP1251"}, {"tt", "CP1251"}, {"mn", "CP1251"},
    {"tg", "CP1251"}, {"ba", "CP1251"}, {"pl", "CP1250"}, {"cs", "CP1250"}, {"sk", "CP1250"},
    {"hu", "CP1250"}, {"sl", "CP1250"}, {"hr", "CP1250"}, {"ro", "CP1250"}, {"bs", "CP1250"},
    {"sq", "CP1250"}, {"el", "CP1253"}, {"tr", "CP1254"}, {"az", "CP1254"}, {"uz", "CP1254"},
    {"he", "CP1255"}, {"ar", "CP1256"}, {"fa", "CP1256"}, {"ur", "CP1256"}, {"ug", "CP1256"},
    {"lt", "CP1257"}, {"lv", "CP1257"}, {"et", "CP1257"}, {"vi", "CP1258"}, {"th", "CP874"},
    {"ja", "CP932"},  {"ko", "CP949"},
};

// The cast to unsigned char matters: std::tolower is undefined for the negative values that a
// plain char can hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

// "sr_RS.UTF-8@latin" splits into code "sr", rest "rs" and modifier "latin", which gives CP1250;
// plain "sr" falls through to the table and gives CP1251.
std::string CodePageForLanguage(std::string_view language) {
  // language[_TERRITORY or -Script][.codeset][@modifier]
  const std::string lower = Lower(language.substr(0, language.find_first_of(".@")));
  const std::size_t at = language.find('@');
  const std::string modifier = at == std::string_view::npos ? "" : Lower(language.substr(at + 1));
  const std::size_t cut = lower.find_first_of("_-");
  const std::string code = lower.substr(0, cut);
  const std::string rest = cut == std::string::npos ? "" : lower.substr(cut + 1);
  if (code == "zh") {
    // The prefix test also takes "zh-Hant-TW", whose rest is "hant-tw". A bare "zh" gets CP936.
    const bool traditional = rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant");
    return traditional ? "CP950" : "CP936";
  }
  // These script exceptions must come before the table, which would otherwise answer with the
  // language's default.
  if (code == "sr" && (modifier == "latin" || rest.starts_with("latn"))) return "CP1250";
  if (code == "be" && modifier == "latin") return "";
  if (code == "uz" && (modifier == "cyrillic" || rest.starts_with("cyrl"))) return "CP1251";
  for (const LanguageCodePage &row : kCodePages) {
    if (row.language == code) return std::string(row.code_page);
  }
  return "";
}

namespace {

// The encodings that gettext's tools accept in a PO header without a
// warning ("portable"), and the aliases of some of them that files use.
// CP1255 is one, but gettext's PO reader stops the program on any file in
// it (the C library's CP1255 decoder holds a letter back, to combine it with
// a point after it): none is written.
constexpr std::string_view kPortable[] = {
    "ASCII",      "ISO-8859-1", "ISO-8859-2", "ISO-8859-3",  "ISO-8859-4",  "ISO-8859-5",  "ISO-8859-6",
    "ISO-8859-7", "ISO-8859-8", "ISO-8859-9", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "KOI8-R",
    "KOI8-U",     "KOI8-T",     "CP850",      "CP866",       "CP874",       "CP932",       "CP949",
    "CP950",      "CP1250",     "CP1251",     "CP1252",      "CP1253",      "CP1254",      "CP1256",
    "CP1257",     "GB2312",     "EUC-JP",     "EUC-KR",      "EUC-TW",      "BIG5",        "BIG5-HKSCS",
    "GBK",        "GB18030",    "SHIFT_JIS",  "JOHAB",       "TIS-620",     "VISCII",      "GEORGIAN-PS",
    "UTF-8"};

struct Alias {
  std::string_view alias, portable;
};
// Compared after upper-casing and prefix rewriting, so aliases must be in capitals. Each target is
// itself in the portable list, which is why it is returned without another lookup.
constexpr Alias kAliases[] = {
    {"UTF8", "UTF-8"},           {"US-ASCII", "ASCII"},      {"ANSI_X3.4-1968", "ASCII"},
    {"LATIN1", "ISO-8859-1"},    {"MS932", "CP932"},         {"WINDOWS-31J", "CP932"},
    {"SJIS", "SHIFT_JIS"},       {"SHIFT-JIS", "SHIFT_JIS"}, {"MS_KANJI", "SHIFT_JIS"},
    {"CSSHIFTJIS", "SHIFT_JIS"}, {"CP936", "GBK"},           {"MS936", "GBK"},
    {"WINDOWS-936", "GBK"},      {"EUC-CN", "GB2312"},       {"EUCCN", "GB2312"},
    {"CSGB2312", "GB2312"},      {"UHC", "CP949"},           {"EUCKR", "EUC-KR"},
    {"CSEUCKR", "EUC-KR"},       {"BIG-5", "BIG5"},          {"BIG-FIVE", "BIG5"},
    {"BIGFIVE", "BIG5"},         {"CN-BIG5", "BIG5"},        {"CSBIG5", "BIG5"},
    {"BIG5HKSCS", "BIG5-HKSCS"}, {"EUCJP", "EUC-JP"},        {"EUCTW", "EUC-TW"},
    {"TIS620", "TIS-620"}};

}  // namespace

std::string PortableCharsetName(std::string_view name) {
  std::string upper(name);
  for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // WINDOWS-1251 is CP1251; ISO8859-2 and ISO_8859-2 are ISO-8859-2.
  if (upper.starts_with("WINDOWS-125")) upper = "CP" + upper.substr(8);
  for (std::string_view iso : {"ISO8859-", "ISO_8859-"}) {
    if (upper.starts_with(iso)) upper = "ISO-8859-" + upper.substr(iso.size());
  }
  for (const Alias &a : kAliases) {
    if (upper == a.alias) return std::string(a.portable);
  }
  for (std::string_view portable : kPortable) {
    if (upper == portable) return upper;
  }
  return "";
}

// Compares spelling only, ignoring case, hyphens and underscores: "ISO_8859-1" equals "iso8859-1",
// but "CP1251" and "WINDOWS-1251" count as different.
bool SameCharset(std::string_view a, std::string_view b) {
  auto key = [](std::string_view name) {
    std::string k;
    for (char c : name) {
      if (c != '-' && c != '_') k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return k;
  };
  return key(a) == key(b);
}

}  // namespace quorvin::tool
