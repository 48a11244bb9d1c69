// lum-rewrite-loop FOLDER profile|config|definitions
// Rewrites one of the files LUM rewrites in the program folder FOLDER (the automatic profile, config.ini or
// props.xml) through the program's own write path, alternating between a few complete versions, until it
// is killed. "written" on standard output says the first write is complete, so a kill after it lands in a
// rewrite.

#include <cstddef>
#include <cstdio>

#include "faults/rewritten_file.h"

int main(int argc, char** argv) {
  const auto file = argc == 3 ? lum::faults::MakeRewrittenFile(argv[2], argv[1]) : nullptr;
  if (file == nullptr) {
    std::fprintf(stderr, "usage: lum-rewrite-loop FOLDER profile|config|definitions\n");
    return 2;
  }
  for (std::size_t round = 0;; ++round) {
    if (!file->Write(round % file->Versions())) {
      std::fprintf(stderr, "lum-rewrite-loop: %s was not written\n", file->Path().c_str());
      return 1;
    }
    if (round == 0) {
      std::puts("written");
      std::fflush(stdout);
    }
  }
}
