// Eight bytes as a double (and the first four as a float widened to double): the program's
// number text must equal the exact reference in both precisions; a difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/exact_decimal.h"
#include "textio/number_text.h"

namespace {

// Compares both texts of v; prints the value and the two texts before aborting.
void Compare(double v) {
  for (bool single : {false, true}) {
    const std::string got =
        heliovel::NumberText(v, single ? heliovel::Precision::kSingle : heliovel::Precision::kDouble);
    const std::string want = heliovel_test::ReferenceNumberText(v, single);
    if (got != want) {
      std::fprintf(stderr, "%a %s: \"%s\" but the exact text is \"%s\"\n", v, single ? "single" : "double", got.c_str(),
                   want.c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  double v;
  std::memcpy(&v, bytes, sizeof v);
  Compare(v);
  float f;
  std::memcpy(&f, bytes, sizeof f);
  Compare(static_cast<double>(f));
  return 0;
}
