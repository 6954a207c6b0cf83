// What both fuzz targets run against: a recording application handle with a real database in
// a temporary directory, registered as setup registers it, with fakes for the privacy probes
// and the keyboard. Made once per process; the store is emptied when it grows too large, so
// every run stays fast. Single-threaded, as libFuzzer calls its targets.
#pragma once

#include <memory>
#include <string>

#include "app/app_state.h"
#include "platform/testing/recording_app_handle.h"

namespace glidemark::fuzz {

struct FuzzState {
  std::shared_ptr<platform::testing::RecordingAppHandle> app;
  std::shared_ptr<app::AppState> state;
};

// The process's one fuzz state.
FuzzState& fuzz_state();

// Every row of the store, as text: what a refused call must leave unchanged.
std::string store_snapshot(app::AppState& state);

// The number of stored bindings.
long long binding_count(app::AppState& state);

// Empties the store (and the handle's records) once it holds more than a few dozen bindings.
void keep_store_small(FuzzState& fuzz);

}  // namespace glidemark::fuzz
