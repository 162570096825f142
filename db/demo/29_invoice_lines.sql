SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The lines of the demo's older invoices, whose headers the receivables and
-- approval files write (04_approval.sql, 05_suppliers.sql,
-- 13_sales_orders.sql, 19_receivables.sql), and of the return of
-- DEMOJT0101: each sells bags of cement (SMN-001 of 15_returns_payments.sql)
-- to the invoice's value. A stock correction a hundred days ago brings in
-- the bags they take less the ones returned, so the cement keeps the stock
-- the return demo counts on. The correction, the invoices and the return
-- then move stock and receivables through the routines their saves call, in
-- the order of their dates, once: a second load finds them in the stock
-- ledger and leaves them. Rows already present are left as they are.

INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodeGDKoreksi, JenisKoreksi, Keterangan)
SELECT 'DEMOKR002', CURDATE() - INTERVAL 100 DAY, 'GD', 'Tambah', 'Stok semen untuk nota lama'
WHERE NOT EXISTS (SELECT 1 FROM tr_koreksistc_m WHERE NoKoreksi = 'DEMOKR002');
INSERT IGNORE INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, SelisihLebih, SelisihKurang, Harga, KodeGd)
VALUES ('DEMOKR002', 1, 'SMN-001', 559, 0, 52000, 'GD');

-- Quantity x (price - discount per bag) = the header's value.
INSERT IGNORE INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,
                              HargaAvg)
VALUES ('JT', 'JT-0000001', 1, 'SMN-001', 'SEMEN 50 KG', 75, 'SAK', 1, 60000, 0, 'GD', 52000),
       ('JT', 'JT-0000002', 1, 'SMN-001', 'SEMEN 50 KG', 50, 'SAK', 1, 60000, 0, 'GD', 52000),
       ('JT', 'JT-0000003', 1, 'SMN-001', 'SEMEN 50 KG', 50, 'SAK', 1, 60000, 5000, 'GD', 52000),
       ('JT', 'DEMOJT0001', 1, 'SMN-001', 'SEMEN 50 KG', 80, 'SAK', 1, 62500, 0, 'GD', 52000),
       ('JT', 'DEMOJT0002', 1, 'SMN-001', 'SEMEN 50 KG', 40, 'SAK', 1, 62500, 0, 'GD', 52000),
       ('JT', 'DEMOJT0003', 1, 'SMN-001', 'SEMEN 50 KG', 28, 'SAK', 1, 62500, 0, 'GD', 52000),
       ('JT', 'DEMOJT0005', 1, 'SMN-001', 'SEMEN 50 KG', 160, 'SAK', 1, 60000, 0, 'GD', 52000),
       ('JT', 'DEMOJT0101', 1, 'SMN-001', 'SEMEN 50 KG', 64, 'SAK', 1, 62500, 0, 'GD', 52000),
       ('JT', 'DEMOJT0102', 1, 'SMN-001', 'SEMEN 50 KG', 20, 'SAK', 1, 60000, 0, 'GD', 52000);

-- Eight of DEMOJT0101's bags back, at the cost they left with.
INSERT IGNORE INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml,
                                 Satuan, Harga, Disc, Konv, HargaAVG)
VALUES ('RJ', 'DEMORJ0101', 1, 'JT', 'DEMOJT0101', 1, 'SMN-001', 'GD', 8, 'SAK', 62500, 0, 1, 52000);

DELIMITER $$
BEGIN NOT ATOMIC
  FOR d IN (SELECT v.Jenis, v.NoBukti
              FROM (          SELECT 'Koreksi' AS Jenis, m.NoKoreksi AS NoBukti, m.TglKoreksi AS Tgl, 0 AS Urut
                                FROM tr_koreksistc_m m WHERE m.NoKoreksi = 'DEMOKR002'
                    UNION ALL SELECT 'Penjualan', m.NoJual, m.TglJual, 1 FROM tr_jual_m m
                               WHERE m.NoJual IN ('JT-0000001', 'JT-0000002', 'JT-0000003', 'DEMOJT0001', 'DEMOJT0002',
                                                  'DEMOJT0003', 'DEMOJT0005', 'DEMOJT0101', 'DEMOJT0102')
                    UNION ALL SELECT 'ReturJual', m.NoRetJ, m.TglRetJ, 2 FROM tr_retjual_m m
                               WHERE m.NoRetJ = 'DEMORJ0101') v
             WHERE NOT EXISTS (SELECT 1 FROM tr_kartustock_new k
                                WHERE k.Sumber = stk_SumberJenis(v.Jenis) AND k.NoTrans = v.NoBukti)
             ORDER BY v.Tgl, v.Urut, v.NoBukti) DO
    IF d.Jenis = 'Koreksi' THEN
      CALL StockBefore(d.Jenis, d.NoBukti);
      CALL StockAfter(d.Jenis, d.NoBukti);
    ELSE
      CALL PiutangBefore(d.Jenis, d.NoBukti);
      CALL StockBefore(d.Jenis, d.NoBukti);
      CALL PiutangAfter(d.Jenis, d.NoBukti);
      CALL StockAfter(d.Jenis, d.NoBukti);
    END IF;
  END FOR;
END$$
DELIMITER ;
