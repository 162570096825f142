#pragma once

// A small branch for the statements: the chart of 2026 with every class,
// an asset kept on the credit side (accumulated depreciation), retained
// earnings and the current-year result account below their main accounts,
// and validated journals of two divisions plus one not yet validated.
//
// Opening balances: assets 1.000 + 2.000 - 300 = 2.700 against 200 + 2.000 +
// 500. The year's journals sell 1.000 (cost 600) in "Toko", pay 100 of
// wages and take 50 on credit in "Gudang": at the end of the year the
// result is 300 and both sides stand at 3.050.

#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include "platform/db/Connection.h"

#include <QString>
#include <vector>

namespace statementstest {

using namespace Qt::StringLiterals;

struct JournalLine {
    const char *kode;
    double debet;
    double kredit;
    const char *divisi = "";
};

class StatementTest : public testsupport::MasterFormTest {
protected:
    StatementTest() : MasterFormTest(u"stmt"_s) {}

    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan WHERE Tahun BETWEEN 2020 AND 2030;"
            u"DELETE FROM mKonfigurasi WHERE idKonfigurasi = 1;"
            u"INSERT INTO mKonfigurasi (idKonfigurasi, KotaTdTgn, NmNeraca, JbtNeraca, NmRugiLaba, JbtRugiLaba,"
            u" PanjangKodePerk, PanjangSubKodePerk, PerkiraanSHUThnLalu, PerkiraanSHUThnBerjalan,"
            u" PerkiraanTaksiranPajak) VALUES (1, 'Semarang', 'Budi', 'Direktur', 'Sari', 'Manajer Keuangan', 3, 6,"
            u" '320001', '330001', '620001');"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Neraca, DK, Sub) VALUES"
            u" (2026, '100', 'AKTIVA', 0, 0, 'D', ''), (2026, '110', 'Kas dan Bank', 0, 1, 'D', ''),"
            u" (2026, '110001', 'Kas', 1000, 2, 'D', 'S'), (2026, '110002', 'Bank', 0, 2, 'D', 'S'),"
            u" (2026, '120', 'Aktiva Tetap', 0, 1, 'D', ''), (2026, '120001', 'Kendaraan', 2000, 2, 'D', ''),"
            u" (2026, '120002', 'Akumulasi Penyusutan', 300, 2, 'K', ''),"
            u" (2026, '200', 'KEWAJIBAN', 0, 0, 'K', ''), (2026, '210', 'Hutang', 0, 1, 'K', ''),"
            u" (2026, '210001', 'Hutang Dagang', 200, 2, 'K', ''),"
            u" (2026, '300', 'MODAL', 0, 0, 'K', ''), (2026, '310', 'Modal Disetor', 0, 1, 'K', ''),"
            u" (2026, '310001', 'Modal Saham', 2000, 2, 'K', ''), (2026, '320', 'Laba Ditahan', 0, 1, 'K', ''),"
            u" (2026, '320001', 'Laba Ditahan', 500, 2, 'K', ''), (2026, '330', 'Laba Berjalan', 0, 1, 'K', ''),"
            u" (2026, '330001', 'Laba Tahun Berjalan', 0, 2, 'K', ''),"
            u" (2026, '400', 'PENDAPATAN', 0, 0, 'K', ''), (2026, '410', 'Penjualan', 0, 1, 'K', ''),"
            u" (2026, '410001', 'Penjualan Toko', 0, 2, 'K', ''), (2026, '420', 'Pendapatan Lain', 0, 1, 'K', ''),"
            u" (2026, '420001', 'Pendapatan Bunga', 0, 2, 'K', ''),"
            u" (2026, '500', 'HARGA POKOK', 0, 0, 'D', ''), (2026, '510', 'Harga Pokok Penjualan', 0, 1, 'D', ''),"
            u" (2026, '510001', 'HPP Barang', 0, 2, 'D', ''),"
            u" (2026, '600', 'BEBAN', 0, 0, 'D', ''), (2026, '610', 'Beban Umum', 0, 1, 'D', ''),"
            u" (2026, '610001', 'Gaji', 0, 2, 'D', ''), (2026, '620', 'Pajak', 0, 1, 'D', ''),"
            u" (2026, '620001', 'Taksiran Pajak Penghasilan', 0, 2, 'D', '')"_s);
        journal("J1", "2026-03-10", {{"110001", 1000, 0, "Toko"}, {"410001", 0, 1000, "Toko"}});
        journal("J2", "2026-03-10", {{"510001", 600, 0, "Toko"}, {"110001", 0, 600, "Toko"}});
        journal("J3", "2026-04-05", {{"610001", 100, 0, "Gudang"}, {"110001", 0, 100, "Gudang"}});
        journal("J4", "2026-04-06", {{"110001", 50, 0, "Gudang"}, {"210001", 0, 50, "Gudang"}});
        journal("J5", "2026-04-07", {{"110001", 999, 0}, {"410001", 0, 999}}, false);
    }

    // A journal as the journal store keeps it: validated ones carry their
    // date, an unvalidated one 0000-00-00 in the header.
    void journal(const char *nomor, const char *tanggal, const std::vector<JournalLine> &lines, bool validated = true)
    {
        const QString date = QString::fromLatin1(tanggal);
        QString sql = u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Status_Val, Pst, Jns_jurnal, Tgl_validasi)"
                      u" VALUES ('%1', '%2', 'uji', '%3', 0, 'JU', '%4');"_s
                          .arg(validated ? date : u"0000-00-00"_s, QString::fromLatin1(nomor),
                               validated ? u"1"_s : u"0"_s, date);
        int row = 0;
        for (const JournalLine &l : lines)
            sql += u"INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)"
                   u" VALUES (%1, '%2', '%3', %4, '%5', %6, %7, '%8', 'JU');"_s
                       .arg(date.left(4), date, QString::fromLatin1(nomor), QString::number(++row),
                            QString::fromLatin1(l.kode), QString::number(l.debet), QString::number(l.kredit),
                            QString::fromLatin1(l.divisi));
        branch->exec(sql);
    }

    // The same figures straight from the journals, without the balance
    // routine or the statements: the assets (an account kept on the credit
    // side counted against them), liabilities and equity, and the result.
    QString aggregate(const QString &what, const QString &date)
    {
        const QString balance =
            u"(SELECT p.Kode_perk, p.DK, IFNULL(p.Saldo_awal, 0) + IF(p.DK = 'K', -1, 1) * IFNULL(SUM(d.Debet - d.Kredit), 0) AS B"
            u" FROM mperkiraan p LEFT JOIN (tjurnal_d d JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal"
            u" AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal AND m.Tanggal BETWEEN '2026-01-01' AND '%1')"
            u" ON d.Tahun = p.Tahun AND d.Kode_perk = p.Kode_perk WHERE p.Tahun = 2026 AND p.Neraca = 2"
            u" GROUP BY p.Kode_perk, p.DK, p.Saldo_awal) b"_s.arg(date);
        const QString result = u"SUM(CASE LEFT(Kode_perk, 1) WHEN '4' THEN B WHEN '5' THEN -B WHEN '6' THEN -B ELSE 0 END)"_s;
        QString sql;
        if (what == u"assets")
            sql = u"SELECT SUM(IF(DK = 'K', -B, B)) FROM %1 WHERE LEFT(Kode_perk, 1) = '1'"_s;
        else if (what == u"liabilities")
            sql = u"SELECT SUM(IF(LEFT(Kode_perk, 1) IN ('2', '3'), B, 0)) + "_s + result + u" FROM %1"_s;
        else
            sql = u"SELECT "_s + result + u" FROM %1"_s;
        return value(u"SELECT FORMAT((%1), 2, 'id_ID')"_s.arg(sql.arg(balance)));
    }
};

} // namespace statementstest
