/*
 * Checks that probing translates the host's answers into the expected JSON without asking for
 * anything. It also checks that each request function touches only its own permission, counted by
 * the recording fake.
 */
#include <gtest/gtest.h>

#include "permissions/permission_requests.h"
#include "permissions/permission_status.h"
#include "platform/testing/recording_privacy.h"

namespace glidemark::permissions {
namespace {

using platform::testing::RecordingPrivacy;

TEST(ProbePermissions, MapsTheHostAnswers) {
  struct Case {
    std::uint32_t listen_access;
    bool trusted;
    const char* json;
  };
  // In this table, 0 reads as granted and 1 as denied. The values 2, 3 and the largest 32-bit
  // value all exercise the undetermined branch; each is paired with both trust answers across the
  // rows.
  const Case cases[] = {
      {0, true, R"({"input_monitoring":"granted","accessibility":"granted","required":false})"},
      {0, false, R"({"input_monitoring":"granted","accessibility":"unknown","required":false})"},
      {1, true, R"({"input_monitoring":"denied","accessibility":"granted","required":true})"},
      {2, false, R"({"input_monitoring":"unknown","accessibility":"unknown","required":true})"},
      {3, true, R"({"input_monitoring":"unknown","accessibility":"granted","required":true})"},
      {0xffffffff, false,
       R"({"input_monitoring":"unknown","accessibility":"unknown","required":true})"},
  };
  for (const auto& c : cases) {
    // Labels any failure with the expected JSON so the failing row can be identified.
    SCOPED_TRACE(c.json);
    // A new fake per row keeps each row's request counters starting at zero.
    RecordingPrivacy privacy;
    privacy.set_listen_event_access(c.listen_access);
    privacy.set_process_trusted(c.trusted);
    const PermissionStatus status = probe_permissions(privacy);
    EXPECT_EQ(write_permission_status(status), c.json);
    // Probing must not prompt, so neither request counter may move.
    EXPECT_EQ(privacy.listen_event_requests() + privacy.process_trust_requests(), 0);
  }
}

TEST(RequestPermissions, EachAsksForItsOwnPermissionOnly) {
  RecordingPrivacy privacy;
  // Asking with the prompt option still counts as one trust request on the fake, and it must leave
  // the listen counter alone.
  request_accessibility(privacy);
  EXPECT_EQ(privacy.process_trust_requests(), 1);
  EXPECT_EQ(privacy.listen_event_requests(), 0);
  request_input_monitoring(privacy);
  EXPECT_EQ(privacy.process_trust_requests(), 1);
  EXPECT_EQ(privacy.listen_event_requests(), 1);
}

}  // namespace
}  // namespace glidemark::permissions
