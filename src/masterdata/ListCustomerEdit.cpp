/*
 * Joins a customer list in the order of the clicked title with a panel that stores a new customer,
 * both ending in the same result fields. FormShow loads the customer type and the cities and then
 * calls runList, which finds one page of codes first and reads the full rows for it. The entry
 * panel writes to the single row of dmdInput; btnSimpanClick reads it back and either hands over
 * the highlighted customer or calls storeNewCustomer. That function works on the connection alone,
 * without the dialog, and takes its columns from NewCustomer.
 */
#include "masterdata/ListCustomerEdit.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const PickListDescription kCustomerEdit = [] {
    PickListDescription d = customerListDescription(u"FlistCustomerEdit"_s, u"List Customer Edit"_s, {},
                                                    {{u"CreditLimit"_s, u"CREDIT LIMIT"_s, 12, u"#,##0"_s},
                                                     {u"Piutang"_s, u"PIUTANG"_s, 12, u"#,##0"_s}});
    // The order is that of the pointers given to bindAmounts in the constructor. The last three
    // have no grid column and come from the statement alone.
    d.amounts = {u"Piutang"_s, u"CreditLimit"_s, u"PiutangGalvalum"_s, u"PiutangNon"_s, u"CreditLimitNon"_s};
    return d;
}();

// A salesman's name by the code in `column`; empty when there is none.
QString salesName(const QString &column)
{
    // The subquery refers to the alias a, which both the page query and the outer query of runList
    // give to tm_customer, so the same text serves as a selected column, a search condition and a
    // sort value. LIMIT 1 keeps it to a single value, and IFNULL gives a customer without a
    // salesman an empty name that can still be compared and sorted.
    return u"IFNULL((SELECT s.NamaSales FROM tm_sales s WHERE s.KodeSales = a.%1 LIMIT 1), '')"_s.arg(column);
}

} // namespace

const db::Table &NewCustomer()
{
    static const db::Table t(u"tm_customer"_s, {
                                                   {u"KodeCust"_s, db::FieldType::String, 10, db::Column::Key},
                                                   {u"NamaCust"_s, db::FieldType::String, 50},
                                                   {u"Alamat"_s, db::FieldType::String, 200},
                                                   {u"Kota"_s, db::FieldType::String, 100},
                                                   {u"CustType"_s, db::FieldType::String, 10},
                                                   {u"Aktif"_s, db::FieldType::String, 1},
                                               });
    return t;
}
VELMORA_TABLE(NewCustomer);

QString storeNewCustomer(db::Connection &connection, const QString &nama, const QString &alamat, const QString &kota,
                         const QString &custType)
{
    // Our commit would end the caller's transaction with it: a half-saved
    // document would be committed.
    connection.refuseOpenTransaction(
        u"Customer baru %1 tidak disimpan: masih ada transaksi lain yang belum selesai ..!"_s.arg(nama.trimmed()));
    // Getting the code and inserting the row share one transaction. An exception from either
    // leaves before commit, so no customer is stored and no code is returned.
    db::Transaction tx(connection);
    db::Query code(connection, u"SELECT genkodecust(:Awalan) AS kodecust"_s);
    // The name Toko Maju passes Tok; a name shorter than three characters is passed whole.
    code.bind(u"Awalan"_s, nama.left(3));
    code.open();
    const QString kode = code.field(u"kodecust"_s).asString();
    const QVariantMap values{{u"KodeCust"_s, kode},     {u"NamaCust"_s, nama}, {u"Alamat"_s, alamat},
                             {u"Kota"_s, kota},         {u"CustType"_s, custType}, {u"Aktif"_s, u"Y"_s}};
    // Values are looked up by column name. A column added to NewCustomer needs an entry in this
    // map as well, otherwise an invalid QVariant is handed over for it.
    NewCustomer().insert(connection, [&](const db::Column &c) { return values.value(c.name); });
    tx.commit();
    return kode;
}

TFlistCustomerEdit::TFlistCustomerEdit(QWidget *parent)
    : ListTemplate(parent, kCustomerEdit)
{
    bindResults({&KodeCust, &NamaCust, &Alamat, &Kota, &KodeSales, &NamaSales, &KodeSalesNon, &NamaSalesNon});
    bindAmounts({&Piutang, &CreditLimit, &PiutangGalvalum, &PiutangNon, &CreditLimitNon});

    dmdInput.addField(u"KodeCust"_s, db::FieldType::String);
    dmdInput.addField(u"NamaCust"_s, db::FieldType::String);
    dmdInput.addField(u"Alamat"_s, db::FieldType::String);
    dmdInput.addField(u"Kota"_s, db::FieldType::String);
    // The one row that the entry fields write to; it is added after the fields are defined and
    // stays for the life of the dialog.
    dmdInput.append();

    ui::FieldRows rows(this, m_binder);
    rows.follow(Gridlist);
    ui::FieldGrid fields;
    rows.into(fields);
    dbNama = rows.add<QLineEdit>(u"Nama"_s, u"dbNama"_s, {.field = u"NamaCust"_s});
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s});
    m_binder.limitTo(NewCustomer());
    // No field is named for the city box, unlike the two edits above, so btnSimpanClick has to
    // read its text and copy it to dmdInput itself.
    cbKota = rows.add<QComboBox>(u"Kota"_s, u"cbKota"_s);
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    fields.row({btnSimpan});
    rows.follow(btnSimpan);
    QGroupBox *entry = ui::group(this, u"Input Customer"_s, fields.layout());
    entry->setObjectName(u"pnlInput"_s);
    // Goes in front of the last item of the layout built by the base class: with three items the
    // panel is put at index 2 and the old last item stays at the bottom.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(box->count() - 1, entry);

    // Comes after btnSimpan has been created, so that the button is there to be bound. F5 has no
    // button and gets its own binding.
    keys().bindButtons();
    keys().bind(Qt::Key_F5, [this] { dbNama->setFocus(); });

    // No page keys are set here, since they change with the clicked title; runList passes them to
    // pageByCode on each run.
    m_rows = &usePaging();
    filterInOwnStatement();
    orderByTitleClicks([this] { runList(); });
}

TFlistCustomerEdit::~TFlistCustomerEdit() = default;

void TFlistCustomerEdit::FormShow()
{
    app::SetupTable setup(app::Dmodul->dbMydac);
    // The first entry of the list becomes the type of customers added here; an empty list gives an
    // empty type.
    m_custType = setup.list(u"SuppType"_s).value(0);
    startTitleOrder();

    QStringList cities;
    // A city without a visibility mark counts as visible; any mark other than Y hides it. Names
    // are cut to 30 characters.
    for (const app::SetupTable::Row &row : setup.groupRows(u"Kota Customer"_s))
        if (row.visible.isEmpty() || row.visible == u"Y")
            cities << row.text.left(30);
    cbKota->clear();
    cbKota->addItems(cities);
    // addItems would leave the first city selected, and a customer could then be stored with a
    // city nobody chose.
    cbKota->setCurrentIndex(-1);

    runList();
    dbcari->setFocus();
}

QString TFlistCustomerEdit::orderExpression(const QString &column) const
{
    if (column.compare(u"NamaSales", Qt::CaseInsensitive) == 0)
        return salesName(u"KodeSales"_s);
    return u"a."_s + db::quoteIdentifier(column);
}

void TFlistCustomerEdit::runList()
{
    // The 1=1 form gives the search and filter conditions a WHERE to follow with AND when inactive
    // customers are listed too.
    QString conditions = AktifSaja ? u"WHERE a.Aktif = 'Y'\n"_s : u"WHERE 1=1\n"_s;
    const TitleOrder &by = titleOrder();
    const QString search = dbcari->text();
    const QString searchColumn = orderColumnOf(by.searchColumn);
    // Decides both the :Cari condition and its binding further down, so the statement and its
    // values stay in step. A search column that does not resolve leaves the list unsearched.
    const bool searching = !search.isEmpty() && !searchColumn.isEmpty();
    if (searching)
        conditions += u"  AND "_s + orderExpression(searchColumn) + u" LIKE :Cari\n"_s;
    QStringList filterValues;
    const QString filterColumn = orderColumnOf(filter().column);
    if (!filterColumn.isEmpty()) {
        const QString condition = filterCondition(orderExpression(filterColumn), filterValues);
        if (!condition.isEmpty())
            conditions += u"  AND "_s + condition + u'\n';
    }

    // The page is found on the codes and sort values alone, after the last
    // row read; only that page's customers are read whole.
    const QString column = orderColumnOf(by.column);
    // An order by KodeCust needs no separate sort value, because the code is already the last key.
    // For Piutang descending, the sort value comes first and the code after it, also descending,
    // so customers with equal amounts keep one fixed order across pages.
    const QString order = column.isEmpty() || column == u"KodeCust" ? QString() : orderExpression(column);
    const bool descending = by.descending && !column.isEmpty();
    const QString dir = descending ? u" DESC"_s : QString();
    const CodePage page = pageByCode(*m_rows, u"KodeCust"_s, order, descending);

    // The inner query k applies the conditions, the order and the page window to codes and sort
    // values. The join then fetches the full rows, with their salesman subqueries, for that page
    // alone. A join does not promise to keep the order of k, hence the second ORDER BY. NilaiUrut
    // is selected when there is a sort value besides the code.
    const QString sql
        = u"SELECT a.KodeCust, a.NamaCust, a.Alamat, a.Kota, a.Kecamatan, a.Telp, a.Fax, a.webpage, a.email,\n"
          "  a.Aktif, a.CustType AS Custtype, a.LevelToko, a.KodeSales, "_s
        + salesName(u"KodeSales"_s) + u" AS NamaSales,\n  a.KodeSalesNon, "_s + salesName(u"KodeSalesNon"_s)
        + u" AS NamaSalesNon,\n"
          "  a.Piutang, a.CreditLimit, a.PiutangGalvalum, a.PiutangNon, a.CreditLimitNon,\n"
          "  a.CreditLimitDivisi1, a.CreditLimitDivisi2, a.PiutangDivisi1, a.PiutangDivisi2,\n"
          "  a.SalesDivisi1, a.SalesDivisi2, "_s
        + salesName(u"SalesDivisi1"_s) + u" AS NamaSalesDivisi1, "_s + salesName(u"SalesDivisi2"_s)
        + u" AS NamaSalesDivisi2"_s + (order.isEmpty() ? QString() : u", k.NilaiUrut"_s)
        + u"\nFROM (SELECT "_s + page.innerColumns + u"\n      FROM tm_customer a\n      "_s + conditions + u"      "_s
        + QString::fromLatin1(db::PagedQuery::kPageAfter) + u"\n      ORDER BY "_s + page.innerOrder + u"a.KodeCust"_s + dir
        + u"\n      "_s + QString::fromLatin1(db::PagedQuery::kPageWindow)
        + u") k\nJOIN tm_customer a ON a.KodeCust = k.KodeCust\nORDER BY "_s + page.outerOrder + u"k.KodeCust"_s + dir;
    QList->setSql(sql);
    if (searching)
        QList->bind(u"Cari"_s, QString(u'%' + search + u'%'));
    ListFilter::bind(*QList, filterValues);
    if (openList()) {
        // The title marks change after a successful open, so a failed statement does not mark an
        // order that the rows do not have.
        Gridlist->setSortState(column, descending);
        Gridlist->setSearchField(searchColumn);
    }
}

void TFlistCustomerEdit::filterChanged()
{
    if (isVisible())
        runList();
}

void TFlistCustomerEdit::btnSimpanClick()
{
    // Moves text still held in the edits to dmdInput; without it the reads below could miss the
    // last entry.
    m_binder.commitAll();
    const QString nama = dmdInput.field(u"NamaCust"_s).asString();
    const QString alamat = dmdInput.field(u"Alamat"_s).asString();
    if (!ui::Dialogs::confirm(u"Simpan Customer Baru ..?"_s)) {
        // No: the highlighted customer is the choice.
        if (shownRows().recNo() >= 0) {
            KodeCust = rowText(u"KodeCust"_s);
            NamaCust = rowText(u"NamaCust"_s);
            Alamat = rowText(u"Alamat"_s);
            Kota = rowText(u"Kota"_s);
        }
        accept();
        return;
    }
    const QString kota = cbKota->currentText();
    dmdInput.field(u"Kota"_s).setValue(kota);
    db::Connection &c = app::Dmodul->dbMydac;
    // storeNewCustomer refuses this case too, but its exception would end in the handler below,
    // which closes the dialog. Testing here first keeps the dialog open.
    if (c.inTransaction()) {
        // Refused before anything is sent; the entries stay for another try.
        ui::Dialogs::warning(u"Customer baru %1 tidak disimpan: masih ada transaksi lain yang belum selesai ..!"_s
                                 .arg(nama.trimmed()));
        return;
    }
    QString kode;
    try {
        kode = storeNewCustomer(c, nama, alamat, kota, m_custType);
    } catch (const std::exception &e) {
        // Rolled back: the server's message, no result, and the dialog closes.
        ui::Dialogs::error(ui::errorText(e));
        reject();
        return;
    }
    dmdInput.field(u"KodeCust"_s).setValue(kode);
    // The results are set after storeNewCustomer has returned, thus after its commit, so the
    // caller does not receive a code that was not stored.
    KodeCust = kode;
    NamaCust = nama;
    Alamat = alamat;
    Kota = kota;
    ui::Dialogs::information(u"Simpan Kode Customer "_s + kode + u", Berhasil ..!"_s);
    accept();
}

} // namespace masterdata
