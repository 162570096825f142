#pragma once

// A branch database with a small chart for 2024 and 2025: main codes of
// three characters, sub-accounts of six, the class headings, cash, sales,
// cost and inventory, the receivables and payables masters with their
// "AutoJurnal" rows. Journals are emptied before every test.

#include "platform/db/Connection.h"

#include "support/Journal.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace ledgertest {

class LedgerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!database.isEmpty())
            return;
        database = testsupport::createBranchDatabase(QStringLiteral("ledger"));
        db::Connection c(params());
        c.exec(QStringLiteral("INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6)"));
        for (int year : {2024, 2025}) {
            c.exec(QStringLiteral(
                       "INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK) VALUES"
                       " (%1,'100','AKTIVA',0,'False',0,'D'), (%1,'111','Kas dan Bank',0,'False',1,'D'),"
                       " (%1,'111001','Kas',0,'True',2,'D'), (%1,'112','Piutang Dagang',0,'False',1,'D'),"
                       " (%1,'113','Persediaan',0,'False',1,'D'), (%1,'113001','Persediaan Barang',0,'True',2,'D'),"
                       " (%1,'200','KEWAJIBAN',0,'False',0,'K'), (%1,'211','Hutang Dagang',0,'False',1,'K'),"
                       " (%1,'400','PENDAPATAN',0,'False',0,'K'), (%1,'411','Penjualan',0,'False',1,'K'),"
                       " (%1,'411001','Penjualan',0,'True',2,'K'), (%1,'411002','Pendapatan Lain',0,'True',2,'K'),"
                       " (%1,'500','HARGA POKOK',0,'False',0,'D'), (%1,'511','Harga Pokok',0,'False',1,'D'),"
                       " (%1,'511001','Harga Pokok Penjualan',0,'True',2,'D')")
                       .arg(year));
        }
        c.exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                              " ('AutoJurnal','MasterCustomer','112'), ('AutoJurnal','MasterSupplier','211')"));
    }

    void SetUp() override
    {
        connection.setParams(params());
        connection.connect();
        connection.exec(QStringLiteral("DELETE FROM tjurnal_d; DELETE FROM tjurnal_m"));
    }

    static db::ConnectionParams params() { return testsupport::paramsFor(database); }

    // The document's journals: "<No_bukti> <Tgl_validasi> <Tanggal> <Pst>: <row>:<account> D|K <amount>; ..."
    // per header, joined by " | "; empty when it has none.
    QString journalOf(const QString &code, const QString &number)
    {
        QStringList texts;
        for (const testsupport::Journal &j : testsupport::journals(
                 connection, QStringLiteral("m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = :k AND m.Nobukti_Rtl = :n"),
                 {{QStringLiteral("k"), code}, {QStringLiteral("n"), number}}))
            texts << j.number + u' ' + j.date + u' ' + j.entered + u' ' + j.pst + QStringLiteral(": ")
                         + j.rows(QStringLiteral("{row}:{account} {side} {amount}"), QStringLiteral("; "));
        return texts.join(QStringLiteral(" | "));
    }

    static inline QString database;
    db::Connection connection;
};

} // namespace ledgertest
