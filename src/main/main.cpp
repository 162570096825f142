// The program: the application, its title and style, the protected
// settings, and the main window, whose closing ends the run. This is where
// the areas are wired together (the forms each subsystem registers).

#include "main/ProgramForms.h"
#include "main/StartAhead.h"
#include "main/StartupProbe.h"
#include "main/WindowSystemRoundTrip.h"
#include "app/AntrianStockInbox.h"
#include "app/ApprovalInbox.h"
#include "app/Secrets.h"
#include "app/Utama.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <exception>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Before the thread below reads the environment.
    ui::Application::nameTimeZone();
    // The fonts' configuration, and each subsystem's forms registered (menu
    // items of forms not built yet stay disabled), while the application
    // connects to the display. Started from a desktop launcher, the platform
    // plugin takes its start-up notice out of the environment while it
    // connects, and fontconfig reads the environment without the lock Qt
    // takes: the fonts are then left to Qt on this thread.
    const bool fontsAhead = !qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID");
    program::StartAhead ahead([fontsAhead] {
        if (fontsAhead)
            program::readFontConfiguration();
        program::registerProgramForms();
    });
    // An exception that escapes every handler of an event is shown and
    // logged by the application instead of ending the program.
    ui::Application application(argc, argv);
    ui::Application::setApplicationName(u"Velmora"_s);
    ui::applyStyle(application);

    app::Secrets secrets;
    try {
        secrets = app::loadSecrets(app::secretsPath());
    } catch (const std::exception &e) {
        // Without the protected settings there is nothing to run.
        ui::Dialogs::error(ui::errorText(e));
        return 1;
    }

    ahead.wait();
    app::TFUtama main(std::move(secrets), ui::Application::arguments().mid(1));
    // Today's approval requests in the status bar's popup.
    app::attachApprovalInbox(main);
    // The stock queue's set-aside rows beside them.
    app::attachAntrianStockInbox(main);
    // Start-up timing for bench/LaunchBench.cpp; nothing unless asked for.
    program::installStartupProbe(main);
    // The window's first pixels before the database: the connection and the
    // company are read once they are on the display.
    main.afterFirstPaint = [&main](std::function<void()> work) { program::onDisplay(&main, std::move(work)); };
    main.showMaximized();
    return ui::Application::exec();
}
