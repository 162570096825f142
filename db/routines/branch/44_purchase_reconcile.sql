SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The reconciliation of a purchase made from an older branch transfer
-- rebuilds the purchase's lines from the transfer's: it deletes the lines
-- (the stock safety net of tr_beli_d takes their stock back and remembers
-- the warehouse they were in), then calls ReconcileMutasi once per transfer
-- line, each writing one purchase line and bringing the purchase's value,
-- stock and the supplier's payable up to date. The journal is left alone.

DELIMITER $$

-- One purchase line from a transfer line: ItemBeli and ItemMutasi = pNoItem,
-- UIDMutasi = the purchase's UID, no discount, total = Jml x factor x Harga
-- (Harga is per base unit), in the warehouse of the purchase's lines this
-- session deleted, else the purchase's other lines', else "GD". Then the
-- purchase's Nilai (VAT included), PPNRps and Sisa as its save computes
-- them, its stock (StockAfter) and its supplier's payable (HutangAfter).
-- pTglBeli is accepted for the caller and not needed; pTotal is computed
-- again from the quantity and price.
CREATE OR REPLACE PROCEDURE ReconcileMutasi(pTglBeli VARCHAR(20), pNoBeli VARCHAR(11), pNoItem INT,
                                            pKodeBrg VARCHAR(20), pNamaBrg VARCHAR(200), pHarga DECIMAL(19,4),
                                            pJml DOUBLE, pSatuan VARCHAR(20), pKonv DOUBLE, pTotal DECIMAL(19,4))
MODIFIES SQL DATA
BEGIN
  DECLARE vTrans VARCHAR(2) DEFAULT NULL;
  DECLARE vUID VARCHAR(36);
  DECLARE vGd VARCHAR(10) DEFAULT NULL;
  DECLARE vPesan VARCHAR(250);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vTrans = vTrans;

  SELECT TransBeli, UID INTO vTrans, vUID FROM tr_beli_m WHERE NoBeli = pNoBeli LIMIT 1 FOR UPDATE;
  IF vTrans IS NULL THEN
    SET vPesan = LEFT(CONCAT('No Pembelian : ', IFNULL(pNoBeli, ''), ' tidak ada ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  IF @stk_beli_hapus_no <=> pNoBeli THEN
    SET vGd = @stk_beli_hapus_gd;
  END IF;
  IF IFNULL(vGd, '') = '' THEN
    SELECT MIN(KodeGd) INTO vGd FROM tr_beli_d WHERE NoBeli = pNoBeli AND IFNULL(KodeGd, '') <> '';
  END IF;

  INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, ItemMutasi, UIDMutasi, KodeBrg, NamaBrg, KodeGd, Harga, Disc,
                         Jml, Satuan, Konv, total)
  VALUES (vTrans, pNoBeli, pNoItem, pNoItem, vUID, pKodeBrg, pNamaBrg, IFNULL(NULLIF(vGd, ''), 'GD'), pHarga, 0,
          pJml, pSatuan, pKonv, ROUND(IFNULL(pJml, 0) * stk_Konv(pKonv) * IFNULL(pHarga, 0), 4));

  UPDATE tr_beli_m a
     SET a.Nilai = IFNULL((SELECT SUM(IFNULL(d.Harga, 0) * IFNULL(d.Konv, 1) * IFNULL(d.Jml, 0)
                                      * (1 - IFNULL(d.Disc, 0) / 100))
                             FROM tr_beli_d d WHERE d.NoBeli = a.NoBeli), 0)
                   - IFNULL(a.DiscRp, 0) + IFNULL(a.Tambahan, 0)
   WHERE a.NoBeli = pNoBeli;
  UPDATE tr_beli_m SET PPNRps = IFNULL(PPN, 0) / 100 * Nilai WHERE NoBeli = pNoBeli;
  UPDATE tr_beli_m SET Nilai = Nilai * (1 + IFNULL(PPN, 0) / 100) WHERE NoBeli = pNoBeli;
  UPDATE tr_beli_m a
     SET a.Sisa = a.Nilai - IFNULL((SELECT SUM(s.Nilai) FROM tr_scrbayarbeli s WHERE s.NoBeli = a.NoBeli), 0)
                  - IFNULL((SELECT SUM(r.Nilai) FROM tr_retbeli_m r WHERE r.NoBeli = a.NoBeli), 0)
   WHERE a.NoBeli = pNoBeli;

  CALL StockAfter('Pembelian', pNoBeli);
  CALL HutangAfter('Pembelian', pNoBeli);
END$$

DELIMITER ;
