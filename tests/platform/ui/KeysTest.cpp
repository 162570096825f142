/*
 * Drives an entry form through simulated key presses to pin down what each key does. Keys go to
 * the focused widget and the form's key bindings decide: a widget may keep the key, a field's
 * Enter handler may run, a hook may stop it, a button may be clicked, or the focus moves on.
 * EntryForm writes each click and handler call to its clicks list, and the tests compare that list
 * and the focused widget's name with what they expect. The fixture opens a new form for each test
 * with the focus on dbKode.
 */
#include "platform/ui/Form.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/MdiHost.h"
#include "support/FormTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A small entry form in the shape of the program's document forms.
class EntryForm : public ui::MdiForm {
public:
    EntryForm()
    {
        setWindowTitle(QStringLiteral("Entry"));
        auto *layout = new QVBoxLayout(this);
        // The order of these calls is the tab order, and Enter and Esc follow it. Moving a line
        // changes the expected focus in the tests below.
        dbKode = add<QLineEdit>(layout, "dbKode");
        dbNama = add<QLineEdit>(layout, "dbNama");
        cbSatuan = add<QComboBox>(layout, "cbSatuan");
        cbSatuan->addItems({QStringLiteral("PCS"), QStringLiteral("BOX"), QStringLiteral("LUSIN")});
        dbJumlah = add<QLineEdit>(layout, "dbJumlah");
        btnSimpan = button(layout, "btnSimpan", "F9 - &Simpan");
        btnCetak = button(layout, "btnCetak", "F8 - &Cetak");
        btnKeluar = button(layout, "btnKeluar", "F10 - &Keluar");

        // Captions are looked up when a key is pressed, so a later setText() changes which key
        // reaches a button.
        keys().bindButtons();
        // A handler without a button. It writes to the same list as the clicks, so one comparison
        // covers both.
        keys().bind(Qt::Key_F1, [this] { clicks << QStringLiteral("F1 list"); });
    }

    template <class W>
    W *add(QVBoxLayout *layout, const char *name)
    {
        auto *w = new W(this);
        // focus(), type() and focusedName() work with object names, so a widget without one could
        // not be reached by the tests.
        w->setObjectName(QLatin1String(name));
        layout->addWidget(w);
        return w;
    }

    QPushButton *button(QVBoxLayout *layout, const char *name, const char *caption)
    {
        auto *b = add<QPushButton>(layout, name);
        b->setText(QString::fromUtf8(caption));
        // The object name is logged, not the caption, so the expected values still hold after a
        // test changes the caption.
        connect(b, &QPushButton::clicked, this, [this, b] { clicks << b->objectName(); });
        return b;
    }

    QLineEdit *dbKode, *dbNama, *dbJumlah;
    QComboBox *cbSatuan;
    QPushButton *btnSimpan, *btnCetak, *btnKeluar;
    // What was clicked or handled, oldest first. Tests that loop over cases clear it before each
    // key or use a new form.
    QStringList clicks;
};

class KeysTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form = host().open<EntryForm>();
        // Focus needs a shown window, so the host is shown before the focus is set.
        showWindow(&host());
        focus(QStringLiteral("dbKode"));
    }

    // Owned by the host. It dangles once a test closes the form, so such a test must watch it
    // through a QPointer.
    EntryForm *form = nullptr;
};

TEST_F(KeysTest, EnterMovesToTheNextFieldAndEscToThePrevious)
{
    struct Step {
        int key;
        const char *focusAfter;
    };
    // The steps build on each other, each starting where the last one ended. Esc on dbKode, the
    // first field, wraps round to btnKeluar, the last, and a further Esc reaches btnCetak.
    const Step steps[] = {
        {Qt::Key_Return, "dbNama"},   {Qt::Key_Enter, "cbSatuan"}, {Qt::Key_Return, "dbJumlah"},
        {Qt::Key_Escape, "cbSatuan"}, {Qt::Key_Escape, "dbNama"},  {Qt::Key_Escape, "dbKode"},
        // Round the ring, as tabbing does.
        {Qt::Key_Escape, "btnKeluar"}, {Qt::Key_Escape, "btnCetak"},
    };
    for (const Step &step : steps) {
        press(step.key);
        EXPECT_EQ(focusedName(), QLatin1String(step.focusAfter)) << "after key " << Qt::Key(step.key);
    }
    EXPECT_TRUE(form->clicks.isEmpty()) << "Esc and Enter must not click buttons they pass";
}

TEST_F(KeysTest, EnterSkipsFieldsThatCannotTakeTheFocus)
{
    // One field is disabled and the next hidden, so a single Enter has to pass both, from dbKode
    // to dbJumlah, and Esc has to pass both on the way back.
    form->dbNama->setEnabled(false);
    form->cbSatuan->hide();
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("dbJumlah"));
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));
}

TEST_F(KeysTest, EnterOnAButtonClicksIt)
{
    focus(QStringLiteral("btnCetak"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->clicks, QStringList{QStringLiteral("btnCetak")});
    // Enter on a button clicks it and does not also move on; otherwise the focus would now be on
    // btnKeluar.
    EXPECT_EQ(focusedName(), QStringLiteral("btnCetak"));
}

TEST_F(KeysTest, FunctionKeysClickTheButtonWhoseCaptionNamesThem)
{
    struct Case {
        int key;
        QString clicked; // empty: nothing
    };
    const Case cases[] = {
        {Qt::Key_F9, QStringLiteral("btnSimpan")},
        {Qt::Key_F8, QStringLiteral("btnCetak")},
        {Qt::Key_F10, QStringLiteral("btnKeluar")},
        {Qt::Key_F1, QStringLiteral("F1 list")}, // a handler, and "F10 - " is not F1
        {Qt::Key_F2, QString()},
    };
    for (const Case &c : cases) {
        form->clicks.clear();
        press(c.key);
        const QStringList expected = c.clicked.isEmpty() ? QStringList() : QStringList{c.clicked};
        EXPECT_EQ(form->clicks, expected) << "key " << Qt::Key(c.key);
        // The key must leave no trace in the field: no text typed and the focus where it was, also
        // for F2, which does nothing.
        EXPECT_TRUE(form->dbKode->text().isEmpty());
        EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));
    }
}

// A hook set before a key runs first, whether the key clicks a captioned
// button or runs a bound handler, and an answer of false stops the key; a
// key without a hook, or one that does nothing, runs no hook.
TEST_F(KeysTest, AHookBeforeAKeyRunsFirstAndMayStopIt)
{
    // Captured by reference, so each case below can change the hooks' answer without setting them
    // again.
    bool allow = true;
    // F2 gets a hook but has neither a button nor a handler. Its case expects an empty list, so a
    // hook alone does not make a key active.
    for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F1, Qt::Key_F2})
        form->keys().before(key, [this, &allow] {
            form->clicks << QStringLiteral("before");
            return allow;
        });
    struct Case {
        int key;
        bool allow;
        QStringList clicks;
    };
    // F8 has a button but no hook, so its click is logged without "before" even while other keys
    // are hooked.
    const Case cases[] = {
        {Qt::Key_F9, true, {QStringLiteral("before"), QStringLiteral("btnSimpan")}},
        {Qt::Key_F9, false, {QStringLiteral("before")}},
        {Qt::Key_F1, true, {QStringLiteral("before"), QStringLiteral("F1 list")}},
        {Qt::Key_F1, false, {QStringLiteral("before")}},
        {Qt::Key_F8, true, {QStringLiteral("btnCetak")}},
        {Qt::Key_F2, true, {}},
    };
    for (const Case &c : cases) {
        form->clicks.clear();
        allow = c.allow;
        press(c.key);
        EXPECT_EQ(form->clicks, c.clicks) << "key " << Qt::Key(c.key) << (c.allow ? "" : ", stopped");
    }
}

TEST_F(KeysTest, FunctionKeysFollowTheCurrentCaptionAndSkipUnusableButtons)
{
    struct Case {
        const char *what;
        std::function<void(EntryForm &)> change;
        int key;
        QString clicked;
    };
    // The last case takes F5 from the start of the caption, and the words after the dash play no
    // part in it.
    const Case cases[] = {
        {"caption changed to Lihat", [](EntryForm &f) { f.btnCetak->setText(QStringLiteral("F8 - &Lihat")); },
         Qt::Key_F8, QStringLiteral("btnCetak")},
        {"caption without a key", [](EntryForm &f) { f.btnCetak->setText(QStringLiteral("&Cetak")); }, Qt::Key_F8,
         QString()},
        {"another button takes the key",
         [](EntryForm &f) {
             // F8 is taken away from btnCetak first, so that only one button claims it when the
             // key is pressed.
             f.btnCetak->setText(QStringLiteral("&Cetak"));
             f.btnSimpan->setText(QStringLiteral("F8 - &Simpan"));
         },
         Qt::Key_F8, QStringLiteral("btnSimpan")},
        {"disabled", [](EntryForm &f) { f.btnSimpan->setEnabled(false); }, Qt::Key_F9, QString()},
        {"hidden", [](EntryForm &f) { f.btnSimpan->hide(); }, Qt::Key_F9, QString()},
        {"hint caption with a hyphen inside",
         [](EntryForm &f) { f.btnSimpan->setText(QStringLiteral("F5 - Set Quantity On")); }, Qt::Key_F5,
         QStringLiteral("btnSimpan")},
    };
    for (const Case &c : cases) {
        // The changes would carry over from case to case, so each gets a form of its own.
        // addForm() is used because open() would return the fixture's form, which is of the same
        // class.
        auto *fresh = new EntryForm;
        host().addForm(fresh);
        // The fixture's form is open too and has buttons for the same keys. The focus decides
        // which of the two forms answers.
        fresh->dbKode->setFocus();
        settle();
        // Applied after the form is shown and settled, so the key must follow the state at the
        // time of the press, not that at construction.
        c.change(*fresh);
        press(c.key);
        const QStringList expected = c.clicked.isEmpty() ? QStringList() : QStringList{c.clicked};
        EXPECT_EQ(fresh->clicks, expected) << c.what;
        fresh->closeForm();
    }
}

TEST_F(KeysTest, BindingsBeatApplicationShortcuts)
{
    int shortcutFired = 0;
    // The shortcut belongs to the host window around the form, so it competes for F9 with the
    // caption of btnSimpan.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F9), &host());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcutFired; });
    press(Qt::Key_F9);
    EXPECT_EQ(form->clicks, QStringList{QStringLiteral("btnSimpan")});
    EXPECT_EQ(shortcutFired, 0);
    // A key the form does not bind still reaches the shortcut.
    shortcut->setKey(QKeySequence(Qt::Key_F6));
    press(Qt::Key_F6);
    EXPECT_EQ(shortcutFired, 1);
}

TEST_F(KeysTest, EscapeClosesAndFreesAFormThatSaysSo)
{
    // Taken before the form can be freed, since the fixture's plain pointer would not notice.
    QPointer<EntryForm> entry = form;
    // The focus is on dbKode, so this Esc wraps round to btnKeluar and leaves the form open.
    press(Qt::Key_Escape);
    EXPECT_FALSE(entry.isNull()) << "Esc moves back by default";

    form->keys().setEscapeCloses(true);
    press(Qt::Key_Escape);
    settle();
    EXPECT_TRUE(entry.isNull());
    EXPECT_EQ(host().find<EntryForm>(), nullptr);
}

TEST_F(KeysTest, WidgetsCanKeepEnterAndEscapeForThemselves)
{
    auto *memo = new QPlainTextEdit(form);
    memo->setObjectName(QStringLiteral("dbKeterangan"));
    // Both widgets are added after the buttons, so they come last in the ring, with the memo just
    // before the grid.
    form->layout()->addWidget(memo);
    auto *grid = new QListWidget(form);
    grid->setObjectName(QStringLiteral("gridPilih"));
    grid->addItems({QStringLiteral("B001"), QStringLiteral("B002")});
    form->layout()->addWidget(grid);
    QStringList chosen;
    form->keys().keepEnter(memo);
    form->keys().keepEscape(memo);
    // The last argument limits the binding to the grid, so Enter elsewhere on the form still moves
    // the focus.
    form->keys().bind(Qt::Key_Return, [&] { chosen << grid->currentItem()->text(); }, grid);
    settle();

    type(QStringLiteral("dbKeterangan"), QStringLiteral("baris 1"));
    press(Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("baris 2"));
    // The line break shows that Enter reached the memo as ordinary input.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("baris 1\nbaris 2"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKeterangan"));
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("dbKeterangan"));

    focus(QStringLiteral("gridPilih"));
    // Row 1 is the second item, B002, so the handler must read the current row and not just the
    // first.
    grid->setCurrentRow(1);
    press(Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("B002")});
    EXPECT_EQ(focusedName(), QStringLiteral("gridPilih"));
    // Only Enter is the grid's; Esc still moves back.
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("dbKeterangan"));
}

TEST_F(KeysTest, EnterHandlerOfAFieldRunsBeforeMovingOn)
{
    QStringList loaded;
    // The handler runs while dbKode still holds the focus, and since it leaves the focus alone,
    // Enter then moves on.
    form->keys().onEnter(form->dbKode, [&] { loaded << form->dbKode->text(); });
    // A handler that refuses the value keeps the focus where it put it.
    form->keys().onEnter(form->dbNama, [&] {
        // Having moved the focus itself, the handler suppresses the usual step. An empty dbNama
        // sends the user back to dbKode and not on to cbSatuan.
        if (form->dbNama->text().isEmpty())
            form->dbKode->setFocus();
    });

    type(QStringLiteral("dbKode"), QStringLiteral("B001"));
    press(Qt::Key_Return);
    EXPECT_EQ(loaded, QStringList{QStringLiteral("B001")});
    EXPECT_EQ(focusedName(), QStringLiteral("dbNama"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));
    // Still one entry: coming back to dbKode by focus alone does not run its handler, only Enter
    // in it does.
    EXPECT_EQ(loaded, QStringList{QStringLiteral("B001")});
}

TEST_F(KeysTest, EnterInAnOpenComboListSelectsInsteadOfMoving)
{
    focus(QStringLiteral("cbSatuan"));
    // While the list is open, the popup must get the keys, not the form's bindings.
    form->cbSatuan->showPopup();
    settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Down);
    // The list starts on PCS, so one Down marks BOX. This Enter selects it and closes the list,
    // and only the next one moves on to dbJumlah.
    press(Qt::Key_Return);
    EXPECT_EQ(form->cbSatuan->currentText(), QStringLiteral("BOX"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(focusedName(), QStringLiteral("cbSatuan"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("dbJumlah"));
}

} // namespace
