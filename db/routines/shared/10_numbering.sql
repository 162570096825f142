SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- 1 when a number of a toll document is already stored: dispatches ("JM")
-- and receipts ("BM").
CREATE OR REPLACE FUNCTION nmr_NoBaruTerpakai(pKode VARCHAR(10), pNo VARCHAR(20)) RETURNS INT
READS SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  -- The batches' table is not part of this database (1146); where an
  -- installation adds it, the definer is not granted it until
  -- scripts/db-load's definer_grants names it (1142).
  DECLARE CONTINUE HANDLER FOR 1146, 1142 SET vAda = 0;
  CASE UPPER(pKode)
    WHEN 'JM' THEN SELECT COUNT(*) INTO vAda FROM tr_jualmaklon_m WHERE NoJualMaklon = pNo;
    WHEN 'BM' THEN SELECT COUNT(*) INTO vAda FROM tr_belimaklon_m WHERE NoBeliMaklon = pNo;
    ELSE SET vAda = 0;
  END CASE;
  RETURN IF(vAda > 0, 1, 0);
END$$

-- A new toll-document number: the code, yy and seven digits (11 characters
-- for a two-letter code), one series per code and year, e.g.
-- NoBaru("JM", "2024-05-01", "No Jual Maklon dari cabang", uid) gives
-- JM240000001. The description is kept with the number drawn; the UID of the
-- drawing document is not needed for the number.
CREATE OR REPLACE FUNCTION NoBaru(pKode VARCHAR(10), pTanggal VARCHAR(20), pKeterangan VARCHAR(100),
                                  pUID VARCHAR(36)) RETURNS VARCHAR(20)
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
    IF vUrut > 9999999 THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Nomor dokumen tahun ini sudah habis (lebih dari 9999999).';
    END IF;
    SET vNo = CONCAT(vKode, vTahun, LPAD(vUrut, 7, '0'));
    IF nmr_NoBaruTerpakai(vKode, vNo) = 0 THEN
      RETURN vNo;
    END IF;
    SET vCoba = vCoba + 1;
  END WHILE;
  SIGNAL SQLSTATE '45000'
    SET MESSAGE_TEXT = 'Tidak dapat membuat nomor dokumen baru: semua nomor yang dicoba sudah terpakai.';
END$$

-- The next tax-processing batch number of the day: "PP" + yyyymmdd + "-" +
-- four digits (15 characters), not yet stored in tr_prosespajak_m.
CREATE OR REPLACE FUNCTION GenerateNo(pWaktu DATETIME) RETURNS VARCHAR(20)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vHari VARCHAR(8) DEFAULT DATE_FORMAT(IFNULL(pWaktu, NOW()), '%Y%m%d');
  DECLARE vUrut BIGINT;
  DECLARE vNo VARCHAR(20);
  DECLARE vAda INT DEFAULT 0;
  DECLARE vCoba INT DEFAULT 0;
  -- The batches' table is not part of this database (1146); where an
  -- installation adds it, the definer is not granted it until
  -- scripts/db-load's definer_grants names it (1142).
  DECLARE CONTINUE HANDLER FOR 1146, 1142 SET vAda = 0;

  WHILE vCoba < 1000 DO
    SET vUrut = nmr_Berikut('prosespajak', vHari);
    SET vNo = CONCAT('PP', vHari, '-', IF(vUrut < 10000, LPAD(vUrut, 4, '0'), CAST(vUrut AS CHAR)));
    SET vAda = 0;
    SELECT COUNT(*) INTO vAda FROM tr_prosespajak_m WHERE NoProses = vNo;
    IF vAda = 0 THEN
      RETURN vNo;
    END IF;
    SET vCoba = vCoba + 1;
  END WHILE;
  SIGNAL SQLSTATE '45000'
    SET MESSAGE_TEXT = 'Tidak dapat membuat nomor proses baru: semua nomor yang dicoba sudah terpakai.';
END$$

DELIMITER ;
