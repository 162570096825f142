#pragma once

#include "platform/ui/Dialogs.h"
#include "support/Printers.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QLineEdit;
class QModelIndex;
class QTableView;
class QWidget;

namespace db {
class Connection;
}
namespace ui {
class DbGrid;
class MdiHost;
}

namespace testsupport {

struct ShownMessage {
    ui::MessageKind kind;
    QString title;
    QString text;

    friend bool operator==(const ShownMessage &, const ShownMessage &) = default;
};
void PrintTo(const ShownMessage &message, std::ostream *out);

class ScriptedDialogs;

// A fixture for driving forms without a person: message boxes are recorded,
// questions and modal dialogs are answered from queues filled by the test,
// file choices are scripted, the clock is fixed on request. A question or
// dialog that the test did not expect fails the test with its text (and is
// answered No / rejected) instead of waiting for a click that never comes;
// answers queued but never asked for fail the test when it ends.
class FormTest : public ::testing::Test {
public:
    using DialogAnswer = std::function<int(QDialog &)>;

protected:
    FormTest();
    ~FormTest() override;

    void SetUp() override;
    void TearDown() override;

    // A branch database loaded from db/, created the first time a prefix is
    // asked for in this test program and shared by later tests with the
    // same prefix (loading takes a while). Use one prefix per suite.
    static db::Connection &branchDatabase(const QString &prefix);

    // --- windows -------------------------------------------------------
    // An MDI area shown as a window of its own, freed after the test.
    ui::MdiHost &host();
    // Shows a window offscreen, makes it the active window and waits until
    // it is, so that key presses reach its focused widget.
    void showWindow(QWidget *window);
    // The window whose focused widget receives press(): the active modal
    // dialog, else the active window.
    QWidget *activeWindow() const;

    // A widget by objectName, searched in the active window first and then
    // in every top-level window; fails the test when there is none.
    QWidget *widget(const QString &name) const;
    template <class W>
    W *widget(const QString &name) const
    {
        QWidget *w = widget(name);
        auto *typed = qobject_cast<W *>(w);
        if (w && !typed)
            ADD_FAILURE() << "widget \"" << name.toStdString() << "\" is a " << w->metaObject()->className();
        return typed;
    }

    // --- input ---------------------------------------------------------
    // Focuses the widget and types the text over what it held.
    void type(const QString &name, const QString &text);
    // Focuses a widget as a click into it would.
    void focus(const QString &name);
    // Keys typed one by one at the focused widget, as a clerk types them.
    static void typeKeys(const QString &text);
    // A click into a cell of the grid; a row the grid lacks clicks its empty space.
    static void clickCell(ui::DbGrid *grid, int row, const QString &field);
    // What a cell of the grid shows, the line being entered included.
    static QString shown(ui::DbGrid *grid, int row, const QString &field);
    // A key press for the focused widget of the active window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks a button; fails the test when it is disabled or hidden.
    void click(const QString &name);
    // A key press or a click the user makes before the program has taken in
    // the previous one: it waits in the event queue and arrives when the
    // program next lets events run (the key at the focused widget of the
    // active window, the click in the middle of the named widget).
    void queuePress(int key);
    void queueClick(const QString &name);
    // The user's ways of closing a form, each queued as above: F10, and a
    // click on its "F10 - Keluar" button ("btnClose").
    std::vector<std::pair<std::string, std::function<void()>>> queuedCloses();
    // The objectName of the focused widget (or of the named widget that
    // owns it, for inner editors of combo boxes and date edits).
    QString focusedName() const;
    // Lets queued events (deferred deletes, queued signals) run.
    static void settle();
    // Opens the text editor of a grid cell, types `text` into it and leaves
    // it as the view does; gives the cell's editor that is open afterwards
    // (a refused text is edited again), or null.
    static QLineEdit *typeInCell(QTableView *view, const QModelIndex &cell, const QString &text);

    // --- dialogs -------------------------------------------------------
    void answerYes();
    void answerNo();
    void answerCancel();
    // The next modal dialog is shown and handed to the function, which may
    // drive it (type, press, click) and returns its result. A dialog that
    // closes itself meanwhile keeps its own result.
    void answerDialog(DialogAnswer answer);
    // The next dialog is the card dialog of a payment dialog ("C.Card"),
    // filled and applied as a user does: the card type at `typeIndex` of its
    // list, the card's number, bank and holder, the amount, and the account
    // the card is booked to.
    struct CardPayment {
        int typeIndex = 0;
        QString number, bank, holder, amount, account;
    };
    void answerCardDialog(const CardPayment &card);
    // The next file-open or file-save choice; an empty path is a cancel.
    void chooseOpenFile(const QString &path);
    void chooseSaveFile(const QString &path);

    // Runs `hook` while a message or question is shown, before it is
    // answered: what the desktop does meanwhile (an activation handed to
    // another window). An empty hook stops it.
    void onBoxShown(std::function<void()> hook);

    const QList<ShownMessage> &messages() const;
    QStringList messageTexts() const;
    // The texts of the boxes of one kind (questions are recorded too).
    QStringList messageTexts(ui::MessageKind kind) const;
    void clearMessages();
    // Files the program asked the desktop to open.
    const QStringList &openedFiles() const;
    // From now on the desktop has no program that opens a file (each is
    // still recorded as asked for).
    void noProgramOpensFiles();

    // --- clock ---------------------------------------------------------
    void setToday(const QDate &day);
    void setNow(const QDateTime &moment);

private:
    ScriptedDialogs *m_dialogs = nullptr; // owned by ui::Dialogs while installed
    std::unique_ptr<ui::DialogBackend> m_previous;
    QPointer<QWidget> m_lastShown;
    std::unique_ptr<ui::MdiHost> m_host;
};

} // namespace testsupport
