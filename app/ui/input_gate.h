#pragma once
// A window that holds the user's input for itself as a modal window does, without being modal to Qt.
//
// Qt drops the window system's close request for a window that a modal window blocks, so a modal series
// window would leave the main window's close button dead for the whole series. A window run here is shown
// without modality, in a loop of its own, while an application event filter takes the user's input away
// from every other window of the program: clicks, keys, shortcuts, the wheel, touch, drops. What the window
// system asks of the windows (closing, moving, painting) still reaches them.
//
// Input still reaches the window itself, the windows it owns (a frame's progress window, the menu of one of
// its fields) and any window modal to Qt (a message box opened meanwhile), which blocks the rest by itself.
// Gates nest: a window run from another's loop holds the input, the outer one's included, until it ends.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QDialog;

namespace lum::ui {

class InputGate : public QObject {
 public:
  // Holds the input for `window` while the gate exists.
  explicit InputGate(QWidget& window);
  ~InputGate() override;
  InputGate(const InputGate&) = delete;
  InputGate& operator=(const InputGate&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  // The receiver belongs to the gate's window, to a window it owns or to a modal window.
  bool Allowed(const QObject* receiver) const;

  QPointer<QWidget> window_;
};

// Shows the dialog without modality and runs a loop with the input held for it until it finishes (or the
// program ends every loop); the dialog's result, Rejected when the loop ended otherwise.
int RunHoldingInput(QDialog& dialog);

}  // namespace lum::ui
