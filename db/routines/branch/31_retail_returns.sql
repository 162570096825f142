SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Retail returns (tr_retjualr_m / tr_retjualr_d): the stock ledger's source
-- D5 and the returned quantity of the sale lines (tr_jualr_d.Diretur).
-- Called by the triggers of triggers/branch/31_retail_returns.sql inside the
-- return's save; nothing here commits.

DELIMITER $$

-- Retail return (D5): a line of tr_retjualr_d comes back into its
-- warehouse, Jml x Konv base units, on the header's TglRetJ; numbered
-- TransRetJ-NoRetJ, line ItemRetJ. It enters at the cost of the sale line it
-- returns (its HargaAvg per unit of the line, over the line's factor), or at
-- the item's current average when that sale line is gone. A cancelled
-- return (TglBatal) takes the goods out again on its cancellation date
-- (KX5). A line stored before its header gets today's date until this
-- session stores the header.
-- pBergerak: the line as it was moved stock (its rows exist); pBatalLama:
-- the return was cancelled when they were written (NULL: as it is now).
CREATE OR REPLACE PROCEDURE stk_RetJualR_TulisBaris(
  pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT, pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pJml DOUBLE,
  pKonv DOUBLE, pTransJual VARCHAR(2), pNoJual VARCHAR(11), pItemJual INT, pBergerak INT, pBatalLama INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vTglBatal DATETIME DEFAULT NULL;
  DECLARE vKet VARCHAR(300) DEFAULT '';
  DECLARE vAda INT DEFAULT 0;
  DECLARE vBatal INT DEFAULT 0;
  DECLARE vHarga DECIMAL(19,4) DEFAULT NULL;
  DECLARE vJumlah DECIMAL(19,4) DEFAULT stk_Jumlah(pJml, pKonv);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  SELECT TglRetJ, TglBatal, IFNULL(NamaCust, ''), 1
    INTO vTgl, vTglBatal, vKet, vAda
    FROM tr_retjualr_m WHERE TransRetJ = pTrans AND NoRetJ = pNo LIMIT 1;
  SET vBatal = stk_IsBatal(vTglBatal);
  SET pBatalLama = IFNULL(pBatalLama, vBatal);
  IF vAda = 0 AND stk_Bergerak(pKodeBrg, vJumlah) THEN
    -- the header's insert trigger re-dates the line (tr_retjualr_m_ai)
    SET @stk_retjualr_tanpa_header = CONCAT(pTrans, '/', pNo);
  END IF;

  IF stk_Bergerak(pKodeBrg, vJumlah) THEN
    IF pNoJual IS NOT NULL AND pItemJual IS NOT NULL THEN
      SELECT ROUND(IFNULL(HargaAvg, 0) / stk_Konv(Konv), 4) INTO vHarga
        FROM tr_jualr_d WHERE NoJualR = pNoJual AND TransRetail = IFNULL(pTransJual, '') AND ItemJual = pItemJual;
    END IF;
    IF vHarga IS NULL THEN
      SELECT HargaAvg INTO vHarga FROM tm_barang WHERE KodeBrg = pKodeBrg LIMIT 1;
    END IF;
  END IF;

  CALL stk_TulisBaris('tr_retjualr_d', 0, pTrans, pNo, pItem, 0, pBergerak, 'ReturJualR', 'D5', pKodeBrg, pKodeGd,
                      vTgl, vKet, vJumlah, 0, vHarga);
  IF vBatal OR (pBergerak AND pBatalLama) THEN
    CALL stk_TulisBaris('tr_retjualr_d', 1, pTrans, pNo, pItem, 0, pBergerak AND pBatalLama, 'BtlReturJualR', 'KX5',
                        pKodeBrg, pKodeGd, DATE(vTglBatal), 'BTL RETJUALR', 0, IF(vBatal, vJumlah, 0), NULL);
  END IF;
END$$

-- Takes back a return line as it was (the values before its change or
-- delete).
CREATE OR REPLACE PROCEDURE stk_RetJualR_HapusBaris(
  pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT, pKodeBrg VARCHAR(20), pJml DOUBLE, pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTglBatal DATETIME DEFAULT NULL;
  DECLARE vBergerak INT DEFAULT stk_Bergerak(pKodeBrg, stk_Jumlah(pJml, pKonv));
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

  IF vBergerak THEN
    SELECT TglBatal INTO vTglBatal FROM tr_retjualr_m WHERE TransRetJ = pTrans AND NoRetJ = pNo LIMIT 1;
    CALL stk_HapusBaris('tr_retjualr_d', pTrans, pNo, pItem, vBergerak, stk_IsBatal(vTglBatal));
  END IF;
END$$

-- Writes every stored line of a return. pAda 1: the rows exist, written
-- while the return's cancellation was pBatalLama; pAda 0: there are none.
CREATE OR REPLACE PROCEDURE stk_RetJualR_TulisDokumen(pTrans VARCHAR(2), pNo VARCHAR(11), pAda INT, pBatalLama INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE vTransJual VARCHAR(2);
  DECLARE vNoJual VARCHAR(11);
  DECLARE vItemJual INT;
  DECLARE cBaris CURSOR FOR
    SELECT ItemRetJ, KodeBrg, KodeGd, Jml, Konv, TransJual, NoJual, ItemJual FROM tr_retjualr_d
     WHERE NoRetJ = pNo AND TransRetJ = pTrans ORDER BY ItemRetJ;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vItem, vKodeBrg, vKodeGd, vJml, vKonv, vTransJual, vNoJual, vItemJual;
    IF vSelesai THEN
      LEAVE baris;
    END IF;
    CALL stk_RetJualR_TulisBaris(pTrans, pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv, vTransJual, vNoJual, vItemJual,
                                 pAda AND stk_Bergerak(vKodeBrg, stk_Jumlah(vJml, vKonv)), pBatalLama);
  END LOOP;
  CLOSE cBaris;
END$$

-- Diretur of one retail sale line: the quantity of its return lines (in the
-- sale line's unit) whose return is not cancelled; a line without header
-- counts.
CREATE OR REPLACE PROCEDURE ret_JualR_HitungDiretur(pTransJual VARCHAR(2), pNoJual VARCHAR(11), pItemJual INT)
MODIFIES SQL DATA
BEGIN
  IF pNoJual IS NOT NULL AND pItemJual IS NOT NULL THEN
    UPDATE tr_jualr_d
       SET Diretur = (SELECT IFNULL(SUM(d.Jml), 0)
                        FROM tr_retjualr_d d
                        LEFT JOIN tr_retjualr_m m ON m.NoRetJ = d.NoRetJ AND m.TransRetJ = d.TransRetJ
                       WHERE d.NoJual = pNoJual AND d.TransJual <=> pTransJual AND d.ItemJual = pItemJual
                         AND stk_IsBatal(m.TglBatal) = 0)
     WHERE NoJualR = pNoJual AND TransRetail = IFNULL(pTransJual, '') AND ItemJual = pItemJual;
  END IF;
END$$

-- Diretur of every sale line that one return's lines point to.
CREATE OR REPLACE PROCEDURE ret_JualR_HitungDireturDokumen(pTrans VARCHAR(2), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTransJual VARCHAR(2);
  DECLARE vNoJual VARCHAR(11);
  DECLARE vItemJual INT;
  DECLARE cBaris CURSOR FOR
    SELECT DISTINCT TransJual, NoJual, ItemJual FROM tr_retjualr_d
     WHERE NoRetJ = pNo AND TransRetJ = pTrans ORDER BY NoJual, TransJual, ItemJual;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTransJual, vNoJual, vItemJual;
    IF vSelesai THEN
      LEAVE baris;
    END IF;
    CALL ret_JualR_HitungDiretur(vTransJual, vNoJual, vItemJual);
  END LOOP;
  CLOSE cBaris;
END$$

DELIMITER ;
