#include "platform/xdg_autostart.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace glidemark::platform {
namespace {

// Points HOME at a fresh folder and unsets XDG_CONFIG_HOME for one test.
class AutostartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/glidemark-autostart-XXXXXX";
    home_ = mkdtemp(pattern);
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path home_;
};

TEST_F(AutostartTest, EnableWritesTheEntryAndDisableRemovesIt) {
  XdgAutostart autostart("/opt/glidemark/glidemark");
  auto entry = home_ / ".config/autostart/glidemark.desktop";

  ASSERT_TRUE(autostart.enable());
  EXPECT_EQ(autostart.is_enabled(), true);
  std::string text = read(entry);
  EXPECT_NE(text.find("\nExec=\"/opt/glidemark/glidemark\" --autostart\n"), std::string::npos)
      << text;
  EXPECT_TRUE(text.starts_with("[Desktop Entry]\nType=Application\n"));

  ASSERT_TRUE(autostart.enable());  // enabling twice replaces the entry
  ASSERT_TRUE(autostart.disable());
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_EQ(autostart.is_enabled(), false);
  EXPECT_TRUE(autostart.disable());  // nothing to remove is not an error
}

TEST_F(AutostartTest, AbsoluteXdgConfigHomeIsUsedARelativeOneIsNot) {
  setenv("XDG_CONFIG_HOME", (home_ / "cfg").c_str(), 1);
  EXPECT_EQ(XdgAutostart::entry_path(), home_ / "cfg/autostart/glidemark.desktop");
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
  EXPECT_EQ(XdgAutostart::entry_path(), home_ / ".config/autostart/glidemark.desktop");
  unsetenv("HOME");
  EXPECT_FALSE(XdgAutostart::entry_path());
}

TEST(AutostartEntry, ExecutablePathIsQuotedAndEscaped) {
  std::string text = XdgAutostart::entry_text("/home/a b/100%/\"x\"$`y`\\z");
  EXPECT_NE(
      text.find("Exec=\"/home/a b/100%%/\\\\\"x\\\\\"\\\\$\\\\`y\\\\`\\\\\\\\z\" --autostart\n"),
      std::string::npos)
      << text;
}

}  // namespace
}  // namespace glidemark::platform
