SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The company side of the demo branch: a savings product with the
-- sub-accounts it books to, and tax-invoice number ranges (one used up and
-- inactive), so that the product configuration and the number ranges can be
-- tried at once. As in 01_branch.sql, rows already present are left as they
-- are.

-- Sub-accounts of this year, codes as long as the company row's sub-account
-- length.
INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '111001', 'Kas', 'True', 2, 'D'),
       (YEAR(CURDATE()), '211001', 'Tabungan Anggota', 'True', 2, 'K'),
       (YEAR(CURDATE()), '211002', 'Titipan Bunga Tabungan', 'True', 2, 'K'),
       (YEAR(CURDATE()), '211003', 'Hutang Pajak Bunga Tabungan', 'True', 2, 'K'),
       (YEAR(CURDATE()), '411001', 'Pendapatan Administrasi Tabungan', 'True', 2, 'K'),
       (YEAR(CURDATE()), '411002', 'Pendapatan Denda Tabungan', 'True', 2, 'K'),
       (YEAR(CURDATE()), '511001', 'Biaya Bunga Tabungan', 'True', 2, 'D');

-- "TAB1": the savings product the main window reads at start-up.
INSERT IGNORE INTO tm_produk (produk_id, jns_produk, nama, No_akun, saldo_min, setor_min, bunga,
                              bunga_no_akun, penutupan_no_akun, titip_bunga_no_akun, pinalty_no_akun,
                              adm, Biaya_adm_no_akun, saldo_kena_pajak, pajak, pajak_no_akun)
VALUES ('T01', 'TAB1', 'Tabungan Anggota', '211001', 50000, 10000, 3,
        '511001', '111001', '211002', '411002', 2500, '411001', 7500000, 20, '211003');

-- Master > Nomor Faktur shows to the user named "pajak": the administrator
-- gives this one a password in the user editor.
INSERT IGNORE INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin, GroupArea)
VALUES ('pajak', 'pajak', NULL, '01', 'N', '', '*', '');

INSERT IGNORE INTO tm_faktur (NoUrut, TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif)
VALUES (1, MAKEDATE(YEAR(CURDATE()) - 1, 2), MAKEDATE(YEAR(CURDATE()), 1) - INTERVAL 1 DAY,
        '0002400000001', '0002400000050', '0002400000050', 'N'),
       (2, MAKEDATE(YEAR(CURDATE()), 2), MAKEDATE(YEAR(CURDATE()) + 1, 1) - INTERVAL 1 DAY,
        '0002500000001', '0002500000200', '', 'Y');
