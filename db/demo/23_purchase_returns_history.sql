SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Purchase returns and supplier payments over the purchase history of
-- 22_purchase_history.sql, so that the return report and the supplier
-- payment report have rows on the demo branch: four returns of PT Sumber
-- Kertas (SP01) and CV Tirta Segar (SP02) against their purchases, one with
-- VAT, one with a line discount; four payments settling those purchases in
-- full or in part, paid by transfer, giro (with its giro number), cash and a
-- return note, one payment of two purchases. The returns take their goods
-- out of stock and every document moves the supplier's payable, the
-- purchases' open amounts and the journal through the routines a save
-- calls. Numbers "DRB..." and "DYB..." lie outside the numbers the program
-- draws; a second load leaves the rows alone and posts nothing twice.

-- Only on a branch that holds that purchase history.
SET @velmora_history = EXISTS (SELECT 1 FROM tr_beli_m WHERE NoBeli = 'DH000007')
                       AND EXISTS (SELECT 1 FROM tr_beli_m WHERE NoBeli = 'DH000001');

INSERT IGNORE INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, Keterangan, TRansBeli, NoBeli, DiscRp,
                                 Tambahan, PPN, PPNRps, Nilai, valas, ExRate)
SELECT v.* FROM (
            SELECT 'RB' AS c1, 'DRB0000001' AS c2, CURDATE() - INTERVAL 100 DAY AS c3, 'SP01' AS c4, 'Pulpen macet' AS c5, 'BT' AS c6, 'DH000001' AS c7, 0 AS c8, 0 AS c9, 0 AS c10, 0 AS c11, 17500 AS c12, 'IDR' AS c13, 1 AS c14
  UNION ALL SELECT 'RB', 'DRB0000002', CURDATE() - INTERVAL 70 DAY, 'SP01', 'Buku gambar sobek', 'BT', 'DH000003', 0, 0, 0, 0, 13537.5, 'IDR', 1
  UNION ALL SELECT 'RB', 'DRB0000003', CURDATE() - INTERVAL 60 DAY, 'SP02', 'Botol bocor', 'BT', 'DH000004', 0, 0, 0, 0, 49200, 'IDR', 1
  UNION ALL SELECT 'RB', 'DRB0000004', CURDATE() - INTERVAL 15 DAY, 'SP01', 'Pulpen PPN salah warna', 'BT', 'DH000007', 0, 0, 11, 3960, 39960, 'IDR', 1
) v
WHERE @velmora_history;

INSERT IGNORE INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Satuan,
                                 Harga, Disc, Konv)
SELECT v.* FROM (
            SELECT 'RB' AS c1, 'DRB0000001' AS c2, 1 AS c3, 'BT' AS c4, 'DH000001' AS c5, 2 AS c6, 'ATK-021' AS c7, 'GD' AS c8, 10 AS c9, 'PCS' AS c10, 1750 AS c11, 0 AS c12, 1 AS c13
  UNION ALL SELECT 'RB', 'DRB0000002', 1, 'BT', 'DH000003', 2, 'ATK-023', 'GD', 5, 'PCS', 2850, 5, 1
  UNION ALL SELECT 'RB', 'DRB0000003', 1, 'BT', 'DH000004', 1, 'MNM-020', 'GD', 24, 'PCS', 2050, 0, 1
  UNION ALL SELECT 'RB', 'DRB0000004', 1, 'BT', 'DH000007', 1, 'ATK-021', 'GD', 20, 'PCS', 1800, 0, 1
) v
WHERE @velmora_history;

INSERT IGNORE INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp, Keterangan)
SELECT v.* FROM (
            SELECT 'DYB0000001' AS c1, CURDATE() - INTERVAL 80 DAY AS c2, 'SP02' AS c3, 'Pelunasan air mineral' AS c4
  UNION ALL SELECT 'DYB0000002', CURDATE() - INTERVAL 60 DAY, 'SP01', 'Pelunasan PO WUJ/PO/0107'
  UNION ALL SELECT 'DYB0000003', CURDATE() - INTERVAL 30 DAY, 'SP01', 'Map, buku gambar dan buku tulis'
  UNION ALL SELECT 'DYB0000004', CURDATE() - INTERVAL 20 DAY, 'SP02', 'Minuman toko, dipotong retur'
) v
WHERE @velmora_history;

INSERT IGNORE INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai, Valas, ExRate)
SELECT v.* FROM (
            SELECT 'DYB0000001' AS c1, 1 AS c2, 'BT' AS c3, 'DH000002' AS c4, 480000 AS c5, 'IDR' AS c6, 1 AS c7
  UNION ALL SELECT 'DYB0000002', 1, 'BT', 'DH000001', 447500, 'IDR', 1
  UNION ALL SELECT 'DYB0000003', 1, 'BT', 'DH000003', 150000, 'IDR', 1
  UNION ALL SELECT 'DYB0000003', 2, 'BT', 'DH000005', 180000, 'IDR', 1
  UNION ALL SELECT 'DYB0000004', 1, 'BT', 'DH000004', 393600, 'IDR', 1
) v
WHERE @velmora_history;

INSERT IGNORE INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, NoBG, Bank, Trans, NoBukti, TglJT, Nilai, Valas,
                                   ExRate)
SELECT v.* FROM (
            SELECT 'DYB0000001' AS c1, 1 AS c2, 'Transfer' AS c3, NULL AS c4, 'BCA' AS c5, NULL AS c6, 'TRF-0801' AS c7, NULL AS c8, 300000 AS c9, 'IDR' AS c10, 1 AS c11
  UNION ALL SELECT 'DYB0000001', 2, 'BG', 'BG-778812', 'BNI', NULL, NULL, CURDATE() - INTERVAL 50 DAY, 180000, 'IDR', 1
  UNION ALL SELECT 'DYB0000002', 1, 'Cash', NULL, NULL, NULL, NULL, NULL, 447500, 'IDR', 1
  UNION ALL SELECT 'DYB0000003', 1, 'Transfer', NULL, 'BCA', NULL, 'TRF-1102', NULL, 200000, 'IDR', 1
  UNION ALL SELECT 'DYB0000003', 2, 'BG', 'BG-991204', 'BCA', NULL, NULL, CURDATE() + INTERVAL 10 DAY, 130000, 'IDR', 1
  UNION ALL SELECT 'DYB0000004', 1, 'Transfer', NULL, 'BCA', NULL, 'TRF-1207', NULL, 393600, 'IDR', 1
) v
WHERE @velmora_history;

-- Stock, payables, open amounts and journals, once: a second load finds the
-- returns in the stock ledger and leaves everything as it is.
SET @velmora_post = IF(NOT @velmora_history OR EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_retbeli_d' AND NoTrans LIKE 'DRB_______'),
                       'DO 0',
                       'BEGIN NOT ATOMIC
                          DECLARE vNo VARCHAR(11);
                          DECLARE vDone INT DEFAULT 0;
                          DECLARE cRetur CURSOR FOR SELECT NoRetB FROM tr_retbeli_m WHERE NoRetB LIKE ''DRB_______'' ORDER BY NoRetB;
                          DECLARE cBayar CURSOR FOR SELECT NoBayarB FROM tr_bayarbeli_m WHERE NoBayarB LIKE ''DYB_______'' ORDER BY NoBayarB;
                          DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
                          OPEN cRetur;
                          retur: LOOP
                            FETCH cRetur INTO vNo;
                            IF vDone THEN LEAVE retur; END IF;
                            CALL StockAfter(''ReturBeli'', vNo);
                            CALL HutangAfter(''ReturBeli'', vNo);
                            CALL SimpanJurnal_ReturBeli(vNo);
                          END LOOP;
                          CLOSE cRetur;
                          SET vDone = 0;
                          OPEN cBayar;
                          bayar: LOOP
                            FETCH cBayar INTO vNo;
                            IF vDone THEN LEAVE bayar; END IF;
                            CALL HutangAfter(''Pembayaran'', vNo);
                            CALL SimpanJurnal_BayarBeli(vNo);
                          END LOOP;
                          CLOSE cBayar;
                        END');
PREPARE velmora_post FROM @velmora_post;
EXECUTE velmora_post;
DEALLOCATE PREPARE velmora_post;

-- The open amount of every purchase returned or paid here: its value less
-- its payments and returns.
UPDATE tr_beli_m a
   SET a.Sisa = a.Nilai - IFNULL((SELECT SUM(IFNULL(Nilai, 0)) FROM tr_scrbayarbeli WHERE NoBeli = a.NoBeli), 0)
              - IFNULL((SELECT SUM(IFNULL(Nilai, 0)) FROM tr_retbeli_m WHERE NoBeli = a.NoBeli), 0)
 WHERE @velmora_history AND a.NoBeli IN ('DH000001', 'DH000002', 'DH000003', 'DH000004', 'DH000005', 'DH000007');
