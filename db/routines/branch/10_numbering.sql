SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- 1 when a document number is already stored in the table of its series.
-- The upsert of the document saves would overwrite a stored document whose
-- number came round again, so every drawn number is checked here. A table
-- that does not exist yet holds no numbers.
CREATE OR REPLACE FUNCTION nmr_Terpakai(pTabel VARCHAR(64), pKode VARCHAR(10), pNo VARCHAR(20)) RETURNS INT
READS SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1146 SET vAda = 0; -- no such table
  DECLARE CONTINUE HANDLER FOR 1054 SET vAda = 0; -- no such column
  CASE LOWER(pTabel)
    WHEN 'tr_jualr' THEN SELECT COUNT(*) INTO vAda FROM tr_jualr_m WHERE NoJualR = pNo;
    WHEN 'close' THEN SELECT COUNT(*) INTO vAda FROM tr_jualr_m WHERE NoClose = pNo;
    WHEN 'tr_retjualr' THEN SELECT COUNT(*) INTO vAda FROM tr_retjualr_m WHERE NoRetJ = pNo;
    WHEN 'tr_jual' THEN SELECT COUNT(*) INTO vAda FROM tr_jual_m WHERE NoJual = pNo;
    WHEN 'tr_pojual' THEN SELECT COUNT(*) INTO vAda FROM tr_pojual_m WHERE NoPo = pNo;
    WHEN 'tr_retjual' THEN SELECT COUNT(*) INTO vAda FROM tr_retjual_m WHERE NoRetJ = pNo;
    WHEN 'tr_bayarjual' THEN SELECT COUNT(*) INTO vAda FROM tr_bayarjual_m WHERE NoBayarJ = pNo;
    WHEN 'tr_beli' THEN SELECT COUNT(*) INTO vAda FROM tr_beli_m WHERE NoBeli = pNo;
    WHEN 'tr_retbeli' THEN SELECT COUNT(*) INTO vAda FROM tr_retbeli_m WHERE NoRetB = pNo;
    WHEN 'tr_bayarbeli' THEN SELECT COUNT(*) INTO vAda FROM tr_bayarbeli_m WHERE NoBayarB = pNo;
    WHEN 'tr_koreksi' THEN SELECT COUNT(*) INTO vAda FROM tr_koreksistc_m WHERE NoKoreksi = pNo;
    WHEN 'tr_buanggd' THEN SELECT COUNT(*) INTO vAda FROM tr_buanggd_m WHERE NoBuangGd = pNo;
    WHEN 'tr_jualrakitan' THEN SELECT COUNT(*) INTO vAda FROM tr_jualrakitan_m WHERE NoJual = pNo;
    WHEN 'tr_pojualrakitan' THEN SELECT COUNT(*) INTO vAda FROM tr_pojualrakitan_m WHERE NoPo = pNo;
    WHEN 'tr_retjualrakitan' THEN SELECT COUNT(*) INTO vAda FROM tr_retjualrakitan_m WHERE NoRetJ = pNo;
    WHEN 'tr_bayarjualrakitan' THEN SELECT COUNT(*) INTO vAda FROM tr_bayarjualrakitan_m WHERE NoBayarJ = pNo;
    WHEN 'tr_bayarbelimaklon' THEN SELECT COUNT(*) INTO vAda FROM tr_bayarbelimaklon_m WHERE NoBayarB = pNo;
    ELSE SET vAda = 0;
  END CASE;
  RETURN IF(vAda > 0, 1, 0);
END$$

-- 1 when pNo is pAwal followed by a running number that matches pUrut
-- (a pattern of digits: '^[0-9]{6}$' for document numbers).
CREATE OR REPLACE FUNCTION nmr_Berurut(pNo VARCHAR(20), pAwal VARCHAR(20), pUrut VARCHAR(20)) RETURNS INT
DETERMINISTIC NO SQL
BEGIN
  RETURN LEFT(pNo, CHAR_LENGTH(pAwal)) = pAwal AND SUBSTRING(pNo, CHAR_LENGTH(pAwal) + 1) REGEXP pUrut;
END$$

-- The highest running number stored in the document table of a series
-- under the head pAwal (prefix and year), 0 when there is none. Numbers
-- entered before the counter existed, or by another program, lie beyond
-- the counter; a draw that meets one continues after the highest.
CREATE OR REPLACE FUNCTION nmr_Terbesar(pTabel VARCHAR(64), pAwal VARCHAR(20)) RETURNS BIGINT
READS SQL DATA
BEGIN
  DECLARE vNo VARCHAR(20) DEFAULT NULL;
  -- LIKE narrows to the head on the index; nmr_Berurut checks it exactly,
  -- "_" and "%" in a head included.
  DECLARE vPola VARCHAR(40) DEFAULT CONCAT(pAwal, '%');
  DECLARE CONTINUE HANDLER FOR 1146 SET vNo = NULL; -- no such table
  DECLARE CONTINUE HANDLER FOR 1054 SET vNo = NULL; -- no such column
  CASE LOWER(pTabel)
    WHEN 'tr_jualr' THEN SELECT MAX(NoJualR) INTO vNo FROM tr_jualr_m
      WHERE NoJualR LIKE vPola AND nmr_Berurut(NoJualR, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'close' THEN SELECT MAX(NoClose) INTO vNo FROM tr_jualr_m
      WHERE NoClose LIKE vPola AND nmr_Berurut(NoClose, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_retjualr' THEN SELECT MAX(NoRetJ) INTO vNo FROM tr_retjualr_m
      WHERE NoRetJ LIKE vPola AND nmr_Berurut(NoRetJ, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_jual' THEN SELECT MAX(NoJual) INTO vNo FROM tr_jual_m
      WHERE NoJual LIKE vPola AND nmr_Berurut(NoJual, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_pojual' THEN SELECT MAX(NoPo) INTO vNo FROM tr_pojual_m
      WHERE NoPo LIKE vPola AND nmr_Berurut(NoPo, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_retjual' THEN SELECT MAX(NoRetJ) INTO vNo FROM tr_retjual_m
      WHERE NoRetJ LIKE vPola AND nmr_Berurut(NoRetJ, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_bayarjual' THEN SELECT MAX(NoBayarJ) INTO vNo FROM tr_bayarjual_m
      WHERE NoBayarJ LIKE vPola AND nmr_Berurut(NoBayarJ, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_beli' THEN SELECT MAX(NoBeli) INTO vNo FROM tr_beli_m
      WHERE NoBeli LIKE vPola AND nmr_Berurut(NoBeli, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_retbeli' THEN SELECT MAX(NoRetB) INTO vNo FROM tr_retbeli_m
      WHERE NoRetB LIKE vPola AND nmr_Berurut(NoRetB, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_bayarbeli' THEN SELECT MAX(NoBayarB) INTO vNo FROM tr_bayarbeli_m
      WHERE NoBayarB LIKE vPola AND nmr_Berurut(NoBayarB, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_koreksi' THEN SELECT MAX(NoKoreksi) INTO vNo FROM tr_koreksistc_m
      WHERE NoKoreksi LIKE vPola AND nmr_Berurut(NoKoreksi, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_buanggd' THEN SELECT MAX(NoBuangGd) INTO vNo FROM tr_buanggd_m
      WHERE NoBuangGd LIKE vPola AND nmr_Berurut(NoBuangGd, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_jualrakitan' THEN SELECT MAX(NoJual) INTO vNo FROM tr_jualrakitan_m
      WHERE NoJual LIKE vPola AND nmr_Berurut(NoJual, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_pojualrakitan' THEN SELECT MAX(NoPo) INTO vNo FROM tr_pojualrakitan_m
      WHERE NoPo LIKE vPola AND nmr_Berurut(NoPo, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_retjualrakitan' THEN SELECT MAX(NoRetJ) INTO vNo FROM tr_retjualrakitan_m
      WHERE NoRetJ LIKE vPola AND nmr_Berurut(NoRetJ, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_bayarjualrakitan' THEN SELECT MAX(NoBayarJ) INTO vNo FROM tr_bayarjualrakitan_m
      WHERE NoBayarJ LIKE vPola AND nmr_Berurut(NoBayarJ, pAwal, '^[0-9]{6}$') = 1;
    WHEN 'tr_bayarbelimaklon' THEN SELECT MAX(NoBayarB) INTO vNo FROM tr_bayarbelimaklon_m
      WHERE NoBayarB LIKE vPola AND nmr_Berurut(NoBayarB, pAwal, '^[0-9]{6}$') = 1;
    ELSE SET vNo = NULL;
  END CASE;
  RETURN IFNULL(CAST(SUBSTRING(vNo, CHAR_LENGTH(pAwal) + 1) AS UNSIGNED), 0);
END$$

-- A new document number: prefix + yy + 6 digits, where the prefix is the
-- code unless the code is also the transaction code (then it is not
-- repeated inside the number), e.g. BuatNo('Tr_JualR','JR','2024-03-01','JR','07000001')
-- gives 24000001. One series per table, transaction code, prefix and year.
-- The last argument is accepted for the callers and not needed here.
CREATE OR REPLACE FUNCTION BuatNo(pTabel VARCHAR(64), pKode VARCHAR(10), pTanggal VARCHAR(20),
                                  pKodeTrans VARCHAR(10), pAwal VARCHAR(20)) RETURNS VARCHAR(20)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vPrefix VARCHAR(10);
  DECLARE vTahun CHAR(2);
  DECLARE vSeri VARCHAR(80);
  DECLARE vUrut BIGINT;
  DECLARE vNo VARCHAR(20);
  DECLARE vCoba INT DEFAULT 0;

  SET vPrefix = IF(IFNULL(pKode, '') = IFNULL(pKodeTrans, ''), '', IFNULL(pKode, ''));
  SET vTahun = DATE_FORMAT(IFNULL(STR_TO_DATE(LEFT(pTanggal, 10), '%Y-%m-%d'), CURDATE()), '%y');
  SET vSeri = LEFT(CONCAT(LOWER(IFNULL(pTabel, '')), '|', IFNULL(pKodeTrans, ''), '|', vPrefix), 80);
  WHILE vCoba < 1000 DO
    SET vUrut = nmr_Berikut(vSeri, vTahun);
    IF vUrut > 999999 THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Nomor dokumen tahun ini sudah habis (lebih dari 999999).';
    END IF;
    SET vNo = CONCAT(vPrefix, vTahun, LPAD(vUrut, 6, '0'));
    IF nmr_Terpakai(pTabel, pKodeTrans, vNo) = 0 THEN
      RETURN vNo;
    END IF;
    -- Taken: the next try starts after the highest number stored this year.
    CALL nmr_Minimal(vSeri, vTahun, nmr_Terbesar(pTabel, CONCAT(vPrefix, vTahun)));
    SET vCoba = vCoba + 1;
  END WHILE;
  SIGNAL SQLSTATE '45000'
    SET MESSAGE_TEXT = 'Tidak dapat membuat nomor dokumen baru: semua nomor yang dicoba sudah terpakai.';
END$$

-- A new journal number: the prefix (kind and date, e.g. "JU240115" or
-- "BKM240115") followed by a running number of three digits (four and
-- more after 999), not yet used in tjurnal_m.
CREATE OR REPLACE FUNCTION gennobuktijurnal(pPrefix VARCHAR(14)) RETURNS VARCHAR(20)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vPrefix VARCHAR(14) DEFAULT IFNULL(pPrefix, '');
  DECLARE vSeri VARCHAR(80) DEFAULT LEFT(CONCAT('jurnal|', IFNULL(pPrefix, '')), 80);
  DECLARE vUrut BIGINT;
  DECLARE vTerbesar BIGINT DEFAULT 0;
  DECLARE vNo VARCHAR(20);
  DECLARE vAda INT DEFAULT 0;
  DECLARE vCoba INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1146 BEGIN SET vAda = 0; SET vTerbesar = 0; END;

  WHILE vCoba < 1000 DO
    SET vUrut = nmr_Berikut(vSeri, '');
    SET vNo = CONCAT(vPrefix, IF(vUrut < 1000, LPAD(vUrut, 3, '0'), CAST(vUrut AS CHAR)));
    SET vAda = 0;
    SELECT COUNT(*) INTO vAda FROM tjurnal_m WHERE No_bukti = vNo;
    IF vAda = 0 THEN
      RETURN vNo;
    END IF;
    -- Taken: the next try starts after the highest number stored under the prefix.
    SET vTerbesar = 0;
    SELECT IFNULL(MAX(CAST(SUBSTRING(No_bukti, CHAR_LENGTH(vPrefix) + 1) AS UNSIGNED)), 0) INTO vTerbesar
      FROM tjurnal_m WHERE No_bukti LIKE CONCAT(vPrefix, '%') AND nmr_Berurut(No_bukti, vPrefix, '^[0-9]{3,}$') = 1;
    CALL nmr_Minimal(vSeri, '', vTerbesar);
    SET vCoba = vCoba + 1;
  END WHILE;
  SIGNAL SQLSTATE '45000'
    SET MESSAGE_TEXT = 'Tidak dapat membuat nomor jurnal baru: semua nomor yang dicoba sudah terpakai.';
END$$

-- A new customer code: the first three characters of the name in capitals
-- (blanks and missing characters as "X") and four digits, counted per
-- prefix from the highest code already stored.
CREATE OR REPLACE FUNCTION genkodecust(pNama VARCHAR(100)) RETURNS VARCHAR(10)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vPrefix VARCHAR(3);
  DECLARE vSeri VARCHAR(80);
  DECLARE vTerbesar BIGINT DEFAULT 0;
  DECLARE vUrut BIGINT;
  DECLARE vKode VARCHAR(10);
  DECLARE vAda INT DEFAULT 0;
  DECLARE vCoba INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1146 BEGIN SET vAda = 0; SET vTerbesar = 0; END;

  SET vPrefix = UPPER(REPLACE(RPAD(LEFT(IFNULL(pNama, ''), 3), 3, 'X'), ' ', 'X'));
  SET vSeri = CONCAT('kodecust|', vPrefix);
  SELECT IFNULL(MAX(CAST(SUBSTRING(KodeCust, 4) AS UNSIGNED)), 0) INTO vTerbesar
    FROM tm_customer WHERE KodeCust LIKE CONCAT(vPrefix, '%') AND SUBSTRING(KodeCust, 4) REGEXP '^[0-9]+$';
  CALL nmr_Minimal(vSeri, '', vTerbesar);
  WHILE vCoba < 1000 DO
    SET vUrut = nmr_Berikut(vSeri, '');
    SET vKode = CONCAT(vPrefix, LPAD(vUrut, GREATEST(4, LENGTH(vUrut)), '0'));
    SET vAda = 0;
    SELECT COUNT(*) INTO vAda FROM tm_customer WHERE KodeCust = vKode;
    IF vAda = 0 THEN
      RETURN vKode;
    END IF;
    SET vCoba = vCoba + 1;
  END WHILE;
  SIGNAL SQLSTATE '45000'
    SET MESSAGE_TEXT = 'Tidak dapat membuat kode customer baru: semua kode yang dicoba sudah terpakai.';
END$$

-- A journal number of a division ("JU" + division code + yymmdd): the same
-- series and checks as gennobuktijurnal, since the prefix already names the
-- division.
CREATE OR REPLACE FUNCTION gennobuktijurnaldivisi(pPrefix VARCHAR(14)) RETURNS VARCHAR(20)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  RETURN gennobuktijurnal(pPrefix);
END$$

-- 1 when a number drawn by NoBaru is already stored: purchase orders ("PB")
-- and office-inventory documents ("IM", "IK"). A table not there yet holds
-- no numbers.
CREATE OR REPLACE FUNCTION nmr_NoBaruTerpakai(pKode VARCHAR(10), pNo VARCHAR(20)) RETURNS INT
READS SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1146 SET vAda = 0;
  DECLARE CONTINUE HANDLER FOR 1054 SET vAda = 0;
  CASE UPPER(pKode)
    WHEN 'PB' THEN SELECT COUNT(*) INTO vAda FROM tr_pobeli_m WHERE NoPO = pNo;
    WHEN 'IM' THEN SELECT COUNT(*) INTO vAda FROM tr_inventaris_m WHERE NoTransaksi = pNo;
    WHEN 'IK' THEN SELECT COUNT(*) INTO vAda FROM tr_inventaris_m WHERE NoTransaksi = pNo;
    ELSE SET vAda = 0;
  END CASE;
  RETURN IF(vAda > 0, 1, 0);
END$$

-- A new number of the documents numbered by code alone: the code, yy and six
-- digits (10 characters for a two-letter code), one series per code and
-- year, e.g. NoBaru('PB', '2024-05-01', 'Transaksi Purchase Order Pembelian')
-- gives PB24000001. The description is kept with the number drawn.
CREATE OR REPLACE FUNCTION NoBaru(pKode VARCHAR(10), pTanggal VARCHAR(20), pKeterangan VARCHAR(100))
RETURNS VARCHAR(20)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vKode VARCHAR(10) DEFAULT IFNULL(pKode, '');
  DECLARE vTahun CHAR(2);
  DECLARE vSeri VARCHAR(80) DEFAULT LEFT(CONCAT('nobaru|', IFNULL(pKode, '')), 80);
  DECLARE vUrut BIGINT;
  DECLARE vNo VARCHAR(20);
  DECLARE vCoba INT DEFAULT 0;

  SET vTahun = DATE_FORMAT(IFNULL(STR_TO_DATE(LEFT(pTanggal, 10), '%Y-%m-%d'), CURDATE()), '%y');
  WHILE vCoba < 1000 DO
    SET vUrut = nmr_Ambil(vSeri, vTahun, 0, pKeterangan);
    IF vUrut > 999999 THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Nomor dokumen tahun ini sudah habis (lebih dari 999999).';
    END IF;
    SET vNo = CONCAT(vKode, vTahun, LPAD(vUrut, 6, '0'));
    IF nmr_NoBaruTerpakai(vKode, vNo) = 0 THEN
      RETURN vNo;
    END IF;
    SET vCoba = vCoba + 1;
  END WHILE;
  SIGNAL SQLSTATE '45000'
    SET MESSAGE_TEXT = 'Tidak dapat membuat nomor dokumen baru: semua nomor yang dicoba sudah terpakai.';
END$$

-- pAngka (digits only) written into the digit places of pPola, keeping its
-- dots, dashes and blanks: nmr_IsiPola('010.000-24.00000001', '0100002400000002')
-- gives 010.000-24.00000002. (A CHAR(1) would drop a blank: VARCHAR.)
CREATE OR REPLACE FUNCTION nmr_IsiPola(pPola VARCHAR(40), pAngka VARCHAR(40)) RETURNS VARCHAR(40)
DETERMINISTIC NO SQL
BEGIN
  DECLARE vHasil VARCHAR(40) DEFAULT '';
  DECLARE i INT DEFAULT 1;
  DECLARE j INT DEFAULT 1;
  DECLARE vHuruf VARCHAR(1);
  WHILE i <= CHAR_LENGTH(pPola) DO
    SET vHuruf = SUBSTRING(pPola, i, 1);
    IF vHuruf REGEXP '[0-9]' THEN
      SET vHasil = CONCAT(vHasil, SUBSTRING(pAngka, j, 1));
      SET j = j + 1;
    ELSE
      SET vHasil = CONCAT(vHasil, vHuruf);
    END IF;
    SET i = i + 1;
  END WHILE;
  RETURN vHasil;
END$$

-- The next free tax-invoice number: from the active ranges of tm_faktur not
-- yet expired, in the order of NoUrut, the number after the range's last
-- used one (NoTerpakai; NoStart when none), with the width and punctuation of
-- NoStart; recorded as the range's last used number. A number already stored
-- on an invoice (NoFPajak) is passed over. NULL when every range is spent.
-- The ranges are read FOR UPDATE: a run that rolls back gives its numbers
-- back.
CREATE OR REPLACE FUNCTION GenNoFaktur() RETURNS VARCHAR(20)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vUrutan INT;
  DECLARE vStart VARCHAR(20);
  DECLARE vEnd VARCHAR(20);
  DECLARE vPakai VARCHAR(20);
  DECLARE vLebar INT;
  DECLARE vAngka DECIMAL(40,0);
  DECLARE vAkhir DECIMAL(40,0);
  DECLARE vNo VARCHAR(20);
  DECLARE vAda INT;
  DECLARE cRange CURSOR FOR
    SELECT NoUrut, NoStart, NoEnd, NoTerpakai FROM tm_faktur
     WHERE Aktif = 'Y' AND (TglExpire IS NULL OR TglExpire >= CURDATE())
       AND IFNULL(NoStart, '') REGEXP '[0-9]'
     ORDER BY NoUrut
     FOR UPDATE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  OPEN cRange;
  rentang: LOOP
    FETCH cRange INTO vUrutan, vStart, vEnd, vPakai;
    IF vSelesai THEN
      LEAVE rentang;
    END IF;
    SET vLebar = CHAR_LENGTH(REGEXP_REPLACE(vStart, '[^0-9]', ''));
    SET vAkhir = IF(IFNULL(vEnd, '') REGEXP '[0-9]', CAST(REGEXP_REPLACE(vEnd, '[^0-9]', '') AS DECIMAL(40,0)), NULL);
    SET vAngka = CAST(REGEXP_REPLACE(vStart, '[^0-9]', '') AS DECIMAL(40,0));
    IF IFNULL(vPakai, '') REGEXP '[0-9]' THEN
      SET vAngka = GREATEST(vAngka, CAST(REGEXP_REPLACE(vPakai, '[^0-9]', '') AS DECIMAL(40,0)) + 1);
    END IF;
    WHILE (vAkhir IS NULL OR vAngka <= vAkhir) AND CHAR_LENGTH(CAST(vAngka AS CHAR)) <= vLebar DO
      SET vNo = nmr_IsiPola(vStart, LPAD(CAST(vAngka AS CHAR), vLebar, '0'));
      SET vAda = 0;
      SELECT COUNT(*) INTO vAda FROM tr_jual_m WHERE NoFPajak = vNo;
      IF vAda = 0 THEN
        UPDATE tm_faktur SET NoTerpakai = vNo WHERE NoUrut = vUrutan;
        CLOSE cRange;
        RETURN vNo;
      END IF;
      SET vAngka = vAngka + 1;
    END WHILE;
    -- spent: remember it, so the next call passes it at once
    UPDATE tm_faktur SET NoTerpakai = IFNULL(vEnd, NoTerpakai) WHERE NoUrut = vUrutan;
  END LOOP;
  CLOSE cRange;
  RETURN NULL;
END$$

-- Tax-invoice numbers for many invoices at once, the numbers GenNoFaktur
-- would draw for them one after another: the invoices of the caller's
-- temporary table tmp_efaktur (Giliran 1..n in the run's order, TransJual,
-- NoJual, TglJual) get the next free numbers of the ranges, in the order and
-- with the rules of GenNoFaktur (numbers stored on an invoice passed over, a
-- spent range remembered as spent); each number is stored on its invoice
-- with TglFPajak, the day of the invoice, and in tmp_efaktur.NoFPajak, and the
-- ranges keep the last used number as GenNoFaktur leaves it. The candidates
-- of a range are tried a batch at a time: one statement writes the range's
-- punctuation into each of them and passes over the stored ones. Returns
-- one row, Cukup: 0 when the ranges ran out before the last invoice (some
-- numbers may be stored by then: the caller rolls back).
CREATE OR REPLACE PROCEDURE GenNoFakturBanyak()
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vUrutan INT;
  DECLARE vStart VARCHAR(20);
  DECLARE vEnd VARCHAR(20);
  DECLARE vPakai VARCHAR(20);
  DECLARE vLebar INT;
  DECLARE vAngka DECIMAL(40,0);
  DECLARE vBatas DECIMAL(40,0);
  DECLARE vJumlah BIGINT;
  DECLARE vPerlu BIGINT;
  DECLARE vSudah BIGINT DEFAULT 0;
  DECLARE vAwalRange BIGINT;
  DECLARE vPola TEXT;
  DECLARE vRun INT;
  DECLARE vPosisi INT;
  DECLARE i INT;
  DECLARE vHuruf VARCHAR(4);
  DECLARE cRange CURSOR FOR
    SELECT NoUrut, NoStart, NoEnd, NoTerpakai FROM tm_faktur
     WHERE Aktif = 'Y' AND (TglExpire IS NULL OR TglExpire >= CURDATE())
       AND IFNULL(NoStart, '') REGEXP '[0-9]'
     ORDER BY NoUrut
     FOR UPDATE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  SELECT COUNT(*) INTO vPerlu FROM tmp_efaktur;
  CREATE OR REPLACE TEMPORARY TABLE tmp_efaktur_calon (
    Giliran BIGINT NOT NULL PRIMARY KEY,
    NoFaktur VARCHAR(20) NOT NULL
  ) ENGINE = MEMORY;

  IF vPerlu > 0 THEN
    OPEN cRange;
    rentang: LOOP
      FETCH cRange INTO vUrutan, vStart, vEnd, vPakai;
      IF vSelesai THEN
        LEAVE rentang;
      END IF;
      SET vLebar = CHAR_LENGTH(REGEXP_REPLACE(vStart, '[^0-9]', ''));
      SET vBatas = CAST(RPAD('9', vLebar, '9') AS DECIMAL(40,0));
      IF IFNULL(vEnd, '') REGEXP '[0-9]' THEN
        SET vBatas = LEAST(vBatas, CAST(REGEXP_REPLACE(vEnd, '[^0-9]', '') AS DECIMAL(40,0)));
      END IF;
      SET vAngka = CAST(REGEXP_REPLACE(vStart, '[^0-9]', '') AS DECIMAL(40,0));
      IF IFNULL(vPakai, '') REGEXP '[0-9]' THEN
        SET vAngka = GREATEST(vAngka, CAST(REGEXP_REPLACE(vPakai, '[^0-9]', '') AS DECIMAL(40,0)) + 1);
      END IF;
      -- The range's punctuation around runs of the number's digits (d.D),
      -- as nmr_IsiPola writes it.
      SET vPola = '';
      SET vRun = 0;
      SET vPosisi = 1;
      SET i = 1;
      WHILE i <= CHAR_LENGTH(vStart) + 1 DO
        SET vHuruf = SUBSTRING(vStart, i, 1);
        IF i <= CHAR_LENGTH(vStart) AND vHuruf REGEXP '[0-9]' THEN
          SET vRun = vRun + 1;
        ELSE
          IF vRun > 0 THEN
            SET vPola = CONCAT(vPola, ', SUBSTRING(d.D, ', vPosisi, ', ', vRun, ')');
            SET vPosisi = vPosisi + vRun;
            SET vRun = 0;
          END IF;
          IF i <= CHAR_LENGTH(vStart) THEN
            SET vPola = CONCAT(vPola, ', ', QUOTE(vHuruf));
          END IF;
        END IF;
        SET i = i + 1;
      END WHILE;
      SET vAwalRange = vSudah;
      WHILE vSudah < vPerlu AND vAngka <= vBatas DO
        SET vJumlah = LEAST(vPerlu - vSudah, vBatas - vAngka + 1);
        SET @efk_sql = CONCAT(
          'INSERT INTO tmp_efaktur_calon (Giliran, NoFaktur)',
          ' SELECT ', vSudah, ' + ROW_NUMBER() OVER (ORDER BY c.Angka), c.NoFaktur FROM (',
          'SELECT d.Angka, CONCAT(''''', vPola, ') AS NoFaktur FROM (',
          'SELECT ', vAngka, ' + s.seq AS Angka, LPAD(CAST(', vAngka, ' + s.seq AS CHAR), ', vLebar, ', ''0'') AS D',
          ' FROM seq_0_to_4294967295 s WHERE s.seq < ', vJumlah, ') d) c',
          ' WHERE NOT EXISTS (SELECT 1 FROM tr_jual_m j WHERE j.NoFPajak = c.NoFaktur)');
        PREPARE efk FROM @efk_sql;
        EXECUTE efk;
        DEALLOCATE PREPARE efk;
        -- Stored at once, so that a later range passes them over.
        UPDATE tr_jual_m j
          JOIN tmp_efaktur t ON t.TransJual = j.TransJual AND t.NoJual = j.NoJual
          JOIN tmp_efaktur_calon c ON c.Giliran = t.Giliran
           SET j.NoFPajak = c.NoFaktur, j.TglFPajak = DATE(t.TglJual)
         WHERE c.Giliran > vSudah;
        SELECT COUNT(*) INTO vSudah FROM tmp_efaktur_calon;
        SET vAngka = vAngka + vJumlah;
      END WHILE;
      IF vSudah >= vPerlu THEN
        UPDATE tm_faktur SET NoTerpakai = (SELECT NoFaktur FROM tmp_efaktur_calon WHERE Giliran = vSudah)
         WHERE NoUrut = vUrutan;
        LEAVE rentang;
      END IF;
      -- spent: the last number drawn from it, then the end, as GenNoFaktur's
      -- draw and its next call leave it
      UPDATE tm_faktur
         SET NoTerpakai = IFNULL(vEnd, IFNULL((SELECT NoFaktur FROM tmp_efaktur_calon
                                                WHERE Giliran = vSudah AND vSudah > vAwalRange), NoTerpakai))
       WHERE NoUrut = vUrutan;
    END LOOP;
    CLOSE cRange;
  END IF;

  UPDATE tmp_efaktur t JOIN tmp_efaktur_calon c ON c.Giliran = t.Giliran SET t.NoFPajak = c.NoFaktur;
  DROP TEMPORARY TABLE tmp_efaktur_calon;
  SELECT IF(vSudah >= vPerlu, 1, 0) AS Cukup;
END$$

-- The id of a text ("BM-" + number), handed out once per text from the
-- auto-increment of tb_transuid; the same text always gets the same id.
CREATE OR REPLACE FUNCTION GetTransUID(pTeks VARCHAR(100)) RETURNS BIGINT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vId BIGINT DEFAULT NULL;
  IF pTeks IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT MAX(ID) INTO vId FROM tb_transuid WHERE Teks = pTeks;
  IF vId IS NULL THEN
    INSERT INTO tb_transuid (Teks) VALUES (pTeks) ON DUPLICATE KEY UPDATE ID = LAST_INSERT_ID(ID);
    SET vId = LAST_INSERT_ID();
  END IF;
  RETURN vId;
END$$

DELIMITER ;
