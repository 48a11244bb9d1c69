// Profile files of any bytes: the header with its times, and the whole profile read with and without a
// save page window and a current camera. What was read is written again and read back: from then on
// reading and writing change nothing (the first round may, where a file's texts and numbers disagree).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/profile/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  (void)lum::DecodeProfileTimes(file);
  for (const bool pageHasWindow : {true, false}) {
    for (const bool readCamera : {true, false}) {
      const lum::DecodedProfile decoded = lum::DecodeProfile(file, lum::SavePageState{}, pageHasWindow, readCamera);
      if (decoded.savePageValues > 0 && !decoded.times) std::abort();
      if (!decoded.error.empty() || !pageHasWindow || !readCamera) continue;
      auto encode = [](const lum::DecodedProfile& profile) {
        return lum::EncodeProfile(*profile.times, {profile.savePage, true, profile.mainWindow, profile.cameraState});
      };
      auto read = [](const std::vector<std::uint8_t>& bytes) {
        lum::DecodedProfile profile = lum::DecodeProfile(bytes, lum::SavePageState{}, true, true);
        if (!profile.error.empty() || !profile.savePageComplete) std::abort();
        return profile;
      };
      const lum::DecodedProfile first = read(encode(decoded));
      const std::vector<std::uint8_t> written = encode(first);
      const lum::DecodedProfile second = read(written);
      if (second.savePage != first.savePage || second.mainWindow != first.mainWindow ||
          second.cameraState != first.cameraState || second.times != first.times || encode(second) != written) {
        std::abort();
      }
    }
  }
  return 0;
}
