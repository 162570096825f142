#pragma once

// Long work that lets the event loop run (to paint its window, to move a
// bar, to be stopped) must not be entered again, nor have its window closed
// under it, by a click or a key that arrives meanwhile. While an InputBlock
// lives, no click, key, wheel, shortcut or close of the user reaches a window
// that was open when it began; windows opened since (the progress dialog
// with its "Batal", a message) take their input as usual:
//
//   ui::InputBlock block;        // before the first event runs
//   for (const QString &batch : batches) {
//       run(batch);
//       bar->setValue(++done);
//       QCoreApplication::processEvents();
//   }
//
// What the user does meanwhile is dropped, as a modal dialog drops what is
// meant for the windows behind it. ui::Progress holds one from its start.

#include <QObject>
#include <QPointer>

#include <vector>

class QEvent;
class QWidget;

namespace ui {

class InputBlock : public QObject {
public:
    InputBlock();
    ~InputBlock() override;
    InputBlock(const InputBlock &) = delete;
    InputBlock &operator=(const InputBlock &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool blocks(const QWidget *window) const;

    std::vector<QPointer<QWidget>> m_windows;
};

} // namespace ui
