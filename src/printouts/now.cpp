#include "printouts/now.h"

#include <cstdio>

namespace heliovel {

// Not built yet: the command line is read and checked, and the command says it cannot answer.
int RunNow(const PrintoutRequest&) {
  std::fputs("heliovel now: the figures for now are not available in this version\n", stderr);
  return 1;
}

}  // namespace heliovel
