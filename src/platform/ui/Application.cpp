#include "platform/ui/Application.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Language.h"
#include "platform/ui/ServerWait.h"

namespace ui {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    nameTimeZone();
    applyLanguage(*this);
    // A statement of the screen's thread that the server leaves unanswered
    // is told to the user, who may stop waiting.
    installServerWait();
}

void Application::nameTimeZone()
{
    // Every date-time a query reads is converted as local time. With TZ unset
    // the C library reads /etc/localtime's status again on each conversion
    // (a system call per date cell of a long list); naming the same zone
    // file lets it keep what it read.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportEscaped("an event handler");
        return false;
    }
}

} // namespace ui
