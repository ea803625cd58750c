#pragma once
// The program's own modules (the plot's drawing): shared objects that only the runs needing
// them load, so that every other run maps none of their libraries.
#include <string>

namespace heliovel {

// Where a module lies: fromBin, its installed path relative to the program's folder
// ("../lib/heliovel/heliovel-plot.so"); inBuild, its file name beside the program in the
// build tree; what, the words for it in a reason ("plot module"); buildId, the GNU build ID
// (hex) that the build recorded for it.
struct ProgramModule {
  const char* fromBin;
  const char* inBuild;
  const char* what;
  const char* buildId;
};

// LoadModuleEntry: the symbol entry of module m, looked for only at the program's own
// location (/proc/self/exe), installed then in the build tree, never from the environment or
// the current folder, so that no one else's code is loaded. Before it is mapped, the file is
// read and checked: an ELF shared object of this machine whose every part lies inside the
// file (a cut file would fault when mapped) and whose build ID is m.buildId. The module stays
// loaded. Null, with the reason in error (one line), when there is no module, it is damaged
// or of another build, cannot be loaded or has no entry. Callers keep the answer: each call
// loads afresh.
void* LoadModuleEntry(const ProgramModule& m, const char* entry, std::string& error);

}  // namespace heliovel
