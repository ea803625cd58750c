#pragma once
// `heliovel now`: the figures of the hour that is running, for each site of the request.
#include "printouts/request.h"

namespace heliovel {

// RunNow: request (kind kNow, already checked) printed as its format asks; returns the exit
// status (0 done, 1 an output failed or the figures cannot be given).
int RunNow(const PrintoutRequest& request);

}  // namespace heliovel
