/*
 * Tests of open_database and Database. Each test opens a store under the fixture's directory,
 * through dir() or through open() for a ready store, and checks one promise of database.h: where
 * the file lands, the permissions of the file and its journal, the error texts, the connection's
 * settings, and that with_connection keeps the lock for the whole operation.
 */
#include "store/database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using testing::column_texts;

class DatabaseTest : public testing::StoreTest {};

TEST_F(DatabaseTest, CreatesMissingDirectoriesAndTheFile) {
  const auto nested = dir() / "a" / "b";
  auto db = open_database(nested);
  ASSERT_TRUE(db.has_value()) << db.error();
  EXPECT_TRUE(std::filesystem::exists(nested / "glidemark.db"));
}

// Both folders must end at 0600. One file is new, and the other already exists with group and
// others read, so open_database has to tighten an existing file's mode as well as set the mode of
// a new one.
TEST_F(DatabaseTest, TheFileAndItsJournalAreTheUsersAlone) {
  namespace fs = std::filesystem;
  const auto owner_only = fs::perms::owner_read | fs::perms::owner_write;
  // A new file, and one left readable by others (as files of earlier versions are).
  const fs::path fresh = dir() / "fresh";
  const fs::path older = dir() / "older";
  fs::create_directories(older);
  std::ofstream(older / kDatabaseFileName).close();
  fs::permissions(older / kDatabaseFileName, fs::perms::owner_all | fs::perms::group_read |
                                                 fs::perms::others_read);
  for (const fs::path& folder : {fresh, older}) {
    SCOPED_TRACE(folder.string());
    auto db = open_database(folder);
    ASSERT_TRUE(db.has_value()) << db.error();
    EXPECT_EQ(fs::status(folder / kDatabaseFileName).permissions(), owner_only);
    // A journal that a write leaves behind while it runs.
    (*db)->with_connection([](sqlite3* connection) {
      // PERSIST keeps the journal file after the transaction ends instead of deleting it, so it is
      // still there to check. CREATE TABLE is the write that makes SQLite create the journal.
      sqlite3_exec(connection, "PRAGMA journal_mode=PERSIST; CREATE TABLE t(x);", nullptr,
                   nullptr, nullptr);
    });
    const fs::path journal = folder / (std::string(kDatabaseFileName) + "-journal");
    ASSERT_TRUE(fs::exists(journal));
    EXPECT_EQ(fs::status(journal).permissions(), owner_only);
  }
}

TEST_F(DatabaseTest, WithoutADirectoryOpensInTheCurrentDirectory) {
  const auto previous = std::filesystem::current_path();
  // The current directory is process-wide state, so it is restored right after the call, before an
  // ASSERT below can return early and leave it changed.
  std::filesystem::current_path(dir());
  auto db = open_database(std::nullopt);
  std::filesystem::current_path(previous);
  ASSERT_TRUE(db.has_value()) << db.error();
  EXPECT_TRUE(std::filesystem::exists(db_file()));
}

TEST_F(DatabaseTest, AFileThatCannotBeOpenedGivesSqlitesMessageAndThePath) {
  // A regular file where the directory should be: creating it fails quietly, opening fails.
  const auto blocker = dir() / "blocker";
  // Creating the directory fails on this regular file without reporting it. The first error seen
  // is therefore SQLite's open failure, followed by ": " and the file path.
  std::ofstream(blocker) << "not a directory";
  auto db = open_database(blocker);
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error(), "unable to open database file: " + (blocker / "glidemark.db").string());
}

TEST_F(DatabaseTest, APathWithANulByteIsRefusedBeforeSqliteSeesIt) {
  // The length 4 keeps the embedded NUL in the string; built from a plain C string, it would stop
  // at the NUL.
  const std::filesystem::path bad = dir().string() + std::string("/x\0y", 4);
  auto db = open_database(bad);
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error(), "The database path contains a NUL byte.");
}

TEST_F(DatabaseTest, ConnectionWaitsFiveSecondsAndReportsExtendedCodes) {
  auto db = open();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(column_texts(*db, "PRAGMA busy_timeout"), std::vector<std::string>{"5000"});
  db->with_connection([](sqlite3* connection) {
    testing::exec(connection, "INSERT INTO app_state VALUES ('k', 'v')");
    // The second insert reuses key 'k', so it breaks app_state's primary key.
    EXPECT_NE(sqlite3_exec(connection, "INSERT INTO app_state VALUES ('k', 'w')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // The primary-result accessor gives the extended code only when extended codes are on.
    EXPECT_EQ(sqlite3_errcode(connection), SQLITE_CONSTRAINT_PRIMARYKEY);
  });
}

TEST_F(DatabaseTest, AnOperationHoldsTheLockUntilItReturns) {
  auto db = open();
  ASSERT_NE(db, nullptr);
  std::atomic<bool> other_done = false;
  std::thread other;
  // The other thread starts while this operation holds the lock. Its run_locked must block until
  // the lambda returns, so other_done is still false after the 50 ms sleep.
  db->with_connection([&](sqlite3*) {
    other = std::thread([&] {
      EXPECT_TRUE(run_locked(*db, "INSERT INTO app_state VALUES ('k', 'v')", {}).has_value());
      other_done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(other_done) << "another operation reached the connection meanwhile";
  });
  // The join happens after the hold ends. Inside it, this thread would wait on a thread that is
  // itself waiting for the lock.
  other.join();
  EXPECT_TRUE(other_done);
}

}  // namespace
}  // namespace glidemark::store
