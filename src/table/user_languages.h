// The user's own languages, read from the system only when a load asks for
// them (QuorvinCreateForLanguages with a null list), never before.
//
// POSIX systems, as gettext reads them: the locale of messages is the first
// of LC_ALL, LC_MESSAGES and LANG that is set and not empty. When it is C or
// POSIX (with or without a code set), or none is set, the list is "C":
// English. Otherwise it is LANGUAGE, when that is set and not empty, and the
// locale of messages when it is not.
//
// Windows: the user's preferred UI languages (GetUserPreferredUILanguages,
// looked up when asked, so that the DLL still loads on a Windows that lacks
// it), or, where it is missing or fails, the user's default UI language
// (GetUserDefaultUILanguage), as language-REGION.
#pragma once

namespace quorvin {

// The list, separated by ';', in seam memory that the caller releases; null
// when memory runs short.
char *ReadUserLanguages();

}  // namespace quorvin
