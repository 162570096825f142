#include "platform/ui/Form.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QShowEvent>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Every combo box of the program as wide as its items (fitToItems), unless
// its form chose otherwise.
class ComboWidths : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *combo = qobject_cast<QComboBox *>(watched);
                combo && combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow)
                fitToItems(combo);
        return false;
    }
};

// An icon made when it is first drawn or measured.
class LateIcon : public QIconEngine {
public:
    explicit LateIcon(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new LateIcon(*this); }

private:
    const QIcon &icon()
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// Fusion, but the menu bar's overflow button gets its icon when the button
// is first drawn: every menu bar makes that button as it is built, which
// read the icon's image files before the main window's first paint, and the
// button shows only when the menus do not fit the window.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        QStyle *base = baseStyle();
        return QIcon(new LateIcon([base, icon] { return base->standardIcon(icon); }));
    }
};

} // namespace

void fitToScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size();
    if (window.windowState() & Qt::WindowMaximized) {
        window.resize(room);
        return;
    }
    window.ensurePolished();
    if (QLayout *layout = window.layout())
        layout->activate();
    const QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
    if (wanted.isValid())
        // Room for the frame the window manager puts around it.
        window.resize(wanted.boundedTo(room - QSize(16, 40)));
}

void applyStyle(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(new ProgramStyle(fusion));
    // Captions, entries and cells are Latin text: each text layout maps
    // characters to glyphs directly (kerning kept) instead of running the
    // OpenType shaper, which is most of the cost of every setText and cell.
    // Scripts that need shaping are still shaped.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);
    static ComboWidths *combos = nullptr;
    if (!combos) {
        combos = new ComboWidths(&app);
        app.installEventFilter(combos);
    }
}

MdiForm::MdiForm(QWidget *parent) : QWidget(parent), m_keys(new KeyBindings(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

MdiForm::~MdiForm() = default;

QMdiSubWindow *MdiForm::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void MdiForm::closeForm()
{
    m_keys->closeForm();
}

bool MdiForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() && !m_closed) {
        m_closed = true;
        // Forms close themselves with close(), which would leave an empty
        // frame behind in the MDI area.
        if (QMdiSubWindow *frame = subWindow()) {
            frame->hide();
            frame->deleteLater();
        }
    }
    return handled;
}

void MdiForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    if (m_openMaximized) {
        if (QMdiSubWindow *frame = subWindow())
            frame->showMaximized();
    }
    FormShow();
}

ModalForm::ModalForm(QWidget *parent) : QDialog(parent), m_keys(new KeyBindings(this))
{
}

ModalForm::~ModalForm() = default;

void ModalForm::setVisible(bool visible)
{
    if (visible && isWindow() && !testAttribute(Qt::WA_Resized) && !isVisible())
        fitToScreen(*this);
    QDialog::setVisible(visible);
}

int ModalForm::showModal()
{
    return Dialogs::exec(*this);
}

void ModalForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->ignore();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

MdiFormDialog::MdiFormDialog(QWidget *parent, MdiForm *form) : ModalForm(parent), m_form(form)
{
    m_form->setParent(this);
    m_form->setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(m_form->objectName() + QStringLiteral("Dialog"));
    setWindowTitle(m_form->windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    m_form->installEventFilter(this);
    // As large as the form asks, and no smaller than a report is read at,
    // within the screen.
    fitToScreen(*this);
    QSize least(900, 600);
    if (const QScreen *s = screen())
        least = least.boundedTo(s->availableGeometry().size());
    resize(size().expandedTo(least));
    m_fittedSize = size();
}

void MdiFormDialog::growToForm()
{
    const QScreen *s = screen();
    if (!s || size() != m_fittedSize || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect room = s->availableGeometry();
    if (QLayout *l = layout())
        l->activate();
    // Room for the frame the window manager puts around it, as fitToScreen leaves.
    const QSize wanted = sizeHint().expandedTo(size()).boundedTo(room.size() - QSize(16, 40));
    if (wanted == size())
        return;
    resize(wanted);
    m_fittedSize = size();
    // Kept on the screen as it grows.
    QPoint at = pos();
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - frameGeometry().width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - frameGeometry().height())));
    if (at != pos())
        move(at);
}

MdiFormDialog::~MdiFormDialog()
{
    m_form->removeEventFilter(this);
}

bool MdiFormDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A card its caller displayed before showing it opens as large as its rows ask.
    if (watched == m_form && event->type() == QEvent::Show && !event->spontaneous())
        growToForm();
    if (watched == m_form && event->type() == QEvent::LayoutRequest && isVisible()) {
        const bool handled = ModalForm::eventFilter(watched, event);
        growToForm();
        return handled;
    }
    if (watched == m_form && event->type() == QEvent::Close) {
        event->accept();
        reject();
        return true;
    }
    return ModalForm::eventFilter(watched, event);
}

void MdiFormDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && m_form->windowTitle() != windowTitle())
        m_form->setWindowTitle(windowTitle());
    ModalForm::changeEvent(event);
}

} // namespace ui
