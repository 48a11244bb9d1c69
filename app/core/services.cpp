/*
 * Builds the two-part error box; only its labels are translated here, the arguments go in as
 * given.
 */
#include "core/services.h"

#include "core/texts.h"

namespace lum {

// Without lum:: the name would find this member, not the free function.
TrashOutcome Services::MoveToTrash(const std::string& file) { return lum::MoveToTrash(file, TrashPlaces::OfProcess()); }

std::string ErrorText(const std::string& what, const std::string& reason) {
  return "\n" + Tr(text::kErrorLabel) + "\t" + what + "\n" + Tr(text::kReasonLabel) + "\t" + reason;
}

void ShowError(Services& services, const std::string& what, const std::string& reason) {
  services.MessageBox(ErrorText(what, reason));
}

}  // namespace lum
