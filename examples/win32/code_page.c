/*
 * The Windows code page of a translation file: QuorvinCharset names it as
 * iconv and PO files do, MultiByteToWideChar takes its number.
 */
#include "host.h"

/* One row for each accepted spelling, so several names can share a number: CP936, GBK, GB2312 and
   MS936 all give 936. No name occurs twice, so the order of the rows does not affect the result. */
static const struct {
  const char *name;
  UINT number;
} kCodePages[] = {
    {"UTF-8", CP_UTF8},    {"UTF8", CP_UTF8},      {"CP1250", 1250},       {"WINDOWS-1250", 1250},
    {"CP1251", 1251},      {"WINDOWS-1251", 1251}, {"CP1252", 1252},       {"WINDOWS-1252", 1252},
    {"CP1253", 1253},      {"WINDOWS-1253", 1253}, {"CP1254", 1254},       {"WINDOWS-1254", 1254},
    {"CP1255", 1255},      {"WINDOWS-1255", 1255}, {"CP1256", 1256},       {"WINDOWS-1256", 1256},
    {"CP1257", 1257},      {"WINDOWS-1257", 1257}, {"CP1258", 1258},       {"WINDOWS-1258", 1258},
    {"CP874", 874},        {"WINDOWS-874", 874},   {"TIS-620", 874},       {"CP932", 932},
    {"SHIFT_JIS", 932},    {"SHIFT-JIS", 932},     {"SJIS", 932},          {"MS932", 932},
    {"WINDOWS-31J", 932},  {"CP936", 936},         {"GBK", 936},           {"GB2312", 936},
    {"MS936", 936},        {"GB18030", 54936},     {"CP949", 949},         {"UHC", 949},
    {"EUC-KR", 949},       {"CP950", 950},         {"BIG5", 950},          {"BIG-5", 950},
    {"ISO-8859-1", 28591}, {"ISO-8859-2", 28592},  {"ISO-8859-3", 28593},  {"ISO-8859-4", 28594},
    {"ISO-8859-5", 28595}, {"ISO-8859-6", 28596},  {"ISO-8859-7", 28597},  {"ISO-8859-8", 28598},
    {"ISO-8859-9", 28599}, {"ISO-8859-13", 28603}, {"ISO-8859-15", 28605}, {"KOI8-R", 20866},
    {"KOI8-U", 21866},     {"CP866", 866},         {"CP850", 850},         {"CP437", 437},
    {"EUC-JP", 20932},     {"ASCII", 20127},       {"US-ASCII", 20127},
};

/* A null name gives 0 before the table is read. */
UINT CodePageNumber(const char *name) {
  size_t i;
  if (!name) return 0;
  /* The bound comes from the array itself, so a new row needs no count changed here. */
  for (i = 0; i < sizeof kCodePages / sizeof kCodePages[0]; ++i) {
    /* Case is ignored but the whole name must match: "windows-1252" gives 1252, while "ISO8859-1",
       without its first hyphen, matches no row. */
    if (lstrcmpiA(name, kCodePages[i].name) == 0) return kCodePages[i].number;
  }
  /* 0 equals CP_ACP, so a caller must test for it before converting if an unknown name is not to
     mean the ANSI code page. */
  return 0;
}
