SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The rest of the accounts every automatic journal books to, so that the
-- demo branch's "AutoJurnal" settings are complete for this year and the
-- login has nothing to warn about: receivables and payables masters (main
-- accounts; the partners' sub-accounts are made under them, 112001,
-- 212001, ...) and damaged goods. As in 01_branch.sql, rows already present
-- are left as they are.
INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '112', 'Piutang Dagang', 'False', 1, 'D'),
       (YEAR(CURDATE()), '212', 'Hutang Dagang', 'False', 1, 'K'),
       (YEAR(CURDATE()), '611003', 'Beban Barang Rusak', 'True', 2, 'D');

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'AutoJurnal' AS g, 'MasterCustomer' AS s, '112' AS c, 'Piutang dagang (induk akun pelanggan)' AS k
  UNION ALL SELECT 'AutoJurnal', 'MasterSupplier', '212', 'Hutang dagang (induk akun pemasok)'
  UNION ALL SELECT 'AutoJurnal', 'BebanBarangRusak', '611003', 'Beban barang rusak'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall s WHERE s.Groups = v.g AND s.SubGroups = v.s);
