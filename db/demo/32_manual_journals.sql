SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- A few manual journals and cash and bank vouchers of this year, so that the
-- journal form, the voucher forms, their list and the voucher print have
-- something to load on the demo branch. They are born validated (Status_Val
-- "1") and unposted. The cash account 111001 and the bank 111002 are the
-- voucher forms' first-line accounts; the counter accounts are those of
-- 06_retail.sql and 16_stock_documents.sql. Rows already present are left
-- as they are.
INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '111001', 'Kas', 'True', 2, 'D'),
       (YEAR(CURDATE()), '111002', 'Bank BCA Giro', 'True', 2, 'D');

SET @jd1 = DATE_SUB(CURDATE(), INTERVAL 2 DAY);
SET @jd2 = DATE_SUB(CURDATE(), INTERVAL 1 DAY);
-- Never into last year: its chart is not the demo's.
SET @jd1 = IF(YEAR(@jd1) = YEAR(CURDATE()), @jd1, CURDATE());
SET @jd2 = IF(YEAR(@jd2) = YEAR(CURDATE()), @jd2, CURDATE());

INSERT IGNORE INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst,
                              Jns_jurnal, Tgl_validasi, Tgl_Edit, User, Penerima, JenisBukti)
VALUES (@jd1, CONCAT('JU', DATE_FORMAT(@jd1, '%y%m%d'), '001'), 'Modal awal kas dari bank', '', '1', '', 0,
        'JU', @jd1, NOW(), 'Admin', NULL, NULL),
       (@jd2, CONCAT('JU', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 'Koreksi persediaan akhir bulan', '', '1', '', 0,
        'JU', @jd2, NOW(), 'Admin', NULL, NULL),
       (@jd2, CONCAT('BKM', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 'Pendapatan jasa servis', '', '1', '', 0,
        'JU', @jd2, NOW(), 'Admin', 'Budi Santoso', 'BKM'),
       (@jd2, CONCAT('BBK', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 'Pembelian persediaan', '', '1', '', 0,
        'JU', @jd2, NOW(), 'Admin', 'CV Sumber Makmur', 'BBK');

INSERT IGNORE INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)
VALUES (YEAR(@jd1), @jd1, CONCAT('JU', DATE_FORMAT(@jd1, '%y%m%d'), '001'), 1, '111001', 5000000, 0, '', 'JU'),
       (YEAR(@jd1), @jd1, CONCAT('JU', DATE_FORMAT(@jd1, '%y%m%d'), '001'), 2, '111002', 0, 5000000, '', 'JU'),
       (YEAR(@jd2), @jd2, CONCAT('JU', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 1, '113001', 250000, 0, '', 'JU'),
       (YEAR(@jd2), @jd2, CONCAT('JU', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 2, '311002', 0, 250000, '', 'JU'),
       (YEAR(@jd2), @jd2, CONCAT('BKM', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 1, '111001', 750000, 0, NULL, 'JU'),
       (YEAR(@jd2), @jd2, CONCAT('BKM', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 2, '413001', 0, 750000, NULL, 'JU'),
       (YEAR(@jd2), @jd2, CONCAT('BBK', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 1, '111002', 0, 1200000, NULL, 'JU'),
       (YEAR(@jd2), @jd2, CONCAT('BBK', DATE_FORMAT(@jd2, '%y%m%d'), '001'), 2, '114001', 1200000, 0, NULL, 'JU');
