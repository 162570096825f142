SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Purchase returns and supplier payments on the demo branch: the codes of
-- both documents, the payment codes a supplier is paid with, the lists'
-- opening period, and one stored purchase of CV Tirta Segar bought in boxes
-- (10 DUS of 24 boxed teas at 2,000 a piece less 5 %, and 5 BOX of 12
-- plastic cups at 1,500; 11 % VAT: 606,060) in warehouse GD, with its stock
-- and payable, that can be returned in part (a box is 24 pieces back out of
-- stock), the return deleted line by line, and paid. The purchase buys two
-- items of its own, so that the items the cash desk's demo sells keep their
-- stock; their box is kept as their second larger unit (Satuan2). The
-- journal accounts are those of 10_journal_accounts.sql and
-- 15_returns_payments.sql. Rows already present are left as they are, and
-- the purchase's stock and payable are posted once: a second load finds
-- them posted.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans Retur Beli' AS g, '01' AS s, 'RB' AS c, 'Kode transaksi retur pembelian' AS k
  UNION ALL SELECT 'Trans Bayar Beli', '01', 'YB', 'Kode transaksi pembayaran pembelian'
  UNION ALL SELECT 'Kode Bayar Beli', '01', 'TUNAI', 'Tunai'
  UNION ALL SELECT 'Kode Bayar Beli', '02', 'TRANSFER', 'Transfer bank'
  UNION ALL SELECT 'Kode Bayar Beli', '03', 'GIRO', 'Giro / cek'
  UNION ALL SELECT 'Default List Filter', 'ListReturBeli', 'Semua', 'Filter awal list retur pembelian'
  UNION ALL SELECT 'Default List Filter', 'ListBayarBeli', 'Semua', 'Filter awal list pembayaran pembelian'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Berat, Satuan,
                              Satuan2, Konv2, HargaAvg, HargaRetail, HargaGrosir, HargaMinim,
                              DefaultGdBeli, DefaultGdJual, Aktif, Keterangan, TglRelease)
VALUES ('TKT-001', 'TEH KOTAK 250 ML', 'MNM', 'SP02', 'INVENTORY', 'Bagus', 'RAK B', 0.25, 'PCS',
        'DUS', 24, 1900, 3000, 2700, 2200, 'GD', 'GD', 'Y', '', NOW()),
       ('GLS-001', 'GELAS PLASTIK 220 ML', 'MNM', 'SP02', 'INVENTORY', 'Bagus', 'RAK B', 0.01, 'PCS',
        'BOX', 12, 1500, 2500, 2200, 1800, 'GD', 'GD', 'Y', '', NOW());

INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglJT, KodeSupp, NamaSupp, NoSJ, Keterangan, DiscRp, Tambahan, PPN, PPNRps,
                       Nilai, Sisa, Valas, ExRate)
SELECT 'BT', 'DEMOBR0001', CURDATE() - INTERVAL 5 DAY, CURDATE() + INTERVAL 25 DAY, 'SP02', 'CV Tirta Segar', 'SJ-TS-0412',
       'Pembelian demo retur dan bayar', 0, 0, 11, 60060, 606060, 606060, 'IDR', 1
WHERE NOT EXISTS (SELECT 1 FROM tr_beli_m WHERE NoBeli = 'DEMOBR0001');

INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd)
SELECT v.* FROM (
            SELECT 'BT', 'DEMOBR0001', 1, 'TKT-001', 'TEH KOTAK 250 ML', 10, 'DUS', 24, 2000, 5, 'GD'
  UNION ALL SELECT 'BT', 'DEMOBR0001', 2, 'GLS-001', 'GELAS PLASTIK 220 ML', 5, 'BOX', 12, 1500, 0, 'GD'
) v
WHERE NOT EXISTS (SELECT 1 FROM tr_beli_d WHERE NoBeli = 'DEMOBR0001');

SET @velmora_post = IF(EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_beli_d' AND NoTrans = 'DEMOBR0001'),
                       'DO 0',
                       'BEGIN NOT ATOMIC CALL StockAfter(''Pembelian'', ''DEMOBR0001''); CALL HutangAfter(''Pembelian'', ''DEMOBR0001''); END');
PREPARE velmora_post FROM @velmora_post;
EXECUTE velmora_post;
DEALLOCATE PREPARE velmora_post;
