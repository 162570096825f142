// The program: the application, its title and style, the protected
// settings, and the main window, whose closing ends the run.

#include "app/ProgramForms.h"
#include "app/Secrets.h"
#include "app/Utama.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ui::applyStyle(application);

    app::Secrets secrets;
    try {
        secrets = app::loadSecrets(app::secretsPath());
    } catch (const std::exception &e) {
        ui::Dialogs::error(QString::fromUtf8(e.what()));
        return 1;
    }

    // Each subsystem registers its forms; menu items of forms not built yet stay disabled.
    app::registerProgramForms();

    app::TFUtama main(std::move(secrets), QApplication::arguments().mid(1));
    main.showMaximized();
    return QApplication::exec();
}
