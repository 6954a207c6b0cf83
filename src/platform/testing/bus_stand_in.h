// A stand-in for a desktop service on a test's private bus: owns a well-known name, exports one
// object with the interface described by introspection XML, records every call, answers each
// method with a reply the test gives, and keeps the values of its properties. Runs on a thread
// of its own with its own GLib main context; stopped on destruction. Thread-safe.
#pragma once

#include <atomic>
#include <expected>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _GMainContext GMainContext;

namespace glidemark::platform::testing {

struct StandInService {
  std::string address{};      // of the bus
  std::string name{};         // the name it owns ("org.freedesktop.portal.Desktop")
  std::string object_path{};  // of its one object
  std::string introspection_xml{};
  // Method name -> reply in GVariant text form ("(objectpath '/a/b',)"); "()" when absent.
  std::map<std::string, std::string> replies{};
  // Property name -> its value in GVariant text form ("false").
  std::map<std::string, std::string> properties{};
};

class BusStandIn {
 public:
  // Fails, with GIO's message, when it cannot connect, export or own its name within ten
  // seconds.
  [[nodiscard]] static std::expected<std::unique_ptr<BusStandIn>, std::string> start(
      StandInService service);

  ~BusStandIn();
  BusStandIn(const BusStandIn&) = delete;
  BusStandIn& operator=(const BusStandIn&) = delete;

  // Each call so far, in order: "Method (arguments)" in GVariant text form
  // ("Screenshot ('', {'interactive': <true>})"), "get Property", "set Property value".
  std::vector<std::string> calls() const;
  // A property's value now, in GVariant text form.
  std::string property(const std::string& name) const;

  // The GIO callbacks, on the stand-in's thread.
  friend struct StandInCallbacks;

 private:
  explicit BusStandIn(StandInService service);
  // The thread's body: connects, exports, owns the name, reports how that went through
  // `started` (empty: it did), then serves until `stopping_` is set.
  void serve(std::promise<std::string> started);

  // Set once at construction
  const StandInService service_;
  GMainContext* const context_;

  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  // Guarded by mutex_
  std::vector<std::string> calls_;
  std::map<std::string, std::string> properties_;

  std::thread thread_;
};

}  // namespace glidemark::platform::testing
