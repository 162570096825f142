/*
 * Drives the program's windows from a test and plays the user at message boxes, questions, modal
 * dialogs and file choices. SetUp installs a scripted backend that records what is shown and takes
 * its replies from queues; the answer and choose methods merely fill those queues, so they have to
 * run before the action that needs the reply. Input methods look a widget up among the visible
 * windows, act on it and mostly finish with settle(), so that follow-up events have run when they
 * return; the queue methods leave their events pending on purpose. TearDown reports unused
 * replies, hides what is open and reinstalls the former backend.
 */
#include "support/FormTest.h"

#include "platform/db/Connection.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"
#include "platform/ui/TypingPause.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <deque>
#include <map>
#include <ostream>

namespace testsupport {

namespace {

const char *kindName(ui::MessageKind kind)
{
    switch (kind) {
    case ui::MessageKind::Plain: return "message";
    case ui::MessageKind::Information: return "information";
    case ui::MessageKind::Warning: return "warning";
    case ui::MessageKind::Error: return "error";
    case ui::MessageKind::Confirmation: return "confirmation";
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets the
    // compiler warn when a kind is added.
    return "message";
}

// Returns whether the window is active in the end and reports nothing itself, so each caller can
// word its own failure or ignore it. The request to the platform may take up to 1000 ms before
// activation is forced.
bool activate(QWidget *window)
{
    if (QApplication::activeWindow() == window)
        return true;
    window->activateWindow();
    if (QTest::qWaitForWindowActive(window, 1000))
        return true;
    // Some platforms leave activation to a window manager that is not there.
    QApplication::setActiveWindow(window);
    return QApplication::activeWindow() == window;
}

} // namespace

// GoogleTest finds this overload by its name and argument type and uses it to print the message
// when an assertion fails.
void PrintTo(const ShownMessage &message, std::ostream *out)
{
    *out << kindName(message.kind) << " [" << message.title.toStdString() << "] \"" << message.text.toStdString()
         << "\"";
}

// Answers from queues, records everything, never blocks.
class ScriptedDialogs : public ui::DialogBackend {
public:
    void message(ui::MessageKind kind, const QString &title, const QString &text) override
    {
        // Recorded before the hook runs, so a hook that reads messages() already sees this one.
        shown << ShownMessage{kind, title, text};
        boxShown();
    }

    ui::Answer ask(const QString &title, const QString &text, ui::Buttons buttons) override
    {
        shown << ShownMessage{ui::MessageKind::Confirmation, title, text};
        boxShown();
        // Checked after the hook, which may therefore still queue the answer to the very question
        // being shown.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question (answered No): \"" << text.toStdString() << "\"";
            return ui::Answer::No;
        }
        ui::Answer answer = answers.front();
        answers.pop_front();
        // A person could not give this answer, so the test fails and the program gets No instead.
        if (answer == ui::Answer::Cancel && buttons != ui::Buttons::YesNoCancel) {
            ADD_FAILURE() << "Cancel queued for a question without a Cancel button: \"" << text.toStdString()
                          << "\"";
            answer = ui::Answer::No;
        }
        return answer;
    }

    int exec(QDialog &dialog) override
    {
        const QString what = QStringLiteral("%1 \"%2\"")
                                 .arg(QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle());
        if (dialogAnswers.empty()) {
            ADD_FAILURE() << "unexpected modal dialog (rejected): " << what.toStdString();
            return QDialog::Rejected;
        }
        // Taken off the queue before it runs, since the answer may itself open a dialog. With a
        // and b queued, a runs for the outer dialog and b is then at the front for the inner one.
        FormTest::DialogAnswer answer = std::move(dialogAnswers.front());
        dialogAnswers.pop_front();

        QWidget *previous = QApplication::activeWindow();
        // Clears the result of an earlier run, in case the same dialog object is shown again.
        dialog.setResult(0);
        // show() returns at once, unlike QDialog::exec(), so the answer can drive the dialog from
        // here. Being modal, it is what activeWindow() finds first.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        if (!activate(&dialog))
            ADD_FAILURE() << "the dialog did not become active: " << what.toStdString();
        QCoreApplication::processEvents();

        // Becomes null if the answer leads to the dialog's deletion; the dialog must not be
        // touched after that, and the wanted result is all that can be returned.
        QPointer<QDialog> guard(&dialog);
        const int wanted = answer(dialog);
        if (!guard)
            return wanted;
        // accept() and reject() are virtual, so going through them runs the dialog's own checks,
        // as its buttons would.
        if (dialog.isVisible()) {
            if (wanted == QDialog::Accepted)
                dialog.accept();
            else if (wanted == QDialog::Rejected)
                dialog.reject();
            else
                dialog.done(wanted);
        }
        // An overridden accept() may keep the dialog open, for example when a check fails. It is
        // then hidden by force, so that it does not stay modal over the rest of the test.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog refused to close with result " << wanted << ": " << what.toStdString();
            dialog.hide();
            dialog.setResult(QDialog::Rejected);
        }
        if (previous && previous->isVisible())
            activate(previous);
        return dialog.result();
    }

    QString openFileName(const QString &caption, const QString &, const QString &) override
    {
        return nextFile(openFiles, "file-open", caption);
    }

    QString saveFileName(const QString &caption, const QString &, const QString &) override
    {
        return nextFile(saveFiles, "file-save", caption);
    }

    bool openFile(const QString &path) override
    {
        // Recorded before the reply, so a file counts as asked for even when no program opens it.
        opened << path;
        return programOpens;
    }

    // Serves both kinds of file choice. With nothing queued the test fails and the program gets an
    // empty path, as if the user had cancelled.
    QString nextFile(std::deque<QString> &queue, const char *what, const QString &caption)
    {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what << " choice (cancelled): \"" << caption.toStdString() << "\"";
            return {};
        }
        QString path = queue.front();
        queue.pop_front();
        return path;
    }

    void boxShown()
    {
        if (onBoxShown)
            onBoxShown();
    }

    QList<ShownMessage> shown;
    std::function<void()> onBoxShown;
    // Oldest first: the answer methods add at the back and ask() takes from the front. The other
    // queues work the same way.
    std::deque<ui::Answer> answers;
    std::deque<FormTest::DialogAnswer> dialogAnswers;
    std::deque<QString> openFiles;
    std::deque<QString> saveFiles;
    QStringList opened;
    bool programOpens = true;
};

FormTest::FormTest() = default;
FormTest::~FormTest() = default;

void FormTest::SetUp()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer is kept because ownership moves to ui::Dialogs on the next line. It stays
    // usable until TearDown installs another backend.
    m_dialogs = dialogs.get();
    m_previous = ui::Dialogs::setBackend(std::move(dialogs));
    ui::Clock::reset();
}

void FormTest::onBoxShown(std::function<void()> hook)
{
    m_dialogs->onBoxShown = std::move(hook);
}

void FormTest::TearDown()
{
    // The queues live in the scripted backend, so they are checked before it is replaced below.
    if (!m_dialogs->answers.empty())
        ADD_FAILURE() << m_dialogs->answers.size() << " queued answer(s) to questions never asked";
    if (!m_dialogs->dialogAnswers.empty())
        ADD_FAILURE() << m_dialogs->dialogAnswers.size() << " queued answer(s) to dialogs never opened";
    if (!m_dialogs->openFiles.empty() || !m_dialogs->saveFiles.empty())
        ADD_FAILURE() << "file choices queued but never asked for";

    // Freed while the scripted backend is still installed, so a question asked by a closing form
    // meets it and not the former one.
    m_host.reset();
    // What a test left open must not take the focus in the next one.
    const auto windows = QApplication::topLevelWidgets();
    // Hidden rather than deleted, since a window may belong to the test or to another object.
    for (QWidget *w : windows)
        if (w->isVisible())
            w->hide();
    settle();

    // Ends the scripted backend, hence the pointer is cleared right after.
    ui::Dialogs::setBackend(std::move(m_previous));
    m_dialogs = nullptr;
    ui::Clock::reset();
}

db::Connection &FormTest::branchDatabase(const QString &prefix)
{
    static std::map<QString, std::unique_ptr<db::Connection>> connections;
    // A new prefix gets a null entry here, which is the sign to create the database. References to
    // map entries stay valid when others are added, so the connection handed out is not moved by
    // later calls.
    auto &connection = connections[prefix];
    if (!connection) {
        const QString name = createBranchDatabase(prefix);
        connection = std::make_unique<db::Connection>(paramsFor(name));
        connection->connect();
    }
    return *connection;
}

ui::MdiHost &FormTest::host()
{
    if (!m_host) {
        m_host = std::make_unique<ui::MdiHost>();
        m_host->resize(1024, 768);
        showWindow(m_host.get());
    }
    return *m_host;
}

void FormTest::showWindow(QWidget *window)
{
    // The argument may be a widget inside a form; showing and activating concern its top-level
    // window.
    QWidget *top = window->window();
    top->show();
    if (!QTest::qWaitForWindowExposed(top, 2000))
        ADD_FAILURE() << "window not exposed: " << top->metaObject()->className();
    if (!activate(top))
        ADD_FAILURE() << "window did not become active: " << top->metaObject()->className();
    // Lets activeWindow() fall back on this window when Qt reports no active one. The QPointer
    // turns null if the window is deleted.
    m_lastShown = top;
    settle();
}

QWidget *FormTest::activeWindow() const
{
    // Asked first because a modal dialog blocks input to the other windows, whichever of them Qt
    // calls active.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    if (m_lastShown && m_lastShown->isVisible())
        return m_lastShown;
    return nullptr;
}

QWidget *FormTest::widget(const QString &name) const
{
    // The order decides between equal names: with a "btnClose" in two open forms, the one in the
    // active window is found.
    QList<QWidget *> roots;
    if (QWidget *active = activeWindow())
        roots << active;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->isVisible() && !roots.contains(w))
            roots << w;
    for (QWidget *root : roots) {
        // findChild() looks at descendants only, so the window's own name is compared separately.
        if (root->objectName() == name)
            return root;
        if (auto *found = root->findChild<QWidget *>(name))
            return found;
    }
    ADD_FAILURE() << "no widget named \"" << name.toStdString() << "\" in any open window";
    return nullptr;
}

void FormTest::typeKeys(const QString &text)
{
    for (const QChar ch : text) {
        // The focus is looked up again for every character, because a key may move it to another
        // widget, such as a cell editor it opens.
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        settle();
    }
}

void FormTest::clickCell(ui::DbGrid *grid, int row, const QString &field)
{
    QTableView *view = grid->view();
    const QModelIndex cell = grid->model()->index(row, grid->model()->columnOf(field));
    // A row or field the model lacks gives an invalid index, and the click then goes to a fixed
    // point near the viewport's corner.
    const QPoint at = cell.isValid() ? view->visualRect(cell).center() : QPoint(10, 10);
    // visualRect() counts from the viewport, and the viewport receives the view's mouse events, so
    // the click is sent there and not to the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    settle();
}

QString FormTest::shown(ui::DbGrid *grid, int row, const QString &field)
{
    // An invalid index has no data, so a missing row reads as an empty text and does not fail the
    // test.
    return grid->model()->index(row, grid->model()->columnOf(field)).data().toString();
}

void FormTest::focus(const QString &name)
{
    QWidget *w = widget(name);
    if (!w)
        return;
    QWidget *window = w->window();
    if (!activate(window))
        ADD_FAILURE() << "the window of \"" << name.toStdString() << "\" is not active";
    // With a tab reason a line edit would select all its text; the mouse reason leaves the
    // selection alone.
    w->setFocus(Qt::MouseFocusReason);
    settle();
    // A composite widget may pass the focus to an inner editor, which counts as having taken it.
    if (!w->hasFocus() && !(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())))
        ADD_FAILURE() << "\"" << name.toStdString() << "\" does not take the focus";
}

void FormTest::type(const QString &name, const QString &text)
{
    focus(name);
    // This may be an inner editor and not the named widget, so the text goes to whatever really
    // holds the focus.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    // Typing replaces what the field held, as after selecting all of it.
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(target))
        spin->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        rich->selectAll();
    QTest::keyClicks(target, text);
    // The user pauses after typing: searches waiting for that run now.
    ui::TypingPause::flushAll();
    settle();
}

void FormTest::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *window = activeWindow();
    if (!window) {
        ADD_FAILURE() << "no window to press a key in";
        return;
    }
    if (!QApplication::activePopupWidget() && !activate(window))
        ADD_FAILURE() << "window " << window->metaObject()->className() << " is not active";
    QWidget *target = QApplication::focusWidget();
    // A focus widget in some other window does not count; the key then goes to the window itself.
    if (!target || target->window() != window)
        target = window;
    // An open popup (a combo box's list) takes the keys while it is up.
    if (QWidget *popup = QApplication::activePopupWidget())
        target = popup->focusWidget() ? popup->focusWidget() : popup;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    settle();
}

void FormTest::queuePress(int key)
{
    QWidget *window = activeWindow();
    if (!window || !activate(window)) {
        ADD_FAILURE() << "no active window to press a key in";
        return;
    }
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    // Posted and not sent, with no settle() afterwards, so both events wait until the program runs
    // its event loop. Qt owns posted events and deletes them after delivery.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier));
}

void FormTest::queueClick(const QString &name)
{
    QWidget *target = widget(name);
    if (!target)
        return;
    const QPointF middle = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(middle);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, middle, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    // The last button argument is the state after the event: the left button is still down in the
    // press and no button is down in the release.
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

std::vector<std::pair<std::string, std::function<void()>>> FormTest::queuedCloses()
{
    // The text names the way of closing, for use in a test's output. The functions capture `this`,
    // so they must not outlive the fixture.
    return {{"F10", [this] { queuePress(Qt::Key_F10); }},
            {"a click on Keluar", [this] { queueClick(QStringLiteral("btnClose")); }}};
}

void FormTest::click(const QString &name)
{
    auto *button = widget<QAbstractButton>(name);
    if (!button)
        return;
    // QAbstractButton::click() does nothing on a disabled button and still works on a hidden one,
    // so without this check a test could pass on a click no user could make.
    if (!button->isEnabled() || !button->isVisible()) {
        ADD_FAILURE() << "button \"" << name.toStdString() << "\" cannot be clicked (disabled or hidden)";
        return;
    }
    button->click();
    settle();
}

QString FormTest::focusedName() const
{
    // Climbs from the focused widget to the first usable name. Qt names inner parts itself, so
    // from "qt_spinbox_lineedit" the search goes on to the spin box. The window's own name is the
    // last one tried.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
        if (w->isWindow())
            break;
    }
    return {};
}

void FormTest::settle()
{
    QCoreApplication::processEvents();
    // processEvents() does not reliably run deleteLater() requests, so they are sent explicitly.
    // The pass before lets handlers make such requests, and the one after handles what the
    // deletions cause.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QLineEdit *FormTest::typeInCell(QTableView *view, const QModelIndex &cell, const QString &text)
{
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
    if (!editor) {
        ADD_FAILURE() << "no text editor in the cell " << cell.row() << "," << cell.column();
        return nullptr;
    }
    editor->setText(text);
    // Both slots are protected in the view, so they are called by name. The commit has to come
    // first, as closing the editor alone would not store the text, and the direct connection
    // finishes it before the next line.
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    settle();
    // Looked up again because the editor used above was closed; a non-null result is one that is
    // open now.
    return qobject_cast<QLineEdit *>(view->indexWidget(cell));
}

void FormTest::answerYes()
{
    m_dialogs->answers.push_back(ui::Answer::Yes);
}

void FormTest::answerNo()
{
    m_dialogs->answers.push_back(ui::Answer::No);
}

void FormTest::answerCancel()
{
    m_dialogs->answers.push_back(ui::Answer::Cancel);
}

void FormTest::answerDialog(DialogAnswer answer)
{
    m_dialogs->dialogAnswers.push_back(std::move(answer));
}

void FormTest::answerCardDialog(const CardPayment &card)
{
    // The card is captured by copy, since this runs later, when the dialog opens and the caller's
    // object may be gone. The dialog is the active window by then, so type() and click() find its
    // widgets first.
    answerDialog([this, card](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("dbTipeCard"))->setCurrentIndex(card.typeIndex);
        type(QStringLiteral("dbNoCard"), card.number);
        type(QStringLiteral("dbBank"), card.bank);
        type(QStringLiteral("dbNama"), card.holder);
        type(QStringLiteral("dbBayarCard"), card.amount);
        d.findChild<ui::LookupCombo *>(QStringLiteral("dbPerkiraan"))->setCurrentKey(card.account);
        click(QStringLiteral("btnApply"));
        // Matters only if the button left the dialog open; one that closed itself keeps its own
        // result.
        return int(QDialog::Accepted);
    });
}

void FormTest::chooseOpenFile(const QString &path)
{
    m_dialogs->openFiles.push_back(path);
}

void FormTest::chooseSaveFile(const QString &path)
{
    m_dialogs->saveFiles.push_back(path);
}

const QList<ShownMessage> &FormTest::messages() const
{
    // The list belongs to the scripted backend, so the reference must not be kept beyond the test,
    // and clearMessages() empties it for whoever holds it.
    return m_dialogs->shown;
}

QStringList FormTest::messageTexts() const
{
    QStringList texts;
    for (const ShownMessage &m : m_dialogs->shown)
        texts << m.text;
    return texts;
}

QStringList FormTest::messageTexts(ui::MessageKind kind) const
{
    QStringList texts;
    for (const ShownMessage &m : m_dialogs->shown)
        if (m.kind == kind)
            texts << m.text;
    return texts;
}

void FormTest::clearMessages()
{
    // Clears the record alone; answers still queued remain and are checked in TearDown.
    m_dialogs->shown.clear();
}

const QStringList &FormTest::openedFiles() const
{
    return m_dialogs->opened;
}

void FormTest::noProgramOpensFiles()
{
    // Lasts until the test ends, as SetUp creates a new backend in which files open again.
    m_dialogs->programOpens = false;
}

void FormTest::setToday(const QDate &day)
{
    // Stays fixed until changed again or until TearDown resets the clock, so it does not carry
    // over to the next test.
    ui::Clock::setToday(day);
}

void FormTest::setNow(const QDateTime &moment)
{
    ui::Clock::set(moment);
}

} // namespace testsupport
