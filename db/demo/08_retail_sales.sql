SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Stored retail sales of the demo branch, so that a return (Penjualan >
-- Retur Jual Retail) and the retail reports have something to work on: two
-- sales of the last days by the demo cashier, one with a header discount and
-- a surcharge, one in the larger unit. They go in through the tables, so the
-- stock triggers take their goods out of stock. Their numbers ("D...") lie
-- outside the numbers the program draws; a second load leaves them alone.
-- Also the return's transaction code, the period its list starts with and a
-- currency row for its currency box.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans Retur Jual R' AS g, '01' AS s, 0 AS n, 'RR' AS c, 'Kode transaksi retur penjualan retail' AS k
  UNION ALL SELECT 'Default List Filter', 'ListReturJual', 0, 'Semua', NULL
  UNION ALL SELECT 'Default List Filter', 'ListJualRetail', 0, 'Semua', NULL
  UNION ALL SELECT 'Valas', '01', 1, 'IDR', 'Rupiah'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, NamaCust, Alamat, Kota, DiscRp, PPN, PPNRps,
                               Tambahan, KetTambahan, BayarTunai, Nilai, kasir)
VALUES ('JR', 'D0000001', CURDATE() - INTERVAL 2 DAY, NOW(), 'IBU SARI', 'Jl. Melati 3', 'Semarang',
        2000, 0, 0, 1000, 'Ongkos antar', 49000, 49000, 'kasir'),
       ('JR', 'D0000002', CURDATE() - INTERVAL 1 DAY, NOW(), 'UMUM', '', '', 0, 0, 0, 0, '', 87000, 87000, 'kasir');

-- Sale 1: 6 exercise books and 10 pens (50 000, less 2 000, plus 1 000).
-- Sale 2: one box of 24 bottles and one dozen exercise books.
INSERT IGNORE INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, DiscPersen,
                               Jml, Satuan, Konv, HargaRetail, HargaAvg, total)
VALUES ('JR', 'D0000001', 1, 'ATK-001', 'GD', 'BUKU TULIS 38 LEMBAR', 4000, 0, 0, 6, 'PCS', 1, 4000, 3000, 24000),
       ('JR', 'D0000001', 2, 'ATK-002', 'GD', 'PULPEN HITAM', 2600, 0, 0, 10, 'PCS', 1, 2500, 1800, 26000),
       ('JR', 'D0000002', 1, 'MNM-001', 'GD', 'AIR MINERAL 600 ML', 45000, 0, 0, 1, 'DUS', 24, 3500, 60000, 45000),
       ('JR', 'D0000002', 2, 'ATK-001', 'GD', 'BUKU TULIS 38 LEMBAR', 42000, 0, 0, 1, 'LSN', 12, 4000, 36000, 42000);
