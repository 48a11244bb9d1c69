/*
 * Stacks two arrow buttons that share the widget's space and passes each click on to the owner's
 * callback as a direction.
 */
#include "ui/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace lum::ui {

UpDown::UpDown(QWidget* parent, std::function<void(bool up)> onStep) : QWidget(parent), onStep_(std::move(onStep)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const bool up : {true, false}) {
    auto* button = new QToolButton(this);
    button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    // A button held down keeps emitting clicked, so one press can bring many steps.
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
    connect(button, &QToolButton::clicked, this, [this, up] { Step(up); });
    layout->addWidget(button);
  }
}

void UpDown::Step(bool up) {
  // Step is public, so it can also be called while the control is disabled.
  if (isEnabled() && onStep_) onStep_(up);
}

}  // namespace lum::ui
