#include "store/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/database.h"
#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

namespace fs = std::filesystem;

// The usual umask of a desktop session: without its own mode a new folder would be 0755.
class Umask022 {
 public:
  Umask022() : old_(::umask(022)) {}
  ~Umask022() { ::umask(old_); }

 private:
  mode_t old_;
};

class PrivateFolderTest : public testing::StoreTest {};

TEST_F(PrivateFolderTest, TheDataFolderAndItsMissingParentsAreTheUsersAloneUnderUmask022) {
  const Umask022 umask;
  // A folder the user made, readable by others: it stays as it is.
  const fs::path users = dir() / "home";
  fs::create_directory(users);
  fs::permissions(users, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  const fs::path data_home = users / ".local" / "share";
  const fs::path data = data_home / "com.glidemark.app";

  auto db = open_database(data);
  ASSERT_TRUE(db.has_value()) << db.error();
  for (const fs::path& made : {users / ".local", data_home, data}) {
    SCOPED_TRACE(made.string());
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
  }
  EXPECT_EQ(fs::status(users).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(PrivateFolderTest, AStricterUmaskStillLeavesTheUserTheFolder) {
  const mode_t old = ::umask(0277);
  make_private_folder(dir() / "strict");
  ::umask(old);
  EXPECT_EQ(fs::status(dir() / "strict").permissions(), fs::perms::owner_all);
}

}  // namespace
}  // namespace glidemark::store
