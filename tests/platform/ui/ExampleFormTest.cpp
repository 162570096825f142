// A small item form and its pick list, written on the UI layer as the
// product's forms are: no key handling, sorting, searching or message-box
// code of their own. The test drives them as a user would.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/MdiHost.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Borrowed pointer to the suite's connection. SetUpTestSuite sets it before a test body runs, and
// it is dereferenced without a check, so no list may be built and nothing saved before then.
db::Connection *connection = nullptr;

// The caller reads the outcome from KodeBrg and QList after showModal() returns, so the list has
// to stay alive until those reads are done.
class TFlistContoh : public ui::ModalForm {
public:
    explicit TFlistContoh(QWidget *parent = nullptr) : ui::ModalForm(parent), QList(*connection)
    {
        setWindowTitle(QStringLiteral("List Barang"));
        auto *layout = new QVBoxLayout(this);
        dbcari = new QLineEdit(this);
        dbcari->setObjectName(QStringLiteral("dbcari"));
        Gridlist = new ui::DbGrid(this);
        Gridlist->setObjectName(QStringLiteral("Gridlist"));
        auto *btnKeluar = new QPushButton(QStringLiteral("F10 - &Keluar"), this);
        btnKeluar->setObjectName(QStringLiteral("btnKeluar"));
        layout->addWidget(dbcari);
        layout->addWidget(Gridlist);
        layout->addWidget(btnKeluar);

        QList.open(QStringLiteral("SELECT KodeBrg, NamaBrg, Harga FROM tm_contoh ORDER BY KodeBrg"));
        Gridlist->setDataset(&QList);
        Gridlist->setColumns({{"KodeBrg", "KODE", 8}, {"NamaBrg", "NAMA", 20}, {"Harga", "HARGA", 12, "#,##0"}});
        Gridlist->setTitleSorting(true);
        // Repeats what the ORDER BY already gives, ascending by KodeBrg. Change the two together,
        // or the grid's sort state no longer matches the rows it shows.
        Gridlist->setSortState(QStringLiteral("KodeBrg"), false);
        Gridlist->setSearchBox(dbcari);

        // F10 needs no binding of its own here: bindButtons() finds btnKeluar through the "F10 - "
        // at the start of its caption.
        keys().bindButtons();
        // Enter normally moves the focus to the next field. The grid has to receive it instead,
        // because Enter on a row is what chooses it.
        keys().keepEnter(Gridlist->view());
        connect(btnKeluar, &QPushButton::clicked, this, &QDialog::reject);
        // The query's cursor stands on the chosen row at this point, so the code is copied first
        // and the dialog accepted after. Leaving through btnKeluar skips this and KodeBrg stays
        // empty.
        connect(Gridlist, &ui::DbGrid::chosen, this, [this] {
            KodeBrg = QList.field(QStringLiteral("KodeBrg")).asString();
            accept();
        });
    }
    // Members are destroyed before the QWidget base deletes its children, so QList dies while
    // Gridlist still exists. Detaching here keeps the grid from holding a pointer to a dead query.
    ~TFlistContoh() override { Gridlist->setDataset(nullptr); }

    QString KodeBrg; // the result: empty when nothing was chosen

    // Public so that the caller can read further columns of the chosen row, beyond the code kept
    // in KodeBrg.
    db::Query QList;
    QLineEdit *dbcari;
    ui::DbGrid *Gridlist;
};

class TFContoh : public ui::MdiForm {
public:
    TFContoh()
    {
        setWindowTitle(QStringLiteral("Contoh"));
        auto *layout = new QVBoxLayout(this);
        dbKode = new ui::MaskEdit(this);
        dbKode->setObjectName(QStringLiteral("dbKode"));
        // Three letters, a dash and three digits, with letters raised to capitals: typing "bau010"
        // gives "BAU-010".
        dbKode->setPictureMask(QStringLiteral("&&&-###"));
        dbNama = new QLineEdit(this);
        dbNama->setObjectName(QStringLiteral("dbNama"));
        btnSimpan = new QPushButton(QStringLiteral("F9 - &Simpan"), this);
        btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
        auto *btnKeluar = new QPushButton(QStringLiteral("F10 - &Keluar"), this);
        btnKeluar->setObjectName(QStringLiteral("btnKeluar"));
        for (QWidget *w : {static_cast<QWidget *>(dbKode), static_cast<QWidget *>(dbNama),
                           static_cast<QWidget *>(btnSimpan), static_cast<QWidget *>(btnKeluar)})
            layout->addWidget(w);

        keys().bindButtons();
        // No button caption names F4, so bindButtons() cannot supply it and it is bound by hand.
        keys().bind(Qt::Key_F4, [this] { pilihBarang(); });
        connect(btnSimpan, &QPushButton::clicked, this, [this] { btnSimpanClick(); });
        connect(btnKeluar, &QPushButton::clicked, this, [this] { closeForm(); });
    }

    void pilihBarang()
    {
        TFlistContoh list(this);
        list.showModal();
        // An empty code means the user left without choosing. Returning here keeps whatever was
        // already typed in both fields.
        if (list.KodeBrg.isEmpty())
            return;
        dbKode->setText(list.KodeBrg);
        // The name comes straight from the list's query, still on the chosen row. This works only
        // while the local list is in scope.
        dbNama->setText(list.QList.field(QStringLiteral("NamaBrg")).asString());
    }

    void btnSimpanClick()
    {
        // Checked before the question is asked, so a half-typed code such as "AB" reaches neither
        // the confirmation nor the table.
        if (!dbKode->isComplete()) {
            ui::Dialogs::warning(QStringLiteral("Kode barang belum lengkap"));
            dbKode->setFocus();
            return;
        }
        if (!ui::Dialogs::confirm(QStringLiteral("Simpan Data ..?")))
            return;
        db::Query q(*connection);
        // Values go in as bound parameters, so a name containing quotes, such as Baut 10mm
        // 'galvanis', is stored as typed and cannot break the statement.
        q.setSql(QStringLiteral("UPDATE tm_contoh SET NamaBrg = :nama WHERE KodeBrg = :kode"));
        q.bind(QStringLiteral("nama"), dbNama->text());
        q.bind(QStringLiteral("kode"), dbKode->text());
        q.exec();
        ui::Dialogs::information(QStringLiteral("Data sudah disimpan"));
    }

    ui::MaskEdit *dbKode;
    QLineEdit *dbNama;
    QPushButton *btnSimpan;
};

// The table is filled once for the whole suite, not per test, so a name saved by one test is still
// changed when the next one runs.
class ExampleFormTest : public testsupport::FormTest {
protected:
    static void SetUpTestSuite()
    {
        // A function-local static outlives this call, which keeps the pointer taken below valid
        // for every test in the suite.
        static db::Connection c(testsupport::paramsFor(testsupport::createScratchDatabase(QStringLiteral("example"))));
        // Creating only if absent and then deleting gives the same three rows whatever was there
        // before. They are inserted out of code order, so the sorting checks do not simply mirror
        // the INSERT.
        c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tm_contoh (KodeBrg VARCHAR(7) PRIMARY KEY, "
                              "NamaBrg VARCHAR(50), Harga DECIMAL(19,4));"
                              "DELETE FROM tm_contoh;"
                              "INSERT INTO tm_contoh VALUES ('BAU-010', 'Baut 10mm', 1500),"
                              " ('AMP-001', 'Amplas', 999.5), ('CAT-100', 'Cat Tembok', 125000)"));
        connection = &c;
    }
};

TEST_F(ExampleFormTest, PickSortSearchChooseEditAndSave)
{
    TFContoh *form = host().open<TFContoh>();
    showWindow(form->window());
    focus(QStringLiteral("dbKode"));

    // F4 opens the pick list; the test plays the user inside it.
    answerDialog([this](QDialog &d) {
        // The cast holds because the one dialog F4 opens on this form is TFlistContoh.
        auto &list = static_cast<TFlistContoh &>(d);
        EXPECT_EQ(list.Gridlist->model()->index(0, 0).data().toString(), QStringLiteral("AMP-001"));
        // A second click on the sorted title turns the order round.
        list.Gridlist->sortBy(QStringLiteral("KodeBrg"), true);
        // Descending order is CAT-100, BAU-010, AMP-001, so the sought row is now in the middle
        // and the search below has to move to it.
        EXPECT_EQ(list.Gridlist->model()->index(0, 0).data().toString(), QStringLiteral("CAT-100"));
        // Searching the sorted column positions the cursor.
        type(QStringLiteral("dbcari"), QStringLiteral("bau"));
        // Lower-case "bau" finds BAU-010, so the search ignores case and accepts the beginning of
        // a code.
        EXPECT_EQ(list.QList.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("BAU-010"));
        list.Gridlist->view()->setFocus();
        press(Qt::Key_Return); // Enter in the grid chooses
        return QDialog::Accepted;
    });
    // The answer must be set up before this key press, because showModal() runs inside it and does
    // not return until the list closes.
    press(Qt::Key_F4);
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("BAU-010"));
    EXPECT_EQ(form->dbNama->text(), QStringLiteral("Baut 10mm"));

    // Enter moves on to the name; the name is changed and F9 saves after a Yes.
    focus(QStringLiteral("dbKode"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("dbNama"));
    type(QStringLiteral("dbNama"), QStringLiteral("Baut 10mm 'galvanis'"));
    // Queued before F9 for the same reason: the confirmation opens while the key is still being
    // handled.
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Simpan Data ..?"), QStringLiteral("Data sudah disimpan")}));
    // Reads the table itself, since the form's own field would show the new name even if nothing
    // had been saved.
    EXPECT_EQ(testsupport::scalar(*connection, QStringLiteral("SELECT NamaBrg FROM tm_contoh WHERE KodeBrg = :k"),
                                  {{QStringLiteral("k"), QStringLiteral("BAU-010")}}),
              QStringLiteral("Baut 10mm 'galvanis'"));
}

TEST_F(ExampleFormTest, MaskRefusesAnIncompleteCodeAndKeluarChoosesNothing)
{
    TFContoh *form = host().open<TFContoh>();
    showWindow(form->window());
    type(QStringLiteral("dbKode"), QStringLiteral("ab1"));
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("AB")); // letters only, turned to capitals
    // One message in all shows that the save stopped at the mask check and never asked its
    // question.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Kode barang belum lengkap")});

    // F10 is bound in both forms. Pressed here it must close the list and leave the form beneath
    // it open.
    answerDialog([this](QDialog &) {
        press(Qt::Key_F10);
        return QDialog::Rejected;
    });
    press(Qt::Key_F4);
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("AB"));

    // F10 closes the form, which frees itself.
    press(Qt::Key_F10);
    // Lets the deferred deletion run before the host is asked for the form.
    settle();
    EXPECT_EQ(host().find<TFContoh>(), nullptr);
}

} // namespace
