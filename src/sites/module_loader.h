#pragma once
// The program's own modules (the plot's drawing): shared objects that only the runs needing
// them load, so that every other run maps none of their libraries.
#include <string>

namespace heliovel {

// Where a module lies: fromBin, its installed path relative to the program's folder
// ("../lib/heliovel/heliovel-plot.so"); inBuild, its file name beside the program in the
// build tree; what, the words for it in a reason ("plot module").
struct ProgramModule {
  const char* fromBin;
  const char* inBuild;
  const char* what;
};

// LoadModuleEntry: the symbol entry of module m, looked for only at the program's own
// location (/proc/self/exe), installed then in the build tree, never from the environment or
// the current folder, so that no one else's code is loaded. The module stays loaded. Null,
// with the reason in error, when there is no module, it cannot be loaded or has no entry
// (another build). Callers keep the answer: each call loads afresh.
void* LoadModuleEntry(const ProgramModule& m, const char* entry, std::string& error);

}  // namespace heliovel
