SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Two divisions of sale on the demo branch, so that the receivables card,
-- both positions and the ageing can be tried with divisions: the branch's
-- own row stays as it is (not split), and two rows of the shared tm_cabang
-- name this database as its divisions 1 and 2. Customer C0201 buys in both
-- (a term invoice in each, a "Non Galvalum" one in the second) and has paid
-- part of the first; the invoices take their goods out of stock, and the
-- customers' caches are then recounted by the database. Rows already present
-- are left as they are.

-- Named so that they sort after the branch's own row: the forms that read
-- "the first row of this database" (its split flag) still find the branch.
SET @velmora_demo_divisi1 = 'UNIT GROSIR';
SET @velmora_demo_divisi2 = 'UNIT PROYEK';

SET @velmora_demo_divisi = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(IFNULL(@velmora_shared, 'dbmutasicabang'), '`', '``'), '`.tm_cabang (Cabang, Urut,
     Produksi, Aktif, NamaPerusahaan, DatabaseName, Alamat, Kota, Telp, PecahDivisi, UrutDivisi, PecahGudang)
   VALUES (', QUOTE(@velmora_demo_divisi1), ', 2, ''Tidak'', ''Ya'', ''PT DREVANHOLT GROSIR'', DATABASE(),
           ''Jl. Pemuda 12'', ''Semarang'', ''024-8412000'', ''Ya'', 1, ''Tidak''),
          (', QUOTE(@velmora_demo_divisi2), ', 3, ''Tidak'', ''Ya'', ''PT DREVANHOLT PROYEK'', DATABASE(),
           ''Jl. Pemuda 12'', ''Semarang'', ''024-8412000'', ''Ya'', 2, ''Tidak'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_divisi;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

-- 1 500 000 of credit in division 1, 500 000 in division 2.
INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, Alamat, Kota, Telp, CustType, CreditLimit,
                                CreditLimitNon, CreditLimitDivisi1, CreditLimitDivisi2, Aktif, KodeSales, SalesDivisi1,
                                SalesDivisi2, Hari, Hari1, Hari2, Area, SistemPembayaran, CustomerMutasi, isPPN)
VALUES ('C0201', 'TB Dua Divisi', 30, 'Jl. Majapahit 201', 'SEMARANG', '024-6710201', 'GROSIR', 1500000, 250000,
        1500000, 500000, 'Y', 'S01', 'S01', 'S02', 'Senin', 'Senin', 'Kamis', 'AREA1', 'Angsur', 'Tidak', 'Tidak');

INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, Termin, KodeCust, NamaCust, Alamat, Kota, KodeSales,
                              Sales, Nilai, Sisa, BayarTunai, BayarCard, BayarVoucher, Valas, ExRate, Divisi,
                              DivisiJual, JenisTransaksi, TglBatal, Kasir)
VALUES ('JT', 'DEMOJT0201', CURDATE() - INTERVAL 50 DAY, CURDATE() - INTERVAL 20 DAY, 30, 'C0201', 'TB Dua Divisi',
        'Jl. Majapahit 201', 'SEMARANG', 'S01', 'Budi Santoso', 800000, 600000, 0, 0, 0, 'IDR', 1, 'Galvalum',
        @velmora_demo_divisi1, 'Tempo', '1899-12-30', 'admin'),
       ('JT', 'DEMOJT0202', CURDATE() - INTERVAL 18 DAY, CURDATE() - INTERVAL 4 DAY, 14, 'C0201', 'TB Dua Divisi',
        'Jl. Majapahit 201', 'SEMARANG', 'S02', 'Ani Wijaya', 300000, 300000, 0, 0, 0, 'IDR', 1, 'Galvalum',
        @velmora_demo_divisi2, 'Tempo', '1899-12-30', 'admin'),
       ('JT', 'DEMOJT0203', CURDATE() - INTERVAL 6 DAY, CURDATE() + INTERVAL 8 DAY, 14, 'C0201', 'TB Dua Divisi',
        'Jl. Majapahit 201', 'SEMARANG', 'S02', 'Ani Wijaya', 150000, 150000, 0, 0, 0, 'IDR', 1, 'Non Galvalum',
        @velmora_demo_divisi2, 'Tempo', '1899-12-30', 'admin');
INSERT IGNORE INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,
                              HargaAvg)
VALUES ('JT', 'DEMOJT0201', 1, 'ATK-001', 'BUKU TULIS 38 LEMBAR', 200, 'PCS', 1, 4000, 0, 'GD', 3000),
       ('JT', 'DEMOJT0202', 1, 'ATK-002', 'PULPEN HITAM', 150, 'PCS', 1, 2000, 0, 'GD', 1800),
       ('JT', 'DEMOJT0203', 1, 'MNM-001', 'AIR MINERAL 600 ML', 60, 'PCS', 1, 2500, 0, 'GD', 2000);

-- Their stock and receivables through the routines an invoice's save calls,
-- once: a second load finds them in the stock ledger and leaves them.
DELIMITER $$
BEGIN NOT ATOMIC
  FOR d IN (SELECT v.NoBukti
              FROM (          SELECT 'DEMOJT0201' AS NoBukti
                    UNION ALL SELECT 'DEMOJT0202'
                    UNION ALL SELECT 'DEMOJT0203') v
             WHERE NOT EXISTS (SELECT 1 FROM tr_kartustock_new k WHERE k.Sumber = 'tr_jual_d' AND k.NoTrans = v.NoBukti)
             ORDER BY v.NoBukti) DO
    CALL PiutangBefore('Penjualan', d.NoBukti);
    CALL StockBefore('Penjualan', d.NoBukti);
    CALL PiutangAfter('Penjualan', d.NoBukti);
    CALL StockAfter('Penjualan', d.NoBukti);
  END FOR;
END$$
DELIMITER ;

-- 200 000 paid on the first invoice.
INSERT IGNORE INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan, TglBatal)
VALUES ('DEMOBJ0201', CURDATE() - INTERVAL 15 DAY, 'C0201', 'Angsuran divisi 1', '1899-12-30');
INSERT IGNORE INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate)
VALUES ('DEMOBJ0201', 1, 'JT', 'DEMOJT0201', 200000, 'IDR', 1);
INSERT IGNORE INTO tr_bayarjual_d (NoBayarJ, ItemDBayarJ, KodeByr, Nilai, Valas, ExRate)
VALUES ('DEMOBJ0201', 1, 'TUNAI', 200000, 'IDR', 1);

-- The branch is split now: every customer's division caches are counted
-- again (C0201's with its documents above; the wholesale report rows of
-- 18_wholesale_reports.sql were written without a recount too), so that
-- each stored balance is what the database counts.
DELIMITER $$
BEGIN NOT ATOMIC
  FOR c IN (SELECT KodeCust FROM tm_customer ORDER BY KodeCust) DO
    CALL mtr_TulisPiutang(c.KodeCust, NULL, NULL);
  END FOR;
END$$
DELIMITER ;

-- The payables ageing's column bounds in days past due ("UmurHut" "1".."5").
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT 'UmurHut', v.s, v.n, NULL, NULL, 'Y'
FROM (
            SELECT '1' AS s, -14 AS n
  UNION ALL SELECT '2', -7
  UNION ALL SELECT '3', 0
  UNION ALL SELECT '4', 8
  UNION ALL SELECT '5', 15
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = 'UmurHut' AND t.SubGroups = v.s);
