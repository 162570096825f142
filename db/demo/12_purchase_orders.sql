SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Purchase orders of the demo branch, so that a purchase can take an order's
-- lines (Pembelian > Pembuatan, "Load PO") and the order forms and lists have
-- something to show: an open order of exercise books and pens from PT Sumber
-- Kertas, and one of mineral water from CV Tirta Segar dated last month.
-- They go in through the tables, so the order triggers count their ordered
-- and remaining quantities. Their numbers ("PBD...") lie outside the
-- numbers the program draws; a second load leaves them alone.
-- Also the period the purchase list opens on.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
  SELECT 'Default List Filter' AS g, 'ListBeli' AS s, 0 AS n, 'Semua' AS c, NULL AS k
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tr_pobeli_m (NoPO, TglPO, KodeSupp, PPN, PPNRps, SubTotal, Nilai, Keterangan, CabangPO, NomorPO,
                                UpdatePO, POSelesai)
VALUES ('PBD00000001', CURDATE() - INTERVAL 3 DAY, 'SP01', 11, 143000, 1300000, 1443000, 'Stok awal semester',
        'WUJ', 'WUJ/PO/001', 1, 'Tidak'),
       ('PBD00000002', CURDATE() - INTERVAL 1 MONTH, 'SP02', 0, 0, 480000, 480000, 'Air mineral gudang 2',
        NULL, NULL, 1, 'Tidak');

-- Order 1: 240 exercise books at 3 500 less 5 %, 100 pens at 4 700 less 200 each.
-- Order 2: 240 bottles at 2 000.
INSERT IGNORE INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, TipeDisc,
                                DiscPersen, DiscRp, Total)
SELECT o.NoPO, o.ItemPO, b.KodeBrg, b.NamaBrg, o.Jml, b.Satuan, 1, o.Harga, o.Disc, o.TipeDisc,
       o.DiscPersen, o.DiscRp, o.Jml * (o.Harga - o.DiscRp)
FROM (
            SELECT 'PBD00000001' AS NoPO, 1 AS ItemPO, 'ATK-001' AS KodeBrg, 240 AS Jml, 3500 AS Harga, 5 AS Disc,
                   'Persen' AS TipeDisc, 5 AS DiscPersen, 175 AS DiscRp
  UNION ALL SELECT 'PBD00000001', 2, 'ATK-002', 100, 4700, 200, 'Rupiah', 0, 200
  UNION ALL SELECT 'PBD00000002', 1, 'MNM-001', 240, 2000, 0, 'Persen', 0, 0
) o
JOIN tm_barang b ON b.KodeBrg = o.KodeBrg;

-- The stored totals as the order form saves them.
UPDATE tr_pobeli_m m
   SET SubTotal = (SELECT IFNULL(SUM(IFNULL(Konv, 1) * IFNULL(Jml, 0) * (IFNULL(Harga, 0) - IFNULL(DiscRp, 0))), 0)
                     FROM tr_pobeli_d d WHERE d.NoPO = m.NoPO)
 WHERE m.NoPO IN ('PBD00000001', 'PBD00000002');
UPDATE tr_pobeli_m
   SET PPNRps = IFNULL(PPN, 0) / 100 * SubTotal, Nilai = SubTotal * (1 + IFNULL(PPN, 0) / 100)
 WHERE NoPO IN ('PBD00000001', 'PBD00000002');
