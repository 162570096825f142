#pragma once

#include <QApplication>

namespace ui {

// The program's application object: an exception that escaped every handler
// of an event is shown and logged there (ui::reportEscaped) instead of ending
// the program.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui
