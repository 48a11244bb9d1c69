#include "core/services.h"

namespace lum {

TrashOutcome Services::MoveToTrash(const std::string& file) { return lum::MoveToTrash(file, TrashPlaces::OfProcess()); }

std::string ErrorText(const std::string& what, const std::string& reason) {
  return "\nОшибка:\t" + what + "\nПричина:\t" + reason;
}

void ShowError(Services& services, const std::string& what, const std::string& reason) {
  services.MessageBox(ErrorText(what, reason));
}

}  // namespace lum
