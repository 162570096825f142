SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Office inventory on the demo branch: spare parts to receive and issue,
-- a vehicle item and a vehicle (the same code in the inventory's vehicle
-- master and in the vehicle register the vehicle list reads), office
-- equipment, the accounts the spare-part journals book to, and the
-- employees of the payroll database the asset registers pick custodians
-- from. As in 01_branch.sql, rows already present are left as they are.

INSERT IGNORE INTO tm_inventaris (KodeBrg, NamaBrg, Kelompok, Satuan, StandarUmur)
VALUES ('SP-FLT01', 'Filter Oli Mesin', 'SPAREPART', 'PCS', 90),
       ('SP-KMP01', 'Kampas Rem Depan', 'SPAREPART', 'SET', 180),
       ('PR-BOR01', 'Bor Listrik', 'PERALATAN', 'UNIT', 730),
       ('KD-PU01', 'Mobil Pick Up', 'KENDARAAN', 'UNIT', 0),
       ('IV-MJA01', 'Meja Kerja Staf', 'INVENTARIS KANTOR', 'PCS', 1825),
       ('DK-BPKB', 'BPKB Kendaraan', 'DOKUMEN', 'LBR', 0);

INSERT IGNORE INTO tm_kendaraan (KodeKendaraan, NamaKendaraan, JenisKendaraan, Model, Merk, Tahun,
                                 TglPengambilan, NoRangka, NoMesin, NoPol, TglPajak, TglSTNK, TglKIR)
VALUES ('1000001', 'Pick Up Operasional', 'R4', 'Pick Up', 'Suzuki', 2021,
        '2021-03-01', 'MHYESL415MJ100001', 'G15A-100001', 'H 8123 QA',
        '2027-03-01', '2026-03-01', '2027-01-15');

INSERT IGNORE INTO tm_aset_kendaraan (KodeKendaraan, NamaKendaraan, JenisKendaraan, Merk, Tahun, NoPol, NoMesin,
                                      NoRangka, StatusAset, StatusPembelian, TglBeli, Posted)
VALUES ('1000001', 'Pick Up Operasional', 'R4', 'Suzuki', 2021, 'H 8123 QA', 'G15A-100001',
        'MHYESL415MJ100001', 'Aktif', 'Lunas', '2021-03-01', 'Tidak');

INSERT IGNORE INTO tm_aset_umum (KodeAset, JenisAset, NamaAset, AtasNama, NoDokumen, StatusAset, Posted)
VALUES ('AU-0001', 'Kantor', 'Ruko Kantor Cabang', 'PT DREVANHOLT', 'SHGB 1207', 'Aktif', 'Tidak');

-- The spare-part journals: the stock of spare parts, their expense, and
-- the cash that pays a receipt.
INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '111001', 'Kas', 'True', 2, 'D'),
       (YEAR(CURDATE()), '114010', 'Persediaan Sparepart', 'True', 2, 'D'),
       (YEAR(CURDATE()), '611005', 'Beban Sparepart', 'True', 2, 'D');

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'AutoJurnal' AS g, 'PersediaanSparepart' AS s, '114010' AS c, 'Persediaan sparepart inventaris' AS k
  UNION ALL SELECT 'AutoJurnal', 'BebanSparepart', '611005', 'Beban pemakaian sparepart'
  UNION ALL SELECT 'AutoJurnal', 'KreditInventarisMasuk', '111001', 'Pembayaran penerimaan inventaris'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall s WHERE s.Groups = v.g AND s.SubGroups = v.s);

-- The payroll database belongs to another application; the demo holds only
-- the tables and columns the employee list reads. They are created only
-- when missing: every demo load on the server comes here, and on a cluster
-- node a CREATE ... IF NOT EXISTS of what exists is still DDL run in order
-- across the cluster, which ends another load's statement on the same
-- table as a deadlock's victim.
DELIMITER $$
BEGIN NOT ATOMIC
  IF (SELECT COUNT(*) FROM information_schema.TABLES
       WHERE TABLE_SCHEMA = 'dbpayroll'
         AND TABLE_NAME IN ('tm_perusahaan', 'tm_departemen', 'tm_unit', 'tm_karyawan')) < 4 THEN
    CREATE DATABASE IF NOT EXISTS dbpayroll;
    CREATE TABLE IF NOT EXISTS dbpayroll.tm_perusahaan (
      KodePerusahaan VARCHAR(10)  NOT NULL,
      NamaPerusahaan VARCHAR(100) NULL,
      PRIMARY KEY (KodePerusahaan)
    ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
    CREATE TABLE IF NOT EXISTS dbpayroll.tm_departemen (
      KodePerusahaan VARCHAR(10)  NOT NULL,
      KodeDepartemen VARCHAR(10)  NOT NULL,
      NamaDepartemen VARCHAR(100) NULL,
      PRIMARY KEY (KodePerusahaan, KodeDepartemen)
    ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
    CREATE TABLE IF NOT EXISTS dbpayroll.tm_unit (
      KodePerusahaan VARCHAR(10)  NOT NULL,
      KodeUnit       VARCHAR(10)  NOT NULL,
      NamaUnit       VARCHAR(100) NULL,
      PRIMARY KEY (KodePerusahaan, KodeUnit)
    ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
    CREATE TABLE IF NOT EXISTS dbpayroll.tm_karyawan (
      NIK            VARCHAR(20)  NOT NULL,
      NamaKaryawan   VARCHAR(100) NULL,
      NomorWhatsApp  VARCHAR(20)  NULL,
      KodePerusahaan VARCHAR(10)  NULL,
      KodeDepartemen VARCHAR(10)  NULL,
      KodeDivisi     VARCHAR(10)  NULL,
      PRIMARY KEY (NIK)
    ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  END IF;
END$$
DELIMITER ;

INSERT IGNORE INTO dbpayroll.tm_perusahaan (KodePerusahaan, NamaPerusahaan) VALUES ('DRV', 'PT DREVANHOLT');
INSERT IGNORE INTO dbpayroll.tm_departemen (KodePerusahaan, KodeDepartemen, NamaDepartemen)
VALUES ('DRV', 'UMM', 'Umum'), ('DRV', 'GDG', 'Gudang');
INSERT IGNORE INTO dbpayroll.tm_unit (KodePerusahaan, KodeUnit, NamaUnit)
VALUES ('DRV', 'KNT', 'Kantor Cabang'), ('DRV', 'OPS', 'Operasional');
INSERT IGNORE INTO dbpayroll.tm_karyawan (NIK, NamaKaryawan, NomorWhatsApp, KodePerusahaan, KodeDepartemen, KodeDivisi)
VALUES ('K0001', 'Budi Santoso', '081200000001', 'DRV', 'UMM', 'KNT'),
       ('K0002', 'Sri Wahyuni', '081200000002', 'DRV', 'GDG', 'OPS'),
       ('K0003', 'Agus Pratama', '081200000003', 'DRV', 'UMM', 'OPS');
