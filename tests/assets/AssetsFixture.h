#pragma once

// The branch every office-inventory test starts from: three items (two
// spare parts with a standard life of 90 days, a vehicle item), one vehicle
// in both vehicle tables, the spare-part "AutoJurnal" accounts in a 2025
// chart, no posting period and no inventory documents.

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "output/ReportForm.h"

#include "support/MasterFormTest.h"

#include <QDateTime>

namespace assetstest {

class AssetsTest : public testsupport::MasterFormTest {
protected:
    using MasterFormTest::MasterFormTest;

    void prepareBranch() override
    {
        using namespace Qt::StringLiterals;
        // The office inventory's FIFO event may be working on these tables
        // while they are emptied; a statement it makes a deadlock's victim
        // is run again with the rest of the reset.
        db::retryDeadlocks([&] { branch->exec(
            u"DELETE FROM tr_inventaris_d; DELETE FROM tr_inventaris_m; DELETE FROM tr_statusinventaris;"
            u"DELETE FROM tb_fifo_kotor; DELETE FROM tb_fifo_ambil; DELETE FROM tm_inventaris; DELETE FROM tm_kendaraan;"
            u"DELETE FROM tm_aset_kendaraan; DELETE FROM tm_aset_umum; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tm_posting; DELETE FROM userlog; DELETE FROM mperkiraan WHERE Tahun = 2025;"
            u"DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal';"
            u"INSERT INTO tm_inventaris (KodeBrg, NamaBrg, Kelompok, Satuan, StandarUmur) VALUES"
            u" ('SP01', 'Filter Oli', 'SPAREPART', 'PCS', 90), ('SP02', 'Kampas Rem', 'PERALATAN', 'SET', 90),"
            u" ('KD01', 'Mobil Operasional', 'KENDARAAN', 'UNIT', 0), ('IV01', 'Meja Kerja', 'INVENTARIS KANTOR', 'PCS', 0),"
            u" ('IV02', 'Lemari', NULL, 'PCS', 0), ('DK01', 'BPKB', 'DOKUMEN', 'LBR', 0);"
            u"INSERT INTO tm_kendaraan (KodeKendaraan, NamaKendaraan, JenisKendaraan, Merk, Tahun, NoRangka, NoPol)"
            u" VALUES ('1000001', 'Pickup Satu', 'R4', 'Suzuki', 2020, 'RK-1', 'B 1234 XY');"
            u"INSERT INTO tm_aset_kendaraan (KodeKendaraan, NamaKendaraan, JenisKendaraan, Merk, Tahun, NoRangka, NoPol)"
            u" VALUES ('1000001', 'Pickup Satu', 'R4', 'Suzuki', 2020, 'RK-1', 'B 1234 XY');"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '111001', 'Kas'),"
            u" (2025, '114001', 'Persediaan Sparepart'), (2025, '611005', 'Beban Sparepart');"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Kas', '111001'),"
            u" ('AutoJurnal', 'PersediaanSparepart', '114001'), ('AutoJurnal', 'BebanSparepart', '611005'),"
            u" ('AutoJurnal', 'KreditInventarisMasuk', '111001')"_s); });
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = QStringLiteral("ADMIN");
        dm().UserName = QStringLiteral("Admin");
        fields().TglKerja = QDate(2025, 3, 14);
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    db::Connection &conn() { return dm().dbMydac; }

    // The rows of a report statement, each the named columns joined by " ".
    QStringList statementRows(const output::ReportConditions &c, const QStringList &columns)
    {
        db::Query q(conn());
        c.reopen(q);
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString &col : columns)
                row << q.field(col).asString();
            out << row.join(u' ');
        }
        return out;
    }
};

} // namespace assetstest
