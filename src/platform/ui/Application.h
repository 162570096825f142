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

    // Names the zone file in TZ when it is unset, as the constructor does.
    // A program that starts threads before the application calls it first:
    // changing the environment is not safe while another thread reads it.
    static void nameTimeZone();

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui
