SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The general ledger of the demo branch: this year's chart completed to six
-- classes (class headings "100" ... "600", main accounts of three
-- characters, sub-accounts of six as the company row says), the company
-- row's special accounts, the journal divisions and two manual journals, so
-- that the chart, the journals and the statements can be tried at once.
--
-- The detail accounts the earlier demo files made (111001 Kas, 412001
-- Penjualan Retail, ...) have six characters too and begin with the main
-- account they roll up to, so the automatic journals and the cash and bank
-- vouchers book to the same accounts. As in 01_branch.sql, rows already
-- present are left as they are.

INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode)
SELECT YEAR(CURDATE()), v.k, v.n, 0, IF(CHAR_LENGTH(v.k) = 6, 'True', 'False'),
       CASE WHEN CHAR_LENGTH(v.k) = 6 THEN 2 WHEN v.k LIKE '_00' THEN 0 ELSE 1 END,
       v.dk, 0, '', ''
FROM (
            SELECT '100' AS k, 'AKTIVA' AS n, 'D' AS dk
  UNION ALL SELECT '111', 'Kas dan Bank', 'D'
  UNION ALL SELECT '111001', 'Kas', 'D'
  UNION ALL SELECT '111002', 'Bank BCA', 'D'
  UNION ALL SELECT '111003', 'Bank Mandiri', 'D'
  UNION ALL SELECT '112', 'Piutang Dagang', 'D'
  UNION ALL SELECT '113', 'Persediaan', 'D'
  UNION ALL SELECT '114', 'Persediaan Barang Dagang', 'D'
  UNION ALL SELECT '121', 'Aktiva Tetap', 'D'
  UNION ALL SELECT '121001', 'Peralatan Toko', 'D'
  UNION ALL SELECT '200', 'KEWAJIBAN', 'K'
  UNION ALL SELECT '211', 'Simpanan dan Titipan Anggota', 'K'
  UNION ALL SELECT '212', 'Hutang Dagang', 'K'
  UNION ALL SELECT '214', 'Hutang Pajak', 'K'
  UNION ALL SELECT '214001', 'Taksiran Pajak Penghasilan', 'K'
  UNION ALL SELECT '300', 'MODAL', 'K'
  UNION ALL SELECT '311', 'Modal', 'K'
  UNION ALL SELECT '311001', 'Modal Disetor', 'K'
  UNION ALL SELECT '321', 'Laba Ditahan', 'K'
  UNION ALL SELECT '321001', 'Laba Ditahan Tahun Lalu', 'K'
  UNION ALL SELECT '321002', 'Laba Tahun Berjalan', 'K'
  UNION ALL SELECT '400', 'PENDAPATAN', 'K'
  UNION ALL SELECT '411', 'Pendapatan Administrasi', 'K'
  UNION ALL SELECT '412', 'Penjualan', 'K'
  UNION ALL SELECT '413', 'Pendapatan Lain', 'K'
  UNION ALL SELECT '500', 'HARGA POKOK DAN BIAYA BUNGA', 'D'
  UNION ALL SELECT '511', 'Biaya Bunga', 'D'
  UNION ALL SELECT '512', 'Harga Pokok Penjualan', 'D'
  UNION ALL SELECT '600', 'BEBAN', 'D'
  UNION ALL SELECT '611', 'Beban Operasional', 'D'
  UNION ALL SELECT '611001', 'Beban Gaji', 'D'
  UNION ALL SELECT '611002', 'Beban Listrik dan Telepon', 'D'
) v;

-- Accounts that carry journal lines are sub-accounts (level 2): only they
-- have balances of their own, which the main accounts and the headings sum.
UPDATE mperkiraan SET Neraca = 2
 WHERE Tahun = YEAR(CURDATE()) AND Sub_perk = 'True' AND Neraca = 1;

-- Retained earnings, the current year's result and the income tax estimate,
-- where the company row names none yet.
UPDATE mKonfigurasi
   SET PerkiraanSHUThnLalu = IF(IFNULL(PerkiraanSHUThnLalu, '') = '', '321001', PerkiraanSHUThnLalu),
       PerkiraanSHUThnBerjalan = IF(IFNULL(PerkiraanSHUThnBerjalan, '') = '', '321002', PerkiraanSHUThnBerjalan),
       PerkiraanTaksiranPajak = IF(IFNULL(PerkiraanTaksiranPajak, '') = '', '214001', PerkiraanTaksiranPajak)
 WHERE idKonfigurasi = 1;

-- Journal divisions, none numbering its own journals (so manual journals are
-- numbered "JU" + yymmdd); "Produksi" is offered only in dbvesko.
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT 'Divisi', v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'Toko' AS s, 'TK' AS c, 'GD2' AS k
  UNION ALL SELECT 'Gudang', 'GD', 'GD'
  UNION ALL SELECT 'Produksi', 'PR', 'GD01'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = 'Divisi' AND t.SubGroups = v.s);

-- Two manual journals, validated as manual journals are born: the opening
-- capital paid in on 2 January and a salary payment a few days ago (not
-- before 2 January), each numbered by the numbering routine.
SET @velmora_demo_modal = MAKEDATE(YEAR(CURDATE()), 2);
SET @velmora_demo_gaji = GREATEST(MAKEDATE(YEAR(CURDATE()), 2), CURDATE() - INTERVAL 3 DAY);

INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, Jns_jurnal,
                       Tgl_validasi, Tgl_Edit, User, Penerima, JenisBukti)
SELECT v.d, gennobuktijurnal(CONCAT('JU', DATE_FORMAT(v.d, '%y%m%d'))), v.k, '', '1', '', 0, 'JU', v.d, NOW(),
       'admin', NULL, NULL
FROM (
            SELECT @velmora_demo_modal AS d, 'Setoran modal awal tahun' AS k
  UNION ALL SELECT @velmora_demo_gaji, 'Pembayaran gaji karyawan toko'
) v
WHERE NOT EXISTS (SELECT 1 FROM tjurnal_m m WHERE m.Jns_jurnal = 'JU' AND m.Keterangan = v.k
                    AND YEAR(m.Tgl_validasi) = YEAR(CURDATE()));

INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)
SELECT YEAR(m.Tgl_validasi), m.Tgl_validasi, m.No_bukti, v.r, v.a, v.d, v.c, v.dv, 'JU'
FROM tjurnal_m m
JOIN (
            SELECT 'Setoran modal awal tahun' AS k, 1 AS r, '111001' AS a, 50000000 AS d, 0 AS c, 'Toko' AS dv
  UNION ALL SELECT 'Setoran modal awal tahun', 2, '311001', 0, 50000000, 'Toko'
  UNION ALL SELECT 'Pembayaran gaji karyawan toko', 1, '611001', 4500000, 0, 'Toko'
  UNION ALL SELECT 'Pembayaran gaji karyawan toko', 2, '111001', 0, 4500000, 'Toko'
) v ON v.k = m.Keterangan
WHERE m.Jns_jurnal = 'JU' AND YEAR(m.Tgl_validasi) = YEAR(CURDATE())
  AND NOT EXISTS (SELECT 1 FROM tjurnal_d x WHERE x.Jns_jurnal = 'JU' AND x.No_bukti = m.No_bukti
                    AND x.Tanggal = m.Tgl_validasi);
