// The frame player of libglidemark_multitouch_played, the scripted build of the multitouch
// framework for end-to-end tests: the program started whole reads its frames from a file that
// the test names in the environment variable GLIDEMARK_MULTITOUCH_FRAMES, so the test decides
// when and what is drawn.
//
// The file holds frame lines (frame_script.h). When it is a FIFO, the player reads the lines of
// every writer as they come, for the life of the process; a regular file is played once. Each
// frame is delivered on the player's own thread, after its wait, to the callback registered for
// the device. A line that does not read, or a frame the device refuses, is reported with a line
// on standard error; when the file cannot be opened the player says so there and plays nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/testing/frame_script.h"

namespace glidemark::platform::testing {

inline constexpr const char* kPlayedFramesVariable = "GLIDEMARK_MULTITOUCH_FRAMES";

// Delivers one frame's records to the device.
using FrameDelivery = std::function<void(const ScriptedFrame&)>;
// Connects the device (true) or disconnects it (false): the lines "connect" and "disconnect".
using ConnectDelivery = std::function<void(bool connected)>;

// Starts the player thread when GLIDEMARK_MULTITOUCH_FRAMES names a file; does nothing
// otherwise, and nothing on later calls. Called when the device is started, or, for a build
// whose device comes later, when the capture side watches. Without `connect` the lines
// "connect" and "disconnect" are lines that do not read.
void start_frame_player(FrameDelivery deliver, ConnectDelivery connect = {});

}  // namespace glidemark::platform::testing
