SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The ledger reports on the demo branch: journals on days of the weeks
-- before today (never into last year), written by three users under the
-- names the journal writers store (the user's name): manual journals, the
-- four cash and bank vouchers, and the automatic journals of a wholesale
-- sale (JT) and a purchase (BT), one of them not yet validated. Last year
-- gets a chart, a copy of this year's accounts, and a few December
-- journals, so that the comparative statements of a January date have a
-- month before. Rows already present are left as they are.

SET @lr = CURDATE();
SET @lr_first = MAKEDATE(YEAR(@lr), 1);

INSERT IGNORE INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst,
                              Jns_jurnal, Tgl_validasi, Tgl_Edit, User, Penerima, JenisBukti)
SELECT IF(j.Valid = 1, GREATEST(@lr_first, @lr - INTERVAL j.Hari DAY), '0000-00-00'), j.No, j.Ket, j.Sandi,
       IF(j.Valid = 1, '1', '0'), j.Dok, 0, j.Jns, GREATEST(@lr_first, @lr - INTERVAL j.Hari DAY),
       GREATEST(@lr_first, @lr - INTERVAL j.Hari DAY) + INTERVAL 9 HOUR, j.Usr, j.Penerima, j.Bukti
FROM (
            SELECT 'JU-BB-01' AS No, 'Setoran modal tambahan' AS Ket, '' AS Sandi, '' AS Dok, 'JU' AS Jns,
                   1 AS Valid, 30 AS Hari, 'Administrator' AS Usr, NULL AS Penerima, NULL AS Bukti
  UNION ALL SELECT 'JU-BB-02', 'Pembelian peralatan toko', '', '', 'JU', 1, 24, 'Administrator', NULL, NULL
  UNION ALL SELECT 'BKM-BB-01', 'Penerimaan jasa servis', '', '', 'JU', 1, 20, 'Kasir Toko', 'Toko Sinar', 'BKM'
  UNION ALL SELECT 'BKK-BB-01', 'Gaji karyawan harian', '', '', 'JU', 1, 20, 'Kasir Toko', 'Karyawan', 'BKK'
  UNION ALL SELECT 'BBM-BB-01', 'Pendapatan jasa lewat bank', '', '', 'JU', 1, 15, 'Supervisor Penjualan',
                   'PT Maju', 'BBM'
  UNION ALL SELECT 'BBK-BB-01', 'Pembayaran listrik dan telepon', '', '', 'JU', 1, 12, 'Administrator', 'PLN',
                   'BBK'
  UNION ALL SELECT 'JT-BB-01', 'Penjualan grosir JG-BB-01', 'JT', 'JG-BB-01', 'JK', 1, 10,
                   'Supervisor Penjualan', NULL, NULL
  UNION ALL SELECT 'BT-BB-01', 'Pembelian BL-BB-01', 'BT', 'BL-BB-01', 'JK', 1, 8, 'Administrator', NULL, NULL
  UNION ALL SELECT 'JT-BB-02', 'Penjualan grosir JG-BB-02', 'JT', 'JG-BB-02', 'JK', 0, 2,
                   'Supervisor Penjualan', NULL, NULL
  UNION ALL SELECT 'JU-BB-03', 'Pemindahan kas ke bank', '', '', 'JU', 1, 2, 'Kasir Toko', NULL, NULL
) j;

-- Lines 1-2, 3-4 pair up as each other's counter-accounts.
INSERT IGNORE INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)
SELECT YEAR(m.Tgl_validasi), m.Tgl_validasi, l.No, l.Baris, l.Kode, l.Debet, l.Kredit, l.Divisi, m.Jns_jurnal
FROM (
            SELECT 'JU-BB-01' AS No, 1 AS Baris, '111002' AS Kode, 25000000 AS Debet, 0 AS Kredit, '' AS Divisi
  UNION ALL SELECT 'JU-BB-01', 2, '311001', 0, 25000000, ''
  UNION ALL SELECT 'JU-BB-02', 1, '121001', 6500000, 0, 'Toko'
  UNION ALL SELECT 'JU-BB-02', 2, '111002', 0, 6500000, 'Toko'
  UNION ALL SELECT 'BKM-BB-01', 1, '111001', 850000, 0, 'Toko'
  UNION ALL SELECT 'BKM-BB-01', 2, '413001', 0, 850000, 'Toko'
  UNION ALL SELECT 'BKK-BB-01', 1, '111001', 0, 1750000, 'Toko'
  UNION ALL SELECT 'BKK-BB-01', 2, '611001', 1750000, 0, 'Toko'
  UNION ALL SELECT 'BBM-BB-01', 1, '111002', 4200000, 0, 'Grosir'
  UNION ALL SELECT 'BBM-BB-01', 2, '413001', 0, 4200000, 'Grosir'
  UNION ALL SELECT 'BBK-BB-01', 1, '111002', 0, 980000, ''
  UNION ALL SELECT 'BBK-BB-01', 2, '611002', 980000, 0, ''
  UNION ALL SELECT 'JT-BB-01', 1, '111003', 3600000, 0, 'Grosir'
  UNION ALL SELECT 'JT-BB-01', 2, '412001', 0, 3600000, 'Grosir'
  UNION ALL SELECT 'JT-BB-01', 3, '512001', 2700000, 0, 'Grosir'
  UNION ALL SELECT 'JT-BB-01', 4, '114001', 0, 2700000, 'Grosir'
  UNION ALL SELECT 'BT-BB-01', 1, '114001', 5400000, 0, 'Grosir'
  UNION ALL SELECT 'BT-BB-01', 2, '111003', 0, 5400000, 'Grosir'
  UNION ALL SELECT 'JT-BB-02', 1, '111003', 1250000, 0, 'Grosir'
  UNION ALL SELECT 'JT-BB-02', 2, '412001', 0, 1250000, 'Grosir'
  UNION ALL SELECT 'JU-BB-03', 1, '111002', 2000000, 0, 'Toko'
  UNION ALL SELECT 'JU-BB-03', 2, '111001', 0, 2000000, 'Toko'
) l
JOIN tjurnal_m m ON m.No_bukti = l.No AND m.Jns_jurnal IN ('JU', 'JK')
JOIN mperkiraan p ON p.Tahun = YEAR(m.Tgl_validasi) AND p.Kode_perk = l.Kode;

-- Last year's chart: this year's accounts with their opening balances.
INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode)
SELECT Tahun - 1, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, 0, Sub, Master_kode
  FROM mperkiraan WHERE Tahun = YEAR(CURDATE());

SET @lr_dec = MAKEDATE(YEAR(CURDATE()) - 1, 1) + INTERVAL 11 MONTH;
INSERT IGNORE INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst,
                              Jns_jurnal, Tgl_validasi, Tgl_Edit, User, Penerima, JenisBukti)
VALUES (@lr_dec + INTERVAL 4 DAY, 'JU-BB-L01', 'Sewa kios Desember', '', '1', '', 1, 'JU',
        @lr_dec + INTERVAL 4 DAY, @lr_dec + INTERVAL 4 DAY, 'Administrator', NULL, NULL),
       (@lr_dec + INTERVAL 19 DAY, 'BKK-BB-L01', 'Listrik Desember', '', '1', '', 1, 'JU',
        @lr_dec + INTERVAL 19 DAY, @lr_dec + INTERVAL 19 DAY, 'Kasir Toko', 'PLN', 'BKK');
INSERT IGNORE INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)
SELECT YEAR(m.Tgl_validasi), m.Tgl_validasi, l.No, l.Baris, l.Kode, l.Debet, l.Kredit, '', 'JU'
FROM (
            SELECT 'JU-BB-L01' AS No, 1 AS Baris, '111001' AS Kode, 3000000 AS Debet, 0 AS Kredit
  UNION ALL SELECT 'JU-BB-L01', 2, '413001', 0, 3000000
  UNION ALL SELECT 'BKK-BB-L01', 1, '111001', 0, 640000
  UNION ALL SELECT 'BKK-BB-L01', 2, '611002', 640000, 0
) l
JOIN tjurnal_m m ON m.Jns_jurnal = 'JU' AND m.No_bukti = l.No
JOIN mperkiraan p ON p.Tahun = YEAR(m.Tgl_validasi) AND p.Kode_perk = l.Kode;
