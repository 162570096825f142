#pragma once

// Wholesale documents as the program stores them: a builder fills the
// invoice's header and lines from a few figures and writes them through the
// invoice's own store (wholesale/InvoiceScript.h), so that a test that opens
// or deletes a stored invoice starts from what a save writes (stock, journal,
// the customer's balance, the audit row), not from rows typed by hand. A
// refused save fails the test where the builder is called.
//
//   const QString no = testsupport::savedInvoice(conn, {.number = u"J8"_s, .date = QDate(2024, 3, 1),
//                                                       .customer = u"C1"_s, .lines = {{u"B1"_s, 1, 1000}}});
//
// Header-only: the programs that include it link the wholesale library.

#include "app/DocumentScript.h"
#include "wholesale/Invoice.h"
#include "wholesale/InvoiceScript.h"

#include "support/Money.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <vector>

namespace testsupport {

struct WholesaleLine {
    QString kodeBrg{};
    double jml = 1;
    double harga = 0;
    QString satuan = QStringLiteral("PCS");
    QString kodeGd = QStringLiteral("GD");
};

struct WholesaleInvoice {
    QString number{}; // stored under this number; empty: the next number of the date
    QDate date{};     // the invoice's date and due date
    QString customer{};
    QString customerName{};
    std::vector<WholesaleLine> lines{};
    QString kasir = QStringLiteral("ADMIN");
};

// The invoice written as a new one, as F9 writes it once the controls passed;
// its number.
inline QString savedInvoice(db::Connection &connection, const WholesaleInvoice &invoice)
{
    wholesale::InvoiceSave save;
    wholesale::InvoiceHeader &h = save.header;
    h.NoJual = invoice.number;
    h.TglJual = h.TglJT = invoice.date;
    h.KodeCust = invoice.customer;
    h.NamaCust = invoice.customerName;
    h.JenisTransaksi = QStringLiteral("Tempo");
    h.IsTransPPN = QStringLiteral("Tidak");
    h.Kasir = invoice.kasir;
    db::Currency value;
    for (const WholesaleLine &w : invoice.lines) {
        wholesale::InvoiceLine l;
        l.KodeBrg = w.kodeBrg;
        l.Jml = w.jml;
        l.Satuan = w.satuan;
        l.Harga = rp(w.harga);
        l.KodeGd = w.kodeGd;
        l.Total = l.value();
        value += l.Total;
        save.lines.push_back(l);
    }
    h.Nilai = value;
    if (h.NoJual.isEmpty())
        h.NoJual = wholesale::drawNumber(connection, QString(), h.TglJual, h.TransJual);
    app::ScriptEnvironment environment;
    environment.UserId = invoice.kasir;
    environment.KodeGD = invoice.lines.empty() ? QString() : invoice.lines.front().kodeGd;
    const app::DocumentSaveResult r = wholesale::writeInvoice(connection, environment, save);
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    return h.NoJual;
}

} // namespace testsupport
