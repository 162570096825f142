SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- A demo year for the financial statements: the class headings the balance
-- sheet lays itself out by, a few accounts of every class (the sub-accounts
-- ones the journal and voucher forms offer) with opening
-- balances (a vehicle and its accumulated depreciation, kept on the credit
-- side), the retained earnings and the current-year result accounts, and
-- validated manual journals of two divisions. Rows already present are left
-- as they are; the company row's special accounts are filled only where the
-- chart's own setup left them empty. The profit and loss layout file
-- Report/LapRugiLaba.txt beside the program lays these accounts out.

INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Sub)
VALUES (YEAR(CURDATE()), '100', 'AKTIVA', 0, 'False', 0, 'D', ''),
       (YEAR(CURDATE()), '119', 'Kas Kantor', 0, 'False', 1, 'D', ''),
       (YEAR(CURDATE()), '119001', 'Kas Kecil Kantor', 10000000, 'True', 2, 'D', 'S'),
       (YEAR(CURDATE()), '150', 'Aktiva Tetap', 0, 'False', 1, 'D', ''),
       (YEAR(CURDATE()), '150001', 'Kendaraan', 150000000, 'True', 2, 'D', 'S'),
       (YEAR(CURDATE()), '150002', 'Akumulasi Penyusutan Kendaraan', 30000000, 'True', 2, 'K', 'S'),
       (YEAR(CURDATE()), '200', 'KEWAJIBAN', 0, 'False', 0, 'K', ''),
       (YEAR(CURDATE()), '250', 'Hutang Lain-lain', 0, 'False', 1, 'K', ''),
       (YEAR(CURDATE()), '250001', 'Hutang Leasing Kendaraan', 40000000, 'True', 2, 'K', ''),
       (YEAR(CURDATE()), '300', 'MODAL', 0, 'False', 0, 'K', ''),
       (YEAR(CURDATE()), '310', 'Modal', 0, 'False', 1, 'K', ''),
       (YEAR(CURDATE()), '310001', 'Modal Disetor', 80000000, 'True', 2, 'K', ''),
       (YEAR(CURDATE()), '320', 'Laba Ditahan', 0, 'False', 1, 'K', ''),
       (YEAR(CURDATE()), '320001', 'Laba Ditahan', 10000000, 'True', 2, 'K', ''),
       (YEAR(CURDATE()), '330', 'Laba Berjalan', 0, 'False', 1, 'K', ''),
       (YEAR(CURDATE()), '330001', 'Laba Tahun Berjalan', 0, 'True', 2, 'K', ''),
       (YEAR(CURDATE()), '400', 'PENDAPATAN', 0, 'False', 0, 'K', ''),
       (YEAR(CURDATE()), '450', 'Pendapatan Lain-lain', 0, 'False', 1, 'K', ''),
       (YEAR(CURDATE()), '450001', 'Pendapatan Sewa', 0, 'True', 2, 'K', ''),
       (YEAR(CURDATE()), '500', 'HARGA POKOK', 0, 'False', 0, 'D', ''),
       (YEAR(CURDATE()), '550', 'Harga Pokok Jasa', 0, 'False', 1, 'D', ''),
       (YEAR(CURDATE()), '550001', 'Biaya Jasa Angkut', 0, 'True', 2, 'D', ''),
       (YEAR(CURDATE()), '600', 'BEBAN', 0, 'False', 0, 'D', ''),
       (YEAR(CURDATE()), '650', 'Beban Penyusutan', 0, 'False', 1, 'D', ''),
       (YEAR(CURDATE()), '650001', 'Beban Penyusutan Kendaraan', 0, 'True', 2, 'D', ''),
       (YEAR(CURDATE()), '690', 'Pajak Penghasilan', 0, 'False', 1, 'D', ''),
       (YEAR(CURDATE()), '690001', 'Taksiran Pajak Penghasilan', 0, 'True', 2, 'D', '');

UPDATE mKonfigurasi
   SET PerkiraanSHUThnLalu = IF(IFNULL(PerkiraanSHUThnLalu, '') = '', '320001', PerkiraanSHUThnLalu),
       PerkiraanSHUThnBerjalan = IF(IFNULL(PerkiraanSHUThnBerjalan, '') = '', '330001', PerkiraanSHUThnBerjalan),
       PerkiraanTaksiranPajak = IF(IFNULL(PerkiraanTaksiranPajak, '') = '', '690001', PerkiraanTaksiranPajak)
 WHERE idKonfigurasi = 1;

-- The journals, on days of this year up to today: a rent received in the
-- shop's division, a haulage paid in the wholesale one, the month's
-- depreciation and a leasing instalment. Born validated, as manual journals are.
INSERT IGNORE INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Pst, Jns_jurnal, Tgl_validasi, User)
SELECT GREATEST(MAKEDATE(YEAR(CURDATE()), 1), CURDATE() - INTERVAL j.Hari DAY), j.No, j.Ket, '', '1', 0, 'JU',
       GREATEST(MAKEDATE(YEAR(CURDATE()), 1), CURDATE() - INTERVAL j.Hari DAY), 'admin'
FROM (
            SELECT 'JU-LAP-01' AS No, 'Sewa ruko diterima' AS Ket, 10 AS Hari
  UNION ALL SELECT 'JU-LAP-02', 'Biaya angkut barang', 8
  UNION ALL SELECT 'JU-LAP-03', 'Penyusutan kendaraan', 5
  UNION ALL SELECT 'JU-LAP-04', 'Angsuran leasing kendaraan', 3
) j;

INSERT IGNORE INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)
SELECT YEAR(m.Tgl_validasi), m.Tgl_validasi, l.No, l.Baris, l.Kode, l.Debet, l.Kredit, l.Divisi, 'JU'
FROM (
            SELECT 'JU-LAP-01' AS No, 1 AS Baris, '119001' AS Kode, 12000000 AS Debet, 0 AS Kredit, 'Toko' AS Divisi
  UNION ALL SELECT 'JU-LAP-01', 2, '450001', 0, 12000000, 'Toko'
  UNION ALL SELECT 'JU-LAP-02', 1, '550001', 4000000, 0, 'Grosir'
  UNION ALL SELECT 'JU-LAP-02', 2, '119001', 0, 4000000, 'Grosir'
  UNION ALL SELECT 'JU-LAP-03', 1, '650001', 2500000, 0, 'Toko'
  UNION ALL SELECT 'JU-LAP-03', 2, '150002', 0, 2500000, 'Toko'
  UNION ALL SELECT 'JU-LAP-04', 1, '250001', 5000000, 0, 'Grosir'
  UNION ALL SELECT 'JU-LAP-04', 2, '119001', 0, 5000000, 'Grosir'
) l
JOIN tjurnal_m m ON m.Jns_jurnal = 'JU' AND m.No_bukti = l.No;
