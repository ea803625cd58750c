#pragma once
// `heliovel now --watch --rig`: the receiver behind rigctld kept on the frequency that the
// tracked figure's Doppler shift makes of --freq, retuned every --every seconds.
#include "commands/request.h"

namespace heliovel {

// The instants of the tracking: the first is SOURCE_DATE_EPOCH when set (then the elapsed
// time of the steady clock is added, so that a test can fix them all), else the system
// clock's next whole second; each next one is everySeconds later, due on the steady clock.
struct TrackClock {
  long long firstUtc = 0;    // seconds since 1970
  long long firstDueMs = 0;  // MonotonicMs at which the first instant is due
};
TrackClock StartTrackClock();

// RunTrack: request (kind kNow with rig, freqMhz and watch) tracked until a break. At a
// terminal the hour's figures as --watch paints them, and under them one line, rewritten in
// place, of what was last sent; elsewhere a line per frequency sent or failure (none while a
// failure's pause runs). Returns the exit status: 0 ended by the break key, 128 + the signal
// for SIGTERM or SIGHUP, 1 an output failed.
int RunTrack(const PrintoutRequest& request);

}  // namespace heliovel
