/*
 * Lets the user tick which customers a salesman visits on a weekday and stores the result as one
 * plan row per customer. Choosing a salesman or a day makes loadList() fill QRKS; toggle() then
 * changes rows in memory and notes the customer codes in m_changed. Nothing reaches the database
 * until btnSimpanClick() looks those codes up in QRKS and passes their rows to saveVisitPlan().
 * Loading a new list empties m_changed, so ticks not saved by then are dropped.
 */
#include "wholesale/RencanaKunjungan.h"

#include "app/Dmodul.h"
#include "masterdata/MasterCustomer.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QTableView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

// Returns the question to ask before a plan is overwritten, or an empty text when there is nothing
// to ask. An old value counts only if it is not blank and differs: from S01 on SENIN to S01 on
// RABU asks about the day alone, while a customer without a plan gives no question.
QString visitPlanQuestion(const QString &oldSales, const QString &oldHari, const QString &sales, const QString &hari,
                          const QString &namaCust)
{
    const bool otherSales = !oldSales.trimmed().isEmpty() && oldSales != sales;
    const bool otherDay = !oldHari.trimmed().isEmpty() && oldHari != hari;
    if (otherSales && otherDay)
        return u"Ganti hari "_s + oldHari + u" dengan hari "_s + hari + u" serta sales "_s + oldSales + u" dengan "_s
            + sales + u" untuk customer "_s + namaCust + u"?"_s;
    if (otherSales)
        return u"Ganti sales "_s + oldSales + u" untuk customer "_s + namaCust + u" dengan "_s + sales + u"?"_s;
    if (otherDay)
        return u"Ganti hari "_s + oldHari + u" dengan hari "_s + hari + u" untuk customer "_s + namaCust + u"?"_s;
    return {};
}

void saveVisitPlan(db::Connection &connection, db::MemTable &rows, const std::vector<int> &changed)
{
    // A customer has one plan row (its code is unique): the insert of a
    // customer that has one changes only its day and salesman.
    const auto cell = [&rows](int row, const QString &field) {
        // An unknown field and an empty text both become null, so blank cells are not stored as
        // empty strings.
        const int i = rows.fieldIndex(field);
        const QVariant v = i < 0 ? QVariant() : rows.cell(row, i);
        return v.isNull() || v.toString().isEmpty() ? QVariant() : v;
    };
    // One function per changed row, asked for the value of each column. They read the rows through
    // a reference, so they must be used while the rows still exist.
    std::vector<db::Table::ValueOf> values;
    for (int row : changed)
        values.push_back([cell, row](const db::Column &c) -> QVariant {
            if (c.name == u"Aktif")
                return u"Ya"_s;
            if (c.name == u"KodeSalesCust") {
                // Joins salesman and customer, for example S01 and C001 to S01-C001. If either is
                // null, as after an untick, the whole key is null.
                const QVariant sales = cell(row, u"KodeSales"_s), cust = cell(row, u"KodeCust"_s);
                return sales.isNull() || cust.isNull() ? QVariant() : QVariant(sales.toString() + u'-' + cust.toString());
            }
            return cell(row, c.name);
        });
    // The upsert may come as several statements; commit() is reached only when all of them have
    // run, so an error does not commit part of a plan.
    db::Transaction t(connection);
    for (const QString &sql : masterdata::RksSales().upsertSql(connection, values, {u"Hari"_s, u"KodeSales"_s}, 0))
        db::Query(connection).exec(sql);
    t.commit();
}

TfRKS::TfRKS(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(u"fRKS"_s);
    setWindowTitle(u"Transaksi RKS"_s);
    for (const QString &f : {u"Hari"_s, u"KodeSales"_s, u"KodeCust"_s, u"NamaCust"_s})
        QRKS.addField(f, db::FieldType::String);
    QRKS.addField(u"CheckTgl"_s, db::FieldType::Integer);
    QRKS.addField(u"NamaSales"_s, db::FieldType::String);
    QRKS.addField(u"UID"_s, db::FieldType::Integer);

    auto *heading = new QLabel(u"Rencana Kunjungan Sales (RKS)"_s, this);
    dbKodeSales = ui::make<QComboBox>(this, u"dbKodeSales"_s);
    ui::fitWidth(dbKodeSales, 24);
    dbHari = ui::make<QComboBox>(this, u"dbHari"_s);
    dbHari->addItems({QString(), u"SENIN"_s, u"SELASA"_s, u"RABU"_s, u"KAMIS"_s, u"JUMAT"_s, u"SABTU"_s, u"MINGGU"_s});
    ui::fitWidth(dbHari, 10);
    edCari = ui::make<QLineEdit>(this, u"edCari"_s);
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QRKS);
    Grid->setColumns({
        ui::Column(u"CheckTgl"_s, u"Check"_s, 6).checkBox(),
        {u"Hari"_s, u"Hari"_s, 10},
        {u"KodeSales"_s, u"KodeSales"_s, 10},
        {u"KodeCust"_s, u"KodeCust"_s, 10},
        {u"NamaCust"_s, u"NamaCust"_s, 30},
        {u"NamaSales"_s, u"NamaSales"_s, 20},
    });
    Grid->setSearchBox(edCari);
    Grid->setSearchField(u"NamaCust"_s);
    Grid->setSearchMatch(ui::DbGrid::SearchMatch::Contains);
    Grid->setTitleSorting(true);
    Grid->setSortHandler([this](const QString &field) { sortByTitle(field); });
    dbKodeSales->setEditable(true);
    dbKodeSales->setInsertPolicy(QComboBox::NoInsert);

    ui::FieldGrid filters;
    filters.row(u"Kode Sales"_s, {dbKodeSales}).row(u"Hari"_s, {dbHari}).row(u"Cari Cust"_s, {edCari});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(filters.layout());
    layout->addLayout(ui::buttonBar({btnSimpan, btnKeluar}));
    layout->addWidget(Grid, 1);
    keys().bindButtons();
    keys().bind(Qt::Key_Space, [this] { toggle(QRKS.recNo()); }, Grid);
    keys().bind(Qt::Key_F3, [this] { searchAgain(); });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        keys().bind(key, [this] { Grid->setFocus(); });
    connect(Grid->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == Grid->model()->columnOf(u"CheckTgl"_s))
            ui::runGuarded([&] { toggle(index.row()); });
    });
    connect(dbKodeSales->lineEdit(), &QLineEdit::editingFinished, this,
            ui::guarded([this] { lookUpSales(dbKodeSales->currentText()); }));
    // Connected after dbHari has been filled, so adding its items does not start a load.
    connect(dbKodeSales, &QComboBox::currentIndexChanged, this, ui::guarded([this] { loadList(); }));
    connect(dbHari, &QComboBox::currentIndexChanged, this, ui::guarded([this] { loadList(); }));
}

TfRKS::~TfRKS()
{
    Grid->setDataset(nullptr);
}

// Lists the active salesmen who have at least one customer. MAX() with GROUP BY gives one entry
// per code even if names differ. The item shows code and name, while its data holds the code
// alone, which the other methods use.
void TfRKS::FormShow()
{
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT s.KodeSales, MAX(s.NamaSales) AS NamaSales FROM tm_sales s WHERE s.aktif = 'Y'"
                " AND EXISTS (SELECT 1 FROM tm_customer c WHERE c.KodeSales = s.KodeSales)"
                " GROUP BY s.KodeSales ORDER BY s.KodeSales"_s);
    q.open();
    // Without the blocker, clearing and refilling the box would call loadList() on the way.
    const QSignalBlocker block(dbKodeSales);
    dbKodeSales->clear();
    dbKodeSales->addItem(QString());
    for (q.first(); !q.eof(); q.next())
        dbKodeSales->addItem(q.field(u"KodeSales"_s).asString() + u" - "_s + q.field(u"NamaSales"_s).asString(),
                             q.field(u"KodeSales"_s).asString());
}

// Both a salesman and a day must be chosen, since a tick writes both; the blank salesman entry
// carries no data and so counts as none.
bool TfRKS::canTick() const
{
    return !dbKodeSales->currentData().toString().isEmpty() && !dbHari->currentText().isEmpty();
}

// Lists the customers assigned to the salesman, with or without a plan. CheckTgl is 1 only when
// the plan has both the chosen day and salesman: a plan for SENIN shows unticked while RABU is
// chosen, but its day stays visible. KodeSales comes from the plan, NamaSales from the customer's
// own salesman.
void TfRKS::loadList()
{
    const QString sales = dbKodeSales->currentData().toString();
    const QString hari = dbHari->currentText();
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT r.Hari, r.KodeSales, c.KodeCust, c.NamaCust,"
                " IF(TRIM(IFNULL(r.KodeCust, '')) <> '' AND r.Hari = :Hari AND r.KodeSales = :KodeSales, 1, 0)"
                " AS CheckTgl, s.NamaSales, r.UID FROM tm_customer c"
                " LEFT JOIN tr_rks_sales r ON r.KodeCust = c.KodeCust LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales"
                " WHERE c.KodeSales = :KodeSales AND TRIM(IFNULL(c.KodeCust, '')) <> '' ORDER BY r.Hari, c.KodeCust"_s);
    q.bind(u"Hari"_s, hari);
    q.bind(u"KodeSales"_s, sales);
    q.open();
    QRKS.clear();
    for (q.first(); !q.eof(); q.next()) {
        QRKS.append();
        for (const QString &f : {u"Hari"_s, u"KodeSales"_s, u"KodeCust"_s, u"NamaCust"_s, u"CheckTgl"_s,
                                 u"NamaSales"_s, u"UID"_s})
            QRKS.field(f).setValue(q.field(f).value());
        QRKS.post();
    }
    m_changed.clear();
    if (!QRKS.isEmpty())
        QRKS.first();
}

// Finds the typed salesman by full item text, then by whole code or name, then by part of either.
// With AS1 listed before S1, typing S1 picks S1, because whole matches are tried over the entire
// list first. Blank text selects the blank entry.
void TfRKS::lookUpSales(const QString &typed)
{
    const QString text = typed.trimmed().toUpper();
    int found = dbKodeSales->findText(typed.trimmed(), Qt::MatchFixedString);
    if (found < 0 && text.isEmpty())
        found = 0;
    for (const bool whole : {true, false}) {
        for (int i = 1; found < 0 && i < dbKodeSales->count(); ++i) {
            const QString code = dbKodeSales->itemData(i).toString().toUpper();
            // The 3 skips the separator: for "S01 - NAMA" the code has 3 characters, so mid(6)
            // gives NAMA.
            const QString name = dbKodeSales->itemText(i).mid(int(code.size()) + 3).toUpper();
            if (whole ? (code == text || name == text) : (code.contains(text) || name.contains(text)))
                found = i;
        }
    }
    if (found < 0) {
        const int current = dbKodeSales->currentIndex();
        // The old text goes back before the warning: the dialog takes the focus, which can fire
        // editingFinished again, and the restored text is then found.
        dbKodeSales->setEditText(dbKodeSales->itemText(current));
        ui::Dialogs::warning(u"Sales "_s + typed.trimmed() + u" tidak ditemukan ..!"_s);
        return;
    }
    // Choosing the current entry again sends no index change, so only the text is completed and
    // unsaved ticks stay. Another index triggers loadList().
    if (found == dbKodeSales->currentIndex())
        dbKodeSales->setEditText(dbKodeSales->itemText(found));
    else
        dbKodeSales->setCurrentIndex(found);
}

void TfRKS::sortByTitle(const QString &field)
{
    // These columns sort downwards, which puts ticked rows (1) above unticked ones (0). The
    // clicked column also becomes the one searched.
    static const QStringList descending{u"Hari"_s, u"KodeSales"_s, u"CheckTgl"_s};
    Grid->sortBy(field, descending.contains(field, Qt::CaseInsensitive));
    Grid->setSearchField(field);
}

void TfRKS::searchAgain()
{
    if (edCari->hasFocus()) {
        // Continues below the current row: from row 4 the search starts at row 5, so repeated F3
        // steps through the matches.
        Grid->search(edCari->text(), QRKS.recNo() + 1);
        return;
    }
    edCari->setFocus();
    edCari->selectAll();
    Grid->search(edCari->text());
}

void TfRKS::toggle(int row)
{
    if (!canTick() || row < 0 || row >= QRKS.recordCount())
        return;
    QRKS.moveTo(row);
    const QString sales = dbKodeSales->currentData().toString();
    const QString hari = dbHari->currentText();
    QRKS.edit();
    // Unticking blanks the day and salesman in the row without asking; saving then writes those
    // blanks, and no plan row is deleted here.
    if (QRKS.field(u"CheckTgl"_s).asInteger() == 1) {
        QRKS.field(u"CheckTgl"_s).setValue(0);
        QRKS.field(u"Hari"_s).setValue(QVariant());
        QRKS.field(u"KodeSales"_s).setValue(QVariant());
    } else {
        const QString question = visitPlanQuestion(QRKS.field(u"KodeSales"_s).asString(),
                                                   QRKS.field(u"Hari"_s).asString(), sales, hari,
                                                   QRKS.field(u"NamaCust"_s).asString());
        if (!question.isEmpty() && !ui::Dialogs::confirm(question)) {
            QRKS.cancel();
            return;
        }
        QRKS.field(u"CheckTgl"_s).setValue(1);
        QRKS.field(u"Hari"_s).setValue(hari);
        QRKS.field(u"KodeSales"_s).setValue(sales);
    }
    QRKS.post();
    // Codes are kept instead of row numbers, because sorting moves rows; each customer is noted
    // once however often the tick changes.
    const QString customer = QRKS.field(u"KodeCust"_s).asString();
    if (!m_changed.contains(customer))
        m_changed << customer;
}

void TfRKS::btnSimpanClick()
{
    // Rows are found by customer: a title click may have reordered them.
    std::vector<int> rows;
    const int code = QRKS.fieldIndex(u"KodeCust"_s);
    for (int r = 0; r < QRKS.recordCount(); ++r)
        if (m_changed.contains(QRKS.cell(r, code).toString()))
            rows.push_back(r);
    saveVisitPlan(app::Dmodul->dbMydac, QRKS, rows);
    // Reached only if saving did not throw, so after an error the changes are still noted for
    // another try.
    m_changed.clear();
    ui::Dialogs::information(u"Proses simpan berhasil"_s);
}

} // namespace wholesale
