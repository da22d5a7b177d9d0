// quorvin::language from one thread: what a switch formats through, what a
// failed one keeps, what outlives a switch, and that the global table stays
// the host's. The same class under threads is in
// tests/language_switch_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "quorvin.hpp"
#include "support/designated_table.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

const Pairs kFrench = {
    {"Hello %1:s", "Bonjour %1:s"}, {"A=%1:s B=%2:d", "B=%2:d A=%1:s"}, {"Open", "Ouvrir"}};
const Pairs kGerman = {{"Hello %1:s", "Hallo %1:s"}, {"Open", "Öffnen"}};

class CxxLanguage : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(Quorvin_Global_Object, nullptr) << "a language designated a table"; }

  TempFile french_{TranslationFile(kFrench), "fr.txt"};
  TempFile german_{TranslationFile(kGerman), "de.txt"};
};

TEST_F(CxxLanguage, FormatsAndFindsThroughTheTableItSwitchedTo) {
  language ui;
  EXPECT_EQ(ui.format("Hello %1:s", "Ann"), "Hello Ann");  // no table before the first switch
  EXPECT_EQ(ui.find("Open"), "Open");

  ASSERT_TRUE(ui.switch_to(french_.path()));
  EXPECT_EQ(ui.format("A=%1:s B=%2:d", std::string("x"), 5), "B=5 A=x");
  char line[8];
  EXPECT_EQ(ui.format_to(line, "Hello %1:s", "Ann"), 11u);
  EXPECT_STREQ(line, "Bonjour");
  EXPECT_EQ(ui.format(runtime(std::string("Hello %1:s")), "Ann"), "Bonjour Ann");
  EXPECT_THROW(ui.format(runtime("Hello %1:s"), 5), format_error);
  EXPECT_EQ(ui.find(std::string("Open")), "Ouvrir");
  EXPECT_EQ(ui.find("Close"), "Close");
  EXPECT_EQ(ui.find(nullptr), "");
}

TEST_F(CxxLanguage, SwitchesAndKeepsTheLanguageWhenTheLoadFails) {
  language ui;
  ASSERT_TRUE(ui.switch_to(std::string(french_.path())));
  const std::string open = ui.find("Open");  // a copy: the French table goes at the next switch

  ASSERT_TRUE(ui.switch_to(german_.path()));
  EXPECT_EQ(ui.format("Hello %1:s", "Ann"), "Hallo Ann");
  EXPECT_EQ(ui.find("Open"), "Öffnen");
  EXPECT_EQ(open, "Ouvrir");

  EXPECT_FALSE(ui.switch_to("/nonexistent/quorvin/lang.txt"));
  EXPECT_FALSE(ui.switch_to(table{}));
  EXPECT_EQ(ui.format("Hello %1:s", "Ann"), "Hallo Ann");

  EXPECT_TRUE(ui.switch_to(table::load(french_.path())));
  EXPECT_EQ(ui.find("Open"), "Ouvrir");
}

TEST_F(CxxLanguage, LeavesTheGlobalObjectToTheHost) {
  // A language formats through its own table: what the host designates
  // neither changes it nor is changed by it.
  const table mine = table::load(german_.path());
  Quorvin_Global_Object = mine.get();
  {
    language ui;
    ASSERT_TRUE(ui.switch_to(french_.path()));
    EXPECT_EQ(Quorvin_Global_Object, mine.get());
    EXPECT_EQ(ui.format("Hello %1:s", "Ann"), "Bonjour Ann");
    EXPECT_EQ(quorvin::format("Hello %1:s", "Ann"), "Hallo Ann");
  }
  EXPECT_EQ(Quorvin_Global_Object, mine.get());
  Quorvin_Global_Object = nullptr;
  {
    language ui;
    ASSERT_TRUE(ui.switch_to(french_.path()));
    EXPECT_EQ(Quorvin_Global_Object, nullptr);
  }
}

}  // namespace
}  // namespace quorvin::testing
