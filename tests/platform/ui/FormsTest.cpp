/*
 * Checks how the MDI host keeps at most one window per form class, from opening through reuse and
 * replacement to freeing. Opening a class that is already open returns the existing form and
 * raises it, unless the recreate rule matches and the old form agrees to close. Closing takes a
 * form off the host's list at once but frees it later, so the tests call settle() before they look
 * for a null QPointer. The remaining tests cover the fixed clock, the Fusion style and the reuse
 * of branch databases.
 */
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiHost.h"
#include "support/FormTest.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>

namespace {

class ItemsForm : public ui::MdiForm {
public:
    ItemsForm() { setWindowTitle(QStringLiteral("Master Barang")); }
};

class SalesForm : public ui::MdiForm {
public:
    // The argument shows that open() passes its own arguments on to the form's constructor.
    explicit SalesForm(const QString &title = QStringLiteral("Penjualan")) { setWindowTitle(title); }
};

class InventoryForm : public ui::MdiForm {
public:
    InventoryForm() { setWindowTitle(QStringLiteral("Laporan Inventaris Kantor")); }
};

// A form that asks before it lets itself be closed.
class AskingForm : public ui::MdiForm {
public:
    // Starts false, so closing is refused until a test sets it.
    bool allowClose = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // An ignored close event leaves the window open, which is how a form vetoes both
        // closeForm() and the host's attempt to replace it.
        if (allowClose)
            event->accept();
        else
            event->ignore();
    }
};

using FormsTest = testsupport::FormTest;

TEST_F(FormsTest, OpeningAFormClassAgainBringsItsWindowToTheFront)
{
    ui::MdiHost &mdi = host();
    ItemsForm *items = mdi.open<ItemsForm>();
    SalesForm *sales = mdi.open<SalesForm>(QStringLiteral("Penjualan Grosir"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(sales->windowTitle(), QStringLiteral("Penjualan Grosir"));
    EXPECT_EQ(mdi.activeSubWindow()->widget(), sales);

    // The same pointer comes back and no second form is built, so anything typed into the first
    // one would survive.
    EXPECT_EQ(mdi.open<ItemsForm>(), items);
    EXPECT_EQ(mdi.activeSubWindow()->widget(), items);
    EXPECT_EQ(mdi.find<SalesForm>(), sales);
    // The list keeps the order of opening. Raising items again does not move it behind sales.
    EXPECT_EQ(mdi.forms(), (QList<ui::MdiForm *>{items, sales}));

    // A minimized window has to be restored as well, or the user would ask for the form and see
    // nothing.
    items->subWindow()->showMinimized();
    EXPECT_EQ(mdi.open<ItemsForm>(), items);
    EXPECT_FALSE(items->subWindow()->isMinimized());
}

TEST_F(FormsTest, AClosedFormIsFreedAndOpenedAfreshNextTime)
{
    struct Case {
        const char *how;
        std::function<void(ItemsForm &)> close;
    };
    // Three routes to the same end: the form's own method, closing the widget, and closing the
    // frame around it, as the window's close button does.
    const Case cases[] = {
        {"closeForm", [](ItemsForm &f) { f.closeForm(); }},
        {"the form's own close()", [](ItemsForm &f) { f.close(); }},
        {"its frame closed", [](ItemsForm &f) { f.subWindow()->close(); }},
    };
    for (const Case &c : cases) {
        // QPointer turns null when its object is deleted, so it can be tested safely after the
        // form has gone.
        QPointer<ItemsForm> first = host().open<ItemsForm>();
        QPointer<QMdiSubWindow> frame = first->subWindow();
        c.close(*first);
        EXPECT_EQ(host().find<ItemsForm>(), nullptr) << c.how << ": gone at once, before it is freed";
        settle();
        EXPECT_TRUE(first.isNull()) << c.how;
        EXPECT_TRUE(frame.isNull()) << c.how << ": the frame goes with the form";
        ItemsForm *second = host().open<ItemsForm>();
        EXPECT_NE(second, nullptr);
        EXPECT_EQ(host().forms(), QList<ui::MdiForm *>{second}) << c.how;
        // Leaves the host empty, so the next case opens a new form and does not get this one back.
        second->closeForm();
        settle();
    }
}

TEST_F(FormsTest, TheRecreateRuleReplacesMatchingFormsOnly)
{
    ui::MdiHost &mdi = host();
    // The rule looks at the open form, here by its title, so it selects "Laporan Inventaris
    // Kantor" and leaves "Master Barang" to be reused.
    mdi.setRecreateIf([](const ui::MdiForm &form) { return form.windowTitle().contains(QLatin1String("Inventaris")); });
    QPointer<InventoryForm> inventory = mdi.open<InventoryForm>();
    ItemsForm *items = mdi.open<ItemsForm>();

    InventoryForm *again = mdi.open<InventoryForm>();
    settle();
    EXPECT_TRUE(inventory.isNull()) << "the old Inventaris window is freed";
    EXPECT_EQ(mdi.find<InventoryForm>(), again);
    EXPECT_EQ(mdi.open<ItemsForm>(), items);
}

TEST_F(FormsTest, AFormThatRefusesToCloseStaysTheOpenOne)
{
    ui::MdiHost &mdi = host();
    // The rule asks for every form to be replaced, so only the refusal in closeEvent() can keep
    // this one.
    mdi.setRecreateIf([](const ui::MdiForm &) { return true; });
    QPointer<AskingForm> form = mdi.open<AskingForm>();
    // The veto wins over the rule: the caller gets the old form back, not a second window of the
    // same class.
    EXPECT_EQ(mdi.open<AskingForm>(), form.data());
    form->closeForm();
    settle();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(mdi.find<AskingForm>(), form.data());

    form->allowClose = true;
    form->closeForm();
    settle();
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormsTest, TheClockCanBeFixedByTests)
{
    // A leap day half a minute before midnight, so both the date and the time must come from the
    // fixed value.
    setNow(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30)));
    EXPECT_EQ(ui::Clock::today(), QDate(2024, 2, 29));
    EXPECT_EQ(ui::Clock::now(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30)));

    setToday(QDate(2023, 1, 1));
    // Fixing only the day puts the time at midnight, and does not keep the 23:59:30 set before.
    EXPECT_EQ(ui::Clock::now(), QDateTime(QDate(2023, 1, 1), QTime(0, 0)));

    ui::Clock::reset();
    EXPECT_FALSE(ui::Clock::isFixed());
    EXPECT_GT(ui::Clock::today(), QDate(2023, 1, 1));
}

TEST_F(FormsTest, TheProgramUsesTheFusionStyle)
{
    ui::applyStyle(*qApp);
    // The application style may be a proxy wrapped around Fusion. The name to compare is then that
    // of the base style.
    const auto *proxy = qobject_cast<const QProxyStyle *>(QApplication::style());
    const QStyle *style = proxy ? proxy->baseStyle() : QApplication::style();
    EXPECT_EQ(style->name().toLower(), QStringLiteral("fusion"));
}

// The menu bar's overflow button gets its icon late; it must still be
// Fusion's own when the menus do not fit and the button is drawn.
TEST_F(FormsTest, TheMenuBarsOverflowButtonShowsFusionsIcon)
{
    ui::applyStyle(*qApp);
    QMenuBar bar;
    for (int i = 0; i < 30; ++i)
        bar.addMenu(QStringLiteral("Menu panjang %1").arg(i));
    // Thirty menus cannot fit in 200 pixels, which forces the overflow button to appear.
    bar.resize(200, 30);
    bar.show();
    QToolButton *overflow = nullptr;
    // The button has no public accessor, so it is recognised as the tool button that is visible.
    for (QToolButton *button : bar.findChildren<QToolButton *>())
        if (button->isVisible())
            overflow = button;
    ASSERT_NE(overflow, nullptr);
    // A Fusion style created separately supplies the reference icon. Both are drawn at 16 by 16
    // and compared as images.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage expected = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(overflow->icon().pixmap(16, 16).toImage(), expected);
}

TEST_F(FormsTest, ABranchDatabaseIsLoadedOncePerPrefix)
{
    db::Connection &first = branchDatabase(QStringLiteral("uiforms"));
    db::Connection &second = branchDatabase(QStringLiteral("uiforms"));
    // Equal addresses prove that the second call handed back the open connection and loaded
    // nothing again.
    EXPECT_EQ(&first, &second);
    db::Query q(first);
    q.setSql(QStringLiteral("SELECT DATABASE() AS name"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("name")).asString().startsWith(QLatin1String("t_uiforms_")));
}

} // namespace
