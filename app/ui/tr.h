#pragma once
// The program's texts for Qt's widgets: lum::Tr (core/translation.h) as a QString.

#include <QString>

#include "core/translation.h"

namespace lum::ui {

template <typename... Arguments>
QString Tr(text::Text text, const Arguments&... arguments) {
  return QString::fromStdString(lum::Tr(text, arguments...));
}

}  // namespace lum::ui
