#pragma once

// The forms the menu can open, by class name ("TFMasterBarang"). A form that
// is built registers here; a menu item whose form is not registered stays
// disabled, so the menu needs no code per form.
//
// Each subsystem library registers its forms in one function of its own
// (for example `masterdata::registerForms()`), which the program calls at
// start-up: a static registrar object in a form's source file would be
// dropped by the linker, since the subsystems are static libraries that
// nothing else references.
//
//   app::FormRegistry::addChild<TFMasterBarang>(QStringLiteral("TFMasterBarang"));
//   app::FormRegistry::addModal<TFPrintNeraca>(QStringLiteral("TFPrintNeraca"));

#include "platform/ui/Form.h"
#include "platform/ui/MdiHost.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace app {

class FormRegistry {
public:
    enum class Kind { Child, Modal };

    // Brings the open form of the class to the front or creates one in the
    // host (MdiHost::open does both).
    using OpenChild = std::function<ui::MdiForm *(ui::MdiHost &host)>;
    // Creates the form with that owner (null: without owner).
    using CreateModal = std::function<std::unique_ptr<ui::ModalForm>(QWidget *owner)>;

    static void addChild(const QString &formClass, OpenChild open);
    static void addModal(const QString &formClass, CreateModal create);

    template <class F>
    static void addChild(const QString &formClass)
    {
        addChild(formClass, [](ui::MdiHost &host) -> ui::MdiForm * { return host.open<F>(); });
    }
    template <class F>
    static void addModal(const QString &formClass)
    {
        addModal(formClass, [](QWidget *owner) -> std::unique_ptr<ui::ModalForm> { return std::make_unique<F>(owner); });
    }

    // A window of the MDI kind that the menu shows modally (the report
    // windows of the modal menu items), in a ui::MdiFormDialog.
    template <class F>
    static void addModalWindow(const QString &formClass)
    {
        addModal(formClass, [](QWidget *owner) -> std::unique_ptr<ui::ModalForm> {
            return std::make_unique<ui::MdiFormDialog>(owner, new F);
        });
    }
    static void remove(const QString &formClass);

    // A direct menu item's handler by its handler name
    // ("ExportHargaLockBarang1Click"), for items that a subsystem above the
    // main window provides; a handler the main window sets itself
    // (MainMenu::setHandler) comes first. Empty when none is registered.
    using Action = std::function<void()>;
    static void addAction(const QString &handlerName, Action action);
    static void removeAction(const QString &handlerName);
    static Action action(const QString &handlerName);

    static std::optional<Kind> kind(const QString &formClass);
    // The registered form classes, sorted.
    static QStringList formClasses();
    static bool isChild(const QString &formClass) { return kind(formClass) == Kind::Child; }
    static bool isModal(const QString &formClass) { return kind(formClass) == Kind::Modal; }

    // Null when the class is not registered as an MDI child.
    static ui::MdiForm *openChild(const QString &formClass, ui::MdiHost &host);
    // Null when the class is not registered as a modal form.
    static std::unique_ptr<ui::ModalForm> createModal(const QString &formClass, QWidget *owner);
};

} // namespace app
