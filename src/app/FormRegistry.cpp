/*
 * Keeps two process-wide tables, one from form class to the callback that opens the form and one
 * from handler name to a menu action. Registration inserts by key, so a second registration under
 * the same name replaces the first. Lookups of an unknown name give an empty result, which lets
 * the menu ask about forms that were never registered.
 */
#include "app/FormRegistry.h"

#include <QHash>

namespace app {

namespace {

struct Entry {
    FormRegistry::Kind kind;
    FormRegistry::OpenChild open;
    FormRegistry::CreateModal create;
};

// Built on first use, so registration works whatever the order in which static objects are
// initialised.
QHash<QString, Entry> &entries()
{
    static QHash<QString, Entry> map;
    return map;
}

QHash<QString, FormRegistry::Action> &actions()
{
    static QHash<QString, FormRegistry::Action> map;
    return map;
}

} // namespace

void FormRegistry::addAction(const QString &handlerName, Action action)
{
    actions().insert(handlerName, std::move(action));
}

void FormRegistry::removeAction(const QString &handlerName)
{
    actions().remove(handlerName);
}

FormRegistry::Action FormRegistry::action(const QString &handlerName)
{
    return actions().value(handlerName);
}

void FormRegistry::addChild(const QString &formClass, OpenChild open)
{
    entries().insert(formClass, Entry{Kind::Child, std::move(open), {}});
}

void FormRegistry::addModal(const QString &formClass, CreateModal create)
{
    entries().insert(formClass, Entry{Kind::Modal, {}, std::move(create)});
}

void FormRegistry::remove(const QString &formClass)
{
    entries().remove(formClass);
}

std::optional<FormRegistry::Kind> FormRegistry::kind(const QString &formClass)
{
    const auto it = entries().constFind(formClass);
    if (it == entries().constEnd())
        return std::nullopt;
    return it->kind;
}

QStringList FormRegistry::formClasses()
{
    QStringList names = entries().keys();
    names.sort();
    return names;
}

ui::MdiForm *FormRegistry::openChild(const QString &formClass, ui::MdiHost &host)
{
    const auto it = entries().constFind(formClass);
    // A modal entry carries an empty `open`, and calling an empty std::function throws, so the
    // kind is tested before the callback is taken.
    if (it == entries().constEnd() || it->kind != Kind::Child)
        return nullptr;
    // A copy: opening a form may register or remove others.
    const OpenChild open = it->open;
    return open(host);
}

std::unique_ptr<ui::ModalForm> FormRegistry::createModal(const QString &formClass, QWidget *owner)
{
    const auto it = entries().constFind(formClass);
    if (it == entries().constEnd() || it->kind != Kind::Modal)
        return nullptr;
    // Copied as in openChild: a change to the table during the call must not destroy the running
    // function.
    const CreateModal create = it->create;
    return create(owner);
}

} // namespace app
