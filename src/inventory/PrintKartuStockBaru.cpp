/*
 * Shows the stock card of one item from the stock ledger, with the running balance computed here
 * and not by the server. openResults runs the ledger statement, copies each row into the in-memory
 * table dmdData and adds the balance to it. The last balance goes to m_closing and the filter's
 * values to m_shown, so both describe the rows in the grid whatever is typed into the boxes
 * afterwards.
 */
#include "inventory/PrintKartuStockBaru.h"

#include "app/Dmodul.h"
#include "inventory/StockCard.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

TFPrintKartuStockBaru::TFPrintKartuStockBaru(QWidget *parent)
    : BalanceCardForm(parent, u"FPrintKartuStockBaru"_s, u"Laporan Kartu Stock Baru"_s, dmdData)
{
    // These fields must exist before openResults fills them by name; the names differ in part from
    // the statement's, whose Keterangan lands in Kode.
    dmdData.addField(u"Tanggal"_s, db::FieldType::Date);
    dmdData.addField(u"TanggalEntry"_s, db::FieldType::DateTime);
    dmdData.addField(u"KodeGd"_s, db::FieldType::String);
    dmdData.addField(u"Tipe"_s, db::FieldType::String);
    dmdData.addField(u"Kode"_s, db::FieldType::String);
    dmdData.addField(u"NoBukti"_s, db::FieldType::String);
    dmdData.addField(u"ItemBukti"_s, db::FieldType::Integer);
    dmdData.addField(u"Debet"_s, db::FieldType::Currency);
    dmdData.addField(u"Kredit"_s, db::FieldType::Currency);
    dmdData.addField(u"Saldo"_s, db::FieldType::Currency);

    makeCardGrid({
        {u"Tanggal"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s},
        {u"TanggalEntry"_s, u"Tanggal Entry"_s, 18, u"dd/mm/yyyy hh:nn:ss"_s},
        {u"KodeGd"_s, u"KodeGd"_s, 6},
        {u"Kode"_s, u"Keterangan"_s, 40},
    });

    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filterRows());
    filterBox->addWidget(btnUpdatePosisi, 0, Qt::AlignTop);
    finishLayout(filterBox, {GridData});
}

TFPrintKartuStockBaru::~TFPrintKartuStockBaru()
{
    // The in-memory table is destroyed before the grid, so the grid releases it here.
    GridData->setDataset(nullptr);
}

void TFPrintKartuStockBaru::FormShow()
{
    dbKodeGdCloseUp();
}

void TFPrintKartuStockBaru::openResults()
{
    if (!requireItem())
        return;
    const LedgerCardFilter f = cardFilter<LedgerCardFilter>();
    const output::ReportConditions s = ledgerCardStatement(f);
    db::Query q(app::Dmodul->dbMydac);
    q.setSql(s.sql);
    s.bindTo(q);
    q.open();   // an error leaves the card shown before

    // The old card is cleared only now that the new statement has opened.
    dmdData.clear();
    // Starts at zero and follows the order of the statement, whose opening row counts like any
    // other: debit 100, credit 30, debit 5 show 100, 70, 75. With no rows the closing balance is
    // zero.
    db::Currency balance;
    for (q.first(); !q.eof(); q.next()) {
        const db::Currency debet = q.field(u"Debet"_s).asCurrency();
        const db::Currency kredit = q.field(u"Kredit"_s).asCurrency();
        balance = balance + debet - kredit;
        dmdData.append();
        dmdData.field(u"Kode"_s).setValue(q.field(u"Keterangan"_s).asString());
        dmdData.field(u"KodeGd"_s).setValue(q.field(u"KodeGD"_s).asString());
        dmdData.field(u"Tanggal"_s).setValue(q.field(u"Tanggal"_s).value());
        dmdData.field(u"TanggalEntry"_s).setValue(q.field(u"TanggalEntry"_s).value());
        dmdData.field(u"Debet"_s).setValue(debet);
        dmdData.field(u"Kredit"_s).setValue(kredit);
        dmdData.field(u"Saldo"_s).setValue(balance);
        // Joins two ledger columns into one document number: "AB" and "0012" become "AB-0012".
        dmdData.field(u"NoBukti"_s).setValue(q.field(u"TransID"_s).asString() + u'-' + q.field(u"NoTrans"_s).asString());
        dmdData.field(u"ItemBukti"_s).setValue(q.field(u"NoItemTrans"_s).value());
        dmdData.field(u"Tipe"_s).setValue(q.field(u"Tipe"_s).asString());
        dmdData.post();
    }
    // Appending leaves the cursor on the last row, so the card is brought back to its top.
    dmdData.first();
    m_closing = balance;
    m_shown = {f.kodeBrg, u" - "_s + namaBrg(f.kodeBrg), namaGd(f.kodeGd), f.tgl2};
}

} // namespace inventory
