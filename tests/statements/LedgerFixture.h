#pragma once

// A small branch for the ledger reports: the chart of 2026 (cash with an
// opening balance, a bank, sales, payables, wages), three users (one who
// writes nothing), the company row's signatories, and journals written
// through the journal store's save as the journal and voucher forms do.

#include "support/MasterFormTest.h"
#include "support/Money.h"

#include "ledger/JournalEntry.h"
#include "platform/report/Engine.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace ledgertest {

using namespace Qt::StringLiterals;

// One text per band of a kind on a page: the named elements joined by "|".
inline QStringList bandTexts(const report::Page &page, report::BandKind kind, const QStringList &elements)
{
    QStringList out;
    for (const report::PlacedBand *band : page.bandsOf(kind)) {
        QStringList parts;
        for (const QString &e : elements)
            parts << band->text(e);
        out << parts.join(u'|');
    }
    return out;
}

// The same over every page of a print.
inline QStringList printed(const report::Document &doc, report::BandKind kind, const QStringList &elements)
{
    QStringList out;
    for (const report::Page &page : doc.pages)
        out << bandTexts(page, kind, elements);
    return out;
}

struct Line {
    const char *kode;
    double debet;
    double kredit;
};

class LedgerTest : public testsupport::MasterFormTest {
protected:
    LedgerTest() : MasterFormTest(u"ledg"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM mperkiraan WHERE Tahun BETWEEN 2020 AND 2030;"
            u"DELETE FROM tuser WHERE Userid IN ('B01', 'S01', 'T01');"
            u"INSERT INTO tuser (Userid, UserName, SuperUser) VALUES ('B01', 'budi', 'N'), ('S01', 'sari', 'N'), ('T01', 'tono', 'N');"
            u"DELETE FROM mKonfigurasi WHERE idKonfigurasi = 1;"
            u"INSERT INTO mKonfigurasi (idKonfigurasi, Kotatdtgn, NmBukuBesar, JbtBukuBesar, NmJurnal, JbtJurnal,"
            u" NmNeraca, JbtNeraca, PerkiraanSHUThnLalu, PerkiraanSHUThnBerjalan)"
            u" VALUES (1, 'Semarang', 'Budi', 'Akuntan', 'Sari', 'Kasir', 'Dewi', 'Direktur', '320001', '330001');"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Sub) VALUES"
            u" (2026, '100', 'AKTIVA', 0, 'False', 0, 'D', ''), (2026, '111', 'Kas dan Bank', 0, 'False', 1, 'D', ''),"
            u" (2026, '111001', 'Kas', 1000, 'True', 2, 'D', ''), (2026, '111002', 'Bank', 0, 'True', 2, 'D', ''),"
            u" (2026, '200', 'KEWAJIBAN', 0, 'False', 0, 'K', ''), (2026, '210', 'Hutang', 0, 'False', 1, 'K', ''),"
            u" (2026, '210001', 'Hutang Dagang', 200, 'True', 2, 'K', ''),"
            u" (2026, '400', 'PENDAPATAN', 0, 'False', 0, 'K', ''), (2026, '410', 'Penjualan', 0, 'False', 1, 'K', ''),"
            u" (2026, '410001', 'Penjualan Toko', 0, 'True', 2, 'K', ''),"
            u" (2026, '600', 'BEBAN', 0, 'False', 0, 'D', ''), (2026, '610', 'Beban Umum', 0, 'False', 1, 'D', ''),"
            u" (2026, '610001', 'Gaji', 0, 'True', 2, 'D', '')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        setToday(QDate(2026, 2, 28));
    }

    // A journal saved as the journal form saves it (a voucher when `kind`
    // names one), written by `user`.
    void journal(const QDate &date, const QString &number, const QString &user, const std::vector<Line> &lines,
                 const QString &kind = {})
    {
        ledger::JournalHeader h;
        h.date = date;
        h.number = number;
        h.description = u"uji "_s + number;
        h.user = user;
        h.voucher = kind.isEmpty() ? nullptr : ledger::voucherMember(kind);
        std::vector<ledger::JournalLine> rows;
        for (const Line &l : lines)
            rows.push_back({QString::fromLatin1(l.kode), {}, testsupport::rp(l.debet), testsupport::rp(l.kredit)});
        const app::DocumentSaveResult r = ledger::saveJournal(*branch, h, rows, [](const QString &) { return true; });
        ASSERT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    }
};

} // namespace ledgertest
