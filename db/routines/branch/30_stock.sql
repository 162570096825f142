SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The stock ledger. Every stock effect goes through stk_Catat, which writes
-- one ledger row (tr_kartustock_new) and moves tm_stockbrg.StockAkhir of the
-- pair by the same amount, in the caller's transaction: a read right after
-- the statement that fired it sees the new stock, and a rollback takes both
-- back. stk_HapusBaris / stk_HapusDokumen take a line's or a document's rows
-- out again, stock included. So StockAkhir of a pair is always the sum of
-- Debet - Kredit of its ledger rows.
--
-- Quantities are base units: line quantity x factor (stk_Konv: a missing or
-- zero factor counts 1). A cancelled document (stk_IsBatal of its TglBatal)
-- keeps its rows and gets one reversal row each, dated its cancellation.
--
-- A source of movements has:
--   - a procedure that posts one stored line through stk_Catat (it reads the
--     line's header for the date and the cancellation),
--   - a WHEN in stk_SinkronDokumen that posts every stored line of one
--     document (used when the header's date or cancellation changes),
--   - triggers (triggers/branch) that call them.
-- Sources here: the opening stock (tb_saldoawal) and the retail sale lines
-- (tr_jualr_d).
--
-- No routine here commits, rolls back or returns a result set: they run
-- inside the document save that fired them.

DELIMITER $$

-- 1 when a document is cancelled: a cancellation date after 1900-01-01.
-- Some documents store 1899-12-30 or a zero date as "not cancelled".
CREATE OR REPLACE FUNCTION stk_IsBatal(pTglBatal DATETIME) RETURNS INT
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(pTglBatal IS NOT NULL AND pTglBatal > '1900-01-01', 1, 0);
END$$

-- Base units in one unit of a line: a missing or zero factor counts 1.
CREATE OR REPLACE FUNCTION stk_Konv(pKonv DOUBLE) RETURNS DOUBLE
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(IFNULL(pKonv, 0) = 0, 1, pKonv);
END$$

-- Base-unit quantity of a line, rounded to the four decimals stock is kept in.
CREATE OR REPLACE FUNCTION stk_Jumlah(pJml DOUBLE, pKonv DOUBLE) RETURNS DECIMAL(19,4)
DETERMINISTIC NO SQL
BEGIN
  RETURN ROUND(IFNULL(pJml, 0) * stk_Konv(pKonv), 4);
END$$

-- Applies one movement: a ledger row and the same change of the stock row,
-- which is created on the pair's first movement. pMasuk - pKeluar is the
-- change (a negative receipt is written as an issue and the other way round).
-- A movement without item or of quantity 0 changes nothing and is not written.
CREATE OR REPLACE PROCEDURE stk_Catat(
  pSumber VARCHAR(30), pTipe VARCHAR(15), pKode VARCHAR(5), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT,
  pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pTanggal DATE, pKet VARCHAR(300),
  pMasuk DECIMAL(19,4), pKeluar DECIMAL(19,4), pHargaSatuan DECIMAL(19,4), pBatal TINYINT)
MODIFIES SQL DATA
catat: BEGIN
  DECLARE vNetto DECIMAL(19,4) DEFAULT ROUND(IFNULL(pMasuk, 0) - IFNULL(pKeluar, 0), 4);
  DECLARE vGd VARCHAR(10) DEFAULT IFNULL(pKodeGd, '');
  DECLARE vNama VARCHAR(100) DEFAULT NULL;
  -- An item missing from the master still moves (its name stays empty); the
  -- handler also keeps "no row" from reaching a caller's cursor loop.
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vNama = NULL;

  IF IFNULL(pKodeBrg, '') = '' OR vNetto = 0 THEN
    LEAVE catat;
  END IF;

  INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID, NoTrans,
                                 NoItemTrans, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)
  VALUES (pKodeBrg, vGd, pTanggal, NOW(3), pTipe, pKode, IFNULL(pTransID, ''), IFNULL(pNo, ''),
          IFNULL(pItem, 0), pKet, IF(vNetto > 0, 'Debet', 'Kredit'), GREATEST(vNetto, 0), GREATEST(-vNetto, 0),
          pSumber, pHargaSatuan, IFNULL(pBatal, 0));

  -- A costed row moves the item's average cost, from the stock as it was
  -- before this row. The opening stock carries its cost for the card's
  -- replay only: the item master writes it with the item's own cost, and
  -- the item's cost stays the master's.
  IF pHargaSatuan IS NOT NULL AND IFNULL(pKode, '') <> 'AX' THEN
    CALL stk_Biaya(pKodeBrg, vNetto, ROUND(vNetto * pHargaSatuan, 4));
  END IF;

  -- The update is a current read: it adds to the latest committed stock
  -- and locks the pair until the caller's transaction ends.
  UPDATE tm_stockbrg SET StockAkhir = IFNULL(StockAkhir, 0) + vNetto
   WHERE KodeBrg = pKodeBrg AND KodeGd = vGd;
  IF ROW_COUNT() = 0 THEN
    SELECT LEFT(NamaBrg, 100) INTO vNama FROM tm_barang WHERE KodeBrg = pKodeBrg LIMIT 1;
    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
    VALUES (pKodeBrg, vGd, vNama, vNetto)
    ON DUPLICATE KEY UPDATE StockAkhir = IFNULL(StockAkhir, 0) + vNetto;
  END IF;
END$$

-- The moving average cost of an item (tm_barang.HargaAvg, per base unit)
-- after pJumlah base units of value pNilai come in (pJumlah > 0) or a
-- receipt of that size is taken back (pJumlah < 0), with Q the item's stock
-- over all warehouses just before:
--   in:   Q <= 0 -> pNilai / pJumlah, else (Q x avg + pNilai) / (Q + pJumlah);
--   back: Q' = Q + pJumlah; when Q' > 0 and Q x avg + pNilai >= 0,
--         (Q x avg + pNilai) / Q', else unchanged.
-- Issues never come here. The item row and its stock rows are read for
-- update, so two receipts of one item take their turns; an item missing
-- from the master has no cost to keep.
CREATE OR REPLACE PROCEDURE stk_Biaya(pKodeBrg VARCHAR(20), pJumlah DECIMAL(19,4), pNilai DECIMAL(19,4))
MODIFIES SQL DATA
biaya: BEGIN
  DECLARE vAda INT DEFAULT 0;
  DECLARE vAvg DECIMAL(19,4) DEFAULT 0;
  DECLARE vStock DECIMAL(19,4) DEFAULT 0;
  DECLARE vNilaiStock DECIMAL(30,8);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vAda = 0;

  IF IFNULL(pJumlah, 0) = 0 THEN
    LEAVE biaya;
  END IF;
  SELECT 1, IFNULL(HargaAvg, 0) INTO vAda, vAvg FROM tm_barang WHERE KodeBrg = pKodeBrg LIMIT 1 FOR UPDATE;
  IF vAda = 0 THEN
    LEAVE biaya;
  END IF;
  SELECT IFNULL(SUM(StockAkhir), 0) INTO vStock FROM tm_stockbrg WHERE KodeBrg = pKodeBrg FOR UPDATE;
  SET vNilaiStock = vStock * vAvg + IFNULL(pNilai, 0);

  IF pJumlah > 0 THEN
    UPDATE tm_barang
       SET HargaAvg = IF(vStock <= 0, ROUND(IFNULL(pNilai, 0) / pJumlah, 4), ROUND(vNilaiStock / (vStock + pJumlah), 4))
     WHERE KodeBrg = pKodeBrg;
  ELSEIF vStock + pJumlah > 0 AND vNilaiStock >= 0 THEN
    UPDATE tm_barang SET HargaAvg = ROUND(vNilaiStock / (vStock + pJumlah), 4) WHERE KodeBrg = pKodeBrg;
  END IF;
END$$

-- Takes back the ledger rows of a document line (pItem) or of the whole
-- document (pItem NULL): their stock and cost effect is reversed, then they
-- go. A NULL pTransID takes the rows of the number whatever their code (the
-- script documents are known by their number alone).
CREATE OR REPLACE PROCEDURE stk_Hapus(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE vNilai DECIMAL(19,4);
  -- the cost the rows brought in, per item, taken back first (the average
  -- rule reads the stock as it is before the rows go)
  DECLARE cBiaya CURSOR FOR
    SELECT KodeBrg, SUM(Debet - Kredit), SUM(ROUND((Debet - Kredit) * HargaSatuan, 4)) FROM tr_kartustock_new
     WHERE Sumber = pSumber AND NoTrans = IFNULL(pNo, '') AND (pTransID IS NULL OR TransID = pTransID)
       AND (pItem IS NULL OR NoItemTrans = pItem) AND HargaSatuan IS NOT NULL AND KodeMutasi <> 'AX'
     GROUP BY KodeBrg ORDER BY KodeBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  OPEN cBiaya;
  biaya: LOOP
    FETCH cBiaya INTO vKodeBrg, vJumlah, vNilai;
    IF vSelesai THEN
      LEAVE biaya;
    END IF;
    CALL stk_Biaya(vKodeBrg, -vJumlah, -vNilai);
  END LOOP;
  CLOSE cBiaya;

  -- Pairs in key order, so that documents lock their stock rows in one order.
  INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir)
  SELECT KodeBrg, KodeGD, -SUM(Debet - Kredit) FROM tr_kartustock_new
   WHERE Sumber = pSumber AND NoTrans = IFNULL(pNo, '') AND (pTransID IS NULL OR TransID = pTransID)
     AND (pItem IS NULL OR NoItemTrans = pItem)
   GROUP BY KodeBrg, KodeGD
   ORDER BY KodeBrg, KodeGD
  ON DUPLICATE KEY UPDATE StockAkhir = IFNULL(tm_stockbrg.StockAkhir, 0) + VALUES(StockAkhir);

  DELETE FROM tr_kartustock_new
   WHERE Sumber = pSumber AND NoTrans = IFNULL(pNo, '') AND (pTransID IS NULL OR TransID = pTransID)
     AND (pItem IS NULL OR NoItemTrans = pItem);
END$$

CREATE OR REPLACE PROCEDURE stk_HapusBaris(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT)
MODIFIES SQL DATA
BEGIN
  CALL stk_Hapus(pSumber, pTransID, pNo, IFNULL(pItem, 0));
END$$

CREATE OR REPLACE PROCEDURE stk_HapusDokumen(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL stk_Hapus(pSumber, pTransID, pNo, NULL);
END$$

-- Sets StockAkhir of a pair to the sum of its ledger rows (NULL item or
-- warehouse: every pair of the other, or every pair). Repairs stock rows that
-- were written around the ledger; a pair with ledger rows and no stock row
-- gets one.
CREATE OR REPLACE PROCEDURE stk_SelaraskanPasangan(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10))
MODIFIES SQL DATA
BEGIN
  INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir)
  SELECT k.KodeBrg, k.KodeGD, SUM(k.Debet - k.Kredit) FROM tr_kartustock_new k
   WHERE (pKodeBrg IS NULL OR k.KodeBrg = pKodeBrg) AND (pKodeGd IS NULL OR k.KodeGD = pKodeGd)
   GROUP BY k.KodeBrg, k.KodeGD
   ORDER BY k.KodeBrg, k.KodeGD
  ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir);

  UPDATE tm_stockbrg s
     SET s.StockAkhir = 0
   WHERE (pKodeBrg IS NULL OR s.KodeBrg = pKodeBrg) AND (pKodeGd IS NULL OR s.KodeGd = pKodeGd)
     AND IFNULL(s.StockAkhir, 0) <> 0
     AND NOT EXISTS (SELECT 1 FROM tr_kartustock_new k WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd);
END$$

-- Posts every stored line of one document again: its ledger rows go, and
-- the lines as they are stored now come back with the header's date and
-- cancellation.
CREATE OR REPLACE PROCEDURE stk_SinkronDokumen(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vPesan VARCHAR(250);
  CALL stk_HapusDokumen(pSumber, pTransID, pNo);
  CASE pSumber
    WHEN 'tr_jualr_d' THEN CALL stk_JualR_PostDokumen(pTransID, pNo);
    WHEN 'tb_saldoawal' THEN CALL stk_SaldoAwal_PostDokumen(pNo);
    WHEN 'tr_beli_d' THEN CALL stk_Beli_PostDokumen(pNo);
    WHEN 'tr_retbeli_d' THEN CALL stk_RetBeli_PostDokumen(pNo);
    WHEN 'tr_jual_d' THEN CALL stk_Jual_PostDokumen(pNo);
    WHEN 'tr_retjual_d' THEN CALL stk_RetJual_PostDokumen(pNo);
    WHEN 'tr_koreksistc_d' THEN CALL stk_Koreksi_PostDokumen(pNo);
    WHEN 'tr_buanggd_d' THEN CALL stk_BuangGd_PostDokumen(pNo);
    WHEN 'tr_pindahgd_d' THEN CALL stk_PindahGd_PostDokumen(pNo);
    WHEN 'tr_hasilproduksi_d' THEN CALL stk_Produksi_PostDokumen(pTransID, pNo);
    WHEN 'tr_hasilproduksi_m' THEN CALL stk_HasilProduksi_Post(pTransID, pNo);
    WHEN 'tr_bbkeluar_d' THEN CALL stk_BahanKeluar_PostDokumen(pTransID, pNo);
    WHEN 'tr_jualrakitan_d' THEN CALL stk_JualRakitan_PostDokumen(pTransID, pNo);
    WHEN 'tr_retjualrakitan_d' THEN CALL stk_RetRakitan_PostDokumen(pTransID, pNo);
    ELSE
      SET vPesan = CONCAT('stk_SinkronDokumen: sumber ', IFNULL(pSumber, ''), ' tidak dikenal');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END CASE;
END$$

-- Opening stock (AX): an item's opening row of tb_saldoawal, SaldoAwal x
-- Konv base units into its warehouse, dated 1999-12-31 so that it comes
-- before every document; numbered "SA"-item code, line 0. Its cost per base
-- unit goes with it.
CREATE OR REPLACE PROCEDURE stk_SaldoAwal_Post(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pSaldoAwal DOUBLE,
                                               pKonv DOUBLE, pHargaAvg DECIMAL(19,4))
MODIFIES SQL DATA
BEGIN
  CALL stk_Catat('tb_saldoawal', 'SaldoAwal', 'AX', 'SA', pKodeBrg, 0, pKodeBrg, pKodeGd, '1999-12-31',
                 'SALDO AWAL', stk_Jumlah(pSaldoAwal, pKonv), 0, pHargaAvg, 0);
END$$

CREATE OR REPLACE PROCEDURE stk_SaldoAwal_PostDokumen(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vSaldo DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE vHarga DECIMAL(19,4);
  DECLARE cBaris CURSOR FOR
    SELECT KodeGd, SaldoAwal, Konv, HargaAvg FROM tb_saldoawal WHERE KodeBrg = pKodeBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vKodeGd, vSaldo, vKonv, vHarga;
    IF vSelesai THEN
      LEAVE baris;
    END IF;
    CALL stk_SaldoAwal_Post(pKodeBrg, vKodeGd, vSaldo, vKonv, vHarga);
  END LOOP;
  CLOSE cBaris;
END$$

-- Re-posts the opening rows of every item (or of one) and sets each stock
-- row to its ledger sum. For a database whose opening stock and stock rows
-- were written before the ledger kept them.
CREATE OR REPLACE PROCEDURE stk_SaldoAwal_Sinkron(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE cItem CURSOR FOR
    SELECT KodeBrg FROM tb_saldoawal WHERE pKodeBrg IS NULL OR KodeBrg = pKodeBrg ORDER BY KodeBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  OPEN cItem;
  item: LOOP
    FETCH cItem INTO vKodeBrg;
    IF vSelesai THEN
      LEAVE item;
    END IF;
    CALL stk_SinkronDokumen('tb_saldoawal', 'SA', vKodeBrg);
  END LOOP;
  CLOSE cItem;
  CALL stk_SelaraskanPasangan(pKodeBrg, NULL);
END$$

-- Retail sale (K4): a line of tr_jualr_d leaves its warehouse, Jml x Konv
-- base units, on the header's TglJual; numbered TransRetail-NoJualR, line
-- ItemJual. A line stored before its header gets today's date until this
-- session stores the header. A cancelled sale (TglBatal) gets the line back on its
-- cancellation date (DX4).
CREATE OR REPLACE PROCEDURE stk_JualR_PostBaris(
  pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT, pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pJml DOUBLE,
  pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vBatal DATETIME DEFAULT NULL;
  DECLARE vKet VARCHAR(300) DEFAULT '';
  DECLARE vAda INT DEFAULT 0;
  DECLARE vJumlah DECIMAL(19,4) DEFAULT stk_Jumlah(pJml, pKonv);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT TglJual, TglBatal, CONCAT(IFNULL(NamaCust, ''), IFNULL(KodeSales, '')), 1
    INTO vTgl, vBatal, vKet, vAda
    FROM tr_jualr_m WHERE TransRetail = pTrans AND NoJualR = pNo LIMIT 1;
  IF vAda = 0 AND vJumlah <> 0 THEN
    -- the header's insert trigger re-dates the line (tr_jualr_m_ai)
    SET @stk_jualr_tanpa_header = CONCAT(pTrans, '/', pNo);
  END IF;

  CALL stk_Catat('tr_jualr_d', 'JualRetail', 'K4', pTrans, pNo, pItem, pKodeBrg, pKodeGd, vTgl, vKet,
                 0, vJumlah, NULL, 0);
  IF stk_IsBatal(vBatal) THEN
    CALL stk_Catat('tr_jualr_d', 'BatalJualRetail', 'DX4', pTrans, pNo, pItem, pKodeBrg, pKodeGd, DATE(vBatal),
                   'BTL JUALR', vJumlah, 0, NULL, 1);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE stk_JualR_PostDokumen(pTrans VARCHAR(2), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE cBaris CURSOR FOR
    SELECT ItemJual, KodeBrg, KodeGd, Jml, Konv FROM tr_jualr_d
     WHERE TransRetail = pTrans AND NoJualR = pNo ORDER BY ItemJual;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vItem, vKodeBrg, vKodeGd, vJml, vKonv;
    IF vSelesai THEN
      LEAVE baris;
    END IF;
    CALL stk_JualR_PostBaris(pTrans, pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv);
  END LOOP;
  CLOSE cBaris;
END$$

DELIMITER ;
