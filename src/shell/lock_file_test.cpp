/*
 * Plays two copies of the program: a forked child takes the lock and reports over one pipe. The
 * parent then finds the lock refused, ends the child by closing a second pipe, and takes the lock
 * itself. A separate test checks that a missing folder yields the path and the system's message.
 */
#include "shell/lock_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace glidemark::shell {
namespace {

namespace fs = std::filesystem;

TEST(LockFile, OneProcessHoldsItUntilItEndsAndTheNextThenTakesIt) {
  char name[] = "/tmp/glidemark-lock-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const fs::path lock = fs::path(name) / "glidemark.lock";

  int held[2];
  int go[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t holder = ::fork();
  // The child closes each pipe end it does not use, so that once the parent closes go[1] no writer
  // is left and the child's read returns.
  if (holder == 0) {
    ::close(held[0]);
    ::close(go[1]);
    const auto taken = hold_lock_file(lock);
    const char answer = taken && *taken ? 'y' : 'n';
    (void)!::write(held[1], &answer, 1);
    // _exit then leaves without running the test framework's exit handlers in this copy of the
    // parent.
    char ignored = 0;
    (void)!::read(go[0], &ignored, 1);  // until the test lets it end
    ::_exit(0);
  }
  ::close(held[1]);
  ::close(go[0]);
  char answer = 0;
  ASSERT_EQ(::read(held[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  // This runs only after the child's answer has arrived, so the child surely holds the lock by
  // then.
  EXPECT_EQ(hold_lock_file(lock), false) << "a second copy finds it held";
  // The file was created by the child with mode 0600.
  EXPECT_EQ(fs::status(lock).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  ::close(go[1]);
  ::waitpid(holder, nullptr, 0);
  // waitpid has returned, so the child has ended and the kernel has released its lock.
  EXPECT_EQ(hold_lock_file(lock), true) << "it goes with the process that held it";
  ::close(held[0]);
  fs::remove_all(name);
}

TEST(LockFile, AFolderThatIsNotThereIsTheSystemsMessage) {
  EXPECT_EQ(hold_lock_file("/nonexistent-folder/glidemark.lock").error(),
            "/nonexistent-folder/glidemark.lock: No such file or directory");
}

}  // namespace
}  // namespace glidemark::shell
