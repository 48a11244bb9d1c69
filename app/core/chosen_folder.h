#pragma once
// What the folder chooser's OK does with the folder typed or picked: a folder that does not exist yet is
// offered to be made (a new session's folder is usually typed in), and one that cannot take pictures is
// refused now, with the reason, rather than at the first shot.

#include <string>

namespace lum {

class Services;

// True when `folder` may be taken: it is a folder (made when missing and the user agreed) that a file can be
// written in. Otherwise the user has been told why (or declined to make it) and the chooser stays open.
bool AcceptChosenFolder(Services& services, const std::string& folder);

}  // namespace lum
