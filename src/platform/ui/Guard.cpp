#include "platform/ui/Guard.h"

#include "platform/Error.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QtGlobal>

namespace ui {

QString errorText(const std::exception &e)
{
    if (const auto *p = dynamic_cast<const platform::Error *>(&e))
        return p->message();
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("Terjadi kesalahan yang tidak dikenal") : text;
}

namespace {

void show(const QString &text) noexcept
{
    try {
        Dialogs::error(text);
    } catch (...) {
        qCritical("%s", qUtf8Printable(text));
    }
}

} // namespace

bool runGuarded(const std::function<void()> &handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        show(errorText(e));
    } catch (...) {
        show(QStringLiteral("Terjadi kesalahan yang tidak dikenal"));
    }
    return false;
}

std::function<void()> guarded(std::function<void()> handler)
{
    return [h = std::move(handler)] { runGuarded(h); };
}

void onClicked(QAbstractButton *button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button, guarded(std::move(handler)));
}

void onTriggered(QAction *action, std::function<void()> handler)
{
    QObject::connect(action, &QAction::triggered, action, guarded(std::move(handler)));
}

QPushButton *button(QWidget *parent, const QString &caption, const QString &objectName, std::function<void()> handler)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    if (handler)
        onClicked(b, std::move(handler));
    return b;
}

void reportEscaped(const char *where) noexcept
{
    QString text;
    try {
        throw;
    } catch (const std::exception &e) {
        text = errorText(e);
    } catch (...) {
        text = QStringLiteral("Terjadi kesalahan yang tidak dikenal");
    }
    qCritical("uncaught exception in %s: %s", where, qUtf8Printable(text));
    show(text);
}

} // namespace ui
