// The peers that quorvin is measured against: glibc's dgettext on the same
// catalogue compiled to .mo, under a real (non-C) locale, and a hash map
// built from the same pairs.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "catalogue.h"
#include "quorvin.h"

namespace quorvin::bench {

using HashMap = std::unordered_map<std::string_view, const char *>;

// Puts the private fr_FR.UTF-8 locale of DIR/locpath in force (all but
// LC_NUMERIC, which stays "C" so that reports print numbers alike); exits
// when it cannot be had, since dgettext would then answer every text with
// itself and its figures would mean nothing.
void UsePrivateLocale(const std::string &data_dir);

// Binds the catalogue's gettext domain to DIR/locale.
void BindDomain(const Catalogue &catalogue, const std::string &data_dir);

HashMap BuildHashMap(const Catalogue &catalogue);

// Checks that quorvin, dgettext and the hash map give every pair's
// translation and hand back every missing text itself; exits otherwise. It
// also warms each peer as a running program would be.
void CheckPeers(const Catalogue &catalogue, const TranslationTable *table, const HashMap &map);

}  // namespace quorvin::bench
