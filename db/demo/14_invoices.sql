SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Wholesale invoices of the demo branch: the settings the invoice form reads
-- (preview before print, 17 rows per page of the graphic invoice), an open
-- sales order of customer C0002 to draw into an invoice (six dozen books and
-- five boxes of pens), and a second user who answers the approval requests:
-- "spv", level 22, which receives the overdue and credit requests, and is an
-- administrator for the reprint, below-cost and edit requests. As in the
-- other demo files, rows already present are left as they are; the user's
-- password is drawn by `scripts/db setup`.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
            SELECT 'Penjualan Grosir' AS g, 'ModeCetak' AS s, 0 AS n, 'Lihat' AS c, 'Cetak atau Lihat' AS k
  UNION ALL SELECT 'Penjualan Grosir', 'JmlBrsCetakGrafik', 17, '', 'Baris per halaman invoice grafik'
  UNION ALL SELECT 'Penjualan Grosir', 'FormatCetak', 0, '', 'Struk atau nama set cetak teks'
  UNION ALL SELECT 'Approval', 'MinGPM', 0, 'Y', 'Harga di bawah minimum perlu approval'
  UNION ALL SELECT 'Default List Filter', 'ListJualGrosir', 0, 'Bulan', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, KodeSales, DivisiJual, Divisi, KetLimitPlafon, Valas,
                                ExRate, Keterangan, DiscRp, Tambahan, PPN, PPNRps, Nilai, SyaratByr, Updater)
VALUES ('DEMOSO0101', CURDATE(), '1899-12-30', 'C0002', 'S01', '', 'Galvalum', '', 'IDR', 1,
        'Untuk ditarik ke invoice', 0, 0, 11, 43560, 439560, 0, 0);
INSERT IGNORE INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Keterangan, Harga, Disc, Jml, Satuan, Konv, BeratSatuan,
                                BeratPO, SdhTerima, TglFinish)
VALUES ('DEMOSO0101', 1, 'ATK-001', '', 42000, 2000, 6, 'LSN', 12, 1.2, 7.2, 0, '1899-12-30'),
       ('DEMOSO0101', 2, 'ATK-002', '', 27000, 0, 7, 'BOX', 12, 0.12, 0.84, 0, '1899-12-30');

INSERT IGNORE INTO tuserlevel (userlevel_id, menu, ket_level, status)
SELECT '22', menu_id, 'Supervisor Approval', '1' FROM tmenu;

-- Not the administrator; IpLogin '*': any PC.
INSERT IGNORE INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin, GroupArea)
VALUES ('spv', 'Supervisor Penjualan', NULL, '22', 'Y', '', '*', '');
