/*
 * Exercises XdgAutostart under a throwaway HOME: writing, replacing and removing the entry,
 * picking its folder from XDG_CONFIG_HOME or HOME, the exact escaping of the Exec line, refusing
 * paths the entry cannot carry, and a real launch through GLib's desktop-entry reader. The
 * fixture's SetUp rewrites the process environment, so each fixture test starts with no
 * XDG_CONFIG_HOME and an empty home folder, which TearDown deletes with everything written.
 */
#include "platform/xdg_autostart.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <gio/gdesktopappinfo.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace glidemark::platform {
namespace {

// Points HOME at a fresh folder and unsets XDG_CONFIG_HOME for one test.
class AutostartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array, not
    // a literal.
    char pattern[] = "/tmp/glidemark-autostart-XXXXXX";
    home_ = mkdtemp(pattern);
    // The third argument 1 overwrites any HOME already set, so entry_path resolves under the
    // temporary folder.
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  static std::string read(const std::filesystem::path& path) {
    // A file that does not exist yet reads as empty text; the wait loop in the GLib test relies on
    // this.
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
  // XDG_CONFIG_HOME still holds the relative value here, so without HOME no folder can be named
  // and entry_path fails.
  unsetenv("HOME");
  EXPECT_FALSE(XdgAutostart::entry_path());
}

TEST(AutostartEntry, ExecutablePathIsQuotedAndEscaped) {
  // Inside the quotes each of the quotation mark, $, backtick and backslash gets a backslash, and
  // then every backslash is doubled again by the entry's string escaping, so one backslash in the
  // path appears as four in the file.
  std::string text = XdgAutostart::entry_text("/home/a b/\"x\"$`y`\\z").value();
  EXPECT_NE(text.find("Exec=\"/home/a b/\\\\\"x\\\\\"\\\\$\\\\`y\\\\`\\\\\\\\z\" --autostart\n"),
            std::string::npos)
      << text;
  // A "%" switches to the sh form: the path travels as sh's $0 with "%" doubled, so nothing in it
  // is read as a field code.
  text = XdgAutostart::entry_text("/home/a=b/100%").value();
  EXPECT_NE(text.find("Exec=sh -c \"exec \\\\\"\\\\$0\\\\\" --autostart\" \"/home/a=b/100%%\"\n"),
            std::string::npos)
      << text;
}

TEST_F(AutostartTest, APathTheEntryCannotCarryIsRefusedAndNothingIsWritten) {
  const std::string control =
      "the program's path holds a line break or another control character, which a login "
      "entry cannot carry";
  const struct Case {
    const char* name;
    std::string path;
    std::string error;
  } cases[] = {
      {"a line break with a second Exec line", "/opt/x\nExec=touch pwned\n", control},
      {"a carriage return", "/opt/x\rExec=touch pwned", control},
      {"a tab", "/opt/a\tb/glidemark", control},
      {"another control character", std::string("/opt/a\x01b"), control},
      {"delete", "/opt/a\x7f", control},
      {"not UTF-8", "/opt/\xff\xfe/glidemark",
       "the program's path is not UTF-8 text, which a login entry cannot carry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XdgAutostart autostart(c.path);
    const auto enabled = autostart.enable();
    ASSERT_FALSE(enabled.has_value());
    EXPECT_EQ(enabled.error(), c.error);
    EXPECT_FALSE(std::filesystem::exists(home_ / ".config/autostart/glidemark.desktop"));
  }
}

TEST_F(AutostartTest, GLibLaunchesTheEntryOfAnyPathItWrites) {
  // Folders whose names a shell, GLib's field codes or env could misread.
  for (const char* name : {"100% \"odd\" $dir`s`", "a=b 100%", "x=1", "a\\b=%%c"}) {
    SCOPED_TRACE(name);
    // A stand-in program that writes down the arguments it was started with.
    const std::filesystem::path folder = home_ / name;
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "glidemark";
    const std::filesystem::path ran = home_ / "ran";
    // Removing the previous iteration's output keeps the wait below from being satisfied by an
    // earlier launch.
    std::filesystem::remove(ran);
    // The script writes all its arguments joined by blanks, so an Exec line that split the path or
    // added arguments shows up in the comparison.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$*\" > '" << ran.string() << "'\n";
    // owner_all replaces the permissions with read, write and execute for the owner, which the
    // launch needs.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    ASSERT_TRUE(XdgAutostart(program).enable().has_value());
    const auto entry = home_ / ".config/autostart/glidemark.desktop";
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    ASSERT_NE(info, nullptr) << "GLib refuses the entry:\n" << read(entry);
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    g_object_unref(info);
    ASSERT_TRUE(launched) << (error ? error->message : "");
    // The launch returns once the program is started; wait (boundedly) for what it writes.
    for (int i = 0; i < 500 && read(ran).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(read(ran), "--autostart") << read(entry);
  }
}

}  // namespace
}  // namespace glidemark::platform
