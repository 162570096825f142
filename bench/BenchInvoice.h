#pragma once

// The 50-line wholesale invoice of the benches: customer BCUST, salesman
// SBN, items "BNP0000001"... of fillItemsAndLedger in warehouse GD
// (prepareInvoiceJournal sets up the rest), and its removal.

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "wholesale/InvoiceScript.h"

#include <QDate>
#include <QString>

namespace bench {

// Invoice `number` of `date`: 50 lines of 2 DUS at 15,000 over the items,
// each run (`run`) on other items.
inline wholesale::InvoiceSave invoice(const QString &number, const QDate &date, int run, int items)
{
    using namespace Qt::StringLiterals;
    wholesale::InvoiceSave save;
    wholesale::InvoiceHeader &h = save.header;
    h.NoJual = number;
    h.TglJual = date;
    h.TglJT = date.addDays(30);
    h.KodeCust = u"BCUST"_s;
    h.NamaCust = u"Bench Customer"_s;
    h.Kota = u"Solo"_s;
    h.KodeSales = u"SBN"_s;
    h.IsTransPPN = u"Tidak"_s;
    h.JenisTransaksi = u"Tempo"_s;
    h.Kasir = u"BENCH"_s;
    for (int l = 0; l < 50; ++l) {
        wholesale::InvoiceLine line;
        line.KodeBrg = u"BNP"_s + QString::number(1 + (run * 50 + l) * 7 % items).rightJustified(7, u'0');
        line.NamaBrg = u"Barang"_s;
        line.Satuan = u"DUS"_s;
        line.Konv = 12;
        line.Jml = 2;
        line.Harga = db::Currency::fromInteger(15000);
        line.HargaAvg = db::Currency::fromInteger(12000);
        line.KodeGd = u"GD"_s;
        save.lines.push_back(line);
        h.Nilai = h.Nilai + line.value();
    }
    wholesale::numberLines(save);
    return save;
}

// Deletes invoice `number` of `date` through the program's delete script.
inline void removeInvoice(db::Connection &c, const app::ScriptEnvironment &env, const QString &number, const QDate &date)
{
    using namespace Qt::StringLiterals;
    wholesale::InvoiceDelete del;
    del.noJual = number;
    del.tglJual = date;
    del.kodeCust = u"BCUST"_s;
    wholesale::deleteScript(c, env, del).run(app::DocumentScript::Opening::LoneCommit);
}

} // namespace bench
