SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The stock ledger. Every stock effect is a row of tr_kartustock_new and the
-- same change of tm_stockbrg.StockAkhir of its pair, made in the caller's
-- transaction: a read right after the statement that fired it sees the new
-- stock, and a rollback takes both back. So StockAkhir of a pair is always
-- the sum of Debet - Kredit of its ledger rows.
--   stk_Catat      writes a movement (the one way in),
--   stk_TulisBaris writes the row of a line as the line now is, changing an
--                  existing row in place,
--   stk_HapusBaris / stk_HapusDokumen take a line's or a document's rows out.
--
-- Quantities are base units: line quantity x factor (stk_Konv: a missing or
-- zero factor counts 1). A line of quantity 0 or without item writes no row;
-- a movement of a quantity or value the books cannot hold, or dated outside
-- their years, is refused (stk_Periksa).
-- A cancelled document (stk_IsBatal of its TglBatal) keeps its rows and gets
-- one reversal row each (Batal = 1), dated its cancellation.
--
-- Locks: a read inside a trigger (an IF EXISTS, a subquery, an INSERT ...
-- SELECT) is a locking read. Reading a range, or
-- looking for a row that is not there, locks the gap around it, and the gap
-- after the latest document is where every other desk writes its next one.
-- So a line's rows are found by their whole key (uk_kartustock_baris) and
-- only when they exist (the caller knows from the line as it was and the
-- header's cancellation), and a changed line's row is changed in place: a
-- deleted and rewritten key would make the server lock its neighbours.
-- Whether a document has rows at all is asked with a plain SELECT ... INTO
-- (stk_AdaRincian), the one read here that takes no lock: a new document
-- has none, and looks for none under a lock.
--
-- A source of movements has:
--   - a procedure that writes one stored line through stk_TulisBaris (it
--     reads the line's header for the date and the cancellation), and one
--     that takes a line back through stk_HapusBaris,
--   - a WHEN in stk_SinkronDokumen that posts every stored line of one
--     document afresh,
--   - triggers (triggers/branch) that call them.
-- Sources here: the opening stock (tb_saldoawal) and the retail sale lines
-- (tr_jualr_d); the retail return lines (tr_retjualr_d) in
-- 31_retail_returns.sql.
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

-- The factor of a sales return line: its invoice line's. The return counts
-- in the invoice line's unit but stores factor 1 (the return form does not
-- copy it); the line's own factor only when the invoice line is gone.
CREATE OR REPLACE FUNCTION stk_KonvRetJual(pNoJual VARCHAR(20), pItemJual INT, pKonv DOUBLE) RETURNS DOUBLE
READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT j.Konv FROM tr_jual_d j WHERE j.NoJual = pNoJual AND j.ItemJual = pItemJual LIMIT 1), pKonv);
END$$

-- The description of a sale's rows (retail and wholesale): the customer's
-- name followed by the salesman's code (either missing counts empty).
CREATE OR REPLACE FUNCTION stk_KetJual(pNamaCust VARCHAR(250), pKodeSales VARCHAR(50)) RETURNS VARCHAR(300)
DETERMINISTIC NO SQL
BEGIN
  RETURN CONCAT(IFNULL(pNamaCust, ''), IFNULL(pKodeSales, ''));
END$$

-- 1 when a movement of item pKodeBrg and quantity pJumlah gets a ledger row.
CREATE OR REPLACE FUNCTION stk_Bergerak(pKodeBrg VARCHAR(20), pJumlah DECIMAL(19,4)) RETURNS INT
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(IFNULL(pKodeBrg, '') <> '' AND IFNULL(pJumlah, 0) <> 0, 1, 0);
END$$

-- 1 when an amount does not fit the DECIMAL(19,4) columns of the books. The
-- routines run without the strict mode, so a value too large for a column or
-- a variable is clamped to the column's limit with only a warning; a value at
-- the limit is therefore taken as one that did not fit.
CREATE OR REPLACE FUNCTION stk_DiLuarBatas(pNilai DECIMAL(38,8)) RETURNS INT
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(ABS(IFNULL(pNilai, 0)) >= 999999999999999.9999, 1, 0);
END$$

-- 1 for a quantity in base units that no stock of a branch comes to: a
-- billion or more. Beyond it, quantity x cost would no longer fit the value
-- columns of the books for any ordinary cost (1e12 pieces typed for 12).
-- DOUBLE, so that a quantity of a line is judged before a DECIMAL variable
-- clamps it.
CREATE OR REPLACE FUNCTION stk_JumlahDiLuarBatas(pJumlah DOUBLE) RETURNS INT
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(ABS(IFNULL(pJumlah, 0)) >= 1000000000, 1, 0);
END$$

-- Refuses a movement of a quantity or value (quantity x cost per unit)
-- beyond what the ledger and the journals hold, or dated outside the years
-- the books carry.
CREATE OR REPLACE PROCEDURE stk_Periksa(pKodeBrg VARCHAR(20), pTanggal DATE, pJumlah DECIMAL(19,4),
                                        pHargaSatuan DECIMAL(19,4))
NO SQL
BEGIN
  DECLARE vPesan VARCHAR(250);
  IF stk_DiLuarBatas(pJumlah) OR stk_JumlahDiLuarBatas(pJumlah)
     OR stk_DiLuarBatas(pJumlah * IFNULL(pHargaSatuan, 0)) THEN
    SET vPesan = LEFT(CONCAT('Jumlah atau Nilai Barang ', pKodeBrg,
                             ' Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  IF cfg_TanggalDiLuarBatas(pTanggal) THEN
    SET vPesan = LEFT(CONCAT('Tanggal ', DATE_FORMAT(pTanggal, '%d-%m-%Y'), ' Barang ', IFNULL(pKodeBrg, ''),
                             ' Di Luar Batas, Transaksi Tidak Dapat Disimpan ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- Adds pDelta to the stock of a pair, creating its row on the first
-- movement. The update is a current read: it adds to the latest committed
-- stock and locks the pair until the caller's transaction ends. It finds
-- the row by its primary key, as every other writer of the pair does: the
-- server prefers the warehouse index here, which locks that index's entry
-- before the row, where a document taking its rows back locks the row first.
CREATE OR REPLACE PROCEDURE stk_Tambah(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pDelta DECIMAL(19,4))
MODIFIES SQL DATA
BEGIN
  DECLARE vNama VARCHAR(100) DEFAULT NULL;
  -- An item missing from the master still moves (its name stays empty): the
  -- shared database's documents, the opening stock and the recounts of
  -- stored lines may name one; the documents refuse it as they are written
  -- (stk_PeriksaDokumen, stk_PeriksaBaris). The handler also keeps "no row"
  -- from reaching a caller's cursor loop.
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vNama = NULL;

  UPDATE tm_stockbrg FORCE INDEX (PRIMARY) SET StockAkhir = IFNULL(StockAkhir, 0) + pDelta
   WHERE KodeBrg = pKodeBrg AND KodeGd = pKodeGd;
  IF ROW_COUNT() = 0 THEN
    SELECT LEFT(NamaBrg, 100) INTO vNama FROM tm_barang WHERE KodeBrg = pKodeBrg LIMIT 1;
    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
    VALUES (pKodeBrg, pKodeGd, vNama, pDelta)
    ON DUPLICATE KEY UPDATE StockAkhir = IFNULL(StockAkhir, 0) + pDelta;
  END IF;
END$$

-- Applies one movement: a ledger row and the same change of the stock row.
-- pMasuk - pKeluar is the change (a negative receipt is written as an issue
-- and the other way round). A movement without item or of quantity 0 changes
-- nothing and is not written. pUrut numbers the rows of one line and side
-- (0; 0 and 1 for a line with two).
CREATE OR REPLACE PROCEDURE stk_CatatUrut(
  pSumber VARCHAR(30), pTipe VARCHAR(15), pKode VARCHAR(5), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT,
  pUrut TINYINT, pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pTanggal DATE, pKet VARCHAR(300),
  pMasuk DECIMAL(19,4), pKeluar DECIMAL(19,4), pHargaSatuan DECIMAL(19,4), pBatal TINYINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vNetto DECIMAL(19,4) DEFAULT ROUND(IFNULL(pMasuk, 0) - IFNULL(pKeluar, 0), 4);
  DECLARE vGd VARCHAR(10) DEFAULT IFNULL(pKodeGd, '');

  IF stk_Bergerak(pKodeBrg, vNetto) THEN
    CALL stk_Periksa(pKodeBrg, pTanggal, vNetto, pHargaSatuan);
    -- A costed row moves the item's average cost, from the stock as it was
    -- before this row: the opening stock as any receipt.
    IF pHargaSatuan IS NOT NULL THEN
      CALL stk_Biaya(pKodeBrg, vNetto, ROUND(vNetto * pHargaSatuan, 4));
      IF pKode = 'D2' THEN
        CALL stk_BiayaRata(pKodeBrg, vNetto, ROUND(vNetto * pHargaSatuan, 4), 1);
      END IF;
    END IF;
    INSERT INTO tr_kartustock_new (KodeBrg, KodeGD, Tanggal, TanggalEntry, Tipe, KodeMutasi, TransID, NoTrans,
                                   NoItemTrans, Urut, Keterangan, DK, Debet, Kredit, Sumber, HargaSatuan, Batal)
    VALUES (pKodeBrg, vGd, pTanggal, NOW(3), pTipe, pKode, IFNULL(pTransID, ''), IFNULL(pNo, ''),
            IFNULL(pItem, 0), IFNULL(pUrut, 0), pKet, IF(vNetto > 0, 'Debet', 'Kredit'), GREATEST(vNetto, 0),
            GREATEST(-vNetto, 0), pSumber, pHargaSatuan, IFNULL(pBatal, 0));
    CALL stk_Tambah(pKodeBrg, vGd, vNetto);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE stk_Catat(
  pSumber VARCHAR(30), pTipe VARCHAR(15), pKode VARCHAR(5), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT,
  pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pTanggal DATE, pKet VARCHAR(300),
  pMasuk DECIMAL(19,4), pKeluar DECIMAL(19,4), pHargaSatuan DECIMAL(19,4), pBatal TINYINT)
MODIFIES SQL DATA
BEGIN
  CALL stk_CatatUrut(pSumber, pTipe, pKode, pTransID, pNo, pItem, 0, pKodeBrg, pKodeGd, pTanggal, pKet,
                     pMasuk, pKeluar, pHargaSatuan, pBatal);
END$$

-- Writes the row (pSumber, pBatal, pTransID, pNo, pItem, pUrut) as the line
-- now is. pAda: the row exists (the line as it was moved stock). An existing
-- row is changed in place, or taken back when the line no longer moves
-- stock; a missing one is written through stk_CatatUrut.
CREATE OR REPLACE PROCEDURE stk_TulisBaris(
  pSumber VARCHAR(30), pBatal TINYINT, pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT, pUrut TINYINT, pAda INT,
  pTipe VARCHAR(15), pKode VARCHAR(5), pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pTanggal DATE, pKet VARCHAR(300),
  pMasuk DECIMAL(19,4), pKeluar DECIMAL(19,4), pHargaSatuan DECIMAL(19,4))
MODIFIES SQL DATA
BEGIN
  DECLARE vNetto DECIMAL(19,4) DEFAULT ROUND(IFNULL(pMasuk, 0) - IFNULL(pKeluar, 0), 4);
  DECLARE vGd VARCHAR(10) DEFAULT IFNULL(pKodeGd, '');
  DECLARE vID BIGINT DEFAULT NULL;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vLama DECIMAL(19,4);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vID = NULL;

  IF pAda THEN
    SELECT ID, KodeBrg, KodeGD, Debet - Kredit INTO vID, vKodeBrg, vKodeGd, vLama
      FROM tr_kartustock_new
     WHERE Sumber = pSumber AND Batal = pBatal AND TransID = IFNULL(pTransID, '') AND NoTrans = IFNULL(pNo, '')
       AND NoItemTrans = IFNULL(pItem, 0) AND Urut = pUrut
       FOR UPDATE;
  END IF;

  IF vID IS NULL THEN
    CALL stk_CatatUrut(pSumber, pTipe, pKode, pTransID, pNo, pItem, pUrut, pKodeBrg, pKodeGd, pTanggal, pKet,
                       pMasuk, pKeluar, pHargaSatuan, pBatal);
  ELSEIF NOT stk_Bergerak(pKodeBrg, vNetto) THEN
    DELETE FROM tr_kartustock_new WHERE ID = vID;
    CALL stk_Tambah(vKodeBrg, vKodeGd, -vLama);
  ELSEIF NOT (vKodeBrg <=> pKodeBrg AND vKodeGd <=> vGd AND vLama = vNetto) THEN
    CALL stk_Periksa(pKodeBrg, pTanggal, vNetto, pHargaSatuan);
    UPDATE tr_kartustock_new
       SET KodeBrg = pKodeBrg, KodeGD = vGd, Tanggal = pTanggal, Tipe = pTipe, KodeMutasi = pKode, Keterangan = pKet,
           DK = IF(vNetto > 0, 'Debet', 'Kredit'), Debet = GREATEST(vNetto, 0), Kredit = GREATEST(-vNetto, 0),
           HargaSatuan = pHargaSatuan
     WHERE ID = vID;
    CALL stk_Tambah(vKodeBrg, vKodeGd, -vLama);
    CALL stk_Tambah(pKodeBrg, vGd, vNetto);
  ELSE
    -- same quantity at the same pair: the stock stays, the date moves
    CALL stk_Periksa(pKodeBrg, pTanggal, vNetto, pHargaSatuan);
    UPDATE tr_kartustock_new
       SET Tanggal = pTanggal, Tipe = pTipe, KodeMutasi = pKode, Keterangan = pKet, HargaSatuan = pHargaSatuan
     WHERE ID = vID;
  END IF;
END$$

-- Takes back the rows of one document line: its movement when the line
-- moved stock (pBergerak, stk_Bergerak of the line as it was), and its
-- reversal when the document is cancelled (pBatal). The caller says which
-- rows exist, so that no row is looked for that is not there.
CREATE OR REPLACE PROCEDURE stk_HapusBaris(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT,
                                           pBergerak INT, pBatal INT)
MODIFIES SQL DATA
BEGIN
  IF pBergerak THEN
    CALL stk_TulisBaris(pSumber, 0, pTransID, pNo, pItem, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL);
    IF pBatal THEN
      CALL stk_TulisBaris(pSumber, 1, pTransID, pNo, pItem, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL);
    END IF;
  END IF;
END$$

-- One step of the card's replay: the average after a ledger row of
-- pDebet - pKredit base units at cost pHarga (NULL: an issue, which leaves
-- it) on a stock of pStock at average pRata; the rule of stk_Biaya.
CREATE OR REPLACE FUNCTION stk_RataLangkah(pStock DECIMAL(19,4), pRata DECIMAL(19,4), pDebet DECIMAL(19,4),
                                           pKredit DECIMAL(19,4), pHarga DECIMAL(19,4)) RETURNS DECIMAL(19,4)
DETERMINISTIC NO SQL
BEGIN
  DECLARE vJumlah DECIMAL(19,4) DEFAULT pDebet - pKredit;
  DECLARE vNilai DECIMAL(38,8) DEFAULT ROUND(vJumlah * pHarga, 4);
  RETURN CASE
           WHEN pHarga IS NULL OR vJumlah = 0 THEN pRata
           WHEN vJumlah > 0 AND pStock <= 0 THEN ROUND(vNilai / vJumlah, 4)
           WHEN vJumlah > 0 OR (pStock + vJumlah > 0 AND pStock * pRata + vNilai >= 0)
             THEN ROUND((pStock * pRata + vNilai) / (pStock + vJumlah), 4)
           ELSE pRata
         END;
END$$

-- The average cost of one base unit of pKodeBrg after the last row of its
-- card: every ledger row of the item in the order Tanggal, TanggalEntry, ID,
-- replayed from zero (stk_RataLangkah); NULL when no row carries a cost.
-- One statement and no table of its own, so that a trigger can call it.
CREATE OR REPLACE PROCEDURE stk_RataUlang(pKodeBrg VARCHAR(20), OUT pRata DECIMAL(19,4))
READS SQL DATA
BEGIN
  SET pRata = NULL;
  IF EXISTS (SELECT 1 FROM tr_kartustock_new WHERE KodeBrg = pKodeBrg AND HargaSatuan IS NOT NULL) THEN
    SET STATEMENT max_recursive_iterations = 4294967295 FOR
    WITH RECURSIVE
      t AS (SELECT ROW_NUMBER() OVER (ORDER BY Tanggal, TanggalEntry, ID) AS rn, Debet, Kredit, HargaSatuan
              FROM tr_kartustock_new WHERE KodeBrg = pKodeBrg),
      r (rn, q, a) AS (
        SELECT 0, CAST(0 AS DECIMAL(19,4)), CAST(0 AS DECIMAL(19,4))
        UNION ALL
        SELECT t.rn, r.q + t.Debet - t.Kredit, stk_RataLangkah(r.q, r.a, t.Debet, t.Kredit, t.HargaSatuan)
          FROM r JOIN t ON t.rn = r.rn + 1)
    SELECT a INTO pRata FROM r ORDER BY rn DESC LIMIT 1;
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
BEGIN
  CALL stk_BiayaRata(pKodeBrg, pJumlah, pNilai, 0);
END$$

-- pProduksi 1: the same rule on HargaAVGProd, the production cost, which
-- only production results (D2) move.
CREATE OR REPLACE PROCEDURE stk_BiayaRata(pKodeBrg VARCHAR(20), pJumlah DECIMAL(19,4), pNilai DECIMAL(19,4),
                                          pProduksi INT)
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
  SELECT 1, IFNULL(IF(pProduksi, HargaAVGProd, HargaAvg), 0) INTO vAda, vAvg
    FROM tm_barang WHERE KodeBrg = pKodeBrg LIMIT 1 FOR UPDATE;
  IF vAda = 0 THEN
    LEAVE biaya;
  END IF;
  SELECT IFNULL(SUM(StockAkhir), 0) INTO vStock FROM tm_stockbrg WHERE KodeBrg = pKodeBrg FOR UPDATE;
  SET vNilaiStock = vStock * vAvg + IFNULL(pNilai, 0);

  IF pJumlah > 0 THEN
    SET vAvg = IF(vStock <= 0, ROUND(IFNULL(pNilai, 0) / pJumlah, 4), ROUND(vNilaiStock / (vStock + pJumlah), 4));
  ELSEIF vStock + pJumlah > 0 AND vNilaiStock >= 0 THEN
    SET vAvg = ROUND(vNilaiStock / (vStock + pJumlah), 4);
  ELSE
    LEAVE biaya;
  END IF;
  IF pProduksi THEN
    UPDATE tm_barang SET HargaAVGProd = vAvg WHERE KodeBrg = pKodeBrg;
  ELSE
    UPDATE tm_barang SET HargaAvg = vAvg WHERE KodeBrg = pKodeBrg;
  END IF;
END$$

-- 1 when a document (pItem NULL) or one of its lines has ledger rows of
-- pSumber (a NULL pTransID: whatever their code). A plain SELECT ... INTO,
-- which reads without a lock: a locking look-up of a number with no rows
-- yet locks the gap after the latest document, where every other desk's
-- new document writes its rows too, and two such saves end in a deadlock.
-- A document's rows are written only by the saves of that document, which
-- take its partner and items first, so the rows a save has to take back are
-- the ones it sees; the rows that exist are then taken back under locks.
CREATE OR REPLACE FUNCTION stk_AdaRincian(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT)
RETURNS INT
READS SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  SELECT COUNT(*) INTO vAda FROM (
    SELECT 1 FROM tr_kartustock_new
     WHERE Sumber = pSumber AND NoTrans = IFNULL(pNo, '') AND (pTransID IS NULL OR TransID = pTransID)
       AND (pItem IS NULL OR NoItemTrans = pItem)
     LIMIT 1) x;
  RETURN vAda;
END$$

-- Takes back the ledger rows of a document line (pItem) or of the whole
-- document (pItem NULL), both sides and reversals: their stock and cost
-- effect is reversed, then they go. A NULL pTransID takes the rows of the
-- number whatever their code (the script documents are known by their
-- number alone). For the document sources outside the cash desk; their
-- rows are found through ix_kartustock_dokumen.
CREATE OR REPLACE PROCEDURE stk_HapusRincian(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT)
MODIFIES SQL DATA
hapus: BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE vNilai DECIMAL(19,4);
  -- the cost the rows brought in, per item, taken back first (the average
  -- rule reads the stock as it is before the rows go)
  DECLARE vProduksi INT;
  DECLARE cBiaya CURSOR FOR
    SELECT KodeBrg, SUM(Debet - Kredit), SUM(ROUND((Debet - Kredit) * HargaSatuan, 4)), MAX(KodeMutasi = 'D2')
      FROM tr_kartustock_new
     WHERE Sumber = pSumber AND NoTrans = IFNULL(pNo, '') AND (pTransID IS NULL OR TransID = pTransID)
       AND (pItem IS NULL OR NoItemTrans = pItem) AND HargaSatuan IS NOT NULL
     GROUP BY KodeBrg ORDER BY KodeBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF NOT stk_AdaRincian(pSumber, pTransID, pNo, pItem) THEN
    LEAVE hapus;
  END IF;
  OPEN cBiaya;
  biaya: LOOP
    FETCH cBiaya INTO vKodeBrg, vJumlah, vNilai, vProduksi;
    IF vSelesai THEN
      LEAVE biaya;
    END IF;
    CALL stk_Biaya(vKodeBrg, -vJumlah, -vNilai);
    IF vProduksi THEN
      CALL stk_BiayaRata(vKodeBrg, -vJumlah, -vNilai, 1);
    END IF;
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

-- Takes back every ledger row of a document. A NULL pTransID: whatever its
-- code. The cash desk's sales go by their whole key; the others (the opening
-- stock included) carry a cost to take back with them (stk_HapusRincian).
CREATE OR REPLACE PROCEDURE stk_HapusDokumen(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  IF pTransID IS NULL OR pSumber <> 'tr_jualr_d' THEN
    CALL stk_HapusRincian(pSumber, pTransID, pNo, NULL);
  ELSEIF stk_AdaRincian(pSumber, pTransID, pNo, NULL) THEN
    -- Pairs in key order, so that documents lock their stock rows in one order.
    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir)
    SELECT KodeBrg, KodeGD, -SUM(Debet - Kredit) FROM tr_kartustock_new
     WHERE Sumber = pSumber AND Batal IN (0, 1) AND TransID = IFNULL(pTransID, '') AND NoTrans = IFNULL(pNo, '')
     GROUP BY KodeBrg, KodeGD
     ORDER BY KodeBrg, KodeGD
    ON DUPLICATE KEY UPDATE StockAkhir = IFNULL(tm_stockbrg.StockAkhir, 0) + VALUES(StockAkhir);

    DELETE FROM tr_kartustock_new
     WHERE Sumber = pSumber AND Batal IN (0, 1) AND TransID = IFNULL(pTransID, '') AND NoTrans = IFNULL(pNo, '');
  END IF;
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

-- Posts every stored line of one document afresh: its ledger rows go, and
-- the lines as they are stored now come back with the header's date and
-- cancellation.
CREATE OR REPLACE PROCEDURE stk_SinkronDokumen(pSumber VARCHAR(30), pTransID VARCHAR(2), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vPesan VARCHAR(250);
  CALL stk_HapusDokumen(pSumber, pTransID, pNo);
  CASE pSumber
    WHEN 'tr_jualr_d' THEN CALL stk_JualR_TulisDokumen(pTransID, pNo, 0, 0);
    WHEN 'tr_retjualr_d' THEN CALL stk_RetJualR_TulisDokumen(pTransID, pNo, 0, 0);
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
-- unit is the first cost on the item's card, so whenever the row is written,
-- changed or deleted the item's average cost is its card replayed from the
-- start (stk_SaldoAwal_Rata): an opening entered or counted after receipts
-- and sales weighs in where the card puts it, not on the stock of the day.
CREATE OR REPLACE PROCEDURE stk_SaldoAwal_Post(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pSaldoAwal DOUBLE,
                                               pKonv DOUBLE, pHargaAvg DECIMAL(19,4))
MODIFIES SQL DATA
BEGIN
  CALL stk_Catat('tb_saldoawal', 'SaldoAwal', 'AX', 'SA', pKodeBrg, 0, pKodeBrg, pKodeGd, '1999-12-31',
                 'SALDO AWAL', stk_Jumlah(pSaldoAwal, pKonv), 0, pHargaAvg, 0);
END$$

-- Sets the item's average cost to its card's replay (stk_RataUlang) after
-- its opening row changed; an item whose ledger carries no cost keeps the
-- cost its master was given.
CREATE OR REPLACE PROCEDURE stk_SaldoAwal_Rata(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vRata DECIMAL(19,4);
  CALL stk_RataUlang(pKodeBrg, vRata);
  IF vRata IS NOT NULL THEN
    UPDATE tm_barang SET HargaAvg = vRata WHERE KodeBrg = pKodeBrg AND NOT (HargaAvg <=> vRata);
  END IF;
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
  CALL stk_SaldoAwal_Rata(pKodeBrg);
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
-- ItemJual. A cancelled sale (TglBatal) gets the line back on its
-- cancellation date (DX4). A line stored before its header gets today's date
-- until this session stores the header.
-- pBergerak: the line as it was moved stock (its rows exist); pBatalLama:
-- the sale was cancelled when they were written (NULL: as it is now).
CREATE OR REPLACE PROCEDURE stk_JualR_TulisBaris(
  pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT, pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pJml DOUBLE,
  pKonv DOUBLE, pBergerak INT, pBatalLama INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vTglBatal DATETIME DEFAULT NULL;
  DECLARE vKet VARCHAR(300) DEFAULT '';
  DECLARE vAda INT DEFAULT 0;
  DECLARE vBatal INT DEFAULT 0;
  DECLARE vJumlah DECIMAL(19,4) DEFAULT stk_Jumlah(pJml, pKonv);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT TglJual, TglBatal, stk_KetJual(NamaCust, KodeSales), 1
    INTO vTgl, vTglBatal, vKet, vAda
    FROM tr_jualr_m WHERE TransRetail = pTrans AND NoJualR = pNo LIMIT 1;
  SET vBatal = stk_IsBatal(vTglBatal);
  SET pBatalLama = IFNULL(pBatalLama, vBatal);
  IF vAda = 0 AND stk_Bergerak(pKodeBrg, vJumlah) THEN
    -- the header's insert trigger re-dates the line (tr_jualr_m_ai)
    SET @stk_jualr_tanpa_header = CONCAT(pTrans, '/', pNo);
  END IF;

  CALL stk_TulisBaris('tr_jualr_d', 0, pTrans, pNo, pItem, 0, pBergerak, 'JualRetail', 'K4', pKodeBrg, pKodeGd,
                      vTgl, vKet, 0, vJumlah, NULL);
  IF vBatal OR (pBergerak AND pBatalLama) THEN
    CALL stk_TulisBaris('tr_jualr_d', 1, pTrans, pNo, pItem, 0, pBergerak AND pBatalLama, 'BatalJualRetail', 'DX4',
                        pKodeBrg, pKodeGd, DATE(vTglBatal), 'BTL JUALR', IF(vBatal, vJumlah, 0), 0, NULL);
  END IF;
END$$

-- Takes back a retail sale line as it was (the values of the line before
-- its change or delete).
CREATE OR REPLACE PROCEDURE stk_JualR_HapusBaris(
  pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT, pKodeBrg VARCHAR(20), pJml DOUBLE, pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTglBatal DATETIME DEFAULT NULL;
  DECLARE vBergerak INT DEFAULT stk_Bergerak(pKodeBrg, stk_Jumlah(pJml, pKonv));
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  IF vBergerak THEN
    SELECT TglBatal INTO vTglBatal FROM tr_jualr_m WHERE TransRetail = pTrans AND NoJualR = pNo LIMIT 1;
    CALL stk_HapusBaris('tr_jualr_d', pTrans, pNo, pItem, vBergerak, stk_IsBatal(vTglBatal));
  END IF;
END$$

-- Writes every stored line of a sale. pAda 1: the rows exist, written while
-- the sale's cancellation was pBatalLama (a change of date or cancellation
-- rewrites them in place); pAda 0: there are none (stk_SinkronDokumen took
-- them out).
CREATE OR REPLACE PROCEDURE stk_JualR_TulisDokumen(pTrans VARCHAR(2), pNo VARCHAR(11), pAda INT, pBatalLama INT)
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
    CALL stk_JualR_TulisBaris(pTrans, pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv,
                              pAda AND stk_Bergerak(vKodeBrg, stk_Jumlah(vJml, vKonv)), pBatalLama);
  END LOOP;
  CLOSE cBaris;
END$$

DELIMITER ;
